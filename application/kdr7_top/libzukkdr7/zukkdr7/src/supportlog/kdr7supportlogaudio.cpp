// The support log's audio section: every audio system that a running
// VireRoroveruz channel drives, with its set-up, head position and the
// channel pairs that carry audio.
#include <vector>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7messages.h"
#include "kdr7supportlogger.h"

namespace {

bool IsInputCrosspoint(KDR7Crosspoint c)
{
    return c == 2 || c == 3 || c == 8 || c == 9 || (c >= 14 && c <= 17);
}

bool IsOutputCrosspoint(KDR7Crosspoint c)
{
    return c == 0 || c == 1 || c == 6 || c == 7 || (c >= 10 && c <= 13);
}

bool IsValidVideoFormat(KDR7VideoFormat format)
{
    const uint32_t f = static_cast<uint32_t>(format);
    return (f >= 1 && f <= 30) || (f >= 32 && f <= 37) || (f >= 64 && f <= 68) || (f >= 80 && f <= 121) ||
           (f >= 200 && f <= 307) || (f >= 350 && f <= 360) || (f >= 400 && f <= 414);
}

// A count zero-filled to six digits; larger counts are written in full.
std::string Zero6(uint32_t value)
{
    std::string text = std::to_string(value);
    return text.size() >= 6 ? text : std::string(6 - text.size(), '0') + text;
}

}  // namespace

uint32_t CKDR7SupportLogger::maxSampleCountForKDR7AudioBufferSize(KDR7AudioBufferSize size, uint32_t channels)
{
    static const uint32_t gMaxSampleCount6[2] = {87040, 174080};
    static const uint32_t gMaxSampleCount8[2] = {32640, 130560};
    static const uint32_t gMaxSampleCount16[2] = {16320, 65280};
    const uint32_t s = static_cast<uint32_t>(size);
    if (s > 1)
        return 0;
    switch (channels) {
    case 6:
        return gMaxSampleCount6[s];
    case 8:
        return gMaxSampleCount8[s];
    case 16:
        return gMaxSampleCount16[s];
    default:
        return 0;
    }
}

void CKDR7SupportLogger::FetchAudioLog(std::ostringstream& os) const
{
    const KDR7DeviceID id = mCard.GetDeviceID();
    const uint16_t maxChannels = KDR7DeviceGetMaxAudioChannels(id);
    const uint16_t systems = KDR7DeviceGetNumAudioSystems(id);
    os << "\t\t\t Device:\t" << mCard.GetDisplayName() << "\n";

    // The running channels with their crosspoints and modes, read once for
    // all audio systems.
    struct Running {
        KDR7Channel channel;
        VIREROROVERUZ_STATUS status;
        KDR7Mode mode;
    };
    std::vector<Running> running;
    if (systems > 0) {
        const uint32_t channels = KDR7DeviceGetNumVideoChannels(id);
        for (uint32_t c = 0; c < channels; ++c) {
            const KDR7Channel channel = static_cast<KDR7Channel>(c);
            VIREROROVERUZ_STATUS status(KDR7Crosspoint(0));
            if (!mCard.VireRoroveruzGetStatus(channel, status) || status.mState == KDR7_VIREROROVERUZSTATE_DISABLED)
                continue;
            KDR7Mode mode = KDR7_MODE_DISPLAY;
            mCard.GetMode(channel, mode);
            running.push_back({channel, status, mode});
        }
    }

    for (uint16_t a = 0; a < systems; ++a) {
        const KDR7AudioSystem system = static_cast<KDR7AudioSystem>(a);
        // The first running channel that drives this audio system in its
        // own direction.
        bool found = false;
        KDR7Channel driver = KDR7_CHANNEL1;
        for (const Running& r : running) {
            if (r.status.mAudioSystem != system)
                continue;
            if ((IsInputCrosspoint(r.status.mCrosspoint) && r.mode == KDR7_MODE_CAPTURE) ||
                (IsOutputCrosspoint(r.status.mCrosspoint) && r.mode == KDR7_MODE_DISPLAY)) {
                driver = r.channel;
                found = true;
                break;
            }
        }
        if (!found)
            continue;

        KDR7AudioSource source = KDR7AudioSource(0);
        KDR7EmbeddedAudioInput embedded = KDR7EmbeddedAudioInput(0);
        mCard.GetAudioSystemInputSource(system, source, embedded);
        KDR7Mode mode = KDR7Mode(0);
        mCard.GetMode(driver, mode);
        KDR7AudioRate rate = KDR7AudioRate(0);
        mCard.GetAudioRate(rate, system);
        KDR7AudioBufferSize bufferSize = KDR7AudioBufferSize(0);
        mCard.GetAudioBufferSize(bufferSize, system);
        KDR7AudioLoopBack loopback = KDR7AudioLoopBack(0);
        mCard.GetAudioLoopBack(loopback, system);

        KDR7AudioChannelPairs present;
        if (mode == KDR7_MODE_CAPTURE) {
            switch (static_cast<uint32_t>(source)) {
            case 0:  // embedded
                if (static_cast<uint32_t>(embedded) <= 7)
                    mCard.GetDetectedAudioChannelPairs(static_cast<KDR7AudioSystem>(embedded), present);
                break;
            case 1:  // AES
                mCard.GetDetectedAESChannelPairs(present);
                break;
            case 2:  // analog
                if (IsValidVideoFormat(mCard.GetAnalogInputVideoFormat()) ||
                    IsValidVideoFormat(mCard.GetAnalogCompositeInputVideoFormat()))
                    present.insert(KDR7AudioChannelPair(0));
                break;
            case 3: {  // HDMI
                KDR7HDMIAudioChannels hdmiChannels = KDR7HDMIAudioChannels(2);
                if (IsValidVideoFormat(mCard.GetHDMIInputVideoFormat(KDR7_CHANNEL1)) &&
                    mCard.GetHDMIInputAudioChannels(hdmiChannels, KDR7_CHANNEL1)) {
                    const uint32_t last = hdmiChannels == KDR7_HDMIAudio8Channels ? 3 : 0;
                    for (uint32_t p = 0; p <= last; ++p)
                        present.insert(KDR7AudioChannelPair(p));
                }
                break;
            }
            default:
                break;
            }
        } else if (mode == KDR7_MODE_DISPLAY) {
            bool embedderOn = false;
            mCard.GetAudioOutputEmbedderState(static_cast<KDR7Channel>(a), embedderOn);
            if (embedderOn)
                for (uint32_t p = 0; p < maxChannels / 2u; ++p)
                    present.insert(KDR7AudioChannelPair(p));
        }
        if (KDR7DeviceCanDoPCMDetection(id))
            mCard.GetInputAudioChannelPairsWithPCM(driver, present);
        KDR7AudioChannelPairs nonPCM;
        mCard.GetInputAudioChannelPairsWithoutPCM(driver, nonPCM);

        uint32_t address = 0;
        if (mode != KDR7_MODE_DISPLAY)
            mCard.ReadAudioLastIn(address, system);
        else
            mCard.ReadAudioLastOut(address, system);
        uint32_t channels = 1;
        mCard.GetNumberAudioChannels(channels, system);
        // A failed read can leave 0 channels: no sample frames then.
        const uint32_t position = channels ? address / 4 / channels : 0;
        const uint32_t totalSamples = maxSampleCountForKDR7AudioBufferSize(bufferSize, channels);

        os << "\n\t   Audio system:\t" << KDR7AudioSystemToString(system, true) << "\n";
        os << "\t\tSample Rate:\t" << KDR7AudioRateToString(rate, true) << "\n";
        os << "\t\tBuffer Size:\t" << KDR7AudioBufferSizeToString(bufferSize, true) << "\n";
        os << "\t Audio Channels:\t" << channels;
        if (channels == maxChannels)
            os << " (max)\n";
        else
            os << " (" << maxChannels << " (max))\n";
        os << "\t  Total Samples:\t[" << Zero6(totalSamples) << "]\n";
        os << "\t\t  Direction:\t" << KDR7ModeToString(mode, true) << "\n";
        os << "\t  VireRoroveruz:\t" << KDR7ChannelToString(driver, true) << "\n";
        os << "\t  Loopback Mode:\t" << KDR7AudioLoopBackToString(loopback, true) << "\n";
        if (mode == KDR7_MODE_CAPTURE) {
            os << "Write Head Position:\t[" << Zero6(position) << "]\n";
            os << "\t   Audio source:\t" << KDR7AudioSourceToString(source, true);
            if (static_cast<uint32_t>(source) == 0)
                os << " (" << KDR7EmbeddedAudioInputToString(embedded, true) << ")";
            os << "\n";
            os << "   Channels Present:\t" << present << "\n";
            os << "   Non-PCM Channels:\t" << nonPCM << "\n";
        } else if (mode == KDR7_MODE_DISPLAY) {
            os << " Read Head Position:\t[" << Zero6(position) << "]\n";
            os << "   Non-PCM Channels:\t";
            if (KDR7DeviceCanDoPCMControl(id))
                os << nonPCM;
            else
                os << "All Channel Pairs";
            os << "\n";
        }
    }
}
