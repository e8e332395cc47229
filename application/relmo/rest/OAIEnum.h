// Base class of every REST enumeration.
#pragma once

#include <QJsonValue>
#include <QLatin1String>
#include <QString>

namespace OpenAPI {

// An enumeration of the REST API, read and written as a JSON string. The base
// keeps the raw text it was last given; enumeration classes keep a value
// (0 for no valid value, 1..n for the texts in document order) instead.
class OAIEnum {
public:
    OAIEnum() = default;
    explicit OAIEnum(const QString &value) : jstr(value) {}
    OAIEnum(const OAIEnum &) = default;
    OAIEnum &operator=(const OAIEnum &) = default;
    virtual ~OAIEnum() = default;

    virtual QJsonValue asJsonValue() const { return QJsonValue(jstr); }
    virtual QString asJson() const { return jstr; }
    virtual void fromJson(const QString &jsonString) { jstr = jsonString; }
    virtual void fromJsonValue(const QJsonValue &jval) { jstr = jval.isString() ? jval.toString() : QString(); }
    virtual bool isSet() const { return false; }
    virtual bool isValid() const { return true; }

protected:
    // Number (1..count) of the text among texts, compared without regard to
    // ASCII letter case (A-Z against a-z, nothing else) and without trimming;
    // 0 when none matches.
    static int matchText(const QString &text, const QLatin1String *texts, int count);
    // The text of number value (1..count); the empty text for any other value.
    static QString textOf(int value, const QLatin1String *texts, int count);

private:
    QString jstr;
};

// An enumeration with a fixed list of texts: value 0 for none, 1..count for
// the texts in document order. The enumeration classes derive from it and
// give their own value type and texts.
class OAITextEnum : public OAIEnum {
public:
    QJsonValue asJsonValue() const override;
    // The text of the value; the empty text for 0 or a value outside the list.
    QString asJson() const override;
    // A known text (compared without regard to ASCII letter case) sets the value
    // and both flags; an unknown text leaves value and flags as they are.
    void fromJson(const QString &jsonString) override;
    // A JSON string is read as by fromJson; any other JSON value as unknown text.
    void fromJsonValue(const QJsonValue &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

    // Whether `json` is a JSON string holding one of the texts (whatever
    // this object holds now).
    bool knows(const QJsonValue &json) const;
    // The texts in document order, joined by ", ".
    QString choices() const;

protected:
    // `texts` (count of them) must outlive the object: the classes pass a
    // table of their own.
    OAITextEnum(const QLatin1String *texts, int count) : m_texts(texts), m_textCount(count) { initializeModel(); }
    OAITextEnum(const OAITextEnum &) = default;
    OAITextEnum &operator=(const OAITextEnum &) = default;

    int valueNumber() const { return m_value; }
    // Stores the value (also one outside the list) and marks it set; the
    // valid flag stays as it is.
    void setValueNumber(int value);
    // No value (0), neither set nor valid: the state of a new enumeration.
    void initializeModel();

private:
    const QLatin1String *m_texts;
    int m_textCount;
    int m_value = 0;
    bool m_value_isSet = false;
    bool m_value_isValid = false;
};

}  // namespace OpenAPI
