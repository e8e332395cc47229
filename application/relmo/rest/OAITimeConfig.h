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
#include "OAITimeMode.h"

namespace OpenAPI {

// Time configuration of the unit.
class OAITimeConfig : public OAIRecord {
public:
    OAITimeConfig();
    explicit OAITimeConfig(const QString &json);
    ~OAITimeConfig() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    QString getTimeZone() const;
    void setTimeZone(const QString &time_zone);
    bool is_time_zone_Set() const;
    bool is_time_zone_Valid() const;

    OAITimeMode getMode() const;
    void setMode(const OAITimeMode &mode);
    bool is_mode_Set() const;
    bool is_mode_Valid() const;

    QString getNtpAddress1() const;
    void setNtpAddress1(const QString &ntp_address1);
    bool is_ntp_address1_Set() const;
    bool is_ntp_address1_Valid() const;

    QString getNtpAddress2() const;
    void setNtpAddress2(const QString &ntp_address2);
    bool is_ntp_address2_Set() const;
    bool is_ntp_address2_Valid() const;

    QString getDateTime() const;
    void setDateTime(const QString &date_time);
    bool is_date_time_Set() const;
    bool is_date_time_Valid() const;

    // A sixth member beside the five of the stored record, for the operator's
    // page to show the host's own zone beside the stored one: GET answers it,
    // a PUT's value is read but never applied and it is never stored.
    QString getHostTimeZone() const;
    void setHostTimeZone(const QString &host_time_zone);
    bool is_host_time_zone_Set() const;
    bool is_host_time_zone_Valid() const;

private:
    void initializeModel();

    QString m_time_zone;
    bool m_time_zone_isSet;
    bool m_time_zone_isValid;

    OAITimeMode m_mode;
    bool m_mode_isSet;
    bool m_mode_isValid;

    QString m_ntp_address1;
    bool m_ntp_address1_isSet;
    bool m_ntp_address1_isValid;

    QString m_ntp_address2;
    bool m_ntp_address2_isSet;
    bool m_ntp_address2_isValid;

    QString m_date_time;
    bool m_date_time_isSet;
    bool m_date_time_isValid;
    QString m_host_time_zone;
    bool m_host_time_zone_isSet;
    bool m_host_time_zone_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITimeConfig)
