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

namespace OpenAPI {

// Audio peak levels of one tile.
class OAITileAudioPeaks : public OAIObject {
public:
    OAITileAudioPeaks();
    explicit OAITileAudioPeaks(const QString &json);
    ~OAITileAudioPeaks() override;

    QJsonObject asJsonObject() const override;
    QString asJson() const override;
    void fromJson(const QString &jsonString) override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;
    bool isValid() const override;
    virtual bool applyMinMaxConstraints();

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

    QList<double> getData() const;
    void setData(const QList<double> &data);
    bool is_data_Set() const;
    bool is_data_Valid() const;

private:
    void initializeModel();

    qint32 m_device_idx;
    bool m_device_idx_isSet;
    bool m_device_idx_isValid;

    qint32 m_bank_idx;
    bool m_bank_idx_isSet;
    bool m_bank_idx_isValid;

    qint32 m_tile_idx;
    bool m_tile_idx_isSet;
    bool m_tile_idx_isValid;

    QList<double> m_data;
    bool m_data_isSet;
    bool m_data_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITileAudioPeaks)
