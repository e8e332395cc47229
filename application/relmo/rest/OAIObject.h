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
    // JSON text (UTF-8) with every raw U+FEFF inside a string written as its
    // escape, so that Qt's parser keeps it: it takes one that begins a string
    // for a byte order mark and drops it, though the escaped form stays. One
    // before the document, outside every string, is left as it is (the
    // parser skips it). parseObject and isParsableJson do this themselves;
    // the step is zukbase's json_escape_byte_order_marks, which the
    // configuration file's load takes as well.
    static QByteArray keepByteOrderMarks(const QByteArray &utf8);
    // The largest depth of nested arrays and objects Qt's parser reads;
    // deeper text does not parse.
    static constexpr int kMaxNesting = 1024;
    // Whether arrays and objects in the text (strings skipped) nest deeper
    // than `depth` levels somewhere.
    static bool nestsDeeperThan(const QByteArray &utf8, int depth);

private:
    QJsonObject jObj;
};

// Base of the record classes, which keep their content in typed fields: JSON
// text is read through fromJsonObject and written from asJsonObject (indented).
class OAIRecord : public OAIObject {
public:
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    // Brings the bounded fields read from JSON into range; true when one
    // changed. Records without bounded fields have nothing to do.
    virtual bool applyMinMaxConstraints() { return false; }

    // The first member that the last JSON read named (with a value other
    // than null) but could not take, as "path: reason"
    // ("audioReferenceLevel: not one of AudioReferenceLevel0dB, ..."), nested
    // records and list items included; empty when it took every member.
    const QString &invalidMember() const { return m_invalidMember; }

protected:
    OAIRecord() = default;
    OAIRecord(const OAIRecord &) = default;
    OAIRecord &operator=(const OAIRecord &) = default;

    // Called first by every fromJsonObject: forgets the previous read's refusal.
    void beginRead() { m_invalidMember.clear(); }
    // Reads one field as readJsonField does (OAIHelpers.h) and notes the
    // first member the JSON names that did not convert.
    template <typename T>
    void readField(const QJsonObject &json, const QString &key, T &value, bool &isSet, bool &isValid);
    // Notes a member that converted but that the record's own rule refuses
    // ("key: reason"), unless an earlier member was refused first.
    void noteInvalidMember(const QString &refusal)
    {
        if (m_invalidMember.isEmpty())
            m_invalidMember = refusal;
    }

private:
    QString m_invalidMember;
};

}  // namespace OpenAPI
