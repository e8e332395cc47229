// Base class of every REST record.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace OpenAPI {

// A record of the REST API. The base keeps the raw JSON object it was last
// given; record classes keep their content in typed fields instead and leave
// the raw object empty.
class OAIObject {
public:
    OAIObject() = default;
    explicit OAIObject(const QJsonObject &jsonObject) : jObj(jsonObject) {}
    OAIObject(const OAIObject &) = default;
    OAIObject &operator=(const OAIObject &) = default;
    virtual ~OAIObject() = default;

    virtual QJsonObject asJsonObject() const { return jObj; }
    virtual QString asJson() const
    {
        return QString::fromUtf8(QJsonDocument(jObj).toJson(QJsonDocument::Compact));
    }
    virtual void fromJson(const QString &jsonString);
    virtual void fromJsonObject(const QJsonObject &json) { jObj = json; }
    virtual bool isSet() const { return false; }
    virtual bool isValid() const { return true; }

    // Parses JSON text into an object: the UTF-8 form of the text up to its
    // first NUL character; text that does not parse, or whose top level is
    // not an object, gives an empty object.
    // Text in which one object names a key twice counts as not parsing.
    static QJsonObject parseObject(const QString &jsonString);
    // Whether the whole text parses as a JSON document (by the same rules).
    static bool isParsableJson(const QString &jsonString);

private:
    QJsonObject jObj;
};

}  // namespace OpenAPI
