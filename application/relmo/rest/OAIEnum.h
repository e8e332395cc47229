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
    // letter case and without trimming; 0 when none matches.
    static int matchText(const QString &text, const QLatin1String *texts, int count);
    // The text of number value (1..count); the empty text for any other value.
    static QString textOf(int value, const QLatin1String *texts, int count);

private:
    QString jstr;
};

}  // namespace OpenAPI
