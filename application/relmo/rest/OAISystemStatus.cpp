// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISystemStatus.h"

namespace OpenAPI {

// Reports the state of the system as JSON: firmware versions, boot mode, update messages, the
// progress of a reconfiguration and a nested record on saving the configuration. Most members are
// written when their own flag is set, but the list of update messages also counts when it is
// non-empty, and the nested record is judged by its own isSet. The timestamp gets extra care: a
// read rejects instants that UTC cannot write with a four-digit year, and the output is converted
// to UTC. The isSet method repeats the conditions of asJsonObject, so the two must be changed
// together.
OAISystemStatus::OAISystemStatus()
    : m_safeboot_version_isSet(false),
      m_safeboot_version_isValid(false),
      m_mainboot_version_isSet(false),
      m_mainboot_version_isValid(false),
      m_running_version_isSet(false),
      m_running_version_isValid(false),
      m_safeboot(false),
      m_safeboot_isSet(false),
      m_safeboot_isValid(false),
      m_update_msg_isSet(false),
      m_update_msg_isValid(false),
      m_reconfiguring(false),
      m_reconfiguring_isSet(false),
      m_reconfiguring_isValid(false),
      m_reconfiguring_msg_isSet(false),
      m_reconfiguring_msg_isValid(false),
      m_reconfiguring_timestamp_isSet(false),
      m_reconfiguring_timestamp_isValid(false),
      m_config_save_isSet(false),
      m_config_save_isValid(false)
{
    initializeModel();
}

OAISystemStatus::OAISystemStatus(const QString &json)
    : OAISystemStatus()
{
    this->fromJson(json);
}

OAISystemStatus::~OAISystemStatus() = default;

// Touches only the flags of this class. The message list, the timestamp and the nested record keep
// their contents, and the nested record's own flags are not reset.
void OAISystemStatus::initializeModel()
{
    m_safeboot_version_isSet = false;
    m_safeboot_version_isValid = false;
    m_mainboot_version_isSet = false;
    m_mainboot_version_isValid = false;
    m_running_version_isSet = false;
    m_running_version_isValid = false;
    m_safeboot_isSet = false;
    m_safeboot_isValid = false;
    m_update_msg_isSet = false;
    m_update_msg_isValid = false;
    m_reconfiguring_isSet = false;
    m_reconfiguring_isValid = false;
    m_reconfiguring_msg_isSet = false;
    m_reconfiguring_msg_isValid = false;
    m_reconfiguring_timestamp_isSet = false;
    m_reconfiguring_timestamp_isValid = false;
    m_config_save_isSet = false;
    m_config_save_isValid = false;
}

// Reads the members in turn, with a check on the timestamp straight after it is read. That check
// can withdraw the flags which readField has just raised, so it cannot move ahead of that call.
void OAISystemStatus::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("safebootVersion"), m_safeboot_version, m_safeboot_version_isSet, m_safeboot_version_isValid);
    readField(json, QStringLiteral("mainbootVersion"), m_mainboot_version, m_mainboot_version_isSet, m_mainboot_version_isValid);
    readField(json, QStringLiteral("runningVersion"), m_running_version, m_running_version_isSet, m_running_version_isValid);
    readField(json, QStringLiteral("safeboot"), m_safeboot, m_safeboot_isSet, m_safeboot_isValid);
    readField(json, QStringLiteral("updateMsg"), m_update_msg, m_update_msg_isSet, m_update_msg_isValid);
    readField(json, QStringLiteral("reconfiguring"), m_reconfiguring, m_reconfiguring_isSet, m_reconfiguring_isValid);
    readField(json, QStringLiteral("reconfiguringMsg"), m_reconfiguring_msg, m_reconfiguring_msg_isSet, m_reconfiguring_msg_isValid);
    readField(json, QStringLiteral("reconfiguringTimestamp"), m_reconfiguring_timestamp, m_reconfiguring_timestamp_isSet, m_reconfiguring_timestamp_isValid);
    // Sounder: the timestamp is answered in UTC, so it must name an instant
    // that UTC writes in the years 0001 to 9999 ("0001-01-01T00:00:00+00:01" does not).
    if (m_reconfiguring_timestamp_isValid) {
        // The year is taken after conversion, since the offset can push an instant over either
        // limit. "9999-12-31T23:59:59-00:01" becomes 00:00:59 on 1 January 10000 and is refused,
        // though its written year is 9999.
        const int year = m_reconfiguring_timestamp.toUTC().date().year();
        // QDate has no year 0, so the day before 1 January of year 1 reports year -1. The test for
        // less than 1 covers that case.
        if (year < 1 || year > 9999) {
            // Both flags are withdrawn, so the rejected instant is neither reported as set nor
            // written out. The member itself is not cleared, and the getter would still return it;
            // check the flag first.
            m_reconfiguring_timestamp_isSet = false;
            m_reconfiguring_timestamp_isValid = false;
            // Records the reason under the JSON key, so that the rejection is noted and does not
            // look like a timestamp that was never sent.
            noteInvalidMember(QStringLiteral("reconfiguringTimestamp: outside the years 0001 to 9999 in UTC"));
        }
    }
    readField(json, QStringLiteral("configSave"), m_config_save, m_config_save_isSet, m_config_save_isValid);
    this->applyMinMaxConstraints();
}

// Writes the members that count as present. Two of them use a condition other than their plain
// flag, the message list and the nested record, and isSet has to follow the same conditions.
QJsonObject OAISystemStatus::asJsonObject() const
{
    QJsonObject obj;
    if (m_safeboot_version_isSet)
        obj.insert(QStringLiteral("safebootVersion"), ::OpenAPI::toJsonValue(m_safeboot_version));
    if (m_mainboot_version_isSet)
        obj.insert(QStringLiteral("mainbootVersion"), ::OpenAPI::toJsonValue(m_mainboot_version));
    if (m_running_version_isSet)
        obj.insert(QStringLiteral("runningVersion"), ::OpenAPI::toJsonValue(m_running_version));
    if (m_safeboot_isSet)
        obj.insert(QStringLiteral("safeboot"), ::OpenAPI::toJsonValue(m_safeboot));
    // Kept: a list set empty is written as [], so that a client that emptied it reads back what it sent.
    if (m_update_msg_isSet || !m_update_msg.isEmpty())
        obj.insert(QStringLiteral("updateMsg"), ::OpenAPI::toJsonValue(m_update_msg));
    if (m_reconfiguring_isSet)
        obj.insert(QStringLiteral("reconfiguring"), ::OpenAPI::toJsonValue(m_reconfiguring));
    if (m_reconfiguring_msg_isSet)
        obj.insert(QStringLiteral("reconfiguringMsg"), ::OpenAPI::toJsonValue(m_reconfiguring_msg));
    if (m_reconfiguring_timestamp_isSet)
        // Sounder: always in UTC with Z, whatever offset it was sent with, as the description states.
        obj.insert(QStringLiteral("reconfiguringTimestamp"), ::OpenAPI::toJsonValue(m_reconfiguring_timestamp.toUTC()));
    // Asks the nested record itself and not m_config_save_isSet, so a record with nothing in it is
    // left out and does not appear as an empty object.
    if (m_config_save.isSet())
        obj.insert(QStringLiteral("configSave"), ::OpenAPI::toJsonValue(m_config_save));
    return obj;
}

QString OAISystemStatus::getSafebootVersion() const
{
    return m_safeboot_version;
}

void OAISystemStatus::setSafebootVersion(const QString &safeboot_version)
{
    m_safeboot_version = safeboot_version;
    m_safeboot_version_isSet = true;
}

bool OAISystemStatus::is_safeboot_version_Set() const
{
    return m_safeboot_version_isSet;
}

bool OAISystemStatus::is_safeboot_version_Valid() const
{
    return m_safeboot_version_isValid;
}

QString OAISystemStatus::getMainbootVersion() const
{
    return m_mainboot_version;
}

void OAISystemStatus::setMainbootVersion(const QString &mainboot_version)
{
    m_mainboot_version = mainboot_version;
    m_mainboot_version_isSet = true;
}

bool OAISystemStatus::is_mainboot_version_Set() const
{
    return m_mainboot_version_isSet;
}

bool OAISystemStatus::is_mainboot_version_Valid() const
{
    return m_mainboot_version_isValid;
}

QString OAISystemStatus::getRunningVersion() const
{
    return m_running_version;
}

void OAISystemStatus::setRunningVersion(const QString &running_version)
{
    m_running_version = running_version;
    m_running_version_isSet = true;
}

bool OAISystemStatus::is_running_version_Set() const
{
    return m_running_version_isSet;
}

bool OAISystemStatus::is_running_version_Valid() const
{
    return m_running_version_isValid;
}

// Without a supplied value this returns the constructor's false, which looks the same as a
// reported false; is_safeboot_Set settles it.
bool OAISystemStatus::isSafeboot() const
{
    return m_safeboot;
}

void OAISystemStatus::setSafeboot(const bool &safeboot)
{
    m_safeboot = safeboot;
    m_safeboot_isSet = true;
}

bool OAISystemStatus::is_safeboot_Set() const
{
    return m_safeboot_isSet;
}

bool OAISystemStatus::is_safeboot_Valid() const
{
    return m_safeboot_isValid;
}

// Returns the list by value, so appending to the result does not alter this object; pass the
// changed list back through setUpdateMsg.
QList<QString> OAISystemStatus::getUpdateMsg() const
{
    return m_update_msg;
}

// Replaces the whole list. An empty one still raises the flag, which is what makes it come out as
// [] and not vanish.
void OAISystemStatus::setUpdateMsg(const QList<QString> &update_msg)
{
    m_update_msg = update_msg;
    m_update_msg_isSet = true;
}

// Looks at the flag alone, whereas isSet and asJsonObject also accept a non-empty list.
bool OAISystemStatus::is_update_msg_Set() const
{
    return m_update_msg_isSet;
}

bool OAISystemStatus::is_update_msg_Valid() const
{
    return m_update_msg_isValid;
}

bool OAISystemStatus::isReconfiguring() const
{
    return m_reconfiguring;
}

void OAISystemStatus::setReconfiguring(const bool &reconfiguring)
{
    m_reconfiguring = reconfiguring;
    m_reconfiguring_isSet = true;
}

bool OAISystemStatus::is_reconfiguring_Set() const
{
    return m_reconfiguring_isSet;
}

bool OAISystemStatus::is_reconfiguring_Valid() const
{
    return m_reconfiguring_isValid;
}

QString OAISystemStatus::getReconfiguringMsg() const
{
    return m_reconfiguring_msg;
}

void OAISystemStatus::setReconfiguringMsg(const QString &reconfiguring_msg)
{
    m_reconfiguring_msg = reconfiguring_msg;
    m_reconfiguring_msg_isSet = true;
}

bool OAISystemStatus::is_reconfiguring_msg_Set() const
{
    return m_reconfiguring_msg_isSet;
}

bool OAISystemStatus::is_reconfiguring_msg_Valid() const
{
    return m_reconfiguring_msg_isValid;
}

// Gives the timestamp in the form in which it was stored; the conversion to UTC happens only when
// JSON is written.
QDateTime OAISystemStatus::getReconfiguringTimestamp() const
{
    return m_reconfiguring_timestamp;
}

// Keeps the time zone or offset of the argument. A time of 12:00 at +02:00 is held like that and
// is written by asJsonObject as 10:00 in UTC.
void OAISystemStatus::setReconfiguringTimestamp(const QDateTime &reconfiguring_timestamp)
{
    m_reconfiguring_timestamp = reconfiguring_timestamp;
    m_reconfiguring_timestamp_isSet = true;
}

bool OAISystemStatus::is_reconfiguring_timestamp_Set() const
{
    return m_reconfiguring_timestamp_isSet;
}

bool OAISystemStatus::is_reconfiguring_timestamp_Valid() const
{
    return m_reconfiguring_timestamp_isValid;
}

// Hands out a copy, so changes to the returned record reach this object only through
// setConfigSave.
OAIStatusInfo OAISystemStatus::getConfigSave() const
{
    return m_config_save;
}

// Raises the flag for any record, including one with nothing set. In that case is_config_save_Set
// returns true while asJsonObject still omits the key, because the output asks the record itself.
void OAISystemStatus::setConfigSave(const OAIStatusInfo &config_save)
{
    m_config_save = config_save;
    m_config_save_isSet = true;
}

bool OAISystemStatus::is_config_save_Set() const
{
    return m_config_save_isSet;
}

bool OAISystemStatus::is_config_save_Valid() const
{
    return m_config_save_isValid;
}

// Uses the same tests as asJsonObject, including the non-empty list and the nested record's own
// isSet. When it returns false, asJsonObject has nothing to write; a condition changed in one
// method must be changed in the other.
bool OAISystemStatus::isSet() const
{
    return m_safeboot_version_isSet
        || m_mainboot_version_isSet
        || m_running_version_isSet
        || m_safeboot_isSet
        || m_update_msg_isSet || !m_update_msg.isEmpty()
        || m_reconfiguring_isSet
        || m_reconfiguring_msg_isSet
        || m_reconfiguring_timestamp_isSet
        || m_config_save.isSet();
}

}  // namespace OpenAPI
