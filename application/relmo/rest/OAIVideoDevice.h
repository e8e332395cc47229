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
#include "OAIBank.h"
#include "OAIDirection.h"
#include "OAIGenlockSource.h"
#include "OAIRateType.h"

namespace OpenAPI {

// One video device (card).
class OAIVideoDevice : public OAIRecord {
public:
    // A device can be made without arguments; Q_DECLARE_METATYPE below needs this constructor
    // public.
    OAIVideoDevice();
    explicit OAIVideoDevice(const QString &json);
    ~OAIVideoDevice() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    // Returned by value: a change to the returned list does not reach the record until the list is
    // passed to setBanks.
    QList<OAIBank> getBanks() const;
    void setBanks(const QList<OAIBank> &banks);
    bool is_banks_Set() const;
    bool is_banks_Valid() const;

    OAIDirection getDirection() const;
    void setDirection(const OAIDirection &direction);
    bool is_direction_Set() const;
    bool is_direction_Valid() const;

    OAIRateType getRateType() const;
    void setRateType(const OAIRateType &rate_type);
    bool is_rate_type_Set() const;
    bool is_rate_type_Valid() const;

    OAIGenlockSource getGenlockSource() const;
    void setGenlockSource(const OAIGenlockSource &genlock_source);
    bool is_genlock_source_Set() const;
    bool is_genlock_source_Valid() const;

private:
    void initializeModel();

    QList<OAIBank> m_banks;
    // The flags have no initialiser here, and a bool member left unset holds an indeterminate
    // value: a new constructor must see that both flags of each field are set before they are
    // read.
    bool m_banks_isSet;
    bool m_banks_isValid;

    OAIDirection m_direction;
    bool m_direction_isSet;
    bool m_direction_isValid;

    OAIRateType m_rate_type;
    bool m_rate_type_isSet;
    bool m_rate_type_isValid;

    OAIGenlockSource m_genlock_source;
    bool m_genlock_source_isSet;
    bool m_genlock_source_isValid;
};

}  // namespace OpenAPI

// Lets a device be held in a QVariant. The macro specialises a template of the global namespace,
// so it stands outside OpenAPI and names the class in full.
Q_DECLARE_METATYPE(OpenAPI::OAIVideoDevice)
