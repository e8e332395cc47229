// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISdiOutPixelFormat.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("SdiOutPixelFormat8BitYCbCr"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAISdiOutPixelFormat::textCount, "one text per value");

}  // namespace

OAISdiOutPixelFormat::OAISdiOutPixelFormat()
    : OAITextEnum(kTexts, textCount)
{
}

OAISdiOutPixelFormat::OAISdiOutPixelFormat(const QString &json)
    : OAISdiOutPixelFormat()
{
    this->fromJson(json);
}

OAISdiOutPixelFormat::~OAISdiOutPixelFormat() = default;

OAISdiOutPixelFormat::eOAISdiOutPixelFormat OAISdiOutPixelFormat::getValue() const
{
    return static_cast<eOAISdiOutPixelFormat>(valueNumber());
}

void OAISdiOutPixelFormat::setValue(const eOAISdiOutPixelFormat &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
