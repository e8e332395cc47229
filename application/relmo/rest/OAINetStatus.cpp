// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINetStatus.h"

namespace OpenAPI {

// Besides the flags, the bool and the counter need starting values, since neither has a default of
// its own. The entries follow the order of the members in the class, which is the order in which
// C++ initialises them whatever the list says.
OAINetStatus::OAINetStatus()
    : m_name_isSet(false),
      m_name_isValid(false),
      m_mac_isSet(false),
      m_mac_isValid(false),
      m_connected(false),
      m_connected_isSet(false),
      m_connected_isValid(false),
      m_dhcp_state_isSet(false),
      m_dhcp_state_isValid(false),
      m_interface_setup_state_isSet(false),
      m_interface_setup_state_isValid(false),
      m_ip_address_offered_isSet(false),
      m_ip_address_offered_isValid(false),
      m_link_errors(0),
      m_link_errors_isSet(false),
      m_link_errors_isValid(false),
      m_link_state_isSet(false),
      m_link_state_isValid(false),
      m_lldp_chassis_id_isSet(false),
      m_lldp_chassis_id_isValid(false),
      m_lldp_port_id_isSet(false),
      m_lldp_port_id_isValid(false),
      m_lldp_name_isSet(false),
      m_lldp_name_isValid(false)
{
    initializeModel();
}

// A field that fromJson() does not touch keeps the state from the default constructor: flags
// false, m_connected false and m_link_errors 0.
OAINetStatus::OAINetStatus(const QString &json)
    : OAINetStatus()
{
    this->fromJson(json);
}

OAINetStatus::~OAINetStatus() = default;

// The values of m_connected and m_link_errors are not reset here; they come from the constructor's
// list. The method therefore marks the fields as not given but does not wipe their contents.
void OAINetStatus::initializeModel()
{
    m_name_isSet = false;
    m_name_isValid = false;
    m_mac_isSet = false;
    m_mac_isValid = false;
    m_connected_isSet = false;
    m_connected_isValid = false;
    m_dhcp_state_isSet = false;
    m_dhcp_state_isValid = false;
    m_interface_setup_state_isSet = false;
    m_interface_setup_state_isValid = false;
    m_ip_address_offered_isSet = false;
    m_ip_address_offered_isValid = false;
    m_link_errors_isSet = false;
    m_link_errors_isValid = false;
    m_link_state_isSet = false;
    m_link_state_isValid = false;
    m_lldp_chassis_id_isSet = false;
    m_lldp_chassis_id_isValid = false;
    m_lldp_port_id_isSet = false;
    m_lldp_port_id_isValid = false;
    m_lldp_name_isSet = false;
    m_lldp_name_isValid = false;
}

// Each call passes a key together with the member and the two flags of that same field. Many
// fields share the type QString, so a flag or member of the wrong field would compile without
// complaint and mix up two values.
void OAINetStatus::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("name"), m_name, m_name_isSet, m_name_isValid);
    readField(json, QStringLiteral("mac"), m_mac, m_mac_isSet, m_mac_isValid);
    readField(json, QStringLiteral("connected"), m_connected, m_connected_isSet, m_connected_isValid);
    readField(json, QStringLiteral("dhcpState"), m_dhcp_state, m_dhcp_state_isSet, m_dhcp_state_isValid);
    readField(json, QStringLiteral("interfaceSetupState"), m_interface_setup_state, m_interface_setup_state_isSet, m_interface_setup_state_isValid);
    readField(json, QStringLiteral("ipAddressOffered"), m_ip_address_offered, m_ip_address_offered_isSet, m_ip_address_offered_isValid);
    readField(json, QStringLiteral("linkErrors"), m_link_errors, m_link_errors_isSet, m_link_errors_isValid);
    readField(json, QStringLiteral("linkState"), m_link_state, m_link_state_isSet, m_link_state_isValid);
    readField(json, QStringLiteral("lldpChassisId"), m_lldp_chassis_id, m_lldp_chassis_id_isSet, m_lldp_chassis_id_isValid);
    readField(json, QStringLiteral("lldpPortId"), m_lldp_port_id, m_lldp_port_id_isSet, m_lldp_port_id_isValid);
    readField(json, QStringLiteral("lldpName"), m_lldp_name, m_lldp_name_isSet, m_lldp_name_isValid);
    // Stays after the last readField(), so that it runs when all the fields have been through
    // reading.
    this->applyMinMaxConstraints();
}

// Builds a new object on each call and changes nothing in this one. Fields that are not set are
// omitted rather than written as null, so a reader can tell an absent value from a false or a 0.
QJsonObject OAINetStatus::asJsonObject() const
{
    QJsonObject obj;
    if (m_name_isSet)
        obj.insert(QStringLiteral("name"), ::OpenAPI::toJsonValue(m_name));
    if (m_mac_isSet)
        obj.insert(QStringLiteral("mac"), ::OpenAPI::toJsonValue(m_mac));
    // The flag is tested and not the value: setConnected(false) writes connected as false, whereas
    // a test of m_connected would drop that answer.
    if (m_connected_isSet)
        obj.insert(QStringLiteral("connected"), ::OpenAPI::toJsonValue(m_connected));
    // The two state fields are objects with an isSet() of their own, and that decides here;
    // m_dhcp_state_isSet only feeds is_dhcp_state_Set().
    if (m_dhcp_state.isSet())
        obj.insert(QStringLiteral("dhcpState"), ::OpenAPI::toJsonValue(m_dhcp_state));
    if (m_interface_setup_state.isSet())
        obj.insert(QStringLiteral("interfaceSetupState"), ::OpenAPI::toJsonValue(m_interface_setup_state));
    if (m_ip_address_offered_isSet)
        obj.insert(QStringLiteral("ipAddressOffered"), ::OpenAPI::toJsonValue(m_ip_address_offered));
    // A count of 0 is written once it has been set, so no errors and not reported remain different
    // in the output.
    if (m_link_errors_isSet)
        obj.insert(QStringLiteral("linkErrors"), ::OpenAPI::toJsonValue(m_link_errors));
    // Unlike dhcpState, linkState is a plain QString, so its flag is used and any text is passed
    // on unchanged.
    if (m_link_state_isSet)
        obj.insert(QStringLiteral("linkState"), ::OpenAPI::toJsonValue(m_link_state));
    if (m_lldp_chassis_id_isSet)
        obj.insert(QStringLiteral("lldpChassisId"), ::OpenAPI::toJsonValue(m_lldp_chassis_id));
    if (m_lldp_port_id_isSet)
        obj.insert(QStringLiteral("lldpPortId"), ::OpenAPI::toJsonValue(m_lldp_port_id));
    if (m_lldp_name_isSet)
        obj.insert(QStringLiteral("lldpName"), ::OpenAPI::toJsonValue(m_lldp_name));
    return obj;
}

QString OAINetStatus::getName() const
{
    return m_name;
}

void OAINetStatus::setName(const QString &name)
{
    m_name = name;
    m_name_isSet = true;
}

bool OAINetStatus::is_name_Set() const
{
    return m_name_isSet;
}

bool OAINetStatus::is_name_Valid() const
{
    return m_name_isValid;
}

QString OAINetStatus::getMac() const
{
    return m_mac;
}

void OAINetStatus::setMac(const QString &mac)
{
    m_mac = mac;
    m_mac_isSet = true;
}

bool OAINetStatus::is_mac_Set() const
{
    return m_mac_isSet;
}

bool OAINetStatus::is_mac_Valid() const
{
    return m_mac_isValid;
}

// False can mean not connected or never supplied; is_connected_Set() tells the two apart.
bool OAINetStatus::isConnected() const
{
    return m_connected;
}

// Sets the presence flag for false as well as for true, which is what gets a false value into the
// JSON.
void OAINetStatus::setConnected(const bool &connected)
{
    m_connected = connected;
    m_connected_isSet = true;
}

bool OAINetStatus::is_connected_Set() const
{
    return m_connected_isSet;
}

bool OAINetStatus::is_connected_Valid() const
{
    return m_connected_isValid;
}

OAIDHCPState OAINetStatus::getDhcpState() const
{
    return m_dhcp_state;
}

// Sets the local flag even if the object passed in reports isSet() as false; in that case
// is_dhcp_state_Set() returns true but asJsonObject() leaves the key out.
void OAINetStatus::setDhcpState(const OAIDHCPState &dhcp_state)
{
    m_dhcp_state = dhcp_state;
    m_dhcp_state_isSet = true;
}

bool OAINetStatus::is_dhcp_state_Set() const
{
    return m_dhcp_state_isSet;
}

bool OAINetStatus::is_dhcp_state_Valid() const
{
    return m_dhcp_state_isValid;
}

OAIInterfaceSetupState OAINetStatus::getInterfaceSetupState() const
{
    return m_interface_setup_state;
}

// Replaces the whole state object; as with the DHCP state, output depends on that object's isSet()
// and not on the flag turned on here.
void OAINetStatus::setInterfaceSetupState(const OAIInterfaceSetupState &interface_setup_state)
{
    m_interface_setup_state = interface_setup_state;
    m_interface_setup_state_isSet = true;
}

bool OAINetStatus::is_interface_setup_state_Set() const
{
    return m_interface_setup_state_isSet;
}

bool OAINetStatus::is_interface_setup_state_Valid() const
{
    return m_interface_setup_state_isValid;
}

QString OAINetStatus::getIpAddressOffered() const
{
    return m_ip_address_offered;
}

// Has no effect on the DHCP state: the two fields are kept apart, and a caller that changes one
// has to update the other itself.
void OAINetStatus::setIpAddressOffered(const QString &ip_address_offered)
{
    m_ip_address_offered = ip_address_offered;
    m_ip_address_offered_isSet = true;
}

bool OAINetStatus::is_ip_address_offered_Set() const
{
    return m_ip_address_offered_isSet;
}

bool OAINetStatus::is_ip_address_offered_Valid() const
{
    return m_ip_address_offered_isValid;
}

// Returns 0 when no count was ever supplied, so check is_link_errors_Set() before reading 0 as a
// link without errors.
qint32 OAINetStatus::getLinkErrors() const
{
    return m_link_errors;
}

// Overwrites the count and does not add to it: calls with 3 and then 2 leave 2. Negative numbers
// are stored too, since applyMinMaxConstraints() is called from fromJsonObject() and not from
// here.
void OAINetStatus::setLinkErrors(const qint32 &link_errors)
{
    m_link_errors = link_errors;
    m_link_errors_isSet = true;
}

bool OAINetStatus::is_link_errors_Set() const
{
    return m_link_errors_isSet;
}

bool OAINetStatus::is_link_errors_Valid() const
{
    return m_link_errors_isValid;
}

QString OAINetStatus::getLinkState() const
{
    return m_link_state;
}

// Does not touch m_connected, so the text and the connected flag agree only if the caller sets
// both.
void OAINetStatus::setLinkState(const QString &link_state)
{
    m_link_state = link_state;
    m_link_state_isSet = true;
}

bool OAINetStatus::is_link_state_Set() const
{
    return m_link_state_isSet;
}

bool OAINetStatus::is_link_state_Valid() const
{
    return m_link_state_isValid;
}

QString OAINetStatus::getLldpChassisId() const
{
    return m_lldp_chassis_id;
}

// The three LLDP fields are set one by one, and a neighbour known only by its chassis ID gives an
// object with lldpChassisId and neither of the other two keys.
void OAINetStatus::setLldpChassisId(const QString &lldp_chassis_id)
{
    m_lldp_chassis_id = lldp_chassis_id;
    m_lldp_chassis_id_isSet = true;
}

bool OAINetStatus::is_lldp_chassis_id_Set() const
{
    return m_lldp_chassis_id_isSet;
}

bool OAINetStatus::is_lldp_chassis_id_Valid() const
{
    return m_lldp_chassis_id_isValid;
}

QString OAINetStatus::getLldpPortId() const
{
    return m_lldp_port_id;
}

void OAINetStatus::setLldpPortId(const QString &lldp_port_id)
{
    m_lldp_port_id = lldp_port_id;
    m_lldp_port_id_isSet = true;
}

bool OAINetStatus::is_lldp_port_id_Set() const
{
    return m_lldp_port_id_isSet;
}

bool OAINetStatus::is_lldp_port_id_Valid() const
{
    return m_lldp_port_id_isValid;
}

QString OAINetStatus::getLldpName() const
{
    return m_lldp_name;
}

void OAINetStatus::setLldpName(const QString &lldp_name)
{
    m_lldp_name = lldp_name;
    m_lldp_name_isSet = true;
}

bool OAINetStatus::is_lldp_name_Set() const
{
    return m_lldp_name_isSet;
}

// Changed by reading and not by setLldpName(), so on an object filled through setters it stays
// false.
bool OAINetStatus::is_lldp_name_Valid() const
{
    return m_lldp_name_isValid;
}

// Mixes two kinds of test, as asJsonObject() does: flags for plain values and isSet() for the two
// state objects. Keep both methods in step, because OAINetDevice writes its status key only when
// this returns true.
bool OAINetStatus::isSet() const
{
    return m_name_isSet
        || m_mac_isSet
        || m_connected_isSet
        || m_dhcp_state.isSet()
        || m_interface_setup_state.isSet()
        || m_ip_address_offered_isSet
        || m_link_errors_isSet
        || m_link_state_isSet
        || m_lldp_chassis_id_isSet
        || m_lldp_port_id_isSet
        || m_lldp_name_isSet;
}

}  // namespace OpenAPI
