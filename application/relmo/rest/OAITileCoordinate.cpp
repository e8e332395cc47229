// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITileCoordinate.h"

namespace OpenAPI {

OAITileCoordinate::OAITileCoordinate()
    : m_device_idx(0),
      m_device_idx_isSet(false),
      m_device_idx_isValid(false),
      m_bank_idx(0),
      m_bank_idx_isSet(false),
      m_bank_idx_isValid(false),
      m_tile_idx(0),
      m_tile_idx_isSet(false),
      m_tile_idx_isValid(false)
{
    initializeModel();
}

OAITileCoordinate::OAITileCoordinate(const QString &json)
    : OAITileCoordinate()
{
    this->fromJson(json);
}

OAITileCoordinate::~OAITileCoordinate() = default;

void OAITileCoordinate::initializeModel()
{
    m_device_idx_isSet = false;
    m_device_idx_isValid = false;
    m_bank_idx_isSet = false;
    m_bank_idx_isValid = false;
    m_tile_idx_isSet = false;
    m_tile_idx_isValid = false;
}

void OAITileCoordinate::fromJson(const QString &jsonString)
{
    this->fromJsonObject(parseObject(jsonString));
}

void OAITileCoordinate::fromJsonObject(const QJsonObject &json)
{
    readJsonField(json, QStringLiteral("deviceIdx"), m_device_idx, m_device_idx_isSet, m_device_idx_isValid);
    readJsonField(json, QStringLiteral("bankIdx"), m_bank_idx, m_bank_idx_isSet, m_bank_idx_isValid);
    readJsonField(json, QStringLiteral("tileIdx"), m_tile_idx, m_tile_idx_isSet, m_tile_idx_isValid);
    this->applyMinMaxConstraints();
}

QString OAITileCoordinate::asJson() const
{
    return indentedJson(this->asJsonObject());
}

QJsonObject OAITileCoordinate::asJsonObject() const
{
    QJsonObject obj;
    if (m_device_idx_isSet)
        obj.insert(QStringLiteral("deviceIdx"), ::OpenAPI::toJsonValue(m_device_idx));
    if (m_bank_idx_isSet)
        obj.insert(QStringLiteral("bankIdx"), ::OpenAPI::toJsonValue(m_bank_idx));
    if (m_tile_idx_isSet)
        obj.insert(QStringLiteral("tileIdx"), ::OpenAPI::toJsonValue(m_tile_idx));
    return obj;
}

qint32 OAITileCoordinate::getDeviceIdx() const
{
    return m_device_idx;
}

void OAITileCoordinate::setDeviceIdx(const qint32 &device_idx)
{
    qint32 value = device_idx;
    if (value < deviceIdxMin())
        value = deviceIdxMin();
    if (value > deviceIdxMax())
        value = deviceIdxMax();
    m_device_idx = value;
    m_device_idx_isSet = true;
}

bool OAITileCoordinate::is_device_idx_Set() const
{
    return m_device_idx_isSet;
}

bool OAITileCoordinate::is_device_idx_Valid() const
{
    return m_device_idx_isValid;
}

qint32 OAITileCoordinate::getBankIdx() const
{
    return m_bank_idx;
}

void OAITileCoordinate::setBankIdx(const qint32 &bank_idx)
{
    qint32 value = bank_idx;
    if (value < bankIdxMin())
        value = bankIdxMin();
    if (value > bankIdxMax())
        value = bankIdxMax();
    m_bank_idx = value;
    m_bank_idx_isSet = true;
}

bool OAITileCoordinate::is_bank_idx_Set() const
{
    return m_bank_idx_isSet;
}

bool OAITileCoordinate::is_bank_idx_Valid() const
{
    return m_bank_idx_isValid;
}

qint32 OAITileCoordinate::getTileIdx() const
{
    return m_tile_idx;
}

void OAITileCoordinate::setTileIdx(const qint32 &tile_idx)
{
    qint32 value = tile_idx;
    if (value < tileIdxMin())
        value = tileIdxMin();
    if (value > tileIdxMax())
        value = tileIdxMax();
    m_tile_idx = value;
    m_tile_idx_isSet = true;
}

bool OAITileCoordinate::is_tile_idx_Set() const
{
    return m_tile_idx_isSet;
}

bool OAITileCoordinate::is_tile_idx_Valid() const
{
    return m_tile_idx_isValid;
}

bool OAITileCoordinate::isSet() const
{
    return m_device_idx_isSet
        || m_bank_idx_isSet
        || m_tile_idx_isSet;
}

bool OAITileCoordinate::isValid() const
{
    return true;
}

bool OAITileCoordinate::applyMinMaxConstraints()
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
