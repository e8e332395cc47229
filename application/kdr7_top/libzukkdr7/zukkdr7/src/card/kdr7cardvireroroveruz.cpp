// VireRoroveruz: channel control, initialisation and the per-frame transfer.
//
// Every channel operation addresses the driver by crosspoint: the channel's
// input crosspoint while its frame store captures, its output crosspoint
// otherwise. Initialisations of all cards of the process are serialised by one
// frame-allocation lock so two channels never claim the same frames.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "kdr7card.h"
#include "kdr7cardaudit.h"
#include "kdr7devicefeatures.h"
#include "kdr7enumstrings.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"
#include "system/zukdebug.h"
#include "system/zuklock.h"
#include "system/zukstring.h"

namespace {

// Highest frame number VrInit accepts, inclusive: 511 passes as start or end, 512 is refused.
constexpr uint32_t kMaxFrameNumber = 511;
// Read after a capture under KDR7_STANDARD_TASKS. The value 1 picks the SDI2 timecode indexes,
// anything else the SDI1 ones.
constexpr uint32_t kVRegInputSelect = 10020;
// Read together with the input select. Values 1, 2 and 254 each choose a timecode source, and any
// other value falls back to the SDI LTC indexes.
constexpr uint32_t kVRegRP188SourceSelect = 10165;

// Process-wide: created during static initialisation, destroyed at exit.
ZUKLock gFBAllocLock("com.zuk.kdr7.mutex.FBAlloc");

// Accepts 0-3 and 6-17. The parameter is unsigned, so a negative enum value arrives as a huge
// number and is refused as well.
bool IsAcceptedCrosspoint(uint32_t x)
{
    return x <= 17 && x != 4 && x != 5;
}

std::string Num(uint64_t v)
{
    return std::to_string(v);
}

// Pads frame numbers to three digits so ranges line up in the log: 7 becomes "007", 511 stays
// "511". Even a ten-digit value fits the buffer.
std::string Three(uint32_t v)
{
    char b[16];
    std::snprintf(b, sizeof(b), "%03u", v);
    return b;
}

// A timecode is invalid only when all three words are all ones, the pattern VireRoroveruzTransfer
// writes before a capture. A timecode of all zeros therefore counts as valid.
bool TimecodeValid(const KDR7_RP188& tc)
{
    return !(tc.fDBB == 0xFFFFFFFF && tc.fLo == 0xFFFFFFFF && tc.fHi == 0xFFFFFFFF);
}

}  // namespace

// ---------------------------------------------------------------- helpers

void CKDR7Card::VrLog(int severity, const char* operation, const std::string& text, int group) const
{
    // The address of the card object goes in front of each message so that lines from several
    // instances can be told apart. At most 16 hex digits plus the punctuation fit easily in 40
    // bytes.
    char b[40];
    std::snprintf(b, sizeof(b), " %08" PRIX64 "::", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
    ZUKDebug::Report(group, severity, __FILE__, __LINE__, std::string(b) + operation + ": " + text);
}

// Looks the mode up on each call, so the result follows a channel that has switched between
// capture and playout. On failure the caller's crosspoint is left untouched.
bool CKDR7Card::VrChannelCrosspoint(KDR7Channel channel, KDR7Crosspoint& crosspoint)
{
    KDR7Mode mode = KDR7_MODE_INVALID;
    if (!GetMode(channel, mode))
        return false;
    crosspoint = mode == KDR7_MODE_CAPTURE ? KDR7ChannelToInputCrosspoint(channel)
                                           : KDR7ChannelToOutputCrosspoint(channel);
    return true;
}

// The argument is both input and output: it is overwritten only when the read succeeds.
// VireRoroveruzTransfer relies on this to keep its default task mode when the read fails.
bool CKDR7Card::VrEveryFrameServices(uint32_t& mode)
{
    KDR7EveryFrameTaskMode m = KDR7EveryFrameTaskMode(mode);
    if (!GetEveryFrameServices(m))
        return false;
    mode = m;
    return true;
}

bool CKDR7Card::VrAncRegionOffset(uint32_t& offset, KDR7AncillaryDataRegion region)
{
    return GetAncRegionOffsetFromBottom(offset, region);
}

// ---------------------------------------------------------------- control

bool CKDR7Card::VrSimpleCommand(KDR7Channel channel, VIREROROVERUZ_DATA& data, const char* operation,
                                const std::string& success, const std::string& failure)
{
    // The cast to unsigned lets one comparison refuse both negative channels and those above 7.
    // These early exits, like a failed mode read, return false without logging.
    if (!IsOpen() || static_cast<uint32_t>(channel) > 7)
        return false;
    KDR7Crosspoint crosspoint;
    if (!VrChannelCrosspoint(channel, crosspoint))
        return false;
    // Callers build the command with KDR7CROSSPOINT_INVALID; the real crosspoint is known only
    // here, after the mode has been read, and must be in place before the command is sent.
    data.crosspoint = crosspoint;
    bool ok = VireRoroveruz(data);
    VrLog(ok ? 6 : 3, operation, ok ? success : failure);
    return ok;
}

// A start time of 0 means a plain start; any other value selects the timed command.
bool CKDR7Card::VireRoroveruzStart(KDR7Channel channel, uint64_t startTime)
{
    VIREROROVERUZ_DATA d(startTime ? VIREROROVERUZ_COMMAND_START_AT_TIME : VIREROROVERUZ_COMMAND_START,
                         KDR7CROSSPOINT_INVALID);
    // The 64-bit time is split into a high and a low half, so 0x0000000123456789 gives lVal1 = 1
    // and lVal2 = 0x23456789. Going through uint32_t keeps the bit pattern when the top bit of a
    // half is set.
    d.lVal1 = static_cast<int32_t>(static_cast<uint32_t>(startTime >> 32));
    d.lVal2 = static_cast<int32_t>(static_cast<uint32_t>(startTime));
    const std::string n = Num(uint32_t(channel) + 1);
    return VrSimpleCommand(channel, d, "VireRoroveruzStart", "Started Ch" + n, "Failed to start Ch" + n);
}

// Pause and resume share one command, and bVal1 tells them apart: 0 pauses, 1 resumes. The frame
// number is accepted but not used.
bool CKDR7Card::VireRoroveruzPause(KDR7Channel channel, uint16_t /*frameNumber*/)
{
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_PAUSE, KDR7CROSSPOINT_INVALID);
    d.bVal1 = 0;
    const std::string n = Num(uint32_t(channel) + 1);
    return VrSimpleCommand(channel, d, "VireRoroveruzPause", "Paused Ch" + n, "Failed to pause Ch" + n);
}

bool CKDR7Card::VireRoroveruzResume(KDR7Channel channel, bool clearDropCount)
{
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_PAUSE, KDR7CROSSPOINT_INVALID);
    d.bVal1 = 1;
    // The drop count flag travels in bVal2 here because bVal1 already carries the resume choice;
    // VireRoroveruzFlush sends the same flag in bVal1.
    d.bVal2 = clearDropCount ? 1 : 0;
    const std::string n = Num(uint32_t(channel) + 1);
    return VrSimpleCommand(channel, d, "VireRoroveruzResume", "Resumed Ch" + n, "Failed to resume Ch" + n);
}

bool CKDR7Card::VireRoroveruzFlush(KDR7Channel channel, bool clearDropCount)
{
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_FLUSH, KDR7CROSSPOINT_INVALID);
    d.bVal1 = clearDropCount ? 1 : 0;
    const std::string n = Num(uint32_t(channel) + 1);
    return VrSimpleCommand(channel, d, "VireRoroveruzFlush",
                           "Flushed Ch" + n + ", " + (clearDropCount ? "cleared" : "retained") + " drop count",
                           "Failed to flush Ch" + n);
}

bool CKDR7Card::VireRoroveruzPreRoll(KDR7Channel channel, uint32_t frameCount)
{
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_PREROLL, KDR7CROSSPOINT_INVALID);
    d.lVal1 = static_cast<int32_t>(frameCount);
    const std::string n = Num(uint32_t(channel) + 1), c = Num(frameCount);
    return VrSimpleCommand(channel, d, "VireRoroveruzPreRoll", "Prerolled " + c + " frame(s) on Ch" + n,
                           "Failed to preroll " + c + " frame(s) on Ch" + n);
}

bool CKDR7Card::VireRoroveruzSetActiveFrame(KDR7Channel channel, uint32_t frameNumber)
{
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_SET_ACTIVE_FRAME, KDR7CROSSPOINT_INVALID);
    d.lVal1 = static_cast<int32_t>(frameNumber);
    const std::string n = Num(uint32_t(channel) + 1), f = Num(frameNumber);
    return VrSimpleCommand(channel, d, "VireRoroveruzSetActiveFrame", "Set active frame to " + f + " on Ch" + n,
                           "Failed to set active frame to " + f + " on Ch" + n);
}

// Sends the status object itself as the message instead of going through VireRoroveruz. Both
// VireRoroveruzStop and VrInit use it to see what the driver actually did.
bool CKDR7Card::VireRoroveruzGetStatus(KDR7Channel channel, VIREROROVERUZ_STATUS& status)
{
    // The record is reset before any check, so a caller that ignores a false result from the early
    // exits finds an invalid crosspoint and not values from a previous call.
    status.Clear();
    status.mCrosspoint = KDR7CROSSPOINT_INVALID;
    if (!IsOpen() || static_cast<uint32_t>(channel) > 7)
        return false;
    KDR7Crosspoint crosspoint;
    if (!VrChannelCrosspoint(channel, crosspoint))
        return false;
    status.mCrosspoint = crosspoint;
    if (!KDR7Message(&status.mHeader)) {
        VrLog(3, "VireRoroveruzGetStatus", "Failed to get status on Ch" + Num(uint32_t(channel) + 1));
        return false;
    }
    return true;
}

// The request travels inside the stamp: acFrameTime carries the channel and acRequestedFrame the
// frame, so both have to be set before the message is sent. Whatever the caller had stored in
// these two fields is lost.
bool CKDR7Card::VireRoroveruzGetFrameStamp(KDR7Channel channel, uint32_t frameNumber, FRAME_STAMP& stamp)
{
    stamp.acFrameTime = static_cast<int64_t>(channel);
    stamp.acRequestedFrame = frameNumber;
    return KDR7Message(&stamp.mHeader);
}

bool CKDR7Card::GetVireRoroveruz(KDR7Crosspoint crosspoint, VIREROROVERUZ_STATUS_STRUCT* status)
{
    if (!IsOpen() || !status)
        return false;  // the driver would write its record through the pointer
    status->crosspoint = crosspoint;
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_GET_STATUS, crosspoint);
    // The record's address is passed as a 64-bit integer, which has room for a pointer in 32-bit
    // and 64-bit builds alike. The record must stay alive until the command returns.
    d.pvVal1 = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(status));
    return VireRoroveruz(d);
}

bool CKDR7Card::GetFrameStamp(KDR7Crosspoint crosspoint, uint32_t frameNumber, FRAME_STAMP_STRUCT* stamp)
{
    if (!IsOpen() || !stamp)
        return false;  // the driver would write its record through the pointer
    stamp->crosspoint = crosspoint;
    // The frame number goes into the record as well as into lVal1 of the command below.
    stamp->frame = frameNumber;
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_GET_FRAMESTAMP, crosspoint);
    d.lVal1 = static_cast<int32_t>(frameNumber);
    d.pvVal1 = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(stamp));
    return VireRoroveruz(d);
}

// Sends the command to both the input and the output crosspoint without asking for the mode first,
// and accepts success from either. A normal stop then waits for a field, checks the state and
// falls back to an abort if the channel is still active.
bool CKDR7Card::VireRoroveruzStop(KDR7Channel channel, bool abort)
{
    if (static_cast<uint32_t>(channel) > 7)
        return false;
    const std::string n = Num(uint32_t(channel) + 1);
    const KDR7Crosspoint in = KDR7ChannelToInputCrosspoint(channel), out = KDR7ChannelToOutputCrosspoint(channel);
    if (abort) {
        VIREROROVERUZ_DATA a(VIREROROVERUZ_COMMAND_ABORT, in), b(VIREROROVERUZ_COMMAND_ABORT, out);
        // The two results are kept in separate variables so that the second command is sent
        // whatever the first one returns; joining the calls with || would skip the output side
        // after a successful input abort.
        bool okIn = VireRoroveruz(a);
        bool okOut = VireRoroveruz(b);
        if (okIn || okOut) {
            VrLog(6, "VireRoroveruzStop", "Aborted Ch" + n);
            return true;
        }
        VrLog(3, "VireRoroveruzStop", "Failed to stop Ch" + n);
        return false;
    }
    VIREROROVERUZ_DATA a(VIREROROVERUZ_COMMAND_STOP, in), b(VIREROROVERUZ_COMMAND_STOP, out);
    bool okIn = VireRoroveruz(a);
    bool okOut = VireRoroveruz(b);
    // One refusal is tolerated, because only one of the two directions needs to accept the stop.
    // Only a double failure ends the call here.
    if (!okIn && !okOut) {
        VrLog(3, "VireRoroveruzStop", "Failed to stop Ch" + n);
        return false;
    }
    KDR7Mode mode = KDR7_MODE_INVALID;
    const bool modeRead = GetMode(channel, mode);
    // The wait for field 0 comes between the STOP command and the status read, so the channel has
    // time to leave its running state. It must use the current direction, and it is skipped when
    // the mode could not be read.
    if (modeRead) {
        if (mode == KDR7_MODE_CAPTURE)
            WaitForInputFieldID(KDR7_FIELD0, channel);
        else
            WaitForOutputFieldID(KDR7_FIELD0, channel);
    }
    VIREROROVERUZ_STATUS status;
    // The retry needs a successful status read that shows a state other than DISABLED. It recurses
    // once at most, since the abort branch returns before reaching this point.
    if (VireRoroveruzGetStatus(channel, status) && status.mState != KDR7_VIREROROVERUZSTATE_DISABLED) {
        VrLog(4, "VireRoroveruzStop", "Failed to stop Ch" + n + " -- retrying with ABORT");
        return VireRoroveruzStop(channel, true);
    }
    VrLog(6, "VireRoroveruzStop", "Stopped Ch" + n);
    // The result also reflects the mode read: if that failed, no field wait took place and the
    // call returns false even though a STOP was accepted.
    return modeRead;
}

bool CKDR7Card::VireRoroveruzStop(const KDR7ChannelSet& channels, bool abort)
{
    // A failure on one channel does not keep the others from being stopped. An empty set gives
    // true.
    bool ok = true;
    for (KDR7Channel c : channels)
        if (!VireRoroveruzStop(c, abort))
            ok = false;
    return ok;
}

// ---------------------------------------------------------------- initialisation

bool CKDR7Card::VireRoroveruzInitForInput(KDR7Channel channel, uint16_t frameCount, KDR7AudioSystem audioSystem,
                                          uint32_t options, uint8_t numChannels, uint16_t startFrame,
                                          uint16_t endFrame)
{
    return VrInit(true, channel, frameCount, audioSystem, options, numChannels, startFrame, endFrame);
}

bool CKDR7Card::VireRoroveruzInitForOutput(KDR7Channel channel, uint16_t frameCount, KDR7AudioSystem audioSystem,
                                           uint32_t options, uint8_t numChannels, uint16_t startFrame,
                                           uint16_t endFrame)
{
    return VrInit(false, channel, frameCount, audioSystem, options, numChannels, startFrame, endFrame);
}

// Shared body of the input and output initialisers. It validates the arguments, settles the frame
// range, packs the options into an INIT command and sends it, then logs overlap and audio capacity
// warnings that do not affect the result.
bool CKDR7Card::VrInit(bool input, KDR7Channel channel, uint16_t frameCount, KDR7AudioSystem audioSystem,
                       uint32_t options, uint8_t numChannels, uint16_t startFrame, uint16_t endFrame)
{
    const char* op = input ? "VireRoroveruzInitForInput" : "VireRoroveruzInitForOutput";
    const std::string n = Num(uint32_t(channel) + 1);
    if (static_cast<uint32_t>(channel) > 7) {
        VrLog(3, op, "Ch" + n + " is illegal channel value");
        return false;
    }
    const std::string P = (input ? "Input Ch" : "Output Ch") + n;
    if (numChannels < 1 || numChannels > 8) {
        VrLog(3, op, P + ": illegal 'inNumChannels' value '" + Num(numChannels) + "' -- must be 1-8");
        return false;
    }
    if (!gFBAllocLock.IsValid()) {
        VrLog(3, op, P + ": FBAllocLock mutex not ready");
        return false;
    }
    // Held until the method returns, on every path. The search for free frames and the INIT
    // command that claims them must happen under the same hold; releasing it between them would
    // let another channel pick the same frames.
    ZUKAutoLock hold(&gFBAllocLock);

    int start = startFrame, end = endFrame;
    // Start and end both 0 ask for a search for frameCount free frames. Any other pair is used as
    // given: start 10, end 16 with frameCount 7 logs a warning that the count is ignored and uses
    // frames 10-16.
    if (startFrame == 0 && endFrame == 0) {
        if (frameCount == 0) {
            VrLog(3, op, P + ": Zero frames requested");
            return false;
        }
        if (!FindUnallocatedFrames(frameCount, start, end, channel))
            return false;
    } else if (frameCount) {
        VrLog(4, op, P + ": FrameCount " + Num(frameCount) + " ignored -- using start/end " + Num(startFrame) + "/" +
                         Num(endFrame) + " frame numbers");
    }
    // Both ends are inclusive, so start equal to end would be a single frame; the next test
    // refuses that, as a channel needs at least two.
    if (end < start) {
        VrLog(3, op, P + ": EndFrame(" + std::to_string(end) + ") precedes StartFrame(" + std::to_string(start) + ")");
        return false;
    }
    if (end == start) {
        VrLog(3, op, P + ": Frames " + std::to_string(start) + "-" + std::to_string(end) + " < 2 frames");
        return false;
    }
    // The cast turns a negative start into a huge number, so this comparison also refuses values
    // below 0.
    if (static_cast<uint32_t>(start) > kMaxFrameNumber) {
        VrLog(3, op, P + ": Start frame " + std::to_string(start) + " exceeds max " + Num(kMaxFrameNumber));
        return false;
    }
    if (static_cast<uint32_t>(end) > kMaxFrameNumber) {
        VrLog(3, op, P + ": End frame " + std::to_string(end) + " exceeds max " + Num(kMaxFrameNumber));
        return false;
    }
    const KDR7DeviceID id = GetDeviceID();
    // Only a warning: the multilink bits are still passed to the driver in lVal3 below.
    if ((options & (VIREROROVERUZ_WITH_MULTILINK_AUDIO1 | VIREROROVERUZ_WITH_MULTILINK_AUDIO2 | VIREROROVERUZ_WITH_MULTILINK_AUDIO3)) &&
        !KDR7DeviceCanDoMultiLinkAudio(id))
        VrLog(4, op, P + ": MultiLink Audio requested, but device doesn't support it");
    const uint32_t numAudio = KDR7DeviceGetNumAudioSystems(id);
    // Audio systems count from 0, and only the low 16 bits hold the index. With 4 systems, index 3
    // passes, while index 4 is refused and reported as AudSys5 against a maximum of AudSys4. The
    // test is skipped when the device reports no audio systems.
    if (audioSystem != KDR7_AUDIOSYSTEM_INVALID && numAudio != 0 && (uint32_t(audioSystem) & 0xFFFF) >= numAudio) {
        VrLog(3, op, "Invalid audio system specified: AudSys" + Num(uint32_t(audioSystem) + 1) +
                         " -- exceeds max legal AudSys" + Num(numAudio));
        return false;
    }
    if (!input && (options & VIREROROVERUZ_WITH_ANC)) {
        KDR7VANCMode vanc = KDR7_VANCMODE_OFF;
        if (VrVANCMode(vanc, channel) && (vanc == KDR7_VANCMODE_TALL || vanc == KDR7_VANCMODE_TALLER))
            VrLog(4, op, P + ": VIREROROVERUZ_WITH_ANC set, but also has " + KDR7VANCModeToString(vanc, false) +
                             " set -- this may cause anc insertion problems");
    }

    // The direction comes from the caller here, not from the channel's current mode as in the
    // control commands.
    const KDR7Crosspoint xpt = input ? KDR7ChannelToInputCrosspoint(channel) : KDR7ChannelToOutputCrosspoint(channel);
    VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_INIT, xpt);
    d.lVal1 = start;
    d.lVal2 = end;
    // The audio system stays in the low bits and each multilink option adds one bit above it.
    // Audio system 1 with the first two multilink options gives 0x30001.
    uint32_t arg3 = uint32_t(audioSystem);
    if (options & VIREROROVERUZ_WITH_MULTILINK_AUDIO1) arg3 |= 0x10000;
    if (options & VIREROROVERUZ_WITH_MULTILINK_AUDIO2) arg3 |= 0x20000;
    if (options & VIREROROVERUZ_WITH_MULTILINK_AUDIO3) arg3 |= 0x40000;
    d.lVal3 = static_cast<int32_t>(arg3);
    d.lVal4 = numChannels;
    uint32_t optionWord = 0;
    if (options & VIREROROVERUZ_WITH_FIELDS) optionWord |= 0x100;
    if (options & VIREROROVERUZ_WITH_HDMI_AUX) optionWord |= 0x200;
    std::memcpy(reinterpret_cast<uint8_t*>(&d.lVal6), &optionWord, 4);  // option word at byte 28
    // Audio is enabled when the system is 0-7 once bits 16-18 are masked off, and the caller has
    // not asked to leave audio out. For example, 0x10002 masks to 2 and passes.
    d.bVal1 = ((uint32_t(audioSystem) & ~0x70000u) <= 7 && !(options & VIREROROVERUZ_WITHOUT_AUDIO)) ? 1 : 0;
    d.bVal2 = (options & VIREROROVERUZ_WITH_RP188) ? 1 : 0;
    d.bVal3 = (options & VIREROROVERUZ_WITH_FBF_CHANGE) ? 1 : 0;
    d.bVal4 = (options & VIREROROVERUZ_WITH_FBO_CHANGE) ? 1 : 0;
    d.bVal5 = (options & VIREROROVERUZ_WITH_COLOR) ? 1 : 0;
    d.bVal6 = (options & VIREROROVERUZ_WITH_VIDEO_PROC) ? 1 : 0;
    d.bVal7 = (options & VIREROROVERUZ_WITH_ANC) ? 1 : 0;
    d.bVal8 = (options & VIREROROVERUZ_WITH_LTC) ? 1 : 0;
    // A 2110 output with RP188 always gets ancillary data as well. Only the command is changed,
    // not the caller's option word, hence the warning in the log.
    if (!input && KDR7DeviceCanDo2110(id) && (options & VIREROROVERUZ_WITH_RP188) &&
        !(options & VIREROROVERUZ_WITH_ANC)) {
        d.bVal7 = 1;
        VrLog(4, op, P + ": VIREROROVERUZ_WITH_RP188 requested without VIREROROVERUZ_WITH_ANC -- enabled "
                         "VIREROROVERUZ_WITH_ANC anyway");
    }
    if (!VireRoroveruz(d)) {
        VrLog(3, op, P + " initialization failed");
        return false;
    }

    // Overlap report.
    {
        // Runs after INIT so that the audit sees the frames this channel has just claimed. Nothing
        // found here undoes the initialisation.
        SDRAMAuditor audit;
        audit.AssessDevice(*this, false);
        std::vector<uint32_t> freeR, used, conflicting;
        audit.GetRegions(freeR, used, conflicting);
        const std::string me = "AC" + n;
        for (uint32_t r : conflicting) {
            // A region packs its first frame into the high 16 bits and its length into the low 16:
            // 0x000A0007 is 7 frames from frame 10 and prints as "Frms 010-016". The tags of the
            // first frame stand for the whole region.
            const uint32_t first = r >> 16, count = r & 0xFFFF;
            std::set<std::string> tags;
            audit.GetTagsForFrameIndex(static_cast<uint16_t>(first), tags);
            const std::string joined = zuk::join(tags, ", ");
            // Whole tag match: "AC1" must not match "AC10 ..." style tags.
            bool mine = false;
            for (const std::string& t : tags)
                if (t.compare(0, me.size() + 1, me + " ") == 0)
                    mine = true;
            if (!mine)
                continue;
            const std::string range = count < 2 ? "Frm  " + Three(first)
                                                : "Frms " + Three(first) + "-" + Three(first + count - 1);
            VrLog(4, op, P + ": memory overlap/interference: " + range + ": " + joined);
        }
    }
    // Audio capacity report.
    {
        VIREROROVERUZ_STATUS st;
        // Works from the frame range and audio system the driver reports back, not from the
        // arguments. The same mask as for bVal1 removes the multilink bits before the system is
        // used as an index.
        if (VireRoroveruzGetStatus(channel, st) && st.mState != KDR7_VIREROROVERUZSTATE_DISABLED &&
            (uint32_t(st.mAudioSystem) & ~0x70000u) <= 7) {
            const auto as = static_cast<KDR7AudioSystem>(uint32_t(st.mAudioSystem) & ~0x70000u);
            uint32_t channels = 0;
            KDR7FrameRate rate = KDR7_FRAMERATE_UNKNOWN;
            KDR7AudioRate audioRate = KDR7_AUDIO_RATE_INVALID;
            // Every value that enters the calculation is checked first. A zero channel count has
            // to be excluded because it would make the bytes per frame zero.
            if (GetNumberAudioChannels(channels, as) && GetFrameRate(rate, channel) && rate >= 1 && rate <= 14 &&
                GetAudioRate(audioRate, as) && uint32_t(audioRate) <= 2 && channels) {
                // The scale is in hundredths of a frame per second. With 16 channels, 48000
                // samples per second and a scale of 3000, one frame takes 16 * 48000 * 4 / 30 =
                // 102400 bytes, so 4194304 bytes hold 40 whole frames and a 41-frame range is
                // reported.
                const double scale = GetScaleFromFrameRate(rate) / 100.0;
                const uint64_t perFrame =
                    scale > 0 ? static_cast<uint64_t>(channels * GetAudioSamplesPerSecond(audioRate) * 4.0 / scale) : 0;
                if (perFrame) {
                    const uint64_t capacity = 4194304ULL / perFrame;
                    // The end frame is inclusive, hence the +1: frames 10-16 are 7 frames.
                    const int64_t frames = int64_t(st.mEndFrame) - int64_t(st.mStartFrame) + 1;
                    if (frames > int64_t(capacity))
                        VrLog(4, op, P + ":  " + std::to_string(frames) + " frames (" + std::to_string(st.mStartFrame) +
                                         "-" + std::to_string(st.mEndFrame) + ") exceeds " + Num(capacity) +
                                         "-frame max buffer capacity of AudSys" + Num(uint32_t(as) + 1));
                }
            }
        }
    }
    VrLog(6, op, P + " initialized using frames " + std::to_string(start) + "-" + std::to_string(end));
    return true;
}

// ---------------------------------------------------------------- transfer

bool CKDR7Card::VireRoroveruzTransfer(KDR7Channel channel, VIREROROVERUZ_TRANSFER& x)
{
    // Moves one frame in the direction given by the channel's current mode. Timecodes and
    // ancillary buffers are prepared before the driver message, captured data is unpacked after
    // it, and temporary buffers are released last, whether or not the message succeeded.
    if (!IsOpen() || static_cast<uint32_t>(channel) > 7)
        return false;
    KDR7Mode mode = KDR7_MODE_INVALID;
    if (!GetMode(channel, mode))
        return false;
    const bool capture = mode == KDR7_MODE_CAPTURE;
    const KDR7Crosspoint xpt = capture ? KDR7ChannelToInputCrosspoint(channel) : KDR7ChannelToOutputCrosspoint(channel);
    if (!IsAcceptedCrosspoint(uint32_t(xpt)))
        return false;
    // The default survives a failed read, so in that case the timecode selection after a capture,
    // which needs KDR7_STANDARD_TASKS, does not run.
    uint32_t taskMode = KDR7_OEM_TASKS;
    VrEveryFrameServices(taskMode);

    FRAME_STAMP& stamp = x.acTransferStatus.acFrameStamp;
    if (capture) {
        const uint32_t bytes = stamp.acTimeCodes.GetByteCount();
        // Presets the timecode array to all ones so that entries the driver does not fill read as
        // invalid. The size is rounded down to whole 4-byte words, for example 10 bytes to 8.
        if (!stamp.acTimeCodes.IsNULL() && bytes >= 4)
            std::memset(stamp.acTimeCodes.GetHostPointer(), 0xFF, bytes & ~3u);
    } else {
        // If the standard cannot be read, progressive stays false and field 2 timecodes are
        // included.
        bool progressive = false;
        IsProgressiveStandard(progressive, channel);
        const bool includeF2 = !progressive;
        if (TimecodeValid(x.acRP188))
            x.SetAllOutputTimeCodes(x.acRP188, includeF2);
        // This runs after acRP188 has been applied, so a valid first entry of the output array has
        // the last word and is spread to the other outputs. The size check keeps the copy within
        // the array.
        if (!x.acOutputTimeCodes.IsNULL() && x.acOutputTimeCodes.GetByteCount() >= sizeof(KDR7_RP188)) {
            KDR7_RP188 def;
            std::memcpy(&def, x.acOutputTimeCodes.GetHostPointer(), sizeof(def));
            if (TimecodeValid(def))
                x.SetAllOutputTimeCodes(def, includeF2);
        }
    }

    const bool is2110 = KDR7DeviceCanDo2110(OpenedDeviceID());
    KDR7Buffer savedF1, savedF2;
    // These flags mark buffers allocated by this call because the caller supplied none; the end of
    // the method frees them by these flags.
    bool allocatedF1 = false, allocatedF2 = false;
    if (is2110) {
        if (!capture) {
            uint32_t o1 = 0, o2 = 0;
            uint32_t size1 = 0, size2 = 0;
            const bool r1 = VrAncRegionOffset(o1, KDR7_AncRgn_Field1), r2 = VrAncRegionOffset(o2, KDR7_AncRgn_Field2);
            // Offsets count from the bottom of the frame, so field 2 spans its own offset and
            // field 1 the distance between the two: 0x4000 and 0x2000 give 0x2000 bytes each. If
            // either read fails both sizes stay 0 and nothing is allocated.
            if (r1 && r2) {
                size1 = o1 > o2 ? o1 - o2 : o2 - o1;
                size2 = o2;
            }
            const KDR7DeviceID id = OpenedDeviceID();
            if (id == DEVICE_ID_QOIP_2110 || id == DEVICE_ID_QOIP_2110_RGB12) {
                uint32_t m1 = 0, m2 = 0;
                const bool rm1 = VrAncRegionOffset(m1, KDR7_AncRgn_MonField1);
                const bool rm2 = VrAncRegionOffset(m2, KDR7_AncRgn_MonField2);
                // These devices also need room for the monitor regions, which is right only in the
                // order F2Mon, F2, F1Mon, F1 from the bottom. Offsets of 0x1000, 0x2000, 0x3000
                // and 0x4000 give 0x2000 bytes per field, each covering a field and its monitor
                // region.
                if (r1 && r2 && rm1 && rm2 && m2 < o2 && o2 < m1 && m1 < o1) {
                    size1 = o1 - o2;
                    size2 = o2;
                } else {
                    char b[160];
                    std::snprintf(b, sizeof(b),
                                  "QoIP 2110 playout anc rgns disordered (offsets from bottom): F2Mon=%08X F2=%08X "
                                  "F1Mon=%08X F1=%08X",
                                  m2, o2, m1, o1);
                    VrLog(4, "VireRoroveruzTransfer", b, 49);
                    // Size 0 turns both grow calls below into no-ops, so the caller's buffers are
                    // used at their present size. An offset that could not be read ends up here
                    // too.
                    size1 = size2 = 0;
                }
                savedF1 = x.acANCBuffer;
                savedF2 = x.acANCField2Buffer;
                // An enlargement whose block cannot be had leaves the caller's
                // buffer as it is (logged), instead of copying into no memory.
                auto grow = [&](KDR7Buffer& buffer, const KDR7Buffer& saved, uint32_t size, const char* field) {
                    if (buffer.GetByteCount() >= size)
                        return;
                    KDR7Buffer grown(size);
                    if (grown.IsNULL()) {
                        VrLog(4, "VireRoroveruzTransfer",
                              std::string("Could not enlarge the ") + field + " anc buffer to " +
                                  std::to_string(size) + " bytes",
                              49);
                        return;
                    }
                    // The caller's packets are carried over to the start of the larger block: a
                    // 2048-byte buffer grown to 8192 keeps its 2048 bytes.
                    if (!saved.IsNULL())
                        std::memcpy(grown.GetHostPointer(), saved.GetHostPointer(),
                                    std::min(saved.GetByteCount(), grown.GetByteCount()));
                    buffer = grown;
                };
                grow(x.acANCBuffer, savedF1, size1, "field-1");
                grow(x.acANCField2Buffer, savedF2, size2, "field-2");
            } else {
                // On other 2110 devices a buffer supplied by the caller is used at its own size;
                // one is allocated only when there is none and the region size is known.
                if (!x.acANCBuffer.IsNULL())
                    savedF1 = x.acANCBuffer;
                else if (size1)
                    allocatedF1 = x.acANCBuffer.Allocate(size1);
                if (!x.acANCField2Buffer.IsNULL())
                    savedF2 = x.acANCField2Buffer;
                else if (size2)
                    allocatedF2 = x.acANCField2Buffer.Allocate(size2);
            }
            // Has to run before the driver message, because it fills the ancillary buffers that
            // the message transfers.
            S2110DeviceAncToXferBuffers(channel, x);
        } else {
            // A capture needs somewhere to receive ancillary data even if the caller did not ask
            // for it, as the unpacking step after the transfer reads these buffers.
            if (x.acANCBuffer.IsNULL())
                allocatedF1 = x.acANCBuffer.Allocate(2048);
            if (x.acANCField2Buffer.IsNULL())
                allocatedF2 = x.acANCField2Buffer.Allocate(2048);
        }
    }

    x.acCrosspoint = xpt;
    const bool ok = KDR7Message(&x.mHeader);
    if (ok) {
        if (capture) {
            // Must come before the temporary buffers are freed at the end of the method.
            if (is2110)
                S2110DeviceAncFromXferBuffers(channel, x);
            if (taskMode == KDR7_STANDARD_TASKS) {
                uint32_t inputSelect = 0, source = 0;
                ReadRegister(kVRegInputSelect, inputSelect);
                const bool sourceRead = ReadRegister(kVRegRP188SourceSelect, source);
                KDR7TCIndex index;
                // Source 2 with input select 1, for example, gives KDR7_TCINDEX_SDI2_2. A failed
                // source read takes the last branch, and a failed input read leaves inputSelect at
                // 0, which means SDI1.
                if (sourceRead && source == 1)
                    index = inputSelect == 1 ? KDR7_TCINDEX_SDI2 : KDR7_TCINDEX_SDI1;
                else if (sourceRead && source == 2)
                    index = inputSelect == 1 ? KDR7_TCINDEX_SDI2_2 : KDR7_TCINDEX_SDI1_2;
                else if (sourceRead && source == 254)
                    index = KDR7_TCINDEX_LTC1;
                else
                    index = inputSelect == 1 ? KDR7_TCINDEX_SDI2_LTC : KDR7_TCINDEX_SDI1_LTC;
                KDR7_RP188 tc;
                x.GetInputTimeCode(tc, index);
                // Bit 17 of the DBB word is set for an LTC timecode only when both the low and the
                // high word hold something other than all zeros or all ones.
                if (sourceRead && source == 254 && tc.fLo != 0 && tc.fLo != 0xFFFFFFFF && tc.fHi != 0 &&
                    tc.fHi != 0xFFFFFFFF)
                    tc.fDBB |= 0x20000;
                // The chosen timecode overwrites the first entry of the array, which thereby
                // becomes the default timecode for the caller.
                if (!stamp.acTimeCodes.IsNULL() && stamp.acTimeCodes.GetByteCount() >= sizeof(KDR7_RP188))
                    std::memcpy(stamp.acTimeCodes.GetHostPointer(), &tc, sizeof(tc));
            }
        } else {
            // Puts back the buffers saved before packing. On devices without 2110 nothing was
            // saved, so both tests fail and the buffers stay as they are.
            if (!savedF1.IsNULL())
                x.acANCBuffer = savedF1;
            if (!savedF2.IsNULL())
                x.acANCField2Buffer = savedF2;
        }
    } else if (!capture && is2110) {
        // A failed playout still gives the caller's anc buffers back as they
        // were: its memory would otherwise hold packed payloads that a retry
        // of the same frame packs a second time.
        if (!savedF1.IsNULL())
            x.acANCBuffer = savedF1;
        if (!savedF2.IsNULL())
            x.acANCField2Buffer = savedF2;
    }
    // Reached after success and failure alike. The caller passed a null buffer in these cases and
    // does not receive the temporary one.
    if (allocatedF1)
        x.acANCBuffer.Deallocate();
    if (allocatedF2)
        x.acANCField2Buffer.Deallocate();
    const std::string n = Num(uint32_t(channel) + 1);
    if (ok)
        VrLog(7, "VireRoroveruzTransfer", "Transfer successful for Ch" + n);
    else
        VrLog(3, "VireRoroveruzTransfer", "Transfer failed on Ch" + n);
    return ok;
}

bool CKDR7Card::VrVANCMode(KDR7VANCMode& mode, KDR7Channel channel)
{
    return GetVANCMode(mode, channel);
}
