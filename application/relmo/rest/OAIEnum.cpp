#include "OAIEnum.h"

namespace OpenAPI {

namespace {

// Letter case of A to Z only: Qt's case-insensitive comparison folds by
// Unicode, so the Kelvin sign would stand for K and the long s for s.
bool equalsIgnoringAsciiCase(const QString &text, QLatin1String known)
{
    if (text.size() != known.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const ushort a = text.at(i).unicode();
        const ushort b = static_cast<uchar>(known.at(i).toLatin1());
        const auto lower = [](ushort c) { return c >= 'A' && c <= 'Z' ? ushort(c + ('a' - 'A')) : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

}  // namespace

int OAIEnum::matchText(const QString &text, const QLatin1String *texts, int count)
{
    for (int i = 0; i < count; ++i) {
        // Decided: ASCII letter case only, not Unicode case folding (see above).
        if (equalsIgnoringAsciiCase(text, texts[i]))
            return i + 1;
    }
    return 0;
}

QString OAIEnum::textOf(int value, const QLatin1String *texts, int count)
{
    if (value < 1 || value > count)
        return QString();
    return QString(texts[value - 1]);
}

QJsonValue OAITextEnum::asJsonValue() const
{
    return QJsonValue(asJson());
}

QString OAITextEnum::asJson() const
{
    return textOf(m_value, m_texts, m_textCount);
}

void OAITextEnum::fromJson(const QString &jsonString)
{
    const int value = matchText(jsonString, m_texts, m_textCount);
    if (value == 0)
        return;  // unknown text: keep value and flags
    m_value = value;
    m_value_isSet = true;
    m_value_isValid = true;
}

void OAITextEnum::fromJsonValue(const QJsonValue &json)
{
    this->fromJson(json.isString() ? json.toString() : QString());
    this->applyMinMaxConstraints();
}

bool OAITextEnum::knows(const QJsonValue &json) const
{
    return json.isString() && matchText(json.toString(), m_texts, m_textCount) != 0;
}

QString OAITextEnum::choices() const
{
    QString out;
    for (int i = 0; i < m_textCount; ++i) {
        if (i > 0)
            out += QLatin1String(", ");
        out += m_texts[i];
    }
    return out;
}

void OAITextEnum::initializeModel()
{
    m_value = 0;
    m_value_isSet = false;
    m_value_isValid = false;
}

void OAITextEnum::setValueNumber(int value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAITextEnum::isSet() const
{
    return m_value_isSet;
}

bool OAITextEnum::isValid() const
{
    return m_value_isValid;
}

bool OAITextEnum::applyMinMaxConstraints()
{
    return false;
}

}  // namespace OpenAPI
