// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIStatus_networkUsage.h"

namespace OpenAPI {

// Pairs a receive gauge with a transmit gauge and converts the pair to and from JSON. Reading
// passes each gauge with its two flags to readField, while writing and isSet pass over those flags
// and ask the gauges themselves. The constructor lists only flags because the gauges initialise
// themselves.
OAIStatus_networkUsage::OAIStatus_networkUsage()
    : m_rx_isSet(false),
      m_rx_isValid(false),
      m_tx_isSet(false),
      m_tx_isValid(false)
{
    initializeModel();
}

OAIStatus_networkUsage::OAIStatus_networkUsage(const QString &json)
    : OAIStatus_networkUsage()
{
    this->fromJson(json);
}

OAIStatus_networkUsage::~OAIStatus_networkUsage() = default;

void OAIStatus_networkUsage::initializeModel()
{
    m_rx_isSet = false;
    m_rx_isValid = false;
    m_tx_isSet = false;
    m_tx_isValid = false;
}

void OAIStatus_networkUsage::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("rx"), m_rx, m_rx_isSet, m_rx_isValid);
    readField(json, QStringLiteral("tx"), m_tx, m_tx_isSet, m_tx_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAIStatus_networkUsage::asJsonObject() const
{
    QJsonObject obj;
    // A gauge without any field set is skipped, so the result has no "rx" key holding an empty
    // object.
    if (m_rx.isSet())
        obj.insert(QStringLiteral("rx"), ::OpenAPI::toJsonValue(m_rx));
    if (m_tx.isSet())
        obj.insert(QStringLiteral("tx"), ::OpenAPI::toJsonValue(m_tx));
    return obj;
}

OAIStatusInfo OAIStatus_networkUsage::getRx() const
{
    return m_rx;
}

// Passing a gauge with nothing set makes is_rx_Set true, yet isSet and asJsonObject still treat rx
// as absent.
void OAIStatus_networkUsage::setRx(const OAIStatusInfo &rx)
{
    m_rx = rx;
    m_rx_isSet = true;
}

bool OAIStatus_networkUsage::is_rx_Set() const
{
    return m_rx_isSet;
}

bool OAIStatus_networkUsage::is_rx_Valid() const
{
    return m_rx_isValid;
}

OAIStatusInfo OAIStatus_networkUsage::getTx() const
{
    return m_tx;
}

void OAIStatus_networkUsage::setTx(const OAIStatusInfo &tx)
{
    m_tx = tx;
    m_tx_isSet = true;
}

bool OAIStatus_networkUsage::is_tx_Set() const
{
    return m_tx_isSet;
}

bool OAIStatus_networkUsage::is_tx_Valid() const
{
    return m_tx_isValid;
}

// One filled gauge is enough, so a pair with only tx counts as set.
bool OAIStatus_networkUsage::isSet() const
{
    return m_rx.isSet()
        || m_tx.isSet();
}

}  // namespace OpenAPI
