// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITestPatternChoice.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("TestPatternBars100"),
    QLatin1String("TestPatternBars75"),
    QLatin1String("TestPatternRamp"),
    QLatin1String("TestPatternMultiBurst"),
    QLatin1String("TestPatternLineSweep"),
    QLatin1String("TestPatternCheckField"),
    QLatin1String("TestPatternFlatField"),
    QLatin1String("TestPatternMultiPattern"),
    QLatin1String("TestPatternBlack"),
    QLatin1String("TestPatternWhite"),
    QLatin1String("TestPatternBorder"),
    QLatin1String("TestPatternLinearRamp"),
    QLatin1String("TestPatternSlantRamp"),
    QLatin1String("TestPatternZonePlate"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAITestPatternChoice::textCount, "one text per value");

}  // namespace

OAITestPatternChoice::OAITestPatternChoice()
    : OAITextEnum(kTexts, textCount)
{
}

OAITestPatternChoice::OAITestPatternChoice(const QString &json)
    : OAITestPatternChoice()
{
    this->fromJson(json);
}

OAITestPatternChoice::~OAITestPatternChoice() = default;

OAITestPatternChoice::eOAITestPatternChoice OAITestPatternChoice::getValue() const
{
    return static_cast<eOAITestPatternChoice>(valueNumber());
}

void OAITestPatternChoice::setValue(const eOAITestPatternChoice &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
