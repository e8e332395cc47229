// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIDebug.h"

namespace OpenAPI {

// The switch itself gets its starting value only here, since initializeModel() touches just the
// flags; without it a getter would read an undefined bool.
OAIDebug::OAIDebug()
    : m_stats_logging(false),
      m_stats_logging_isSet(false),
      m_stats_logging_isValid(false)
{
    initializeModel();
}

OAIDebug::OAIDebug(const QString &json)
    : OAIDebug()
{
    this->fromJson(json);
}

OAIDebug::~OAIDebug() = default;

void OAIDebug::initializeModel()
{
    m_stats_logging_isSet = false;
    m_stats_logging_isValid = false;
}

void OAIDebug::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    readField(json, QStringLiteral("statsLogging"), m_stats_logging, m_stats_logging_isSet, m_stats_logging_isValid);
    this->applyMinMaxConstraints();
}

QJsonObject OAIDebug::asJsonObject() const
{
    QJsonObject obj;
    // Keeps "off" apart from "not given": setStatsLogging(false) writes {"statsLogging":false},
    // while a new record writes {}.
    if (m_stats_logging_isSet)
        obj.insert(QStringLiteral("statsLogging"), ::OpenAPI::toJsonValue(m_stats_logging));
    return obj;
}

bool OAIDebug::isStatsLogging() const
{
    return m_stats_logging;
}

// Does not touch the valid flag, which is handed to readField() only.
void OAIDebug::setStatsLogging(const bool &stats_logging)
{
    m_stats_logging = stats_logging;
    m_stats_logging_isSet = true;
}

bool OAIDebug::is_stats_logging_Set() const
{
    return m_stats_logging_isSet;
}

bool OAIDebug::is_stats_logging_Valid() const
{
    return m_stats_logging_isValid;
}

// Tells whether the switch was given, not whether it is on; isStatsLogging() answers that.
bool OAIDebug::isSet() const
{
    return m_stats_logging_isSet;
}

}  // namespace OpenAPI
