// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIBank.h"

namespace OpenAPI {

OAIBank::OAIBank()
    : m_tiles_isSet(false),
      m_tiles_isValid(false),
      m_mode_isSet(false),
      m_mode_isValid(false),
      m_ndi_buffer_level_isSet(false),
      m_ndi_buffer_level_isValid(false)
{
    initializeModel();
}

// Delegating to the default constructor gives all six flags defined values before the parse
// starts.
OAIBank::OAIBank(const QString &json)
    : OAIBank()
{
    this->fromJson(json);
}

OAIBank::~OAIBank() = default;

// Resets the flags only; the tiles, mode and buffer level keep their values.
void OAIBank::initializeModel()
{
    m_tiles_isSet = false;
    m_tiles_isValid = false;
    m_mode_isSet = false;
    m_mode_isValid = false;
    m_ndi_buffer_level_isSet = false;
    m_ndi_buffer_level_isValid = false;
}

// Pairs each JSON key with the value and flags of one field. A new field needs its own line here
// and a matching test in asJsonObject() and isSet(), or it is lost on the way in or out.
void OAIBank::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("tiles"), m_tiles, m_tiles_isSet, m_tiles_isValid);
    readField(json, QStringLiteral("mode"), m_mode, m_mode_isSet, m_mode_isValid);
    readField(json, QStringLiteral("ndiBufferLevel"), m_ndi_buffer_level, m_ndi_buffer_level_isSet, m_ndi_buffer_level_isValid);
    this->applyMinMaxConstraints();
}

// Goes by the content of the fields, not by the m_*_isSet flags. After setTiles() with an empty
// list, is_tiles_Set() is true, yet the result has no "tiles" key.
QJsonObject OAIBank::asJsonObject() const
{
    QJsonObject obj;
    if (!m_tiles.isEmpty())
        obj.insert(QStringLiteral("tiles"), ::OpenAPI::toJsonValue(m_tiles));
    if (m_mode.isSet())
        obj.insert(QStringLiteral("mode"), ::OpenAPI::toJsonValue(m_mode));
    if (m_ndi_buffer_level.isSet())
        obj.insert(QStringLiteral("ndiBufferLevel"), ::OpenAPI::toJsonValue(m_ndi_buffer_level));
    return obj;
}

QList<OAITile> OAIBank::getTiles() const
{
    return m_tiles;
}

// Like the other setters, raises the set flag and leaves the valid flag alone. On a new bank,
// is_tiles_Set() is then true while is_tiles_Valid() is still false.
void OAIBank::setTiles(const QList<OAITile> &tiles)
{
    m_tiles = tiles;
    m_tiles_isSet = true;
}

bool OAIBank::is_tiles_Set() const
{
    return m_tiles_isSet;
}

bool OAIBank::is_tiles_Valid() const
{
    return m_tiles_isValid;
}

OAIBankMode OAIBank::getMode() const
{
    return m_mode;
}

void OAIBank::setMode(const OAIBankMode &mode)
{
    m_mode = mode;
    m_mode_isSet = true;
}

bool OAIBank::is_mode_Set() const
{
    return m_mode_isSet;
}

bool OAIBank::is_mode_Valid() const
{
    return m_mode_isValid;
}

OAIBankBufferLevel OAIBank::getNdiBufferLevel() const
{
    return m_ndi_buffer_level;
}

void OAIBank::setNdiBufferLevel(const OAIBankBufferLevel &ndi_buffer_level)
{
    m_ndi_buffer_level = ndi_buffer_level;
    m_ndi_buffer_level_isSet = true;
}

bool OAIBank::is_ndi_buffer_level_Set() const
{
    return m_ndi_buffer_level_isSet;
}

bool OAIBank::is_ndi_buffer_level_Valid() const
{
    return m_ndi_buffer_level_isValid;
}

// Uses the same three tests as asJsonObject(), so false means that the object would come out
// empty. Keep the two in step.
bool OAIBank::isSet() const
{
    return !m_tiles.isEmpty()
        || m_mode.isSet()
        || m_ndi_buffer_level.isSet();
}

}  // namespace OpenAPI
