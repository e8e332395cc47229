// Settings of the bank model onto its engine: the REST enumerations mapped
// to the engine's numbers, the per-channel and engine-wide setters and the
// channel naming.
#include "relmobankmodel.h"

#include "relmotile.h"

#include <QMutexLocker>

// ---------------------------------------------------------------------------
// Mappings (unset and unknown values take the fallback)

int RelmoBankModel::engineGenlockSource(const OAIGenlockSource& value)
{
    // The engine gets 0 both for the other source and for an unset value, so it cannot tell the
    // two apart. The other two-way mappings below work the same way.
    return value.getValue() == OAIGenlockSource::GenlockSourceDeviceReference ? 1 : 0;
}

int RelmoBankModel::engineRateType(const OAIRateType& value)
{
    // The result is picked by name, not by the enumerators' numeric values, so renumbering the
    // API's enumeration does not disturb it. An unset rate ends as 0, like any rate not named
    // here.
    switch (value.getValue()) {
    case OAIRateType::NTSC_Fractional:
        return 1;
    case OAIRateType::PAL:
        return 2;
    default:
        return 0;
    }
}

int RelmoBankModel::engineBufferLevel(const OAIBankBufferLevel& value)
{
    // The four named levels run from 1 to 4 in rising order. 0 stands apart from them, so an unset
    // level is not mistaken for the lower one.
    switch (value.getValue()) {
    case OAIBankBufferLevel::BankBufferLevelLower:
        return 1;
    case OAIBankBufferLevel::BankBufferLevelStandard:
        return 2;
    case OAIBankBufferLevel::BankBufferLevelHigher:
        return 3;
    case OAIBankBufferLevel::BankBufferLevelHighest:
        return 4;
    default:
        return 0;
    }
}

int RelmoBankModel::engineSdiPixelFormat(const OAISdiOutPixelFormat&)
{
    return 0;
}

int RelmoBankModel::engineVideoConvertMode(const OAIVideoConvertChoice& value)
{
    return value.getValue() == OAIVideoConvertChoice::VideoConvertScale ? 1 : 0;
}

int RelmoBankModel::engineDropFrame(const OAINdiInTimecode& value)
{
    return value.getValue() == OAINdiInTimecode::NdiInTimecodeDrop ? 1 : 0;
}

int RelmoBankModel::engine4kTransport(const OAIFourKTransport& value)
{
    return value.getValue() == OAIFourKTransport::FourKTransport2si ? 1 : 0;
}

int RelmoBankModel::engineNdiPixelFormat(const OAINdiOutPixelFormat& value)
{
    return value.getValue() == OAINdiOutPixelFormat::NdiOutPixelFormat16BitP216 ? 1 : 0;
}

// Shifts the API's numbering down by one: LTC is 3 there and becomes 2. Anything outside 1 to 8,
// such as 0 or 9, gives 1, which is Auto's number and not None's 0.
int RelmoBankModel::engineTimecodeSource(const OAISdiInTimecodeSource& value)
{
    const int v = int(value.getValue());
    // None, Auto, LTC, VITC1, VITC2, UTC, TOD, FRAME are 1..8 in the API.
    return v >= 1 && v <= 8 ? v - 1 : 1;
}

int RelmoBankModel::engineAudioRefLevel(const OAIAudioReferenceLevel& value)
{
    const int v = int(value.getValue());
    // Depends on the enumerators' numeric order: 1 to 4 become 0 to 3. An unset or unknown level
    // shares 0 with the first real one.
    return v >= 1 && v <= 4 ? v - 1 : 0;
}

int RelmoBankModel::engineTestPattern(const OAITestPatternChoice& value)
{
    const int v = int(value.getValue());
    // Pattern 14 becomes 13, while 15 falls outside the range and gives 0, the same as pattern 1.
    // A pattern added to the API needs this upper bound raised as well.
    return v >= 1 && v <= 14 ? v - 1 : 0;
}

// ---------------------------------------------------------------------------
// Card-wide NDI-to-SDI setters

void RelmoBankModel::setGenlockSource(const OAIGenlockSource& source, bool force)
{
    // Held to the end of the method, so the checks, the stored field and the engine call form one
    // step for other code that takes this lock.
    QMutexLocker locker(&m_lock);
    // Leaves before the field is touched, so a refused call does not change the remembered source.
    if (!isNdiToSdi() || !m_engines)
        return;
    // The comparison needs no m_fieldsLock, since the write below also holds m_lock. With force
    // the engine is told again even when the source is unchanged.
    if (!force && source.getValue() == m_genlockSource.getValue())
        return;
    {
        // Taken inside m_lock, and the setters below keep that order; reversing it in one place
        // could deadlock. The inner block releases it before the engine call, so code waiting just
        // for the fields is not held up by the engine.
        QMutexLocker fields(&m_fieldsLock);
        m_genlockSource = source;
    }
    m_engines->setGenlockSource(engineGenlockSource(source));
}

// Unlike the genlock setter, this one does not compare with the stored rate, so a repeated value
// reaches the engine again.
void RelmoBankModel::setRateType(const OAIRateType& rateType)
{
    QMutexLocker locker(&m_lock);
    if (!isNdiToSdi() || !m_engines)
        return;
    {
        QMutexLocker fields(&m_fieldsLock);
        m_rateType = rateType;
    }
    m_engines->setRateType(engineRateType(rateType));
}

void RelmoBankModel::setNdiBufferLevel(const OAIBankBufferLevel& level)
{
    QMutexLocker locker(&m_lock);
    if (!isNdiToSdi() || !m_engines)
        return;
    // The level is not kept in a field here, so a call refused by the checks above leaves nothing
    // to apply later.
    m_engines->setBufferLevel(engineBufferLevel(level));
}

// ---------------------------------------------------------------------------
// Per-channel setters of one direction

#define RELMO_CHANNEL_OF(wantNdiToSdi)                                                          \
    QMutexLocker locker(&m_lock);                                                               \
    if (channel < 0 || isNdiToSdi() != (wantNdiToSdi) || !channelInRange(channel) || !m_engines) \
        return;

void RelmoBankModel::setSdiOutPixelFormat(int channel, const OAISdiOutPixelFormat& format)
{
    // The macro declares the lock in the method's own scope and may return from the method. It
    // must stay a plain statement of the body: inside a nested block, the lock would end before
    // the engine call.
    RELMO_CHANNEL_OF(true)
    m_engines->setSdiPixelFormat(channel, engineSdiPixelFormat(format));
}

void RelmoBankModel::setNdiInVideoConvertChoice(int channel, const OAIVideoConvertChoice& choice)
{
    RELMO_CHANNEL_OF(true)
    m_engines->setVideoConvertMode(channel, engineVideoConvertMode(choice));
}

void RelmoBankModel::setNdiInTimecode(int channel, const OAINdiInTimecode& timecode)
{
    RELMO_CHANNEL_OF(true)
    m_engines->setDropFrame(channel, engineDropFrame(timecode));
}

void RelmoBankModel::setFourKTransport(int channel, const OAIFourKTransport& transport)
{
    RELMO_CHANNEL_OF(true)
    m_engines->set4kTransport(channel, engine4kTransport(transport));
}

void RelmoBankModel::setUseFrameSync(int channel, bool use)
{
    RELMO_CHANNEL_OF(true)
    m_engines->setUseFrameSync(channel, use);
}

void RelmoBankModel::setNdiOutPixelFormat(int channel, const OAINdiOutPixelFormat& format)
{
    // False asks for the opposite direction: on an NDI-to-SDI bank the call is dropped without a
    // message.
    RELMO_CHANNEL_OF(false)
    m_engines->setNdiPixelFormat(channel, engineNdiPixelFormat(format));
}

void RelmoBankModel::setSdiInTimecodeSrc(int channel, const OAISdiInTimecodeSource& source)
{
    RELMO_CHANNEL_OF(false)
    m_engines->setTimecodeSrc(channel, engineTimecodeSource(source));
}

#undef RELMO_CHANNEL_OF

// ---------------------------------------------------------------------------
// Per-channel setters of both directions

#define RELMO_CHANNEL_ANY                          \
    QMutexLocker locker(&m_lock);                  \
    if (!channelInRange(channel) || !m_engines)    \
        return;

void RelmoBankModel::setAudioReferenceLevel(int channel, const OAIAudioReferenceLevel& level)
{
    // There is no direction test here; side() tells the engine which direction's channel is meant.
    RELMO_CHANNEL_ANY
    m_engines->setAudioRefLevel(side(), channel, engineAudioRefLevel(level));
}

void RelmoBankModel::setTestPatternChoice(int channel, const OAITestPatternChoice& choice)
{
    RELMO_CHANNEL_ANY
    m_engines->setTestPattern(side(), channel, engineTestPattern(choice));
}

void RelmoBankModel::setAudioMute(int channel, bool mute)
{
    RELMO_CHANNEL_ANY
    m_engines->setAudioMute(side(), channel, mute);
}

void RelmoBankModel::setVideoMute(int channel, bool mute)
{
    RELMO_CHANNEL_ANY
    m_engines->setVideoMute(side(), channel, mute);
}

void RelmoBankModel::setUseTestPattern(int channel, bool use)
{
    // Switching the pattern on and choosing it are separate engine calls, and neither setter here
    // implies the other.
    RELMO_CHANNEL_ANY
    m_engines->setUseTestPattern(side(), channel, use);
}

void RelmoBankModel::setChannelEnabled(int channel, bool enabled)
{
    // The limits are tested after this line, hence under the lock. Outside them a stop is dropped
    // just as a start is.
    RELMO_CHANNEL_ANY
    if (!withinEngineLimits())
        return;
    if (enabled)
        m_engines->startChannel(side(), channel);
    else
        m_engines->stopChannel(side(), channel);
}

#undef RELMO_CHANNEL_ANY

// ---------------------------------------------------------------------------
// Engine-wide setters

void RelmoBankModel::setStatsLogging(const bool& log)
{
    QMutexLocker locker(&m_lock);
    {
        QMutexLocker fields(&m_fieldsLock);
        m_statsLogging = log;
    }
    m_engines->setStatsLogging(side(), log);
}

void RelmoBankModel::setRefreshRate(const int& ratePercentage)
{
    QMutexLocker locker(&m_lock);
    // Compares with the last stored percentage, so a repeated value does not reach the engine.
    if (ratePercentage == m_refreshRate)
        return;
    {
        QMutexLocker fields(&m_fieldsLock);
        m_refreshRate = ratePercentage;
    }
    m_engines->setPreviewRate(side(), ratePercentage);
}

void RelmoBankModel::setNumAudioChannels(const int& numAudioChannels)
{
    QMutexLocker locker(&m_lock);
    if (numAudioChannels == m_numAudioChannels)
        return;
    {
        QMutexLocker fields(&m_fieldsLock);
        m_numAudioChannels = numAudioChannels;
    }
    m_engines->setNumAudioChannels(side(), numAudioChannels);
}

// ---------------------------------------------------------------------------
// Channel names

void RelmoBankModel::setDescription(int channel, const QString& description)
{
    QMutexLocker locker(&m_lock);
    // The range test has to come before the tile list is indexed below.
    if (!withinEngineLimits() || !isSdiToNdi() || !channelInRange(channel) || !m_engines)
        return;
    QString name = description;
    if (name.isEmpty()) {
        const OAITile record = m_tiles[size_t(channel)]->data();
        // Each tile record carries one default name per kind of mode. A bank in BankMode4K takes
        // the 4K name, and a mode not listed, or unset, takes the HD one.
        switch (m_bank.getMode().getValue()) {
        case OAIBankMode::BankMode4K:
            name = record.getDefault4kDescription();
            break;
        case OAIBankMode::BankModeVideoPlusKey:
            name = record.getDefaultVpkDescription();
            break;
        default:
            name = record.getDefaultHdDescription();
            break;
        }
    }
    // The default goes to the engine alone and is not written back to the tile. The description
    // stays empty, so another call after a mode change picks the default of the new mode.
    m_engines->setChannelName(Side::SdiToNdi, channel, name.toStdString());
}

void RelmoBankModel::setNdiSourceName(int channel, const QString& name)
{
    QMutexLocker locker(&m_lock);
    if (!withinEngineLimits() || !isNdiToSdi() || !channelInRange(channel) || !m_engines)
        return;
    // An empty name is passed on as it is; there is no default for a source as there is for a
    // description.
    m_engines->setChannelName(Side::NdiToSdi, channel, name.toStdString());
}
