/*
 * Holds the three indices that locate a tile and moves them to and from JSON, each with a set flag
 * and a valid flag. A derived record reads in a fixed order: beginRead(), readTileAddress(), its
 * own fields, then applyMinMaxConstraints(). The setters clamp at once and raise the set flag but
 * leave the valid flag alone. Writing looks at the set flags only, and derived records extend the
 * object that asJsonObject() returns.
 */
#include "OAITileAddress.h"

#include "OAIHelpers.h"

namespace OpenAPI {

OAITileAddress::OAITileAddress()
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

OAITileAddress::~OAITileAddress() = default;

void OAITileAddress::initializeModel()
{
    // Only the flags are cleared; the index values stay, so an index counts only while its set
    // flag is true.
    m_device_idx_isSet = false;
    m_device_idx_isValid = false;
    m_bank_idx_isSet = false;
    m_bank_idx_isValid = false;
    m_tile_idx_isSet = false;
    m_tile_idx_isValid = false;
}

void OAITileAddress::readTileAddress(const QJsonObject &json)
{
    readField(json, QStringLiteral("deviceIdx"), m_device_idx, m_device_idx_isSet, m_device_idx_isValid);
    readField(json, QStringLiteral("bankIdx"), m_bank_idx, m_bank_idx_isSet, m_bank_idx_isValid);
    readField(json, QStringLiteral("tileIdx"), m_tile_idx, m_tile_idx_isSet, m_tile_idx_isValid);
}

void OAITileAddress::fromJsonObject(const QJsonObject &json)
{
    // Derived records call readTileAddress() and not this method, which would clamp before their
    // own fields are read.
    beginRead();
    readTileAddress(json);
    this->applyMinMaxConstraints();
}

QJsonObject OAITileAddress::asJsonObject() const
{
    QJsonObject obj;
    // The flag decides, not the value: an index of 0 that was set is written, and one that was not
    // set is left out.
    if (m_device_idx_isSet)
        obj.insert(QStringLiteral("deviceIdx"), ::OpenAPI::toJsonValue(m_device_idx));
    if (m_bank_idx_isSet)
        obj.insert(QStringLiteral("bankIdx"), ::OpenAPI::toJsonValue(m_bank_idx));
    if (m_tile_idx_isSet)
        obj.insert(QStringLiteral("tileIdx"), ::OpenAPI::toJsonValue(m_tile_idx));
    return obj;
}

qint32 OAITileAddress::getDeviceIdx() const
{
    return m_device_idx;
}

void OAITileAddress::setDeviceIdx(const qint32 &device_idx)
{
    // The stored index can differ from the argument without notice: setDeviceIdx(5) stores 1 and
    // setDeviceIdx(-1) stores 0.
    m_device_idx = clampToRange(device_idx, deviceIdxMin(), deviceIdxMax());
    m_device_idx_isSet = true;
}

bool OAITileAddress::is_device_idx_Set() const
{
    return m_device_idx_isSet;
}

bool OAITileAddress::is_device_idx_Valid() const
{
    return m_device_idx_isValid;
}

qint32 OAITileAddress::getBankIdx() const
{
    return m_bank_idx;
}

void OAITileAddress::setBankIdx(const qint32 &bank_idx)
{
    m_bank_idx = clampToRange(bank_idx, bankIdxMin(), bankIdxMax());
    m_bank_idx_isSet = true;
}

bool OAITileAddress::is_bank_idx_Set() const
{
    return m_bank_idx_isSet;
}

bool OAITileAddress::is_bank_idx_Valid() const
{
    return m_bank_idx_isValid;
}

qint32 OAITileAddress::getTileIdx() const
{
    return m_tile_idx;
}

void OAITileAddress::setTileIdx(const qint32 &tile_idx)
{
    m_tile_idx = clampToRange(tile_idx, tileIdxMin(), tileIdxMax());
    m_tile_idx_isSet = true;
}

bool OAITileAddress::is_tile_idx_Set() const
{
    return m_tile_idx_isSet;
}

bool OAITileAddress::is_tile_idx_Valid() const
{
    return m_tile_idx_isValid;
}

bool OAITileAddress::isSet() const
{
    // One index is enough, so true does not mean that the address is complete.
    return m_device_idx_isSet
        || m_bank_idx_isSet
        || m_tile_idx_isSet;
}

bool OAITileAddress::applyMinMaxConstraints()
{
    bool changed = constrainToRange(m_device_idx, m_device_idx_isSet, deviceIdxMin(), deviceIdxMax());
    // The |= always evaluates its right side; a short-circuiting || would skip the remaining
    // indices once one had changed.
    changed |= constrainToRange(m_bank_idx, m_bank_idx_isSet, bankIdxMin(), bankIdxMax());
    changed |= constrainToRange(m_tile_idx, m_tile_idx_isSet, tileIdxMin(), tileIdxMax());
    return changed;
}

}  // namespace OpenAPI
