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
#include "OAIBankBufferLevel.h"
#include "OAIBankMode.h"
#include "OAITile.h"

namespace OpenAPI {

// One bank of a video device.
class OAIBank : public OAIRecord {
public:
    OAIBank();
    explicit OAIBank(const QString &json);
    ~OAIBank() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    // True as soon as one field has content; the flags behind the is_*_Set() methods play no part.
    bool isSet() const override;

    // Returns the list by value, so changes to it reach the bank only through setTiles().
    QList<OAITile> getTiles() const;
    void setTiles(const QList<OAITile> &tiles);
    bool is_tiles_Set() const;
    bool is_tiles_Valid() const;

    OAIBankMode getMode() const;
    void setMode(const OAIBankMode &mode);
    bool is_mode_Set() const;
    bool is_mode_Valid() const;

    OAIBankBufferLevel getNdiBufferLevel() const;
    void setNdiBufferLevel(const OAIBankBufferLevel &ndi_buffer_level);
    bool is_ndi_buffer_level_Set() const;
    bool is_ndi_buffer_level_Valid() const;

private:
    void initializeModel();

    QList<OAITile> m_tiles;
    // The flags have no initialisers here, so every constructor must set them, directly or by
    // delegating to the default one.
    bool m_tiles_isSet;
    bool m_tiles_isValid;

    OAIBankMode m_mode;
    bool m_mode_isSet;
    bool m_mode_isValid;

    OAIBankBufferLevel m_ndi_buffer_level;
    bool m_ndi_buffer_level_isSet;
    bool m_ndi_buffer_level_isValid;
};

}  // namespace OpenAPI

// Lets a bank travel in a QVariant. It must stand outside the namespace, and the type needs its
// public default constructor, copy constructor and destructor.
Q_DECLARE_METATYPE(OpenAPI::OAIBank)
