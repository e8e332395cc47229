// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITilePreviewCoordinate.h"

namespace OpenAPI {

OAITilePreviewCoordinate::OAITilePreviewCoordinate()
    : m_data_isSet(false),
      m_data_isValid(false),
      m_timecode_isSet(false),
      m_timecode_isValid(false)
{
    // Clears this class's flags only; the base constructor has already cleared those of the
    // address through its own initializeModel().
    initializeModel();
}

OAITilePreviewCoordinate::OAITilePreviewCoordinate(const QString &json)
    : OAITilePreviewCoordinate()
{
    this->fromJson(json);
}

OAITilePreviewCoordinate::~OAITilePreviewCoordinate() = default;

void OAITilePreviewCoordinate::initializeModel()
{
    m_data_isSet = false;
    m_data_isValid = false;
    m_timecode_isSet = false;
    m_timecode_isValid = false;
}

void OAITilePreviewCoordinate::fromJsonObject(const QJsonObject &json)
{
    // Called once for the whole record, before the address and the fields that follow it.
    beginRead();
    readTileAddress(json);
    readField(json, QStringLiteral("data"), m_data, m_data_isSet, m_data_isValid);
    readField(json, QStringLiteral("timecode"), m_timecode, m_timecode_isSet, m_timecode_isValid);
    // Affects the address alone, since the data and the timecode have no range: a bankIdx of 4
    // becomes 1, while both texts stay as read.
    this->applyMinMaxConstraints();
}

QJsonObject OAITilePreviewCoordinate::asJsonObject() const
{
    QJsonObject obj = OAITileAddress::asJsonObject();
    // Unlike the list in OAITileAudioPeaks, this text is governed by its flag, so empty data that
    // was set is not skipped.
    if (m_data_isSet)
        obj.insert(QStringLiteral("data"), ::OpenAPI::toJsonValue(m_data));
    if (m_timecode_isSet)
        obj.insert(QStringLiteral("timecode"), ::OpenAPI::toJsonValue(m_timecode));
    return obj;
}

QString OAITilePreviewCoordinate::getData() const
{
    return m_data;
}

void OAITilePreviewCoordinate::setData(const QString &data)
{
    // Stored as given, with no check of the content. The valid flag is not touched, so it stays
    // false in a new record filled through setters.
    m_data = data;
    m_data_isSet = true;
}

bool OAITilePreviewCoordinate::is_data_Set() const
{
    return m_data_isSet;
}

bool OAITilePreviewCoordinate::is_data_Valid() const
{
    return m_data_isValid;
}

QString OAITilePreviewCoordinate::getTimecode() const
{
    return m_timecode;
}

void OAITilePreviewCoordinate::setTimecode(const QString &timecode)
{
    // Independent of the data: a new picture keeps the old timecode until this is called too.
    m_timecode = timecode;
    m_timecode_isSet = true;
}

bool OAITilePreviewCoordinate::is_timecode_Set() const
{
    return m_timecode_isSet;
}

bool OAITilePreviewCoordinate::is_timecode_Valid() const
{
    return m_timecode_isValid;
}

bool OAITilePreviewCoordinate::isSet() const
{
    // A record that carries only an address already counts as set, so this does not show that a
    // picture is present.
    return OAITileAddress::isSet()
        || m_data_isSet
        || m_timecode_isSet;
}

}  // namespace OpenAPI
