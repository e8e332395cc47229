// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiConfigReceiveMode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiConfigReceiveModeAuto"),
    QLatin1String("NdiConfigReceiveModePreferMultiTcp"),
    QLatin1String("NdiConfigReceiveModePreferUdp"),
    QLatin1String("NdiConfigReceiveModeRUdp"),
    QLatin1String("NdiConfigReceiveSingleTcp"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiConfigReceiveMode::textCount, "one text per value");

}  // namespace

OAINdiConfigReceiveMode::OAINdiConfigReceiveMode()
    : OAITextEnum(kTexts, textCount)
{
}

OAINdiConfigReceiveMode::OAINdiConfigReceiveMode(const QString &json)
    : OAINdiConfigReceiveMode()
{
    this->fromJson(json);
}

OAINdiConfigReceiveMode::~OAINdiConfigReceiveMode() = default;

OAINdiConfigReceiveMode::eOAINdiConfigReceiveMode OAINdiConfigReceiveMode::getValue() const
{
    return static_cast<eOAINdiConfigReceiveMode>(valueNumber());
}

void OAINdiConfigReceiveMode::setValue(const eOAINdiConfigReceiveMode &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
