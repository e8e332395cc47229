// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITileAudioPeaks.h"

namespace OpenAPI {

OAITileAudioPeaks::OAITileAudioPeaks()
    : m_device_idx(0),
      m_device_idx_isSet(false),
      m_device_idx_isValid(false),
      m_bank_idx(0),
      m_bank_idx_isSet(false),
      m_bank_idx_isValid(false),
      m_tile_idx(0),
      m_tile_idx_isSet(false),
      m_tile_idx_isValid(false),
      m_data_isSet(false),
      m_data_isValid(false)
{
    initializeModel();
}

OAITileAudioPeaks::OAITileAudioPeaks(const QString &json)
    : OAITileAudioPeaks()
{
    this->fromJson(json);
}

OAITileAudioPeaks::~OAITileAudioPeaks() = default;

void OAITileAudioPeaks::initializeModel()
{
    m_device_idx_isSet = false;
    m_device_idx_isValid = false;
    m_bank_idx_isSet = false;
    m_bank_idx_isValid = false;
    m_tile_idx_isSet = false;
    m_tile_idx_isValid = false;
    m_data_isSet = false;
    m_data_isValid = false;
}

void OAITileAudioPeaks::fromJson(const QString &jsonString)
{
    this->fromJsonObject(parseObject(jsonString));
}

void OAITileAudioPeaks::fromJsonObject(const QJsonObject &json)
{
    readJsonField(json, QStringLiteral("deviceIdx"), m_device_idx, m_device_idx_isSet, m_device_idx_isValid);
    readJsonField(json, QStringLiteral("bankIdx"), m_bank_idx, m_bank_idx_isSet, m_bank_idx_isValid);
    readJsonField(json, QStringLiteral("tileIdx"), m_tile_idx, m_tile_idx_isSet, m_tile_idx_isValid);
    readJsonField(json, QStringLiteral("data"), m_data, m_data_isSet, m_data_isValid);
    this->applyMinMaxConstraints();
}

QString OAITileAudioPeaks::asJson() const
{
    return indentedJson(this->asJsonObject());
}

QJsonObject OAITileAudioPeaks::asJsonObject() const
{
    QJsonObject obj;
    if (m_device_idx_isSet)
        obj.insert(QStringLiteral("deviceIdx"), ::OpenAPI::toJsonValue(m_device_idx));
    if (m_bank_idx_isSet)
        obj.insert(QStringLiteral("bankIdx"), ::OpenAPI::toJsonValue(m_bank_idx));
    if (m_tile_idx_isSet)
        obj.insert(QStringLiteral("tileIdx"), ::OpenAPI::toJsonValue(m_tile_idx));
    if (!m_data.isEmpty())
        obj.insert(QStringLiteral("data"), ::OpenAPI::toJsonValue(m_data));
    return obj;
}

qint32 OAITileAudioPeaks::getDeviceIdx() const
{
    return m_device_idx;
}

void OAITileAudioPeaks::setDeviceIdx(const qint32 &device_idx)
{
    qint32 value = device_idx;
    if (value < deviceIdxMin())
        value = deviceIdxMin();
    if (value > deviceIdxMax())
        value = deviceIdxMax();
    m_device_idx = value;
    m_device_idx_isSet = true;
}

bool OAITileAudioPeaks::is_device_idx_Set() const
{
    return m_device_idx_isSet;
}

bool OAITileAudioPeaks::is_device_idx_Valid() const
{
    return m_device_idx_isValid;
}

qint32 OAITileAudioPeaks::getBankIdx() const
{
    return m_bank_idx;
}

void OAITileAudioPeaks::setBankIdx(const qint32 &bank_idx)
{
    qint32 value = bank_idx;
    if (value < bankIdxMin())
        value = bankIdxMin();
    if (value > bankIdxMax())
        value = bankIdxMax();
    m_bank_idx = value;
    m_bank_idx_isSet = true;
}

bool OAITileAudioPeaks::is_bank_idx_Set() const
{
    return m_bank_idx_isSet;
}

bool OAITileAudioPeaks::is_bank_idx_Valid() const
{
    return m_bank_idx_isValid;
}

qint32 OAITileAudioPeaks::getTileIdx() const
{
    return m_tile_idx;
}

void OAITileAudioPeaks::setTileIdx(const qint32 &tile_idx)
{
    qint32 value = tile_idx;
    if (value < tileIdxMin())
        value = tileIdxMin();
    if (value > tileIdxMax())
        value = tileIdxMax();
    m_tile_idx = value;
    m_tile_idx_isSet = true;
}

bool OAITileAudioPeaks::is_tile_idx_Set() const
{
    return m_tile_idx_isSet;
}

bool OAITileAudioPeaks::is_tile_idx_Valid() const
{
    return m_tile_idx_isValid;
}

QList<double> OAITileAudioPeaks::getData() const
{
    return m_data;
}

void OAITileAudioPeaks::setData(const QList<double> &data)
{
    m_data = data;
    m_data_isSet = true;
}

bool OAITileAudioPeaks::is_data_Set() const
{
    return m_data_isSet;
}

bool OAITileAudioPeaks::is_data_Valid() const
{
    return m_data_isValid;
}

bool OAITileAudioPeaks::isSet() const
{
    return m_device_idx_isSet
        || m_bank_idx_isSet
        || m_tile_idx_isSet
        || !m_data.isEmpty();
}

bool OAITileAudioPeaks::isValid() const
{
    return true;
}

bool OAITileAudioPeaks::applyMinMaxConstraints()
{
    bool changed = false;
    if (m_device_idx_isSet) {
        if (m_device_idx < deviceIdxMin()) {
            setDeviceIdx(deviceIdxMax() < deviceIdxMin() ? deviceIdxMax() : deviceIdxMin());
            changed = true;
        } else if (m_device_idx > deviceIdxMax()) {
            setDeviceIdx(deviceIdxMax());
            changed = true;
        }
    }
    if (m_bank_idx_isSet) {
        if (m_bank_idx < bankIdxMin()) {
            setBankIdx(bankIdxMax() < bankIdxMin() ? bankIdxMax() : bankIdxMin());
            changed = true;
        } else if (m_bank_idx > bankIdxMax()) {
            setBankIdx(bankIdxMax());
            changed = true;
        }
    }
    if (m_tile_idx_isSet) {
        if (m_tile_idx < tileIdxMin()) {
            setTileIdx(tileIdxMax() < tileIdxMin() ? tileIdxMax() : tileIdxMin());
            changed = true;
        } else if (m_tile_idx > tileIdxMax()) {
            setTileIdx(tileIdxMax());
            changed = true;
        }
    }
    return changed;
}

}  // namespace OpenAPI
