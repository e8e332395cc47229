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
#include "OAINetConfig.h"
#include "OAINetParams.h"
#include "OAINetStatus.h"

namespace OpenAPI {

// One network interface.
class OAINetDevice : public OAIRecord {
public:
    OAINetDevice();
    explicit OAINetDevice(const QString &json);
    ~OAINetDevice() override;

    QJsonObject asJsonObject() const override;
    // Takes an already parsed object, whereas the QString constructor starts from text and goes
    // through fromJson().
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    OAINetConfig getConfig() const;
    void setConfig(const OAINetConfig &config);
    // Tells whether the section was marked as supplied, which is not the test used for output:
    // asJsonObject() and isSet() ask the section's own isSet().
    bool is_config_Set() const;
    bool is_config_Valid() const;

    OAINetStatus getStatus() const;
    void setStatus(const OAINetStatus &status);
    bool is_status_Set() const;
    bool is_status_Valid() const;

    OAINetParams getActiveParams() const;
    void setActiveParams(const OAINetParams &active_params);
    bool is_active_params_Set() const;
    bool is_active_params_Valid() const;

    OAINetParams getStagedParams() const;
    void setStagedParams(const OAINetParams &staged_params);
    bool is_staged_params_Set() const;
    bool is_staged_params_Valid() const;

private:
    void initializeModel();

    // Held by value, so the full definition from OAINetConfig.h is needed here and a forward
    // declaration would not do.
    OAINetConfig m_config;
    bool m_config_isSet;
    bool m_config_isValid;

    OAINetStatus m_status;
    bool m_status_isSet;
    bool m_status_isValid;

    OAINetParams m_active_params;
    bool m_active_params_isSet;
    bool m_active_params_isValid;

    OAINetParams m_staged_params;
    bool m_staged_params_isSet;
    bool m_staged_params_isValid;
};

}  // namespace OpenAPI

// Makes the type usable in a QVariant. The macro has to stand outside the namespace, with the
// qualified name, because it specialises a Qt template.
Q_DECLARE_METATYPE(OpenAPI::OAINetDevice)
