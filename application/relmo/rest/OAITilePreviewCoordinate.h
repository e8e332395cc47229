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
#include "OAITileAddress.h"

namespace OpenAPI {

// Address of one tile with its preview picture.
class OAITilePreviewCoordinate : public OAITileAddress {
public:
    OAITilePreviewCoordinate();
    explicit OAITilePreviewCoordinate(const QString &json);
    ~OAITilePreviewCoordinate() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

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

    QString m_data;
    bool m_data_isSet;
    bool m_data_isValid;

    QString m_timecode;
    bool m_timecode_isSet;
    bool m_timecode_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITilePreviewCoordinate)
