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
    : m_value(INVALID_VALUE_OPENAPI_GENERATED), m_value_isSet(false), m_value_isValid(false)
{
    initializeModel();
}

OAITestPatternChoice::OAITestPatternChoice(const QString &json)
    : OAITestPatternChoice()
{
    this->fromJson(json);
}

OAITestPatternChoice::~OAITestPatternChoice() = default;

void OAITestPatternChoice::initializeModel()
{
    m_value = INVALID_VALUE_OPENAPI_GENERATED;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAITestPatternChoice::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, kTexts, textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = static_cast<eOAITestPatternChoice>(value);
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAITestPatternChoice::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

QString OAITestPatternChoice::asJson() const
{
    return textOf(m_value, kTexts, textCount);
}

QJsonValue OAITestPatternChoice::asJsonValue() const
{
    return QJsonValue(asJson());
}

OAITestPatternChoice::eOAITestPatternChoice OAITestPatternChoice::getValue() const
{
    return m_value;
}

void OAITestPatternChoice::setValue(const eOAITestPatternChoice &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAITestPatternChoice::isSet() const
{
    return m_value_isSet;
}

bool OAITestPatternChoice::isValid() const
{
    return m_value_isValid;
}

bool OAITestPatternChoice::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
