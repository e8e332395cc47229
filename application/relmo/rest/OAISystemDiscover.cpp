// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISystemDiscover.h"

namespace OpenAPI {

// Holds the description of one discovered system and converts it to and from JSON. Every member
// but the port is free text taken as it comes; the port is an integer held to fixed bounds on both
// ways in, by setPort for callers and by applyMinMaxConstraints at the end of fromJsonObject. Each
// member has a set flag, which decides whether asJsonObject writes it, and a valid flag, which is
// handed to readField during a read. No lookup or network access happens here.
OAISystemDiscover::OAISystemDiscover()
    : m_service_description_isSet(false),
      m_service_description_isValid(false),
      m_service_type_isSet(false),
      m_service_type_isValid(false),
      m_service_domain_isSet(false),
      m_service_domain_isValid(false),
      m_host_name_isSet(false),
      m_host_name_isValid(false),
      m_ip_address_isSet(false),
      m_ip_address_isValid(false),
      m_port(0),
      m_port_isSet(false),
      m_port_isValid(false),
      m_device_name_isSet(false),
      m_device_name_isValid(false),
      m_description_isSet(false),
      m_description_isValid(false),
      m_board_type_isSet(false),
      m_board_type_isValid(false),
      m_board_number_isSet(false),
      m_board_number_isValid(false),
      m_board_id_isSet(false),
      m_board_id_isValid(false)
{
    // Repeats the clearing already done by the initializer list, which leaves the port's starting
    // value of 0 in place.
    initializeModel();
}

// The delegated constructor finishes before the body runs, so parsing starts from cleared flags
// and a port of 0.
OAISystemDiscover::OAISystemDiscover(const QString &json)
    : OAISystemDiscover()
{
    this->fromJson(json);
}

OAISystemDiscover::~OAISystemDiscover() = default;

// Resets flags and not contents: the strings and the port keep what they held. Every member needs
// its pair of lines here, or a stale flag would survive the reset.
void OAISystemDiscover::initializeModel()
{
    m_service_description_isSet = false;
    m_service_description_isValid = false;
    m_service_type_isSet = false;
    m_service_type_isValid = false;
    m_service_domain_isSet = false;
    m_service_domain_isValid = false;
    m_host_name_isSet = false;
    m_host_name_isValid = false;
    m_ip_address_isSet = false;
    m_ip_address_isValid = false;
    m_port_isSet = false;
    m_port_isValid = false;
    m_device_name_isSet = false;
    m_device_name_isValid = false;
    m_description_isSet = false;
    m_description_isValid = false;
    m_board_type_isSet = false;
    m_board_type_isValid = false;
    m_board_number_isSet = false;
    m_board_number_isValid = false;
    m_board_id_isSet = false;
    m_board_id_isValid = false;
}

// Reads the members one by one and then applies the port bounds. The order among the readField
// calls carries no dependency, but beginRead must precede them and the range check must follow the
// port.
void OAISystemDiscover::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("serviceDescription"), m_service_description, m_service_description_isSet, m_service_description_isValid);
    readField(json, QStringLiteral("serviceType"), m_service_type, m_service_type_isSet, m_service_type_isValid);
    readField(json, QStringLiteral("serviceDomain"), m_service_domain, m_service_domain_isSet, m_service_domain_isValid);
    readField(json, QStringLiteral("hostName"), m_host_name, m_host_name_isSet, m_host_name_isValid);
    readField(json, QStringLiteral("ipAddress"), m_ip_address, m_ip_address_isSet, m_ip_address_isValid);
    // The target is a qint32, so the port is read as an integer; its bounds are applied only at
    // the end of this method.
    readField(json, QStringLiteral("port"), m_port, m_port_isSet, m_port_isValid);
    readField(json, QStringLiteral("deviceName"), m_device_name, m_device_name_isSet, m_device_name_isValid);
    readField(json, QStringLiteral("description"), m_description, m_description_isSet, m_description_isValid);
    readField(json, QStringLiteral("boardType"), m_board_type, m_board_type_isSet, m_board_type_isValid);
    readField(json, QStringLiteral("boardNumber"), m_board_number, m_board_number_isSet, m_board_number_isValid);
    // The key ends in a capital "ID", unlike the member and method names. JSON keys are
    // case-sensitive, so "boardId" would not be found; asJsonObject uses the same spelling.
    readField(json, QStringLiteral("boardID"), m_board_id, m_board_id_isSet, m_board_id_isValid);
    // Dispatches to the override below, which needs m_port and its set flag already filled in. The
    // result is not used here.
    this->applyMinMaxConstraints();
}

// Builds a fresh object from the flagged members only. A receiver can thus tell an unknown value,
// whose key is absent, from one known to be empty, which is written as an empty string. The order
// of the inserts does not matter, since QJsonObject looks members up by key.
QJsonObject OAISystemDiscover::asJsonObject() const
{
    QJsonObject obj;
    if (m_service_description_isSet)
        obj.insert(QStringLiteral("serviceDescription"), ::OpenAPI::toJsonValue(m_service_description));
    if (m_service_type_isSet)
        obj.insert(QStringLiteral("serviceType"), ::OpenAPI::toJsonValue(m_service_type));
    if (m_service_domain_isSet)
        obj.insert(QStringLiteral("serviceDomain"), ::OpenAPI::toJsonValue(m_service_domain));
    if (m_host_name_isSet)
        obj.insert(QStringLiteral("hostName"), ::OpenAPI::toJsonValue(m_host_name));
    if (m_ip_address_isSet)
        obj.insert(QStringLiteral("ipAddress"), ::OpenAPI::toJsonValue(m_ip_address));
    // Tests the flag and not the number, so a port explicitly set to 0 is still written.
    if (m_port_isSet)
        obj.insert(QStringLiteral("port"), ::OpenAPI::toJsonValue(m_port));
    if (m_device_name_isSet)
        obj.insert(QStringLiteral("deviceName"), ::OpenAPI::toJsonValue(m_device_name));
    if (m_description_isSet)
        obj.insert(QStringLiteral("description"), ::OpenAPI::toJsonValue(m_description));
    if (m_board_type_isSet)
        obj.insert(QStringLiteral("boardType"), ::OpenAPI::toJsonValue(m_board_type));
    if (m_board_number_isSet)
        obj.insert(QStringLiteral("boardNumber"), ::OpenAPI::toJsonValue(m_board_number));
    if (m_board_id_isSet)
        obj.insert(QStringLiteral("boardID"), ::OpenAPI::toJsonValue(m_board_id));
    return obj;
}

QString OAISystemDiscover::getServiceDescription() const
{
    return m_service_description;
}

// The text is copied and flagged without any check, as in the other string setters of this class.
// To the flag, an empty description counts as supplied.
void OAISystemDiscover::setServiceDescription(const QString &service_description)
{
    m_service_description = service_description;
    m_service_description_isSet = true;
}

bool OAISystemDiscover::is_service_description_Set() const
{
    return m_service_description_isSet;
}

bool OAISystemDiscover::is_service_description_Valid() const
{
    return m_service_description_isValid;
}

QString OAISystemDiscover::getServiceType() const
{
    return m_service_type;
}

void OAISystemDiscover::setServiceType(const QString &service_type)
{
    m_service_type = service_type;
    m_service_type_isSet = true;
}

bool OAISystemDiscover::is_service_type_Set() const
{
    return m_service_type_isSet;
}

bool OAISystemDiscover::is_service_type_Valid() const
{
    return m_service_type_isValid;
}

QString OAISystemDiscover::getServiceDomain() const
{
    return m_service_domain;
}

void OAISystemDiscover::setServiceDomain(const QString &service_domain)
{
    m_service_domain = service_domain;
    m_service_domain_isSet = true;
}

bool OAISystemDiscover::is_service_domain_Set() const
{
    return m_service_domain_isSet;
}

bool OAISystemDiscover::is_service_domain_Valid() const
{
    return m_service_domain_isValid;
}

QString OAISystemDiscover::getHostName() const
{
    return m_host_name;
}

void OAISystemDiscover::setHostName(const QString &host_name)
{
    m_host_name = host_name;
    m_host_name_isSet = true;
}

bool OAISystemDiscover::is_host_name_Set() const
{
    return m_host_name_isSet;
}

bool OAISystemDiscover::is_host_name_Valid() const
{
    return m_host_name_isValid;
}

QString OAISystemDiscover::getIpAddress() const
{
    return m_ip_address;
}

// Takes any text: the address is not parsed here, so a caller that needs a well-formed one has to
// check it.
void OAISystemDiscover::setIpAddress(const QString &ip_address)
{
    m_ip_address = ip_address;
    m_ip_address_isSet = true;
}

bool OAISystemDiscover::is_ip_address_Set() const
{
    return m_ip_address_isSet;
}

bool OAISystemDiscover::is_ip_address_Valid() const
{
    return m_ip_address_isValid;
}

// Gives 0 when no port was supplied. Since 0 also lies within the allowed range, is_port_Set is
// needed to tell the two cases apart.
qint32 OAISystemDiscover::getPort() const
{
    return m_port;
}

// The one setter in this class that may store something other than its argument. With bounds 0 and
// 65535, a call with 70000 stores 65535, one with -1 stores 0, and 8080 is kept.
void OAISystemDiscover::setPort(const qint32 &port)
{
    m_port = clampToRange(port, portMin(), portMax());
    m_port_isSet = true;
}

bool OAISystemDiscover::is_port_Set() const
{
    return m_port_isSet;
}

// Reflects the JSON read alone. A port assigned through setPort does not turn this true.
bool OAISystemDiscover::is_port_Valid() const
{
    return m_port_isValid;
}

QString OAISystemDiscover::getDeviceName() const
{
    return m_device_name;
}

void OAISystemDiscover::setDeviceName(const QString &device_name)
{
    m_device_name = device_name;
    m_device_name_isSet = true;
}

bool OAISystemDiscover::is_device_name_Set() const
{
    return m_device_name_isSet;
}

bool OAISystemDiscover::is_device_name_Valid() const
{
    return m_device_name_isValid;
}

QString OAISystemDiscover::getDescription() const
{
    return m_description;
}

void OAISystemDiscover::setDescription(const QString &description)
{
    m_description = description;
    m_description_isSet = true;
}

bool OAISystemDiscover::is_description_Set() const
{
    return m_description_isSet;
}

bool OAISystemDiscover::is_description_Valid() const
{
    return m_description_isValid;
}

QString OAISystemDiscover::getBoardType() const
{
    return m_board_type;
}

void OAISystemDiscover::setBoardType(const QString &board_type)
{
    m_board_type = board_type;
    m_board_type_isSet = true;
}

bool OAISystemDiscover::is_board_type_Set() const
{
    return m_board_type_isSet;
}

bool OAISystemDiscover::is_board_type_Valid() const
{
    return m_board_type_isValid;
}

QString OAISystemDiscover::getBoardNumber() const
{
    return m_board_number;
}

void OAISystemDiscover::setBoardNumber(const QString &board_number)
{
    m_board_number = board_number;
    m_board_number_isSet = true;
}

bool OAISystemDiscover::is_board_number_Set() const
{
    return m_board_number_isSet;
}

bool OAISystemDiscover::is_board_number_Valid() const
{
    return m_board_number_isValid;
}

QString OAISystemDiscover::getBoardId() const
{
    return m_board_id;
}

// Writes the member that travels under the key "boardID".
void OAISystemDiscover::setBoardId(const QString &board_id)
{
    m_board_id = board_id;
    m_board_id_isSet = true;
}

bool OAISystemDiscover::is_board_id_Set() const
{
    return m_board_id_isSet;
}

bool OAISystemDiscover::is_board_id_Valid() const
{
    return m_board_id_isValid;
}

// A single supplied member is enough, so true does not mean that the description is complete. A
// caller that needs, say, both address and port must test those two flags itself.
bool OAISystemDiscover::isSet() const
{
    return m_service_description_isSet
        || m_service_type_isSet
        || m_service_domain_isSet
        || m_host_name_isSet
        || m_ip_address_isSet
        || m_port_isSet
        || m_device_name_isSet
        || m_description_isSet
        || m_board_type_isSet
        || m_board_number_isSet
        || m_board_id_isSet;
}

// Applies to a port that came from JSON the same limits that setPort uses for callers. The set
// flag goes along with the value, so the helper can tell a supplied port from the default 0. A
// further bounded member would have to be added to this method and to its own setter.
bool OAISystemDiscover::applyMinMaxConstraints()
{
    return constrainToRange(m_port, m_port_isSet, portMin(), portMax());
}

}  // namespace OpenAPI
