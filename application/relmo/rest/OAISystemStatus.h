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
#include "OAIStatusInfo.h"

namespace OpenAPI {

// Software update and reconfiguration state.
class OAISystemStatus : public OAIRecord {
public:
    OAISystemStatus();
    explicit OAISystemStatus(const QString &json);
    ~OAISystemStatus() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    QString getSafebootVersion() const;
    void setSafebootVersion(const QString &safeboot_version);
    bool is_safeboot_version_Set() const;
    bool is_safeboot_version_Valid() const;

    QString getMainbootVersion() const;
    void setMainbootVersion(const QString &mainboot_version);
    bool is_mainboot_version_Set() const;
    bool is_mainboot_version_Valid() const;

    QString getRunningVersion() const;
    void setRunningVersion(const QString &running_version);
    bool is_running_version_Set() const;
    bool is_running_version_Valid() const;

    bool isSafeboot() const;
    void setSafeboot(const bool &safeboot);
    bool is_safeboot_Set() const;
    bool is_safeboot_Valid() const;

    QList<QString> getUpdateMsg() const;
    void setUpdateMsg(const QList<QString> &update_msg);
    bool is_update_msg_Set() const;
    bool is_update_msg_Valid() const;

    bool isReconfiguring() const;
    void setReconfiguring(const bool &reconfiguring);
    bool is_reconfiguring_Set() const;
    bool is_reconfiguring_Valid() const;

    QString getReconfiguringMsg() const;
    void setReconfiguringMsg(const QString &reconfiguring_msg);
    bool is_reconfiguring_msg_Set() const;
    bool is_reconfiguring_msg_Valid() const;

    QDateTime getReconfiguringTimestamp() const;
    void setReconfiguringTimestamp(const QDateTime &reconfiguring_timestamp);
    bool is_reconfiguring_timestamp_Set() const;
    bool is_reconfiguring_timestamp_Valid() const;

    // Beyond the base field list, added by an issue: a configuration that cannot be saved is
    // reported to the operator instead of being swallowed (present only while saving fails).
    OAIStatusInfo getConfigSave() const;
    void setConfigSave(const OAIStatusInfo &config_save);
    bool is_config_save_Set() const;
    bool is_config_save_Valid() const;

private:
    void initializeModel();

    QString m_safeboot_version;
    bool m_safeboot_version_isSet;
    bool m_safeboot_version_isValid;

    QString m_mainboot_version;
    bool m_mainboot_version_isSet;
    bool m_mainboot_version_isValid;

    QString m_running_version;
    bool m_running_version_isSet;
    bool m_running_version_isValid;

    bool m_safeboot;
    bool m_safeboot_isSet;
    bool m_safeboot_isValid;

    QList<QString> m_update_msg;
    bool m_update_msg_isSet;
    bool m_update_msg_isValid;

    bool m_reconfiguring;
    bool m_reconfiguring_isSet;
    bool m_reconfiguring_isValid;

    QString m_reconfiguring_msg;
    bool m_reconfiguring_msg_isSet;
    bool m_reconfiguring_msg_isValid;

    QDateTime m_reconfiguring_timestamp;
    bool m_reconfiguring_timestamp_isSet;
    bool m_reconfiguring_timestamp_isValid;

    OAIStatusInfo m_config_save;
    bool m_config_save_isSet;
    bool m_config_save_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAISystemStatus)
