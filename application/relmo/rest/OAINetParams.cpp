// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINetParams.h"

namespace OpenAPI {

// The strings need no entry, since a QString starts out null; the flags do, because a bool without
// an initialiser would hold an indeterminate value.
OAINetParams::OAINetParams()
    : m_address_isSet(false),
      m_address_isValid(false),
      m_subnet_isSet(false),
      m_subnet_isValid(false),
      m_gateway_isSet(false),
      m_gateway_isValid(false),
      m_dns_server1_isSet(false),
      m_dns_server1_isValid(false),
      m_dns_server2_isSet(false),
      m_dns_server2_isValid(false),
      m_dns_search_isSet(false),
      m_dns_search_isValid(false)
{
    initializeModel();
}

// The default constructor has finished by the time the body runs, so fromJson() works on an object
// whose flags are all false.
OAINetParams::OAINetParams(const QString &json)
    : OAINetParams()
{
    this->fromJson(json);
}

OAINetParams::~OAINetParams() = default;

// Resets the flags and not the strings. A field added to the class needs its two flags here and in
// the constructor's list, or a new object could claim a value nobody gave it.
void OAINetParams::initializeModel()
{
    m_address_isSet = false;
    m_address_isValid = false;
    m_subnet_isSet = false;
    m_subnet_isValid = false;
    m_gateway_isSet = false;
    m_gateway_isValid = false;
    m_dns_server1_isSet = false;
    m_dns_server1_isValid = false;
    m_dns_server2_isSet = false;
    m_dns_server2_isValid = false;
    m_dns_search_isSet = false;
    m_dns_search_isValid = false;
}

// The key strings are the wire names and must match those in asJsonObject() letter for letter, for
// example dnsServer1 for m_dns_server1; a mismatch would stop a written object from being read
// back in full.
void OAINetParams::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("address"), m_address, m_address_isSet, m_address_isValid);
    readField(json, QStringLiteral("subnet"), m_subnet, m_subnet_isSet, m_subnet_isValid);
    readField(json, QStringLiteral("gateway"), m_gateway, m_gateway_isSet, m_gateway_isValid);
    readField(json, QStringLiteral("dnsServer1"), m_dns_server1, m_dns_server1_isSet, m_dns_server1_isValid);
    readField(json, QStringLiteral("dnsServer2"), m_dns_server2, m_dns_server2_isSet, m_dns_server2_isValid);
    readField(json, QStringLiteral("dnsSearch"), m_dns_search, m_dns_search_isSet, m_dns_search_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAINetParams::asJsonObject() const
{
    QJsonObject obj;
    // Presence comes from the flag and not from the text, so setAddress(QString()) still writes
    // the key, while an address that was never set is omitted.
    if (m_address_isSet)
        obj.insert(QStringLiteral("address"), ::OpenAPI::toJsonValue(m_address));
    if (m_subnet_isSet)
        obj.insert(QStringLiteral("subnet"), ::OpenAPI::toJsonValue(m_subnet));
    if (m_gateway_isSet)
        obj.insert(QStringLiteral("gateway"), ::OpenAPI::toJsonValue(m_gateway));
    if (m_dns_server1_isSet)
        obj.insert(QStringLiteral("dnsServer1"), ::OpenAPI::toJsonValue(m_dns_server1));
    if (m_dns_server2_isSet)
        obj.insert(QStringLiteral("dnsServer2"), ::OpenAPI::toJsonValue(m_dns_server2));
    if (m_dns_search_isSet)
        obj.insert(QStringLiteral("dnsSearch"), ::OpenAPI::toJsonValue(m_dns_search));
    // QJsonObject keeps its keys sorted, so the order of the inserts above has no effect on the
    // output.
    return obj;
}

QString OAINetParams::getAddress() const
{
    return m_address;
}

// The text is stored as given, with no check that it is an IP address, and m_address_isValid keeps
// its former value.
void OAINetParams::setAddress(const QString &address)
{
    m_address = address;
    m_address_isSet = true;
}

bool OAINetParams::is_address_Set() const
{
    return m_address_isSet;
}

// Reports the flag handed to readField() while reading; setAddress() never changes it, so it says
// nothing about text stored through the setter.
bool OAINetParams::is_address_Valid() const
{
    return m_address_isValid;
}

QString OAINetParams::getSubnet() const
{
    return m_subnet;
}

// Once set, the field stays marked: passing an empty string does not withdraw it, as no setter
// clears a flag.
void OAINetParams::setSubnet(const QString &subnet)
{
    m_subnet = subnet;
    m_subnet_isSet = true;
}

bool OAINetParams::is_subnet_Set() const
{
    return m_subnet_isSet;
}

bool OAINetParams::is_subnet_Valid() const
{
    return m_subnet_isValid;
}

QString OAINetParams::getGateway() const
{
    return m_gateway;
}

void OAINetParams::setGateway(const QString &gateway)
{
    m_gateway = gateway;
    m_gateway_isSet = true;
}

bool OAINetParams::is_gateway_Set() const
{
    return m_gateway_isSet;
}

bool OAINetParams::is_gateway_Valid() const
{
    return m_gateway_isValid;
}

QString OAINetParams::getDnsServer1() const
{
    return m_dns_server1;
}

// The two DNS servers are independent fields, so setting the second without the first is accepted
// and writes dnsServer2 alone.
void OAINetParams::setDnsServer1(const QString &dns_server1)
{
    m_dns_server1 = dns_server1;
    m_dns_server1_isSet = true;
}

bool OAINetParams::is_dns_server1_Set() const
{
    return m_dns_server1_isSet;
}

bool OAINetParams::is_dns_server1_Valid() const
{
    return m_dns_server1_isValid;
}

QString OAINetParams::getDnsServer2() const
{
    return m_dns_server2;
}

void OAINetParams::setDnsServer2(const QString &dns_server2)
{
    m_dns_server2 = dns_server2;
    m_dns_server2_isSet = true;
}

bool OAINetParams::is_dns_server2_Set() const
{
    return m_dns_server2_isSet;
}

bool OAINetParams::is_dns_server2_Valid() const
{
    return m_dns_server2_isValid;
}

QString OAINetParams::getDnsSearch() const
{
    return m_dns_search;
}

// Takes one string and stores it whole; nothing here splits it into separate domains.
void OAINetParams::setDnsSearch(const QString &dns_search)
{
    m_dns_search = dns_search;
    m_dns_search_isSet = true;
}

bool OAINetParams::is_dns_search_Set() const
{
    return m_dns_search_isSet;
}

bool OAINetParams::is_dns_search_Valid() const
{
    return m_dns_search_isValid;
}

// One supplied field is enough. OAINetDevice relies on this to decide whether activeParams and
// stagedParams are written, so a new field left out here could be lost when it is the only one
// set.
bool OAINetParams::isSet() const
{
    return m_address_isSet
        || m_subnet_isSet
        || m_gateway_isSet
        || m_dns_server1_isSet
        || m_dns_server2_isSet
        || m_dns_search_isSet;
}

}  // namespace OpenAPI
