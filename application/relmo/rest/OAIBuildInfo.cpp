// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIBuildInfo.h"

namespace OpenAPI {

// A new record has empty texts and every flag false, so isSet() is false and asJsonObject() gives
// an empty object.
OAIBuildInfo::OAIBuildInfo()
    : m_date_isSet(false),
      m_date_isValid(false),
      m_time_isSet(false),
      m_time_isValid(false),
      m_repoident_isSet(false),
      m_repoident_isValid(false),
      m_build_type_isSet(false),
      m_build_type_isValid(false),
      m_app_version_isSet(false),
      m_app_version_isValid(false),
      m_qt_version_isSet(false),
      m_qt_version_isValid(false)
{
    // Repeats the flag values of the initializer list. A new field needs its flags in both places,
    // or reset and construction would disagree.
    initializeModel();
}

// Runs the default constructor first, so the flags are defined before any JSON is read into the
// record.
OAIBuildInfo::OAIBuildInfo(const QString &json)
    : OAIBuildInfo()
{
    // Virtual calls made during construction resolve to this class, so the overrides of a further
    // derived class would not take part in this read.
    this->fromJson(json);
}

OAIBuildInfo::~OAIBuildInfo() = default;

// Clears the flags but not the texts: a getter would still return the old text, while
// asJsonObject() leaves the field out.
void OAIBuildInfo::initializeModel()
{
    m_date_isSet = false;
    m_date_isValid = false;
    m_time_isSet = false;
    m_time_isValid = false;
    m_repoident_isSet = false;
    m_repoident_isValid = false;
    m_build_type_isSet = false;
    m_build_type_isValid = false;
    m_app_version_isSet = false;
    m_app_version_isValid = false;
    m_qt_version_isSet = false;
    m_qt_version_isValid = false;
}

// Each field passes its value and both of its flags by reference, so the three must belong to the
// same field. All six are QString and bool, and the compiler would not notice a mix-up.
void OAIBuildInfo::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("date"), m_date, m_date_isSet, m_date_isValid);
    readField(json, QStringLiteral("time"), m_time, m_time_isSet, m_time_isValid);
    readField(json, QStringLiteral("repoident"), m_repoident, m_repoident_isSet, m_repoident_isValid);
    // The JSON key is buildType while the member is m_build_type. The key must be spelled as in
    // asJsonObject(), or a record written here would lose the field when read back.
    readField(json, QStringLiteral("buildType"), m_build_type, m_build_type_isSet, m_build_type_isValid);
    readField(json, QStringLiteral("appVersion"), m_app_version, m_app_version_isSet, m_app_version_isValid);
    readField(json, QStringLiteral("qtVersion"), m_qt_version, m_qt_version_isSet, m_qt_version_isValid);
    this->applyMinMaxConstraints();
}

// Writes the fields whose set flag is true and does not look at the valid flags. After only
// setDate("2026-01-31") the result is {"date":"2026-01-31"}.
QJsonObject OAIBuildInfo::asJsonObject() const
{
    QJsonObject obj;
    // The flag decides, not the content: a date set to the empty text is still written, as "".
    if (m_date_isSet)
        obj.insert(QStringLiteral("date"), ::OpenAPI::toJsonValue(m_date));
    if (m_time_isSet)
        obj.insert(QStringLiteral("time"), ::OpenAPI::toJsonValue(m_time));
    if (m_repoident_isSet)
        obj.insert(QStringLiteral("repoident"), ::OpenAPI::toJsonValue(m_repoident));
    if (m_build_type_isSet)
        obj.insert(QStringLiteral("buildType"), ::OpenAPI::toJsonValue(m_build_type));
    if (m_app_version_isSet)
        obj.insert(QStringLiteral("appVersion"), ::OpenAPI::toJsonValue(m_app_version));
    if (m_qt_version_isSet)
        obj.insert(QStringLiteral("qtVersion"), ::OpenAPI::toJsonValue(m_qt_version));
    return obj;
}

QString OAIBuildInfo::getDate() const
{
    return m_date;
}

// Marks the field as set but leaves the valid flag alone, so on a new record is_date_Valid() stays
// false after this call. The other setters work the same way.
void OAIBuildInfo::setDate(const QString &date)
{
    m_date = date;
    m_date_isSet = true;
}

bool OAIBuildInfo::is_date_Set() const
{
    return m_date_isSet;
}

bool OAIBuildInfo::is_date_Valid() const
{
    return m_date_isValid;
}

QString OAIBuildInfo::getTime() const
{
    return m_time;
}

void OAIBuildInfo::setTime(const QString &time)
{
    m_time = time;
    m_time_isSet = true;
}

bool OAIBuildInfo::is_time_Set() const
{
    return m_time_isSet;
}

bool OAIBuildInfo::is_time_Valid() const
{
    return m_time_isValid;
}

QString OAIBuildInfo::getRepoident() const
{
    return m_repoident;
}

void OAIBuildInfo::setRepoident(const QString &repoident)
{
    m_repoident = repoident;
    m_repoident_isSet = true;
}

bool OAIBuildInfo::is_repoident_Set() const
{
    return m_repoident_isSet;
}

bool OAIBuildInfo::is_repoident_Valid() const
{
    return m_repoident_isValid;
}

QString OAIBuildInfo::getBuildType() const
{
    return m_build_type;
}

void OAIBuildInfo::setBuildType(const QString &build_type)
{
    m_build_type = build_type;
    m_build_type_isSet = true;
}

bool OAIBuildInfo::is_build_type_Set() const
{
    return m_build_type_isSet;
}

bool OAIBuildInfo::is_build_type_Valid() const
{
    return m_build_type_isValid;
}

QString OAIBuildInfo::getAppVersion() const
{
    return m_app_version;
}

void OAIBuildInfo::setAppVersion(const QString &app_version)
{
    m_app_version = app_version;
    m_app_version_isSet = true;
}

bool OAIBuildInfo::is_app_version_Set() const
{
    return m_app_version_isSet;
}

bool OAIBuildInfo::is_app_version_Valid() const
{
    return m_app_version_isValid;
}

QString OAIBuildInfo::getQtVersion() const
{
    return m_qt_version;
}

void OAIBuildInfo::setQtVersion(const QString &qt_version)
{
    m_qt_version = qt_version;
    m_qt_version_isSet = true;
}

bool OAIBuildInfo::is_qt_version_Set() const
{
    return m_qt_version_isSet;
}

bool OAIBuildInfo::is_qt_version_Valid() const
{
    return m_qt_version_isValid;
}

// One set field is enough. A new field must be added to this chain, or a record holding only that
// field would count as unset.
bool OAIBuildInfo::isSet() const
{
    return m_date_isSet
        || m_time_isSet
        || m_repoident_isSet
        || m_build_type_isSet
        || m_app_version_isSet
        || m_qt_version_isSet;
}

}  // namespace OpenAPI
