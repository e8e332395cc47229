// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIFavoriteSource.h"

namespace OpenAPI {

// Starts with an empty name that counts as neither set nor valid, so nothing is written until
// setName() or a read.
OAIFavoriteSource::OAIFavoriteSource()
    : m_name_isSet(false),
      m_name_isValid(false)
{
    initializeModel();
}

OAIFavoriteSource::OAIFavoriteSource(const QString &json)
    : OAIFavoriteSource()
{
    this->fromJson(json);
}

OAIFavoriteSource::~OAIFavoriteSource() = default;

// Leaves m_name as it is; only the flags go back to false.
void OAIFavoriteSource::initializeModel()
{
    m_name_isSet = false;
    m_name_isValid = false;
}

void OAIFavoriteSource::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("name"), m_name, m_name_isSet, m_name_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAIFavoriteSource::asJsonObject() const
{
    QJsonObject obj;
    // A name set to the empty text is still written, as {"name":""}; only an unset one is left
    // out.
    if (m_name_isSet)
        obj.insert(QStringLiteral("name"), ::OpenAPI::toJsonValue(m_name));
    return obj;
}

QString OAIFavoriteSource::getName() const
{
    return m_name;
}

// Accepts any text, the empty one included, and leaves the valid flag unchanged.
void OAIFavoriteSource::setName(const QString &name)
{
    m_name = name;
    m_name_isSet = true;
}

bool OAIFavoriteSource::is_name_Set() const
{
    return m_name_isSet;
}

bool OAIFavoriteSource::is_name_Valid() const
{
    return m_name_isValid;
}

bool OAIFavoriteSource::isSet() const
{
    return m_name_isSet;
}

}  // namespace OpenAPI
