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
#include "OAIIpConfig.h"

namespace OpenAPI {

// Configuration of a network interface.
class OAINetConfig : public OAIRecord {
public:
    OAINetConfig();
    explicit OAINetConfig(const QString &json);
    ~OAINetConfig() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    OAIIpConfig getIpConfig() const;
    void setIpConfig(const OAIIpConfig &ip_config);
    bool is_ip_config_Set() const;
    bool is_ip_config_Valid() const;

    qint32 getIpChangeCommit() const;
    void setIpChangeCommit(const qint32 &ip_change_commit);
    bool is_ip_change_commit_Set() const;
    bool is_ip_change_commit_Valid() const;

private:
    void initializeModel();

    OAIIpConfig m_ip_config;
    bool m_ip_config_isSet;
    bool m_ip_config_isValid;

    qint32 m_ip_change_commit;
    bool m_ip_change_commit_isSet;
    bool m_ip_change_commit_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAINetConfig)
