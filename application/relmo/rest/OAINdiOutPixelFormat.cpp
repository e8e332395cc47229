// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiOutPixelFormat.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiOutPixelFormat8BitUYVY"),
    QLatin1String("NdiOutPixelFormat16BitP216"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiOutPixelFormat::textCount, "one text per value");

}  // namespace

OAINdiOutPixelFormat::OAINdiOutPixelFormat()
    : OAITextEnum(kTexts, textCount)
{
}

OAINdiOutPixelFormat::OAINdiOutPixelFormat(const QString &json)
    : OAINdiOutPixelFormat()
{
    this->fromJson(json);
}

OAINdiOutPixelFormat::~OAINdiOutPixelFormat() = default;

OAINdiOutPixelFormat::eOAINdiOutPixelFormat OAINdiOutPixelFormat::getValue() const
{
    return static_cast<eOAINdiOutPixelFormat>(valueNumber());
}

void OAINdiOutPixelFormat::setValue(const eOAINdiOutPixelFormat &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
