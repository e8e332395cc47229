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

// Address of one tile with its preview picture.
class OAITilePreviewCoordinate : public OAIObject {
public:
    OAITilePreviewCoordinate();
    explicit OAITilePreviewCoordinate(const QString &json);
    ~OAITilePreviewCoordinate() override;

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

    QString getData() const;
    void setData(const QString &data);
    bool is_data_Set() const;
    bool is_data_Valid() const;

    QString getTimecode() const;
    void setTimecode(const QString &timecode);
    bool is_timecode_Set() const;
    bool is_timecode_Valid() const;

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

    QString m_data;
    bool m_data_isSet;
    bool m_data_isValid;

    QString m_timecode;
    bool m_timecode_isSet;
    bool m_timecode_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITilePreviewCoordinate)
