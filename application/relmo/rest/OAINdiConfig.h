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
#include "OAINdiConfigReceiveMode.h"

namespace OpenAPI {

// Settings of the NDI runtime.
class OAINdiConfig : public OAIRecord {
public:
    OAINdiConfig();
    explicit OAINdiConfig(const QString &json);
    ~OAINdiConfig() override;

    QJsonObject asJsonObject() const override;
    // An absent or null key leaves its field's set flag false, even if it was true before.
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    OAINdiConfigReceiveMode getReceiveMode() const;
    void setReceiveMode(const OAINdiConfigReceiveMode &receive_mode);
    bool is_receive_mode_Set() const;
    bool is_receive_mode_Valid() const;

    bool isUseDiscoveryServer() const;
    void setUseDiscoveryServer(const bool &use_discovery_server);
    bool is_use_discovery_server_Set() const;
    bool is_use_discovery_server_Valid() const;

    QList<QString> getDiscoveryServers() const;
    void setDiscoveryServers(const QList<QString> &discovery_servers);
    bool is_discovery_servers_Set() const;
    bool is_discovery_servers_Valid() const;

private:
    // Resets the set and valid flags only; the values stay as they are.
    void initializeModel();

    // Carries its own set state, which decides over the flag below when the record is written.
    OAINdiConfigReceiveMode m_receive_mode;
    bool m_receive_mode_isSet;
    bool m_receive_mode_isValid;

    // Read it together with its set flag, since false is also the value of a field never given.
    bool m_use_discovery_server;
    bool m_use_discovery_server_isSet;
    bool m_use_discovery_server_isValid;

    // An empty list means either "given as empty" or "never given"; the set flag tells them apart.
    QList<QString> m_discovery_servers;
    bool m_discovery_servers_isSet;
    bool m_discovery_servers_isValid;
};

}  // namespace OpenAPI

// Lets a QVariant hold the record; the macro has to stand outside the namespace and name the type
// in full.
Q_DECLARE_METATYPE(OpenAPI::OAINdiConfig)
