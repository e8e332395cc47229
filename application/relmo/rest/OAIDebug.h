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

// Debug switches.
class OAIDebug : public OAIRecord {
public:
    OAIDebug();
    explicit OAIDebug(const QString &json);
    ~OAIDebug() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    bool isStatsLogging() const;
    void setStatsLogging(const bool &stats_logging);
    bool is_stats_logging_Set() const;
    bool is_stats_logging_Valid() const;

private:
    void initializeModel();

    bool m_stats_logging;
    bool m_stats_logging_isSet;
    bool m_stats_logging_isValid;
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIDebug)
