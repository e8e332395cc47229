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

// Another system on the network.
class OAISystemDiscover : public OAIRecord {
public:
    OAISystemDiscover();
    // Explicit, to keep a QString argument from turning into a discovery record by accident.
    explicit OAISystemDiscover(const QString &json);
    // The override keyword makes the compiler insist on a virtual base destructor, so deleting a
    // record through a base pointer also destroys the strings held here.
    ~OAISystemDiscover() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    // Declared because the port has limits. It is public and can also be called outside a read,
    // but fromJsonObject already calls it, so a caller that has just parsed JSON need not.
    bool applyMinMaxConstraints() override;
    bool isSet() const override;

    QString getServiceDescription() const;
    void setServiceDescription(const QString &service_description);
    bool is_service_description_Set() const;
    bool is_service_description_Valid() const;

    QString getServiceType() const;
    void setServiceType(const QString &service_type);
    bool is_service_type_Set() const;
    bool is_service_type_Valid() const;

    QString getServiceDomain() const;
    void setServiceDomain(const QString &service_domain);
    bool is_service_domain_Set() const;
    bool is_service_domain_Valid() const;

    QString getHostName() const;
    void setHostName(const QString &host_name);
    bool is_host_name_Set() const;
    bool is_host_name_Valid() const;

    QString getIpAddress() const;
    void setIpAddress(const QString &ip_address);
    bool is_ip_address_Set() const;
    bool is_ip_address_Valid() const;

    // A whole number bounded to 0..65535, not a double: a TCP port has no fraction, and a
    // client generated from the description gets an integer type.
    qint32 getPort() const;
    // Out-of-range input is adjusted and not refused, and nothing is returned to say so; read the
    // port back if the difference matters.
    void setPort(const qint32 &port);
    // The limits are static constexpr functions, so they can be used without an object and in
    // constant expressions. Both the setter and the range check after a read take them from here,
    // so changing a limit in this one place keeps the two in step.
    static constexpr qint32 portMin() { return 0; }
    static constexpr qint32 portMax() { return 65535; }
    bool is_port_Set() const;
    // Separate from is_port_Set: this flag is filled while reading JSON, whereas the other is also
    // raised by the setter.
    bool is_port_Valid() const;

    QString getDeviceName() const;
    void setDeviceName(const QString &device_name);
    bool is_device_name_Set() const;
    bool is_device_name_Valid() const;

    QString getDescription() const;
    void setDescription(const QString &description);
    bool is_description_Set() const;
    bool is_description_Valid() const;

    QString getBoardType() const;
    void setBoardType(const QString &board_type);
    bool is_board_type_Set() const;
    bool is_board_type_Valid() const;

    QString getBoardNumber() const;
    void setBoardNumber(const QString &board_number);
    bool is_board_number_Set() const;
    bool is_board_number_Valid() const;

    QString getBoardId() const;
    void setBoardId(const QString &board_id);
    bool is_board_id_Set() const;
    bool is_board_id_Valid() const;

private:
    // Private, and used only during construction; it does not restore default values.
    void initializeModel();

    QString m_service_description;
    bool m_service_description_isSet;
    bool m_service_description_isValid;

    QString m_service_type;
    bool m_service_type_isSet;
    bool m_service_type_isValid;

    QString m_service_domain;
    bool m_service_domain_isSet;
    bool m_service_domain_isValid;

    QString m_host_name;
    bool m_host_name_isSet;
    bool m_host_name_isValid;

    QString m_ip_address;
    bool m_ip_address_isSet;
    bool m_ip_address_isValid;

    // Has no initializer here and relies on the constructor for its 0. The strings need no such
    // entry, since QString starts out empty.
    qint32 m_port;
    bool m_port_isSet;
    bool m_port_isValid;

    QString m_device_name;
    bool m_device_name_isSet;
    bool m_device_name_isValid;

    QString m_description;
    bool m_description_isSet;
    bool m_description_isValid;

    QString m_board_type;
    bool m_board_type_isSet;
    bool m_board_type_isValid;

    QString m_board_number;
    bool m_board_number_isSet;
    bool m_board_number_isValid;

    QString m_board_id;
    bool m_board_id_isSet;
    bool m_board_id_isValid;
};

}  // namespace OpenAPI

// Must follow the complete class definition and sit at global scope, so that Qt can store the type
// in a QVariant.
Q_DECLARE_METATYPE(OpenAPI::OAISystemDiscover)
