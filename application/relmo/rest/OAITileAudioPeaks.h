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

// Audio peak levels of one tile.
class OAITileAudioPeaks : public OAITileAddress {
public:
    OAITileAudioPeaks();
    explicit OAITileAudioPeaks(const QString &json);
    ~OAITileAudioPeaks() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    QList<double> getData() const;
    void setData(const QList<double> &data);
    bool is_data_Set() const;
    bool is_data_Valid() const;

private:
    void initializeModel();

    QList<double> m_data;
    bool m_data_isSet;
    bool m_data_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITileAudioPeaks)
