// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIVideoDevice.h"

namespace OpenAPI {

OAIVideoDevice::OAIVideoDevice()
    : m_banks_isSet(false),
      m_banks_isValid(false),
      m_direction_isSet(false),
      m_direction_isValid(false),
      m_rate_type_isSet(false),
      m_rate_type_isValid(false),
      m_genlock_source_isSet(false),
      m_genlock_source_isValid(false)
{
    initializeModel();
}

OAIVideoDevice::OAIVideoDevice(const QString &json)
    : OAIVideoDevice()
{
    // Runs on an object whose flags are already cleared by the delegated constructor. That
    // constructor has finished, so an exception from here would still run the destructor.
    this->fromJson(json);
}

OAIVideoDevice::~OAIVideoDevice() = default;

void OAIVideoDevice::initializeModel()
{
    m_banks_isSet = false;
    m_banks_isValid = false;
    m_direction_isSet = false;
    m_direction_isValid = false;
    m_rate_type_isSet = false;
    m_rate_type_isValid = false;
    m_genlock_source_isSet = false;
    m_genlock_source_isValid = false;
}

void OAIVideoDevice::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    // Banks is the one list here, and its flags cover the list as a whole, not each bank in it.
    readField(json, QStringLiteral("banks"), m_banks, m_banks_isSet, m_banks_isValid);
    readField(json, QStringLiteral("direction"), m_direction, m_direction_isSet, m_direction_isValid);
    readField(json, QStringLiteral("rateType"), m_rate_type, m_rate_type_isSet, m_rate_type_isValid);
    readField(json, QStringLiteral("genlockSource"), m_genlock_source, m_genlock_source_isSet, m_genlock_source_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAIVideoDevice::asJsonObject() const
{
    QJsonObject obj;
    // An empty list is treated as absent, whatever m_banks_isSet says. After setBanks with an
    // empty list, is_banks_Set is true but no banks key is written, so a receiver cannot tell
    // emptied banks from banks never given.
    if (!m_banks.isEmpty())
        obj.insert(QStringLiteral("banks"), ::OpenAPI::toJsonValue(m_banks));
    // The three choices are asked directly, so a flag raised by a setter does not by itself put a
    // key in the JSON.
    if (m_direction.isSet())
        obj.insert(QStringLiteral("direction"), ::OpenAPI::toJsonValue(m_direction));
    if (m_rate_type.isSet())
        obj.insert(QStringLiteral("rateType"), ::OpenAPI::toJsonValue(m_rate_type));
    if (m_genlock_source.isSet())
        obj.insert(QStringLiteral("genlockSource"), ::OpenAPI::toJsonValue(m_genlock_source));
    return obj;
}

// Returns a copy: changing the result leaves the device as it was until setBanks hands the list
// back.
QList<OAIBank> OAIVideoDevice::getBanks() const
{
    return m_banks;
}

void OAIVideoDevice::setBanks(const QList<OAIBank> &banks)
{
    m_banks = banks;
    m_banks_isSet = true;
}

bool OAIVideoDevice::is_banks_Set() const
{
    return m_banks_isSet;
}

bool OAIVideoDevice::is_banks_Valid() const
{
    return m_banks_isValid;
}

OAIDirection OAIVideoDevice::getDirection() const
{
    return m_direction;
}

void OAIVideoDevice::setDirection(const OAIDirection &direction)
{
    m_direction = direction;
    m_direction_isSet = true;
}

bool OAIVideoDevice::is_direction_Set() const
{
    return m_direction_isSet;
}

bool OAIVideoDevice::is_direction_Valid() const
{
    return m_direction_isValid;
}

OAIRateType OAIVideoDevice::getRateType() const
{
    return m_rate_type;
}

void OAIVideoDevice::setRateType(const OAIRateType &rate_type)
{
    m_rate_type = rate_type;
    m_rate_type_isSet = true;
}

bool OAIVideoDevice::is_rate_type_Set() const
{
    return m_rate_type_isSet;
}

// On a new object this is still false after setRateType, as the setter raises only the set flag.
bool OAIVideoDevice::is_rate_type_Valid() const
{
    return m_rate_type_isValid;
}

OAIGenlockSource OAIVideoDevice::getGenlockSource() const
{
    return m_genlock_source;
}

void OAIVideoDevice::setGenlockSource(const OAIGenlockSource &genlock_source)
{
    m_genlock_source = genlock_source;
    m_genlock_source_isSet = true;
}

bool OAIVideoDevice::is_genlock_source_Set() const
{
    return m_genlock_source_isSet;
}

bool OAIVideoDevice::is_genlock_source_Valid() const
{
    return m_genlock_source_isValid;
}

bool OAIVideoDevice::isSet() const
{
    // Uses the same four tests as asJsonObject, so this is true exactly when at least one key is
    // due to be written. Change both together; otherwise a device could report itself unset and
    // still produce JSON.
    return !m_banks.isEmpty()
        || m_direction.isSet()
        || m_rate_type.isSet()
        || m_genlock_source.isSet();
}

}  // namespace OpenAPI
