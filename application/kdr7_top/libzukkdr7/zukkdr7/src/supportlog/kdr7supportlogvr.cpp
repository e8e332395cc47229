// The support log's VireRoroveruz section: how the card's channels are
// driven, the audio capacity of their frame ranges, the frame-memory map and
// the input timecodes captured with each frame of a running channel.
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

#include "kdr7card.h"
#include "kdr7cardaudit.h"
#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7messages.h"
#include "kdr7rp188.h"
#include "kdr7supportlogger.h"
#include "kdr7supportlogtext.h"
#include "kdr7utils.h"

using kdr7supportlog::Right;

namespace {

// Numerator of the capacity calculation in AudioBufferFrameCapacity: 0x400000 is 4194304 bytes.
// The same figure applies to whichever of the eight audio systems a channel uses.
constexpr uint32_t kAudioBufferBytes = 0x400000;  // 4 MiB per audio system

// Tells capture from playout by the crosspoint. FetchVireRoroveruzLog uses the answer twice: to
// choose between the input and the output vertical interrupt, and to title a channel's timecode
// block. A value that is not one of the eight inputs counts as output.
bool IsInputCrosspoint(KDR7Crosspoint crosspoint)
{
    switch (crosspoint) {
    case KDR7CROSSPOINT_INPUT1:
    case KDR7CROSSPOINT_INPUT2:
    case KDR7CROSSPOINT_INPUT3:
    case KDR7CROSSPOINT_INPUT4:
    case KDR7CROSSPOINT_INPUT5:
    case KDR7CROSSPOINT_INPUT6:
    case KDR7CROSSPOINT_INPUT7:
    case KDR7CROSSPOINT_INPUT8:
        return true;
    default:
        return false;
    }
}

// The column positions mirror the Right() widths in FetchVireRoroveruzLog: five characters of
// channel name and colon, six of direction and twelve of state make 23, the length of
// "Chan/FrameStore   State". A width changed there needs the same change here; the dashed rule
// follows by itself because it is sized from this array.
const char kTableHeading[] =
    "Chan/FrameStore   State  Start   End   Act   FrmProc   FrmDrop BufLvl    Audio   RP188     LTC   FBFch   FBOch"
    "   Color   VidPr     Anc   HDMIx   Field      VidFmt       PixFmt";

}  // namespace

// Reads the code as four characters, high byte first: 0x44454D4F gives 'DEMO'. One unprintable
// byte sends the whole code to the numeric form, so 1 gives "0x00000001 (1)", and zero gets its
// own dashed text.
std::string CKDR7SupportLogger::AppSignatureText(uint32_t appCode)
{
    const char chars[4] = {static_cast<char>(appCode >> 24), static_cast<char>(appCode >> 16),
                           static_cast<char>(appCode >> 8), static_cast<char>(appCode)};
    bool printable = true;
    // The cast to unsigned char is needed because std::isprint is undefined for negative
    // arguments, which bytes of 0x80 and above become where char is signed.
    for (char c : chars)
        printable = printable && std::isprint(static_cast<unsigned char>(c)) != 0;
    if (printable)
        return "'" + std::string(chars, 4) + "'";
    if (appCode != 0) {
        char text[40];
        std::snprintf(text, sizeof text, "0x%08x (%u)", appCode, appCode);
        return text;
    }
    return "'----' (0)";
}

// Computes how many video frames of audio fit in the buffer, counting four bytes per sample. With
// 16 channels, 48000 samples a second and a scale of 2997, a frame takes 3072000 / 29.97, about
// 102502.5 bytes, and the capacity is 4194304 / 102502 = 40. False means the inputs allow no
// calculation, and `capacity` is then 0.
bool CKDR7SupportLogger::AudioBufferFrameCapacity(uint32_t audioChannels, KDR7AudioRate audioRate,
                                                  KDR7FrameRate frameRate, uint32_t& capacity)
{
    capacity = 0;
    const uint32_t scale = GetScaleFromFrameRate(frameRate);
    if (audioChannels == 0 || scale == 0)
        return false;
    const double bytesPerFrame =
        double(audioChannels) * (GetAudioSamplesPerSecond(audioRate) * 4.0) / (double(scale) / 100.0);
    // Written as a negated comparison so that a NaN is refused too. It also keeps the truncated
    // divisor below from being zero.
    if (!(bytesPerFrame >= 1.0))
        return false;
    // When a single frame needs more than the buffer, the capacity stays 0 and the result is still
    // true, so the caller's warning fires for a range of one frame or more.
    if (bytesPerFrame <= double(kAudioBufferBytes))
        capacity = kAudioBufferBytes / static_cast<uint32_t>(bytesPerFrame);
    return true;
}

// Collects the status and timecodes of every channel first and formats afterwards, so the table
// and the timecode blocks describe the same snapshot. The enabled flag, mode, formats and current
// frame of an idle channel are read later, while the table is printed.
void CKDR7SupportLogger::FetchVireRoroveruzLog(std::ostringstream& os) const
{
    const KDR7DeviceID id = mCard.GetDeviceID();
    const uint32_t channels = KDR7DeviceGetNumVideoChannels(id);
    KDR7EveryFrameTaskMode taskMode = KDR7EveryFrameTaskMode(0);
    mCard.GetEveryFrameServices(taskMode);
    unsigned int appCode = 0;
    int pid = 0;
    mCard.GetStreamingApplication(appCode, pid);

    // Collect: each channel's status after one vertical interrupt, and the
    // input timecodes of every frame of a running channel's range.
    std::map<KDR7Channel, VIREROROVERUZ_STATUS> statuses;
    std::map<KDR7Channel, std::map<uint16_t, std::vector<KDR7_RP188>>> timecodes;
    for (uint32_t index = 0; index < channels; ++index) {
        const KDR7Channel channel = static_cast<KDR7Channel>(index);
        VIREROROVERUZ_STATUS status(KDR7Crosspoint(0));
        // This first read serves only to learn the crosspoint, which decides the interrupt to wait
        // for. The status kept for the report is read again after the wait, into a freshly
        // constructed object.
        mCard.VireRoroveruzGetStatus(channel, status);
        if (IsInputCrosspoint(status.mCrosspoint))
            mCard.WaitForInputVerticalInterrupt(channel, 1);
        else
            mCard.WaitForOutputVerticalInterrupt(channel, 1);
        status = VIREROROVERUZ_STATUS(KDR7Crosspoint(0));
        mCard.VireRoroveruzGetStatus(channel, status);
        statuses.emplace(channel, status);
        if (status.mState == KDR7_VIREROROVERUZSTATE_DISABLED)
            continue;
        auto& frames = timecodes[channel];
        // The range includes its end frame, so 0 to 6 fetches seven stamps. The 64-bit counter can
        // pass the end value whatever its width.
        for (int64_t frame = status.mStartFrame; frame <= status.mEndFrame; ++frame) {
            FRAME_STAMP stamp;
            mCard.VireRoroveruzGetFrameStamp(channel, static_cast<uint32_t>(frame), stamp);
            std::vector<KDR7_RP188> values;
            stamp.GetInputTimeCodes(values);
            frames[static_cast<uint16_t>(frame)] = values;
        }
    }

    // Board format and task lines.
    KDR7VideoFormat format = KDR7VideoFormat(0);
    bool multiFormat = false;
    // A card that can do multi-format but fails to report its mode falls to the last branch and is
    // described by the format of channel 1.
    if (KDR7DeviceCanDoMultiFormat(id) && mCard.GetMultiFormatMode(multiFormat)) {
        if (multiFormat) {
            os << "MultiFormat Mode";
        } else {
            mCard.GetVideoFormat(format, KDR7_CHANNEL1);
            os << "UniFormat: " << KDR7VideoFormatToString(format, false);
        }
    } else {
        mCard.GetVideoFormat(format, KDR7_CHANNEL1);
        os << "Board Format: " << KDR7VideoFormatToString(format, false);
    }
    os << "\n";
    os << "Task mode:  " << KDR7TaskModeToString(taskMode, false) << ", PID=" << static_cast<uint32_t>(pid)
       << ", signature=" << AppSignatureText(appCode) << "\n\n";

    // The table.
    os << kTableHeading << "\n" << std::string(sizeof kTableHeading - 1, '-') << "\n";
    for (const auto& entry : statuses) {
        const KDR7Channel channel = entry.first;
        const VIREROROVERUZ_STATUS& status = entry.second;
        const bool running = status.mState != KDR7_VIREROROVERUZSTATE_DISABLED;
        bool enabled = false;
        mCard.IsChannelEnabled(channel, enabled);
        KDR7Mode mode = KDR7_MODE_INVALID;
        os << KDR7ChannelToString(channel, true) << ": ";
        if (enabled) {
            mCard.GetMode(channel, mode);
            os << (mode == KDR7_MODE_CAPTURE ? "Input " : "Output");
        } else {
            os << "Off   ";
        }
        os << Right(status[0], 12) << Right(status[1], 7) << Right(status[2], 6);
        // A running channel shows the active frame from its status. An enabled but idle one has
        // its current frame read from the card, from the input or output side according to the
        // mode fetched above.
        if (running) {
            os << Right(status[4], 6);
        } else if (enabled) {
            uint32_t frame = 0;
            if (mode == KDR7_MODE_CAPTURE)
                mCard.GetInputFrame(channel, frame);
            else
                mCard.GetOutputFrame(channel, frame);
            os << Right(frame, 6);
        } else {
            os << Right("---", 6);
        }
        os << Right(status[9], 10) << Right(status[10], 10) << Right(status[11], 7) << Right(status[12], 9);
        for (unsigned column = 13; column <= 21; ++column)
            os << Right(status[column], 8);
        if (running || enabled) {
            KDR7VideoFormat channelFormat = KDR7VideoFormat(0);
            mCard.GetVideoFormat(channelFormat, channel);
            KDR7FrameBufferFormat pixelFormat = KDR7_FBF_INVALID;
            mCard.GetFrameBufferFormat(channel, pixelFormat);
            os << Right(KDR7VideoFormatToString(channelFormat, false), 12)
               << Right(KDR7FrameBufferFormatToString(pixelFormat, true), 13);
        } else {
            os << Right("---", 12) << Right("---", 13);
        }
        os << "\n";

        // Does the channel's frame range fit its audio buffer?
        const uint32_t audioSystem = static_cast<uint32_t>(status.mAudioSystem) & ~0x70000u;
        KDR7FrameRate rate = KDR7_FRAMERATE_UNKNOWN;
        KDR7AudioRate audioRate = KDR7_AUDIO_RATE_INVALID;
        // From here on only the audio warning is at stake, so the `continue` leaves the printed
        // row complete. The checks run left to right: the audio system number must be 0 to 7
        // before it is used in a card call, and the rates must be in range before they reach the
        // calculation.
        if (!running || audioSystem > 7 || !mCard.GetFrameRate(rate, status.GetChannel()) || rate < 1 || rate > 14 ||
            !mCard.GetAudioRate(audioRate, KDR7AudioSystem(audioSystem)) || audioRate > KDR7_AUDIO_192K)
            continue;
        uint32_t audioChannels = 0;
        mCard.GetNumberAudioChannels(audioChannels, KDR7AudioSystem(audioSystem));
        uint32_t capacity = 0;
        // Both ends count, so start 0 and end 6 are 7 frames. The signed 64-bit type keeps the
        // subtraction from wrapping if the end lies before the start.
        const int64_t frames = int64_t(status.mEndFrame) - int64_t(status.mStartFrame) + 1;
        if (AudioBufferFrameCapacity(audioChannels, audioRate, rate, capacity) && int64_t(capacity) < frames)
            os << "## WARNING: " << frames << " frames (" << static_cast<uint16_t>(status.mStartFrame) << " thru "
               << static_cast<uint16_t>(status.mEndFrame) << ") exceeds " << capacity
               << "-frame max audio buffer capacity\n";
    }

    // Frame memory.
    os << "\nDevice SDRAM Map (8MB frms):\n";
    SDRAMAuditor auditor;
    auditor.AssessDevice(mCard, true);
    auditor.DumpBlocks(os);
    os << "\n";

    // Timecodes of the running channels.
    for (const auto& entry : statuses) {
        const VIREROROVERUZ_STATUS& status = entry.second;
        auto frames = timecodes.find(entry.first);
        if (status.mState == KDR7_VIREROROVERUZSTATE_DISABLED || frames == timecodes.end())
            continue;
        os << "\n"
           << std::string(25, '-') << " " << (IsInputCrosspoint(status.mCrosspoint) ? "Input " : "Output ")
           << (static_cast<uint32_t>(entry.first) + 1) << " Per-Frame Valid Timecodes:\n";
        for (const auto& frame : frames->second) {
            os << "Frame " << frame.first << ":\n";
            // The position in the vector is the timecode index that names the source, so invalid
            // entries are skipped in place and the others keep their own index.
            for (size_t i = 0; i < frame.second.size(); ++i) {
                const KDR7_RP188& value = frame.second[i];
                if (!value.IsValid())
                    continue;
                // Formatted into a separate stream first, because Right() needs the finished text
                // to pad it to twelve characters.
                std::ostringstream tc;
                tc << CRP188(value, TimecodeFormat30);
                os << "\t" << Right(KDR7TCIndexToString(KDR7TCIndex(i), true), 10) << ":\t" << Right(tc.str(), 12)
                   << "\t" << value << "\n";
            }
        }
    }
}
