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

// Local audio monitor and engine audio settings.
class OAISettings_audio : public OAIRecord {
public:
    OAISettings_audio();
    explicit OAISettings_audio(const QString &json);
    ~OAISettings_audio() override;

    QJsonObject asJsonObject() const override;
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;
    // Returns true if either of the two numbers was reported as changed; mute has no range.
    bool applyMinMaxConstraints() override;

    qint32 getMaxChannels() const;
    void setMaxChannels(const qint32 &max_channels);
    bool is_max_channels_Set() const;
    bool is_max_channels_Valid() const;
    // The lower bound is 2, so the starting value of 0 can be told from a limit that went through
    // setMaxChannels().
    static constexpr qint32 maxChannelsMin() { return 2; }
    static constexpr qint32 maxChannelsMax() { return 16; }

    qint32 getMonitorPairIndex() const;
    void setMonitorPairIndex(const qint32 &monitor_pair_index);
    bool is_monitor_pair_index_Set() const;
    bool is_monitor_pair_index_Valid() const;
    static constexpr qint32 monitorPairIndexMin() { return 0; }
    // Fixed at 8 and not tied to the current channel limit. Lowering maxChannels leaves the pair
    // index as it is.
    static constexpr qint32 monitorPairIndexMax() { return 8; }

    bool isMute() const;
    void setMute(const bool &mute);
    bool is_mute_Set() const;
    bool is_mute_Valid() const;

private:
    void initializeModel();

    // Stays at 0 until it is set or read.
    qint32 m_max_channels;
    bool m_max_channels_isSet;
    bool m_max_channels_isValid;

    qint32 m_monitor_pair_index;
    bool m_monitor_pair_index_isSet;
    bool m_monitor_pair_index_isValid;

    bool m_mute;
    // Separates an explicit false from a mute state that was not supplied.
    bool m_mute_isSet;
    bool m_mute_isValid;
};

}  // namespace OpenAPI

// Names the type in full because the macro must be used outside the namespace.
Q_DECLARE_METATYPE(OpenAPI::OAISettings_audio)
