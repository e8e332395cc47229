// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIGenlockSource.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("GenlockSourceFreerun"),
    QLatin1String("GenlockSourceDeviceReference"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIGenlockSource::textCount, "one text per value");

}  // namespace

OAIGenlockSource::OAIGenlockSource()
    : OAITextEnum(kTexts, textCount)
{
}

OAIGenlockSource::OAIGenlockSource(const QString &json)
    : OAIGenlockSource()
{
    this->fromJson(json);
}

OAIGenlockSource::~OAIGenlockSource() = default;

OAIGenlockSource::eOAIGenlockSource OAIGenlockSource::getValue() const
{
    return static_cast<eOAIGenlockSource>(valueNumber());
}

void OAIGenlockSource::setValue(const eOAIGenlockSource &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
