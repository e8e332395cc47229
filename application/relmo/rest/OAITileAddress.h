// The tile address (device, bank and tile index) that the tile records of the
// REST API start with. Not a record of its own: OAITileCoordinate,
// OAITilePreviewCoordinate, OAITileAudioPeaks and OAITileStatus derive from it
// and add their own fields after it.

#pragma once

#include <QJsonObject>
#include <QString>

#include "OAIObject.h"

namespace OpenAPI {

class OAITileAddress : public OAIRecord {
public:
    ~OAITileAddress() override;

    // The address alone; a record adds its own fields to each of these.
    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;
    // Clamps each index that is set into its range; true when one changed.
    bool applyMinMaxConstraints() override;

    qint32 getDeviceIdx() const;
    void setDeviceIdx(const qint32 &device_idx);
    bool is_device_idx_Set() const;
    bool is_device_idx_Valid() const;
    static constexpr qint32 deviceIdxMin() { return 0; }
    static constexpr qint32 deviceIdxMax() { return 1; }

    qint32 getBankIdx() const;
    void setBankIdx(const qint32 &bank_idx);
    bool is_bank_idx_Set() const;
    bool is_bank_idx_Valid() const;
    static constexpr qint32 bankIdxMin() { return 0; }
    static constexpr qint32 bankIdxMax() { return 1; }

    qint32 getTileIdx() const;
    void setTileIdx(const qint32 &tile_idx);
    bool is_tile_idx_Set() const;
    bool is_tile_idx_Valid() const;
    static constexpr qint32 tileIdxMin() { return 0; }
    static constexpr qint32 tileIdxMax() { return 3; }

protected:
    OAITileAddress();
    OAITileAddress(const OAITileAddress &) = default;
    OAITileAddress &operator=(const OAITileAddress &) = default;

    // Makes the three indices neither set nor valid, as in a new record.
    void initializeModel();

    // Reads the three indices as they stand (no clamping: fromJsonObject
    // clamps once every field of the record is read).
    void readTileAddress(const QJsonObject &json);

private:
    qint32 m_device_idx;
    bool m_device_idx_isSet;
    bool m_device_idx_isValid;

    qint32 m_bank_idx;
    bool m_bank_idx_isSet;
    bool m_bank_idx_isValid;

    qint32 m_tile_idx;
    bool m_tile_idx_isSet;
    bool m_tile_idx_isValid;
};

}  // namespace OpenAPI
