// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAITileAudioPeaks.h"

namespace OpenAPI {

OAITileAudioPeaks::OAITileAudioPeaks()
    : m_data_isSet(false),
      m_data_isValid(false)
{
    initializeModel();
}

OAITileAudioPeaks::OAITileAudioPeaks(const QString &json)
    : OAITileAudioPeaks()
{
    // The delegated constructor has finished by now, so the flags are already cleared and virtual
    // calls reach this class's overrides.
    this->fromJson(json);
}

OAITileAudioPeaks::~OAITileAudioPeaks() = default;

void OAITileAudioPeaks::initializeModel()
{
    m_data_isSet = false;
    m_data_isValid = false;
}

void OAITileAudioPeaks::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    // Reads the address without clamping, which is left to the last step below.
    readTileAddress(json);
    readField(json, QStringLiteral("data"), m_data, m_data_isSet, m_data_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAITileAudioPeaks::asJsonObject() const
{
    QJsonObject obj = OAITileAddress::asJsonObject();
    // The content decides here, not m_data_isSet: after setData() with an empty list,
    // is_data_Set() is true but the key is left out.
    if (!m_data.isEmpty())
        obj.insert(QStringLiteral("data"), ::OpenAPI::toJsonValue(m_data));
    return obj;
}

QList<double> OAITileAudioPeaks::getData() const
{
    return m_data;
}

void OAITileAudioPeaks::setData(const QList<double> &data)
{
    m_data = data;
    m_data_isSet = true;
}

bool OAITileAudioPeaks::is_data_Set() const
{
    return m_data_isSet;
}

bool OAITileAudioPeaks::is_data_Valid() const
{
    return m_data_isValid;
}

bool OAITileAudioPeaks::isSet() const
{
    // Follows the same test as asJsonObject(), so an empty list alone does not make the record
    // count as set.
    return OAITileAddress::isSet()
        || !m_data.isEmpty();
}

}  // namespace OpenAPI
