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
#include "OAIDHCPState.h"
#include "OAIInterfaceSetupState.h"

namespace OpenAPI {

// State of a network interface.
class OAINetStatus : public OAIRecord {
public:
    // Gives a status with no field marked as set, whose isSet() rests on the two state objects
    // alone.
    OAINetStatus();
    explicit OAINetStatus(const QString &json);
    ~OAINetStatus() override;

    QJsonObject asJsonObject() const override;
    // Public, so an object can be filled again after construction; the constructor's reset is not
    // repeated, and what happens to earlier values is up to beginRead() and readField().
    void fromJsonObject(const QJsonObject &json) override;
    // Answers whether there is anything to write, not whether the interface is up; a status
    // holding only connected as false counts as set.
    bool isSet() const override;

    QString getName() const;
    void setName(const QString &name);
    bool is_name_Set() const;
    bool is_name_Valid() const;

    QString getMac() const;
    void setMac(const QString &mac);
    bool is_mac_Set() const;
    bool is_mac_Valid() const;

    // The getter breaks the get prefix used by the others, and it returns the reported value, not
    // whether the field was supplied.
    bool isConnected() const;
    void setConnected(const bool &connected);
    bool is_connected_Set() const;
    bool is_connected_Valid() const;

    // Returned by value, so editing the result leaves this status unchanged until it is passed to
    // setDhcpState().
    OAIDHCPState getDhcpState() const;
    void setDhcpState(const OAIDHCPState &dhcp_state);
    bool is_dhcp_state_Set() const;
    bool is_dhcp_state_Valid() const;

    OAIInterfaceSetupState getInterfaceSetupState() const;
    void setInterfaceSetupState(const OAIInterfaceSetupState &interface_setup_state);
    bool is_interface_setup_state_Set() const;
    bool is_interface_setup_state_Valid() const;

    QString getIpAddressOffered() const;
    void setIpAddressOffered(const QString &ip_address_offered);
    bool is_ip_address_offered_Set() const;
    bool is_ip_address_offered_Valid() const;

    qint32 getLinkErrors() const;
    void setLinkErrors(const qint32 &link_errors);
    bool is_link_errors_Set() const;
    bool is_link_errors_Valid() const;

    QString getLinkState() const;
    void setLinkState(const QString &link_state);
    bool is_link_state_Set() const;
    bool is_link_state_Valid() const;

    QString getLldpChassisId() const;
    void setLldpChassisId(const QString &lldp_chassis_id);
    bool is_lldp_chassis_id_Set() const;
    bool is_lldp_chassis_id_Valid() const;

    QString getLldpPortId() const;
    void setLldpPortId(const QString &lldp_port_id);
    bool is_lldp_port_id_Set() const;
    bool is_lldp_port_id_Valid() const;

    QString getLldpName() const;
    void setLldpName(const QString &lldp_name);
    bool is_lldp_name_Set() const;
    bool is_lldp_name_Valid() const;

private:
    void initializeModel();

    // Values and flags are linked only by the setters and by fromJsonObject(), so code in this
    // class that assigns a value directly must also turn on its flag or the value is left out of
    // the JSON.
    QString m_name;
    bool m_name_isSet;
    bool m_name_isValid;

    QString m_mac;
    bool m_mac_isSet;
    bool m_mac_isValid;

    bool m_connected;
    bool m_connected_isSet;
    bool m_connected_isValid;

    OAIDHCPState m_dhcp_state;
    // Kept for is_dhcp_state_Set(); output and isSet() consult m_dhcp_state itself.
    bool m_dhcp_state_isSet;
    bool m_dhcp_state_isValid;

    OAIInterfaceSetupState m_interface_setup_state;
    bool m_interface_setup_state_isSet;
    bool m_interface_setup_state_isValid;

    QString m_ip_address_offered;
    bool m_ip_address_offered_isSet;
    bool m_ip_address_offered_isValid;

    // A signed 32-bit count, so the largest value it can hold is 2147483647.
    qint32 m_link_errors;
    bool m_link_errors_isSet;
    bool m_link_errors_isValid;

    QString m_link_state;
    bool m_link_state_isSet;
    bool m_link_state_isValid;

    QString m_lldp_chassis_id;
    bool m_lldp_chassis_id_isSet;
    bool m_lldp_chassis_id_isValid;

    QString m_lldp_port_id;
    bool m_lldp_port_id_isSet;
    bool m_lldp_port_id_isValid;

    QString m_lldp_name;
    bool m_lldp_name_isSet;
    bool m_lldp_name_isValid;
};

}  // namespace OpenAPI

// Registers the type for QVariant at compile time; it must come before the first use of the type
// as a metatype, which is why it sits in the header beside the class.
Q_DECLARE_METATYPE(OpenAPI::OAINetStatus)
