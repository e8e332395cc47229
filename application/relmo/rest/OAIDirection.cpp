// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIDirection.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("DirectionNdiToSdi"),
    QLatin1String("DirectionSdiToNdi"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIDirection::textCount, "one text per value");

}  // namespace

OAIDirection::OAIDirection()
    : OAITextEnum(kTexts, textCount)
{
}

OAIDirection::OAIDirection(const QString &json)
    : OAIDirection()
{
    this->fromJson(json);
}

OAIDirection::~OAIDirection() = default;

OAIDirection::eOAIDirection OAIDirection::getValue() const
{
    return static_cast<eOAIDirection>(valueNumber());
}

void OAIDirection::setValue(const eOAIDirection &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
