// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "OAIHelpers.h"
#include "OAIObject.h"

namespace OpenAPI {

// IP parameters of a network interface.
class OAINetParams : public OAIRecord {
public:
    OAINetParams();
    // Explicit, so that a plain QString, such as a single address, is not silently converted into
    // a whole parameter set.
    explicit OAINetParams(const QString &json);
    ~OAINetParams() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    // True when at least one field is marked as set, whatever its text; it does not mean that the
    // set is complete or valid.
    bool isSet() const override;

    QString getAddress() const;
    void setAddress(const QString &address);
    // Set and Valid are separate answers: the setter turns on the first only, and the second is
    // left to reading from JSON.
    bool is_address_Set() const;
    bool is_address_Valid() const;

    QString getSubnet() const;
    void setSubnet(const QString &subnet);
    bool is_subnet_Set() const;
    bool is_subnet_Valid() const;

    QString getGateway() const;
    void setGateway(const QString &gateway);
    bool is_gateway_Set() const;
    bool is_gateway_Valid() const;

    QString getDnsServer1() const;
    void setDnsServer1(const QString &dns_server1);
    bool is_dns_server1_Set() const;
    bool is_dns_server1_Valid() const;

    QString getDnsServer2() const;
    void setDnsServer2(const QString &dns_server2);
    bool is_dns_server2_Set() const;
    bool is_dns_server2_Valid() const;

    QString getDnsSearch() const;
    void setDnsSearch(const QString &dns_search);
    bool is_dns_search_Set() const;
    bool is_dns_search_Valid() const;

private:
    // Not virtual, so the constructors can call it without depending on an override.
    void initializeModel();

    // Each value is followed by its own two flags, because an empty string alone could mean either
    // not given or given as empty.
    QString m_address;
    bool m_address_isSet;
    bool m_address_isValid;

    QString m_subnet;
    bool m_subnet_isSet;
    bool m_subnet_isValid;

    QString m_gateway;
    bool m_gateway_isSet;
    bool m_gateway_isValid;

    QString m_dns_server1;
    bool m_dns_server1_isSet;
    bool m_dns_server1_isValid;

    QString m_dns_server2;
    bool m_dns_server2_isSet;
    bool m_dns_server2_isValid;

    QString m_dns_search;
    bool m_dns_search_isSet;
    bool m_dns_search_isValid;
};

}  // namespace OpenAPI

// Needs the complete class with a public default constructor, copy constructor and destructor, so
// it follows the definition; it lets the type travel in a QVariant.
Q_DECLARE_METATYPE(OpenAPI::OAINetParams)
