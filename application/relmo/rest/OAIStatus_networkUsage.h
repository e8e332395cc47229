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

// Receive and transmit gauges of one network interface.
class OAIStatus_networkUsage : public OAIRecord {
public:
    OAIStatus_networkUsage();
    explicit OAIStatus_networkUsage(const QString &json);
    ~OAIStatus_networkUsage() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    OAIStatusInfo getRx() const;
    void setRx(const OAIStatusInfo &rx);
    bool is_rx_Set() const;
    bool is_rx_Valid() const;

    OAIStatusInfo getTx() const;
    void setTx(const OAIStatusInfo &tx);
    bool is_tx_Set() const;
    bool is_tx_Valid() const;

private:
    void initializeModel();

    OAIStatusInfo m_rx;
    bool m_rx_isSet;
    bool m_rx_isValid;

    OAIStatusInfo m_tx;
    bool m_tx_isSet;
    bool m_tx_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIStatus_networkUsage)
