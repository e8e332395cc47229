// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITimeConfig.h"

namespace OpenAPI {

OAITimeConfig::OAITimeConfig()
    : m_time_zone_isSet(false),
      m_time_zone_isValid(false),
      m_mode_isSet(false),
      m_mode_isValid(false),
      m_ntp_address1_isSet(false),
      m_ntp_address1_isValid(false),
      m_ntp_address2_isSet(false),
      m_ntp_address2_isValid(false),
      m_date_time_isSet(false),
      m_date_time_isValid(false),
      m_host_time_zone_isSet(false),
      m_host_time_zone_isValid(false)
{
    initializeModel();
}

// Delegating first means every flag is already false when parsing starts, so a key the JSON lacks
// does not meet an indeterminate flag.
OAITimeConfig::OAITimeConfig(const QString &json)
    : OAITimeConfig()
{
    // Virtual calls made from a constructor body resolve to this class, so a further subclass's
    // fromJsonObject would not run from here.
    this->fromJson(json);
}

OAITimeConfig::~OAITimeConfig() = default;

// Clears the flags and leaves the values alone. On a filled object the strings would drop out of
// asJsonObject, but mode would still be written if m_mode.isSet() holds, as that check does not
// look at m_mode_isSet.
void OAITimeConfig::initializeModel()
{
    m_time_zone_isSet = false;
    m_time_zone_isValid = false;
    m_mode_isSet = false;
    m_mode_isValid = false;
    m_ntp_address1_isSet = false;
    m_ntp_address1_isValid = false;
    m_ntp_address2_isSet = false;
    m_ntp_address2_isValid = false;
    m_date_time_isSet = false;
    m_date_time_isValid = false;
    m_host_time_zone_isSet = false;
    m_host_time_zone_isValid = false;
}

void OAITimeConfig::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    // Each key is spelled here and again in asJsonObject; the two have to match or a written value
    // is not found on reading.
    readField(json, QStringLiteral("timeZone"), m_time_zone, m_time_zone_isSet, m_time_zone_isValid);
    readField(json, QStringLiteral("mode"), m_mode, m_mode_isSet, m_mode_isValid);
    readField(json, QStringLiteral("ntpAddress1"), m_ntp_address1, m_ntp_address1_isSet, m_ntp_address1_isValid);
    readField(json, QStringLiteral("ntpAddress2"), m_ntp_address2, m_ntp_address2_isSet, m_ntp_address2_isValid);
    readField(json, QStringLiteral("dateTime"), m_date_time, m_date_time_isSet, m_date_time_isValid);
    readField(json, QStringLiteral("hostTimeZone"), m_host_time_zone, m_host_time_zone_isSet, m_host_time_zone_isValid);
    // Comes last because it can only constrain values that have already been read.
    this->applyMinMaxConstraints();
}

QJsonObject OAITimeConfig::asJsonObject() const
{
    QJsonObject obj;
    // The flag decides, not the content: a zone set to an empty string still gets its key, while
    // one never given is left out.
    if (m_time_zone_isSet)
        obj.insert(QStringLiteral("timeZone"), ::OpenAPI::toJsonValue(m_time_zone));
    if (m_mode.isSet())
        obj.insert(QStringLiteral("mode"), ::OpenAPI::toJsonValue(m_mode));
    if (m_ntp_address1_isSet)
        obj.insert(QStringLiteral("ntpAddress1"), ::OpenAPI::toJsonValue(m_ntp_address1));
    if (m_ntp_address2_isSet)
        obj.insert(QStringLiteral("ntpAddress2"), ::OpenAPI::toJsonValue(m_ntp_address2));
    if (m_date_time_isSet)
        obj.insert(QStringLiteral("dateTime"), ::OpenAPI::toJsonValue(m_date_time));
    if (m_host_time_zone_isSet)
        obj.insert(QStringLiteral("hostTimeZone"), ::OpenAPI::toJsonValue(m_host_time_zone));
    return obj;
}

QString OAITimeConfig::getTimeZone() const
{
    return m_time_zone;
}

// Leaves m_time_zone_isValid untouched, as the other setters do with theirs. On a fresh object
// setTimeZone gives is_time_zone_Set true and is_time_zone_Valid false, so a false valid flag does
// not prove that a set value is bad.
void OAITimeConfig::setTimeZone(const QString &time_zone)
{
    m_time_zone = time_zone;
    m_time_zone_isSet = true;
}

bool OAITimeConfig::is_time_zone_Set() const
{
    return m_time_zone_isSet;
}

bool OAITimeConfig::is_time_zone_Valid() const
{
    return m_time_zone_isValid;
}

OAITimeMode OAITimeConfig::getMode() const
{
    return m_mode;
}

// Raises the flag for whatever mode is passed, while asJsonObject and isSet ask the mode object
// itself. A mode that reports itself unset thus gives is_mode_Set true and yet no mode key in the
// JSON.
void OAITimeConfig::setMode(const OAITimeMode &mode)
{
    m_mode = mode;
    m_mode_isSet = true;
}

bool OAITimeConfig::is_mode_Set() const
{
    return m_mode_isSet;
}

bool OAITimeConfig::is_mode_Valid() const
{
    return m_mode_isValid;
}

QString OAITimeConfig::getNtpAddress1() const
{
    return m_ntp_address1;
}

void OAITimeConfig::setNtpAddress1(const QString &ntp_address1)
{
    m_ntp_address1 = ntp_address1;
    m_ntp_address1_isSet = true;
}

bool OAITimeConfig::is_ntp_address1_Set() const
{
    return m_ntp_address1_isSet;
}

bool OAITimeConfig::is_ntp_address1_Valid() const
{
    return m_ntp_address1_isValid;
}

QString OAITimeConfig::getNtpAddress2() const
{
    return m_ntp_address2;
}

void OAITimeConfig::setNtpAddress2(const QString &ntp_address2)
{
    m_ntp_address2 = ntp_address2;
    m_ntp_address2_isSet = true;
}

bool OAITimeConfig::is_ntp_address2_Set() const
{
    return m_ntp_address2_isSet;
}

bool OAITimeConfig::is_ntp_address2_Valid() const
{
    return m_ntp_address2_isValid;
}

QString OAITimeConfig::getDateTime() const
{
    return m_date_time;
}

// Takes the text as it comes, with no parsing or check that it is a date.
void OAITimeConfig::setDateTime(const QString &date_time)
{
    m_date_time = date_time;
    m_date_time_isSet = true;
}

bool OAITimeConfig::is_date_time_Set() const
{
    return m_date_time_isSet;
}

bool OAITimeConfig::is_date_time_Valid() const
{
    return m_date_time_isValid;
}

QString OAITimeConfig::getHostTimeZone() const
{
    return m_host_time_zone;
}

void OAITimeConfig::setHostTimeZone(const QString &host_time_zone)
{
    m_host_time_zone = host_time_zone;
    m_host_time_zone_isSet = true;
}

bool OAITimeConfig::is_host_time_zone_Set() const
{
    return m_host_time_zone_isSet;
}

bool OAITimeConfig::is_host_time_zone_Valid() const
{
    return m_host_time_zone_isValid;
}

bool OAITimeConfig::isSet() const
{
    // One field is enough, hostTimeZone included. A body that holds nothing but hostTimeZone makes
    // this true although that value is never applied, so true does not mean there is something to
    // change.
    return m_time_zone_isSet
        || m_mode.isSet()
        || m_ntp_address1_isSet
        || m_ntp_address2_isSet
        || m_date_time_isSet
        || m_host_time_zone_isSet;
}

}  // namespace OpenAPI
