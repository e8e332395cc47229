// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiConfig.h"

namespace OpenAPI {

OAINdiConfig::OAINdiConfig()
    : m_receive_mode_isSet(false),
      m_receive_mode_isValid(false),
      m_use_discovery_server(false),
      m_use_discovery_server_isSet(false),
      m_use_discovery_server_isValid(false),
      m_discovery_servers_isSet(false),
      m_discovery_servers_isValid(false)
{
    // Only the flags are reset there, so the initializer list above is what gives the bool its
    // starting value.
    initializeModel();
}

OAINdiConfig::OAINdiConfig(const QString &json)
    : OAINdiConfig()
{
    this->fromJson(json);
}

OAINdiConfig::~OAINdiConfig() = default;

void OAINdiConfig::initializeModel()
{
    m_receive_mode_isSet = false;
    m_receive_mode_isValid = false;
    m_use_discovery_server_isSet = false;
    m_use_discovery_server_isValid = false;
    m_discovery_servers_isSet = false;
    m_discovery_servers_isValid = false;
}

void OAINdiConfig::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    // The order of reads matters because readField keeps only the first refusal. If
    // discoveryServers alone is refused, being the string "a", the recorded text is
    // "discoveryServers: not an array".
    readField(json, QStringLiteral("receiveMode"), m_receive_mode, m_receive_mode_isSet, m_receive_mode_isValid);
    readField(json, QStringLiteral("useDiscoveryServer"), m_use_discovery_server, m_use_discovery_server_isSet, m_use_discovery_server_isValid);
    // The list converter appends, so servers already held at this point stay in front of the ones
    // read.
    readField(json, QStringLiteral("discoveryServers"), m_discovery_servers, m_discovery_servers_isSet, m_discovery_servers_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAINdiConfig::asJsonObject() const
{
    QJsonObject obj;
    // Asks the enum itself, not m_receive_mode_isSet: storing an unset mode through the setter
    // raises the flag yet writes no key.
    if (m_receive_mode.isSet())
        obj.insert(QStringLiteral("receiveMode"), ::OpenAPI::toJsonValue(m_receive_mode));
    // The flag decides, not the value, so an explicit false is written too.
    if (m_use_discovery_server_isSet)
        obj.insert(QStringLiteral("useDiscoveryServer"), ::OpenAPI::toJsonValue(m_use_discovery_server));
    // Kept: a list set empty is written as [], so that a client that emptied it reads back what it sent.
    if (m_discovery_servers_isSet || !m_discovery_servers.isEmpty())
        obj.insert(QStringLiteral("discoveryServers"), ::OpenAPI::toJsonValue(m_discovery_servers));
    return obj;
}

OAINdiConfigReceiveMode OAINdiConfig::getReceiveMode() const
{
    return m_receive_mode;
}

// Like the other setters, leaves the valid flag alone: that flag takes its value from a JSON read
// and is false before one.
void OAINdiConfig::setReceiveMode(const OAINdiConfigReceiveMode &receive_mode)
{
    m_receive_mode = receive_mode;
    m_receive_mode_isSet = true;
}

bool OAINdiConfig::is_receive_mode_Set() const
{
    return m_receive_mode_isSet;
}

bool OAINdiConfig::is_receive_mode_Valid() const
{
    return m_receive_mode_isValid;
}

bool OAINdiConfig::isUseDiscoveryServer() const
{
    return m_use_discovery_server;
}

void OAINdiConfig::setUseDiscoveryServer(const bool &use_discovery_server)
{
    m_use_discovery_server = use_discovery_server;
    m_use_discovery_server_isSet = true;
}

bool OAINdiConfig::is_use_discovery_server_Set() const
{
    return m_use_discovery_server_isSet;
}

bool OAINdiConfig::is_use_discovery_server_Valid() const
{
    return m_use_discovery_server_isValid;
}

// Returns a copy; edits to it reach the record only through setDiscoveryServers.
QList<QString> OAINdiConfig::getDiscoveryServers() const
{
    return m_discovery_servers;
}

void OAINdiConfig::setDiscoveryServers(const QList<QString> &discovery_servers)
{
    m_discovery_servers = discovery_servers;
    m_discovery_servers_isSet = true;
}

// Can be false while the list has items: a read with one refused element keeps the items but
// clears the flag.
bool OAINdiConfig::is_discovery_servers_Set() const
{
    return m_discovery_servers_isSet;
}

bool OAINdiConfig::is_discovery_servers_Valid() const
{
    return m_discovery_servers_isValid;
}

bool OAINdiConfig::isSet() const
{
    // Uses the same conditions as asJsonObject, so it is true exactly when at least one key would
    // be written; keep the two in step when adding a field.
    return m_receive_mode.isSet()
        || m_use_discovery_server_isSet
        || m_discovery_servers_isSet || !m_discovery_servers.isEmpty();
}

}  // namespace OpenAPI
