// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISupportLog.h"

namespace OpenAPI {

// Holds a log's name and contents as two optional texts and converts them to and from JSON.
// Setters raise the set flags, and both asJsonObject and isSet go by these flags alone. The
// strings need no entry in the list below, since QString starts out empty.
OAISupportLog::OAISupportLog()
    : m_name_isSet(false),
      m_name_isValid(false),
      m_contents_isSet(false),
      m_contents_isValid(false)
{
    initializeModel();
}

OAISupportLog::OAISupportLog(const QString &json)
    : OAISupportLog()
{
    this->fromJson(json);
}

OAISupportLog::~OAISupportLog() = default;

void OAISupportLog::initializeModel()
{
    m_name_isSet = false;
    m_name_isValid = false;
    m_contents_isSet = false;
    m_contents_isValid = false;
}

void OAISupportLog::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("name"), m_name, m_name_isSet, m_name_isValid);
    readField(json, QStringLiteral("contents"), m_contents, m_contents_isSet, m_contents_isValid);
    this->applyMinMaxConstraints();
}

// Presence goes by the flags and not by the text, so a log set to empty contents still gets its
// contents key.
QJsonObject OAISupportLog::asJsonObject() const
{
    QJsonObject obj;
    if (m_name_isSet)
        obj.insert(QStringLiteral("name"), ::OpenAPI::toJsonValue(m_name));
    if (m_contents_isSet)
        obj.insert(QStringLiteral("contents"), ::OpenAPI::toJsonValue(m_contents));
    return obj;
}

QString OAISupportLog::getName() const
{
    return m_name;
}

void OAISupportLog::setName(const QString &name)
{
    m_name = name;
    m_name_isSet = true;
}

bool OAISupportLog::is_name_Set() const
{
    return m_name_isSet;
}

bool OAISupportLog::is_name_Valid() const
{
    return m_name_isValid;
}

QString OAISupportLog::getContents() const
{
    return m_contents;
}

// Replaces the earlier text and does not append to it, so the caller passes the complete log.
void OAISupportLog::setContents(const QString &contents)
{
    m_contents = contents;
    m_contents_isSet = true;
}

bool OAISupportLog::is_contents_Set() const
{
    return m_contents_isSet;
}

bool OAISupportLog::is_contents_Valid() const
{
    return m_contents_isValid;
}

// A name without contents already counts as set; check is_contents_Set before using the text.
bool OAISupportLog::isSet() const
{
    return m_name_isSet
        || m_contents_isSet;
}

}  // namespace OpenAPI
