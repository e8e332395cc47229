// Stage 3 of the simulated cards: a VireRoroveruz ring per channel with its
// state machine and buffer levels, frame stamps, capture transfers that
// deliver generated input frames (a moving picture carrying its frame number,
// a tone per audio channel with exact cadence and a sample counter, RP 188
// timecode and CEA-608 captions in a CDP), playout transfers put on air at the
// output ticks, and the derived audio registers.
//
// A capture's picture comes from the inputs the card's mode and routing name
// (kdr7simrender.h): channel n's frame store, followed back through the
// crosspoints, or SDI input n when its input was never routed; square
// division and two-sample interleave take the four frame stores of the
// group or pair. Audio, timecode and captions come from SDI input n. Times
// are sim time mapped onto the wall clock when a ring is initialised.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "kdr7devicefeatures.h"
#include "kdr7registerexpert.h"
#include "kdr7sdkutils.h"
#include "kdr7simcaptions.h"
#include "kdr7simbytes.h"
#include "kdr7simcard.h"
#include "kdr7simrender.h"
#include "kdr7simstage3api.h"
#include "kdr7testpatterngen.h"
#include "kdr7utils.h"
#include "system/zukmemory.h"

#define KDR7SIM_EXPORT extern "C" __attribute__((visibility("default")))

// One frame of a ring (and what a cable carries).
struct KDR7SimSlot;
typedef std::shared_ptr<const KDR7SimSlot> SimSlotRef;


namespace {

// The test tones of a live input: channel c carries 500 Hz x (c + 1) at
// -20 dBFS of 24 bits, left-aligned in 32-bit words. 500 Hz x 96 samples is
// 48000, so every tone repeats after 96 samples: the words of one period are
// computed once and copied from then on.
struct TestTones {
    static constexpr uint32_t kPeriod = 96;
    static constexpr uint32_t kChannels = 16;
    static uint32_t Word(uint32_t ch, uint64_t index)
    {
        const double amplitude = 0.1 * 8388607.0;
        const uint64_t phase = (uint64_t(500) * (ch + 1) * index) % 48000;
        const int32_t sample =
            static_cast<int32_t>(std::lround(amplitude * std::sin(2.0 * M_PI * double(phase) / 48000.0)));
        return static_cast<uint32_t>(sample) << 8;
    }
    TestTones()
    {
        for (uint32_t i = 0; i < kPeriod; ++i)
            for (uint32_t ch = 0; ch < kChannels; ++ch)
                words[i][ch] = Word(ch, i);
    }
    uint32_t words[kPeriod][kChannels];
};

const TestTones& TestTonesTable()
{
    static const TestTones table;
    return table;
}

}  // namespace

struct KDR7SimSlot {
    bool cabled = false;   // capture: the frame came in over a cable
    bool repeat = false;   // playout: a repeat of the frame on air (carries silence)
    SimSlotRef source;     // capture over a cable: what the far output sent (null: black)
    uint64_t frame = 0;
    uint64_t timeNs = 0;  // sim time of the frame's vertical
    // The picture is shared between the ring, what the output publishes and
    // the captures of a cable: a frame is copied once, when it is transferred.
    KDR7SimPicture video;
    std::vector<uint8_t> audio, anc1, anc2;
    std::vector<uint32_t> timecodes;  // 27 × 3 words (playout)
    uint64_t cookie = 0;
};

namespace {

std::atomic<uint32_t> gTimecodeMode[32][8];

bool KeepPlayoutFromEnvironment()
{
    const char* v = std::getenv("ZUK_KDR7_SIM_KEEP_PLAYOUT");
    return (v && std::strcmp(v, "1") == 0) || std::getenv("ZUK_KDR7_SIM_PLAYOUT_DIR");
}
std::atomic<bool> gKeepPlayout{KeepPlayoutFromEnvironment()};

using kdr7sim::Get;
using kdr7sim::Put;
struct HostBuf {
    uint8_t* address;
    uint32_t bytes;
};
HostBuf BufAt(const uint8_t* m, size_t offset)
{
    return HostBuf{reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(Get<uint64_t>(m, offset))),
                   Get<uint32_t>(m, offset + 8)};
}
int Fail(int e)
{
    errno = e;
    return -1;
}

constexpr uint32_t kAudControl[8] = {24, 240, 278, 279, 440, 444, 448, 452};
constexpr uint32_t kAudSource[8] = {25, 241, 280, 281, 441, 445, 449, 453};
constexpr uint32_t kAudOutLast[8] = {26, 242, 283, 285, 442, 446, 450, 454};
constexpr uint32_t kAudInLast[8] = {27, 243, 284, 286, 443, 447, 451, 455};
constexpr uint32_t kChannelControl[8] = {1, 5, 257, 260, 384, 388, 392, 396};
constexpr uint32_t kInputXpt[8] = {2, 3, 8, 9, 14, 15, 16, 17};
constexpr uint32_t kOutputXpt[8] = {0, 1, 6, 7, 10, 11, 12, 13};

// Channel (0-7) and direction of a crosspoint; false for others.
bool ChannelOfCrosspoint(uint32_t x, uint32_t& channel, bool& input)
{
    for (uint32_t c = 0; c < 8; ++c) {
        if (kInputXpt[c] == x) {
            channel = c;
            input = true;
            return true;
        }
        if (kOutputXpt[c] == x) {
            channel = c;
            input = false;
            return true;
        }
    }
    return false;
}

// Output crosspoints of frame store n (1-8): YUV, RGB, DS2 YUV, DS2 RGB; of
// the colour-space converters and 425 muxes that pass a picture through; and
// the input crosspoint of each SDI output.
const uint32_t kFrameStoreOutputs[4][8] = {
    {8, 15, 36, 37, 81, 82, 83, 84},
    {136, 143, 164, 165, 209, 210, 211, 212},
    {112, 113, 114, 115, 116, 117, 118, 119},
    {240, 241, 242, 243, 244, 245, 246, 247},
};
const uint32_t kCSCOutputs[3][8] = {
    {5, 16, 58, 60, 44, 89, 91, 93},
    {133, 144, 186, 188, 172, 217, 219, 221},
    {14, 17, 59, 61, 45, 90, 92, 94},
};
const uint32_t kCSCInputs[2][8] = {{17, 19, 21, 23, 25, 27, 29, 31}, {18, 20, 22, 24, 26, 28, 30, 32}};
const uint32_t kMuxOutputs[4][4] = {
    {104, 106, 108, 110}, {232, 234, 236, 238}, {105, 107, 109, 111}, {233, 235, 237, 239}};
const uint32_t kMuxInputs[2][4] = {{109, 111, 113, 115}, {110, 112, 114, 116}};
const uint32_t kSDIOutputInputs[8] = {45, 47, 49, 51, 53, 55, 57, 59};

// A cable from an SDI output of one card to an SDI input of another (or the
// same) card. The source publishes what its output carries at each of its
// output frames, stamped with the time it went on air; the far input takes
// the frame that was on air at its own input frame's vertical. Each card
// advances its clock only when it is used, so the far input may tick before
// the source has published the frame of that moment: the capture is matched
// against the recent frames when it is transferred, not when it ticks, and
// every output frame then reaches the input once.
struct Cable {
    static constexpr size_t kRecent = 32;
    unsigned srcCard = 0, srcOutput = 0;  // output 1-8
    SimSlotRef latest;
    std::deque<SimSlotRef> recent;  // in on-air order, timeNs = on-air time
    SimSlotRef captured;            // the far frame the input took last
};

// The frame on air on the cable at timeNs: the newest published no later
// than that, else the oldest kept (a capture older than anything kept).
SimSlotRef OnAirAt(const Cable& c, uint64_t timeNs)
{
    for (auto it = c.recent.rbegin(); it != c.recent.rend(); ++it)
        if ((*it)->timeNs <= timeNs)
            return *it;
    return c.recent.empty() ? c.latest : c.recent.front();
}
std::mutex gCableMutex;  // taken after a card's lock, never before
std::map<std::pair<unsigned, unsigned>, Cable> gCables;  // (card, input 1-8)

int64_t WallNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// RP 188 words of an absolute frame index: 01:00:00;00 at frame 0, frame
// pairs above 30 fps, drop-frame counting at 29.97 and 59.94.
void TimecodeOf(uint64_t frame, KDR7FrameRate rate, uint32_t& lo, uint32_t& hi)
{
    unsigned num = 30000, den = 1001;
    GetFramesPerSecond(rate, num, den);
    const double fps = den ? double(num) / den : 29.97;
    const bool pairs = fps > 31.0;
    const bool drop = rate == KDR7_FRAMERATE_2997 || rate == KDR7_FRAMERATE_5994;
    const uint32_t base = static_cast<uint32_t>(std::lround(pairs ? fps / 2 : fps));  // nominal TC frame rate
    uint64_t n = pairs ? frame / 2 : frame;
    const uint32_t field = pairs ? uint32_t(frame & 1) : 0;
    uint64_t ff, ss, mm, hh;
    if (drop) {
        n += 107892;  // 01:00:00;00
        const uint64_t d = n / 17982, m = n % 17982;
        n += 18 * d + (m < 2 ? 0 : 2 * ((m - 2) / 1798));
        ff = n % 30;
        ss = (n / 30) % 60;
        mm = (n / 1800) % 60;
        hh = (n / 108000) % 24;
    } else {
        n += uint64_t(base) * 3600;
        ff = n % base;
        ss = (n / base) % 60;
        mm = (n / (uint64_t(base) * 60)) % 60;
        hh = (n / (uint64_t(base) * 3600)) % 24;
    }
    lo = uint32_t(ff % 10) | uint32_t(ff / 10) << 8 | (drop ? 1u << 10 : 0) | uint32_t(ss % 10) << 16 |
         uint32_t(ss / 10) << 24;
    hi = uint32_t(mm % 10) | uint32_t(mm / 10) << 8 | uint32_t(hh % 10) << 16 | uint32_t(hh / 10) << 24;
    const bool fifty = rate == KDR7_FRAMERATE_5000;
    if (field) {
        if (fifty)
            hi |= 1u << 27;
        else
            lo |= 1u << 27;
    }
}

// Frame times for latency figures, kept only while switched on: per card,
// channel and direction the last kFrameTimesKept frames with their RP 188
// words and the wall time of their vertical (capture: the frame is complete
// and ready for transfer; playout: the frame goes on air).
constexpr size_t kFrameTimesKept = 4096;
std::atomic<bool> gFrameTimesOn{false};
std::mutex gFrameTimesMutex;  // taken after a card's lock, never before
std::map<std::tuple<unsigned, unsigned, bool>, std::deque<KDR7SimFrameTime>> gFrameTimes;

void KeepFrameTime(unsigned card, unsigned channel, bool output, const KDR7SimFrameTime& t)
{
    if (!gFrameTimesOn.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> g(gFrameTimesMutex);
    std::deque<KDR7SimFrameTime>& q = gFrameTimes[std::make_tuple(card, channel, output)];
    if (q.size() >= kFrameTimesKept)
        q.pop_front();
    q.push_back(t);
}

uint32_t TimecodeIndex(uint32_t channel, bool ltc, bool field2)
{
    return uint32_t(KDR7ChannelToTimecodeIndex(KDR7Channel(channel), ltc, field2));
}

struct SimStamp {
    uint64_t timeNs = 0;
    uint64_t cookie = 0;
    uint32_t tcLo = 0xFFFFFFFF, tcHi = 0xFFFFFFFF, tcDBB = 0xFFFFFFFF;
};

struct SimRing {
    uint32_t state = 0;
    bool input = false;
    uint32_t crosspoint = 18;
    int32_t start = 0, end = 0, active = 0;
    uint32_t audioSystem = 8;
    bool withAudio = false;
    uint32_t optionEcho = 0;
    uint32_t processed = 0, dropped = 0;
    uint32_t fields = 1;
    uint64_t lastFrame = 0;
    std::deque<KDR7SimSlot> queue;
    bool onAir = false, begun = false;
    KDR7SimSlot air;
    int64_t wallAnchorNs = 0;  // wall time minus sim time
    uint64_t startNs = 0;
    std::map<int32_t, SimStamp> stamps;  // by ring frame

    uint32_t Size() const { return uint32_t(end - start + 1); }
    uint32_t Level() const
    {
        return input ? uint32_t(queue.size()) + 1 : uint32_t(queue.size()) + (onAir ? 1 : 0);
    }
};

}  // namespace

struct KDR7SimStage3 {
    SimRing rings[8];
    uint64_t armFrame = 0;
    // What each playout ring's frame store put on air last (while playout is
    // kept), with the count of frames it put on air.
    kdr7sim::StorePicture onAir[8];
    uint64_t onAirCount[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};

namespace {

// Field-1 anc: one SMPTE 334 packet (DID 0x61, SDID 0x01) on line 9 holding a
// CDP with this frame's CC1 pair. Returns bytes written.
uint32_t RenderCaptions(uint8_t* out, uint32_t bytes, KDR7FrameRate rate, uint64_t frame, uint32_t card,
                        uint32_t input)
{
    std::memset(out, 0, bytes);
    uint8_t rateCode = 4;
    uint32_t ccCount = 20;
    switch (rate) {
    case KDR7_FRAMERATE_2398: rateCode = 1; ccCount = 25; break;
    case KDR7_FRAMERATE_2400: rateCode = 2; ccCount = 25; break;
    case KDR7_FRAMERATE_2500: rateCode = 3; ccCount = 24; break;
    case KDR7_FRAMERATE_2997: rateCode = 4; ccCount = 20; break;
    case KDR7_FRAMERATE_3000: rateCode = 5; ccCount = 20; break;
    case KDR7_FRAMERATE_5000: rateCode = 6; ccCount = 12; break;
    case KDR7_FRAMERATE_5994: rateCode = 7; ccCount = 10; break;
    case KDR7_FRAMERATE_6000: rateCode = 8; ccCount = 10; break;
    default: break;
    }
    std::vector<uint8_t> cdp;
    const uint16_t seq = static_cast<uint16_t>(frame);
    cdp.push_back(0x96);
    cdp.push_back(0x69);
    cdp.push_back(0);  // length, set below
    cdp.push_back(uint8_t(rateCode << 4 | 0x0F));
    cdp.push_back(0x43);  // cc data present, caption service active
    cdp.push_back(uint8_t(seq >> 8));
    cdp.push_back(uint8_t(seq));
    cdp.push_back(0x72);
    cdp.push_back(uint8_t(0xE0 | ccCount));
    const auto pair = kdr7sim::CaptionPair(card, input, frame);
    cdp.push_back(0xFC);
    cdp.push_back(pair.first);
    cdp.push_back(pair.second);
    for (uint32_t i = 1; i < ccCount; ++i) {
        cdp.push_back(0xFA);
        cdp.push_back(0x00);
        cdp.push_back(0x00);
    }
    cdp.push_back(0x74);
    cdp.push_back(uint8_t(seq >> 8));
    cdp.push_back(uint8_t(seq));
    cdp.push_back(0);  // checksum, set below
    cdp[2] = uint8_t(cdp.size());
    uint32_t sum = 0;
    for (uint8_t v : cdp)
        sum += v;
    cdp.back() = uint8_t((256 - sum % 256) % 256);

    const uint32_t line = 9;
    std::vector<uint8_t> packet = {0xFF, uint8_t(0x80 | 0x20 | ((line >> 7) & 0xF)), uint8_t(line & 0x7F), 0x61,
                                   0x01, uint8_t(cdp.size())};
    packet.resize(6 + cdp.size());  // (not insert: GCC 12 sees a false out-of-bounds copy there at -O2)
    std::copy(cdp.begin(), cdp.end(), packet.begin() + 6);
    uint32_t cs = 0x61 + 0x01 + uint32_t(cdp.size());
    for (uint8_t v : cdp)
        cs += v;
    packet.push_back(uint8_t(cs % 256));
    if (packet.size() > bytes)
        return 0;
    std::memcpy(out, packet.data(), packet.size());
    return uint32_t(packet.size());
}

// Whether a cable runs from one of `card`'s SDI outputs.
bool FeedsACable(unsigned card)
{
    std::lock_guard<std::mutex> g(gCableMutex);
    for (const auto& c : gCables)
        if (c.second.srcCard == card)
            return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- pictures

void KDR7SimPictureCopy::Prepare(const uint8_t* m, unsigned card)
{
    uint32_t channel;
    bool input;
    const HostBuf video = BufAt(m, 32);
    if (!ChannelOfCrosspoint(Get<uint32_t>(m, 584), channel, input) || input || !video.address || !video.bytes)
        return;
    // Only a cable's far input, or a reader of kept playout, ever sees a
    // played-out picture. Without either the picture isn't kept: a card
    // reads it from the host at no cost to the host's processor, and copying
    // it here would only charge that read to the simulator. A frame queued
    // before a cable is plugged in reaches it as black, like an input still
    // locking.
    if (FeedsACable(card) || gKeepPlayout.load(std::memory_order_relaxed))
        prepared = std::make_shared<const std::vector<uint8_t>>(video.address, video.address + video.bytes);
}

void KDR7SimPictureCopy::Finish()
{
    if (!out || !bytes)
        return;
    if (cabled) {
        const uint32_t n = far ? uint32_t(std::min<size_t>(bytes, far->size())) : 0;
        ZUKMemory::CopyStreaming(out, far ? far->data() : nullptr, n);
        std::memset(out + n, 0, bytes - n);  // black beyond what came in
    } else if (drawn) {
        kdr7sim::RenderCapture(capture, out, bytes);
    }
}

// ---------------------------------------------------------------- state

void KDR7SimCard::ResetStage3Locked()
{
    if (!mStage3)
        mStage3 = new KDR7SimStage3();
    for (SimRing& r : mStage3->rings)
        r = SimRing();
    for (uint32_t c = 0; c < 8; ++c) {
        mStage3->onAir[c] = kdr7sim::StorePicture();
        mStage3->onAirCount[c] = 0;
    }
    for (uint32_t as = 0; as < 8; ++as)
        WriteLocked(kAudControl[as], 0x300, 0xFFFFFFFF, 0, false);  // both engines held in reset
    WriteLocked(67, 1, 0x2, 1, false);                                  // audio can start on a vertical
    WriteLocked(10392, 0x4000, 0xFFFFFFFF, 0, false);                   // anc field-1 region from the end
    WriteLocked(10393, 0x2000, 0xFFFFFFFF, 0, false);                   // anc field-2 region from the end
    mStage3->armFrame = CountAt(mTickers[0], CardNowNs());
}

bool KDR7SimCard::SelectedSourceLocked(uint32_t inputXpt, uint32_t& source)
{
    uint32_t reg = 0, index = 0, value = 0;
    if (!CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(static_cast<KDR7InputCrosspointID>(inputXpt), reg,
                                                                   index) ||
        index > 3 || !ReadLocked(reg, value, false))
        return false;
    source = (value >> (8 * index)) & 0xFF;
    return true;
}

int KDR7SimCard::FrameStoreOfOutputLocked(unsigned output)
{
    if (output < 1 || output > 8)
        return 0;
    uint32_t input = kSDIOutputInputs[output - 1];
    for (int hop = 0; hop < 16; ++hop) {
        uint32_t source = 0;
        if (!SelectedSourceLocked(input, source))
            return 0;
        if (source == 0)
            return 0;
        for (const auto& row : kFrameStoreOutputs)
            for (unsigned n = 0; n < 8; ++n)
                if (row[n] == source)
                    return int(n + 1);
        uint32_t next = 0;
        for (unsigned form = 0; form < 3; ++form)
            for (unsigned n = 0; n < 8; ++n)
                if (kCSCOutputs[form][n] == source)
                    next = kCSCInputs[form == 2 ? 1 : 0][n];
        for (unsigned form = 0; form < 4; ++form)
            for (unsigned n = 0; n < 4; ++n)
                if (kMuxOutputs[form][n] == source)
                    next = kMuxInputs[form / 2][n];
        if (next == 0)
            return 0;
        input = next;
    }
    return 0;
}

void KDR7SimCard::PublishOutputsLocked(uint32_t channel, const KDR7SimSlot& onAir, bool repeat)
{
    std::vector<unsigned> outputs;
    {
        std::lock_guard<std::mutex> g(gCableMutex);
        for (const auto& c : gCables)
            if (c.second.srcCard == mIndex)
                outputs.push_back(c.second.srcOutput);
    }
    if (outputs.empty())
        return;
    std::vector<unsigned> mine;
    for (unsigned o : outputs)
        if (FrameStoreOfOutputLocked(o) == int(channel) + 1)
            mine.push_back(o);
    if (mine.empty())
        return;
    auto copy = std::make_shared<KDR7SimSlot>();
    copy->video = onAir.video;
    if (!repeat)
        copy->audio = onAir.audio;  // a repeated frame carries silence
    copy->anc1 = onAir.anc1;
    copy->anc2 = onAir.anc2;
    copy->timecodes = onAir.timecodes;
    copy->cookie = onAir.cookie;
    copy->repeat = repeat;
    copy->timeNs = onAir.timeNs;
    std::lock_guard<std::mutex> g(gCableMutex);
    for (auto& c : gCables)
        for (unsigned o : mine)
            if (c.second.srcCard == mIndex && c.second.srcOutput == o) {
                c.second.latest = copy;
                c.second.recent.push_back(copy);
                while (c.second.recent.size() > Cable::kRecent)
                    c.second.recent.pop_front();
            }
}

namespace {

// Output crosspoints of the SDI inputs (and of their second data streams),
// and the colour-space converters' alpha-from-key enables (bit 29).
const uint32_t kSDIInOutputs[8] = {1, 2, 48, 49, 69, 70, 73, 74};
const uint32_t kSDIInDS2Outputs[8] = {30, 31, 50, 51, 71, 72, 75, 76};
const uint32_t kCSCAlphaFromKey[8] = {142, 147, 291, 296, 347, 460, 465, 470};

}  // namespace

bool KDR7SimCard::TraceToInputLocked(uint32_t inputXpt, unsigned& input, bool& ds2, int& csc)
{
    csc = -1;
    ds2 = false;
    input = 0;
    uint32_t x = inputXpt;
    for (int hop = 0; hop < 16; ++hop) {
        uint32_t source = 0;
        if (!SelectedSourceLocked(x, source))
            return false;
        if (source == 0)
            return false;
        for (unsigned n = 0; n < 8; ++n) {
            if (kSDIInOutputs[n] == source || kSDIInDS2Outputs[n] == source) {
                input = n + 1;
                ds2 = kSDIInDS2Outputs[n] == source;
                return true;
            }
        }
        uint32_t next = 0;
        for (unsigned form = 0; form < 3; ++form)
            for (unsigned n = 0; n < 8; ++n)
                if (kCSCOutputs[form][n] == source) {
                    next = kCSCInputs[form == 2 ? 1 : 0][n];
                    if (csc < 0)
                        csc = int(n);
                }
        for (unsigned form = 0; form < 4; ++form)
            for (unsigned n = 0; n < 4; ++n)
                if (kMuxOutputs[form][n] == source)
                    next = kMuxInputs[form / 2][n];
        if (next == 0)
            return false;
        x = next;
    }
    return false;
}

kdr7sim::Signal KDR7SimCard::SignalOfInputLocked(unsigned input, bool ds2)
{
    kdr7sim::Signal s;
    s.card = mIndex;
    s.input = input;
    s.ds2 = ds2;
    if (input >= 1 && input <= 8 && Stage2InputReceivingLocked(input)) {
        s.format = mInputFormats[input - 1];
        s.link = mInputLinks[input - 1] ? mInputLinks[input - 1] : (input - 1) % 4 + 1;
    }
    return s;
}

kdr7sim::Signal KDR7SimCard::StoreSignalLocked(uint32_t inputXpt, unsigned ownInput)
{
    // A frame store input never routed takes the channel's own input.
    uint32_t selected = 0;
    if (!SelectedSourceLocked(inputXpt, selected) || selected == 0)
        return SignalOfInputLocked(ownInput, false);
    unsigned input = 0;
    bool ds2 = false;
    int csc = -1;
    if (TraceToInputLocked(inputXpt, input, ds2, csc))
        return SignalOfInputLocked(input, ds2);
    kdr7sim::Signal none;  // fed from something that is no input: black
    none.card = mIndex;
    return none;
}

kdr7sim::Division KDR7SimCard::DivisionOfChannelLocked(uint32_t channel, uint32_t& width, uint32_t& height)
{
    width = height = 0;
    uint32_t gc2 = 0, format = 0;
    ReadLocked(kRegGlobalControl2, gc2, false);
    ReadLocked(10401 + ((gc2 & 0x10000) ? channel : 0), format, false);
    const auto f = static_cast<KDR7VideoFormat>(format);
    if (channel > 7 || !Is4KFormat(f))
        return kdr7sim::Division::None;
    width = GetDisplayWidth(f);
    height = GetDisplayHeight(f);
    if (gc2 & (1u << (channel < 4 ? 3 : 12)))
        return kdr7sim::Division::Squares;
    if (gc2 & (1u << (20 + channel / 2)))
        return kdr7sim::Division::Interleave;
    width = height = 0;
    return kdr7sim::Division::None;
}

kdr7sim::CaptureSpec KDR7SimCard::CaptureSpecLocked(uint32_t channel, uint32_t layout, uint64_t frame)
{
    kdr7sim::CaptureSpec s;
    s.layout = layout;
    s.frame = frame;
    s.division = DivisionOfChannelLocked(channel, s.width, s.height);
    if (s.division == kdr7sim::Division::Squares) {
        // Quadrant k from frame store k of the group of four.
        const uint32_t group = channel < 4 ? 0 : 4;
        for (uint32_t k = 0; k < 4; ++k)
            s.links[k] = StoreSignalLocked(2 * (group + k) + 1, group + k + 1);
        return s;
    }
    if (s.division == kdr7sim::Division::Interleave) {
        // Links 1-4: the two data streams of the pair's first frame store,
        // then those of its second.
        const uint32_t pair = channel & ~1u, first = channel < 4 ? 1 : 5;
        for (uint32_t k = 0; k < 4; ++k)
            s.links[k] = StoreSignalLocked(2 * pair + 1 + k, first + k);
        return s;
    }
    s.links[0] = StoreSignalLocked(2 * channel + 1, channel + 1);
    const auto f = static_cast<KDR7VideoFormat>(s.links[0].format);
    s.width = Is4KFormat(f) ? GetDisplayWidth(f) / 2 : GetDisplayWidth(f);
    s.height = Is4KFormat(f) ? GetDisplayHeight(f) / 2 : GetDisplayHeight(f);
    if (layout == 2) {
        // An RGB store fed through a converter that makes alpha from its key
        // input: the key's luma is the alpha.
        unsigned input = 0;
        bool ds2 = false;
        int csc = -1;
        uint32_t alpha = 0;
        if (TraceToInputLocked(2 * channel + 1, input, ds2, csc) && csc >= 0 &&
            ReadLocked(kCSCAlphaFromKey[csc], alpha, false) && (alpha & (1u << 29))) {
            s.keyed = true;
            s.key.card = mIndex;
            if (TraceToInputLocked(kCSCInputs[1][csc], input, ds2, csc))
                s.key = SignalOfInputLocked(input, ds2);
        }
    }
    return s;
}

int KDR7SimCard::TraceOutputLocked(unsigned output, bool secondStream, bool& ds2, bool& key)
{
    ds2 = key = false;
    if (output < 1 || output > 8)
        return 0;
    uint32_t x = kSDIOutputInputs[output - 1] + (secondStream ? 1 : 0);  // the DS2 input follows
    for (int hop = 0; hop < 16; ++hop) {
        uint32_t source = 0;
        if (!SelectedSourceLocked(x, source))
            return 0;
        if (source == 0)
            return 0;
        for (unsigned row = 0; row < 4; ++row)
            for (unsigned n = 0; n < 8; ++n)
                if (kFrameStoreOutputs[row][n] == source) {
                    ds2 = row >= 2;
                    return int(n + 1);
                }
        uint32_t next = 0;
        for (unsigned form = 0; form < 3; ++form)
            for (unsigned n = 0; n < 8; ++n)
                if (kCSCOutputs[form][n] == source) {
                    // A converter's key output carries the alpha of its video input.
                    next = kCSCInputs[0][n];
                    key = key || form == 2;
                }
        for (unsigned form = 0; form < 4; ++form)
            for (unsigned n = 0; n < 4; ++n)
                if (kMuxOutputs[form][n] == source)
                    next = kMuxInputs[form / 2][n];
        if (next == 0)
            return 0;
        x = next;
    }
    return 0;
}

void KDR7SimCard::KeepOnAirLocked(uint32_t channel, const KDR7SimSlot& onAir)
{
    kdr7sim::StorePicture& p = mStage3->onAir[channel];
    p.bytes = onAir.video;
    uint32_t c1 = 0;
    ReadLocked(kChannelControl[channel], c1, false);
    p.layout = kdr7sim::LayoutOf(((c1 >> 1) & 0xF) | (((c1 >> 6) & 1) << 4));
    p.division = DivisionOfChannelLocked(channel, p.width, p.height);
    if (p.division == kdr7sim::Division::None) {
        uint32_t gc2 = 0, format = 0;
        ReadLocked(kRegGlobalControl2, gc2, false);
        ReadLocked(10401 + ((gc2 & 0x10000) ? channel : 0), format, false);
        p.width = GetDisplayWidth(static_cast<KDR7VideoFormat>(format));
        p.height = GetDisplayHeight(static_cast<KDR7VideoFormat>(format));
    }
    ++mStage3->onAirCount[channel];
}

bool KDR7SimCard::OutputPicture(unsigned output, unsigned links, KDR7SimOutputPicture& info,
                                std::vector<uint8_t>& uyvy)
{
    // links 2: two outputs of two data streams each.
    const unsigned outputs = links == 2 ? 2 : links;
    if (output < 1 || (links != 1 && links != 2 && links != 4) || output + outputs - 1 > 8)
        return false;
    std::vector<uint8_t> parts[4];
    uint32_t w[4] = {0, 0, 0, 0}, h[4] = {0, 0, 0, 0};
    kdr7sim::Division division = kdr7sim::Division::None;
    const unsigned streams = links == 1 ? 1 : 4;
    for (unsigned i = 0; i < streams; ++i) {
        kdr7sim::StorePicture picture;
        uint32_t part = 0;
        bool ds2 = false, key = false;
        {
            std::lock_guard<std::mutex> g(mMutex);
            Stage3AdvanceLocked(CardNowNs());
            const int store = links == 2 ? TraceOutputLocked(output + i / 2, i % 2 == 1, ds2, key)
                                         : TraceOutputLocked(output + i, false, ds2, key);
            if (store == 0)
                continue;
            // The ring that plays the store: its own, or the first of its
            // group of four (square division) or pair (interleave).
            const uint32_t m = uint32_t(store - 1), group = m < 4 ? 0 : 4, pair = m & ~1u;
            uint32_t owner = m;
            if (mStage3->onAir[group].division == kdr7sim::Division::Squares) {
                owner = group;
                part = m - group + 1;
            } else if (mStage3->onAir[pair].division == kdr7sim::Division::Interleave) {
                owner = pair;
                part = (m - pair) * 2 + (ds2 ? 1 : 0) + 1;
            } else if (ds2) {
                continue;  // a single picture has no second stream
            }
            picture = mStage3->onAir[owner];
            if (i == 0) {
                info.frames = mStage3->onAirCount[owner];
                info.division = uint32_t(picture.division);
                info.key = key;
                division = picture.division;
            }
        }
        kdr7sim::OutputStream(picture, part, key, parts[i], w[i], h[i]);
    }
    if (links == 1) {
        if (parts[0].empty())
            return false;
        info.width = w[0];
        info.height = h[0];
        uyvy.swap(parts[0]);
        return true;
    }
    if (division == kdr7sim::Division::None || w[0] == 0)
        return false;
    const std::vector<uint8_t>* four[4];
    for (unsigned i = 0; i < 4; ++i)
        four[i] = w[i] == w[0] && h[i] == h[0] ? &parts[i] : nullptr;
    kdr7sim::AssembleLinks(four, w[0], h[0], division, uyvy);
    info.width = 2 * w[0];
    info.height = 2 * h[0];
    return true;
}

void KDR7SimKeepPlayout(bool on) { gKeepPlayout = on; }
bool KDR7SimKeepPlayoutByDefault() { return KeepPlayoutFromEnvironment(); }

void KDR7SimCard::DestroyStage3()
{
    delete mStage3;
    mStage3 = nullptr;
}

uint32_t KDR7SimCard::FieldsOfSource(unsigned source)
{
    if (source >= 8) {
        const uint32_t format = mInputFormats[source - 8];
        return format && !IsProgressiveTransport(static_cast<KDR7VideoFormat>(format)) ? 2 : 1;
    }
    uint32_t word = 0, gc2 = 0;
    ReadLocked(267, gc2, false);
    ReadLocked(source > 0 && (gc2 & 0x10000) ? 376 + source : 0, word, false);
    const uint32_t standard = (word >> 7) & 0x7;
    return (standard == KDR7_STANDARD_1080 || standard == KDR7_STANDARD_525 || standard == KDR7_STANDARD_625) ? 2 : 1;
}

uint64_t KDR7SimCard::TickTimeNs(unsigned source, uint64_t count)
{
    const Ticker& t = mTickers[source];
    if (t.num == 0 || count <= t.baseCount)
        return t.baseNs;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(count - t.baseCount) * 1000000000ULL * t.den;
    return t.baseNs + static_cast<uint64_t>((scaled + t.num - 1) / t.num);
}

void KDR7SimCard::Stage3AdvanceLocked(uint64_t nowNs)
{
    KDR7SimStage3& s = *mStage3;
    // Arm bits of the audio engines clear at the next vertical.
    const uint64_t armNow = CountAt(mTickers[0], nowNs);
    if (armNow != s.armFrame) {
        s.armFrame = armNow;
        for (uint32_t as = 0; as < 8; ++as)
            if (uint32_t* v = Slot(kAudControl[as], false))
                *v &= ~((1u << 10) | (1u << 14));
    }
    for (uint32_t c = 0; c < 8; ++c) {
        SimRing& r = s.rings[c];
        if (r.state != KDR7_VIREROROVERUZSTATE_RUNNING && r.state != KDR7_VIREROROVERUZSTATE_PAUSED)
            continue;
        const unsigned source = r.input ? 8 + c : c;
        const uint64_t frames = CountAt(mTickers[source], nowNs) / r.fields;
        if (frames <= r.lastFrame)
            continue;
        if (frames - r.lastFrame > 100000)
            r.lastFrame = frames - 100000;  // a clock jump: only the last frames matter
        while (r.lastFrame < frames) {
            const uint64_t k = ++r.lastFrame;
            if (r.state == KDR7_VIREROROVERUZSTATE_PAUSED)
                continue;
            const uint64_t when = TickTimeNs(source, k * r.fields);
            if (r.input) {
                if (r.queue.size() + 1 >= r.Size()) {
                    ++r.dropped;
                    ++mCounters.drops;
                    continue;
                }
                KDR7SimSlot slot;
                slot.frame = k;
                slot.timeNs = when;
                {
                    std::lock_guard<std::mutex> g(gCableMutex);
                    auto cable = gCables.find({mIndex, c + 1});
                    if (cable != gCables.end()) {
                        slot.cabled = true;
                        // What was on air at this vertical, when the far end
                        // has published that far already (a late transfer
                        // may no longer find it among the recent frames).
                        const Cable& far = cable->second;
                        if (!far.recent.empty() && far.recent.back()->timeNs >= when)
                            slot.source = OnAirAt(far, when);
                    }
                }
                r.queue.push_back(std::move(slot));
                r.active = r.start + int32_t(k % r.Size());
                SimStamp& st = r.stamps[r.active];
                st = SimStamp();
                st.timeNs = when;
                const auto rate = GetKDR7FrameRateFromVideoFormat(static_cast<KDR7VideoFormat>(mInputFormats[c]));
                uint32_t lo, hi;
                TimecodeOf(k, rate, lo, hi);
                st.tcDBB = 0;
                st.tcLo = lo;
                st.tcHi = hi;
                KeepFrameTime(mIndex, c + 1, false,
                              KDR7SimFrameTime{k, 0, lo, hi, r.wallAnchorNs + int64_t(when)});
            } else {
                if (!r.queue.empty()) {
                    r.air = std::move(r.queue.front());
                    r.queue.pop_front();
                    r.air.timeNs = when;  // on air from this vertical
                    r.onAir = true;
                    r.begun = true;
                    ++r.processed;
                    r.active = r.start + int32_t((r.processed - 1) % r.Size());
                    r.stamps[r.active].timeNs = when;
                    r.stamps[r.active].cookie = r.air.cookie;
                    PublishOutputsLocked(c, r.air, false);
                    if (gKeepPlayout.load(std::memory_order_relaxed))
                        KeepOnAirLocked(c, r.air);
                    if (gFrameTimesOn.load(std::memory_order_relaxed)) {
                        const std::vector<uint32_t>& w = r.air.timecodes;
                        KeepFrameTime(mIndex, c + 1, true,
                                      KDR7SimFrameTime{r.processed, w.size() >= 3 ? w[0] : 0xFFFFFFFF,
                                                       w.size() >= 3 ? w[1] : 0xFFFFFFFF,
                                                       w.size() >= 3 ? w[2] : 0xFFFFFFFF,
                                                       r.wallAnchorNs + int64_t(when)});
                    }
                } else if (r.begun) {
                    ++r.dropped;  // the frame on air repeats (with silence)
                    ++mCounters.drops;
                    r.air.timeNs = when;
                    PublishOutputsLocked(c, r.air, true);
                }
            }
        }
    }
}

bool KDR7SimCard::Stage3ReadLocked(uint32_t reg, uint32_t& value)
{
    const uint64_t now = CardNowNs();
    const uint64_t samples = static_cast<uint64_t>(static_cast<unsigned __int128>(now) * 48000 / 1000000000ULL);
    for (uint32_t as = 0; as < 8; ++as)
        if (reg == kAudControl[as]) {
            Stage3AdvanceLocked(now);  // arm bits taken at a vertical since the last look
            return false;              // the stored word
        }
    if (reg == 28) {
        value = static_cast<uint32_t>(samples);
        return true;
    }
    for (uint32_t as = 0; as < 8; ++as) {
        if (reg != kAudInLast[as] && reg != kAudOutLast[as])
            continue;
        uint32_t control = 0;
        ReadLocked(kAudControl[as], control, false);
        const bool capture = reg == kAudInLast[as];
        const bool running = !(control & (capture ? 0x100u : 0x200u));
        const uint32_t channels = (control & 0x100000) ? 16 : (control & 0x10000) ? 8 : 6;
        const uint32_t position = running ? static_cast<uint32_t>((samples * channels * 4) % 0x3FC000) : 0;
        value = position + (capture ? 0x400000 : 0);
        return true;
    }
    if (reg == 23 || reg == 282 || reg == 456) {
        static const uint32_t groups[8] = {0, 1, 0, 1, 0, 1, 2, 3};
        value = 0;
        for (uint32_t as = 0; as < 8; ++as) {
            const uint32_t owner = as < 2 ? 23 : as < 4 ? 282 : 456;
            if (owner != reg)
                continue;
            uint32_t source = 0;
            ReadLocked(kAudSource[as], source, false);
            const uint32_t input = (((source >> 23) & 1) << 1 | ((source >> 16) & 1)) + (as > 3 ? 4 : 0);
            if ((source & 0xF) == 1 && mInputFormats[input] != 0) {
                uint32_t control = 0;
                ReadLocked(kAudControl[as], control, false);
                const uint32_t pairs = (control & 0x100000) ? 8 : (control & 0x10000) ? 4 : 3;
                value |= ((1u << pairs) - 1) << (8 * groups[as]);
            }
        }
        return true;
    }
    return false;
}

uint32_t KDR7SimCard::Stage3RingState(uint32_t crosspoint)
{
    uint32_t channel;
    bool input;
    if (!mStage3 || !ChannelOfCrosspoint(crosspoint, channel, input))
        return 0;
    const SimRing& r = mStage3->rings[channel];
    return r.crosspoint == crosspoint ? r.state : 0;
}

// ---------------------------------------------------------------- control (request 250)

int KDR7SimCard::Stage3RingControl(void* argument)
{
    const uint64_t now = CardNowNs();
    Stage3AdvanceLocked(now);
    const uint8_t* p = static_cast<const uint8_t*>(argument);
    const uint32_t command = Get<uint32_t>(p, 0), crosspoint = Get<uint32_t>(p, 4);
    uint32_t channel;
    bool input;
    if (!ChannelOfCrosspoint(crosspoint, channel, input))
        return Fail(EINVAL);
    SimRing& r = mStage3->rings[channel];
    const bool mine = r.crosspoint == crosspoint && r.state != KDR7_VIREROROVERUZSTATE_DISABLED;
    auto audioReset = [&](bool set) {
        if (!r.withAudio || r.audioSystem > 7)
            return;
        const uint32_t bit = r.input ? 0x100 : 0x200;
        if (uint32_t* v = Slot(kAudControl[r.audioSystem], true))
            *v = set ? (*v | bit) : (*v & ~bit);
    };
    switch (command) {
    case 0: {  // initialise
        const int32_t start = Get<int32_t>(p, 8), end = Get<int32_t>(p, 12);
        if (start < 0 || end > 511 || end < start)  // the card layer asks for two frames at least
            return Fail(EINVAL);
        if (r.state != KDR7_VIREROROVERUZSTATE_DISABLED) {
            ++mCounters.reinits;
            audioReset(true);
        }
        r = SimRing();
        r.state = KDR7_VIREROROVERUZSTATE_INITIALIZING;
        r.input = input;
        r.crosspoint = crosspoint;
        r.start = start;
        r.end = end;
        r.active = start;
        r.audioSystem = Get<uint32_t>(p, 16) & 0xFFFF;
        r.withAudio = p[32] != 0;
        const uint32_t option = Get<uint32_t>(p, 28);
        r.optionEcho = (p[33] ? 1u : 0u) | (p[39] ? 2u : 0u) | (p[38] ? 0x40u : 0u) | (option & 0x100u);
        r.fields = FieldsOfSource(input ? 8 + channel : channel);
        r.wallAnchorNs = WallNs() - int64_t(now);
        return 0;
    }
    case 1:  // start
        if (!mine)
            return Fail(EINVAL);
        r.state = KDR7_VIREROROVERUZSTATE_RUNNING;
        r.fields = FieldsOfSource(r.input ? 8 + channel : channel);
        r.lastFrame = CountAt(mTickers[r.input ? 8 + channel : channel], now) / r.fields;
        r.startNs = now;
        audioReset(false);
        return 0;
    case 2:  // stop
    case 9:  // abort: an idle crosspoint of the channel stops too
        if (r.crosspoint == crosspoint && r.state != KDR7_VIREROROVERUZSTATE_DISABLED) {
            audioReset(true);
            r.state = KDR7_VIREROROVERUZSTATE_DISABLED;
            r.queue.clear();
            r.onAir = false;
        }
        return 0;
    case 3:  // pause (flag 32 = 0) or resume (= 1); flag 33 clears drops
        if (!mine || r.state == KDR7_VIREROROVERUZSTATE_INITIALIZING)
            return Fail(EINVAL);
        r.state = p[32] ? KDR7_VIREROROVERUZSTATE_RUNNING : KDR7_VIREROROVERUZSTATE_PAUSED;
        if (p[33])
            r.dropped = 0;
        return 0;
    case 6:  // flush
        if (!mine)
            return Fail(EINVAL);
        r.queue.clear();
        if (p[32])
            r.dropped = 0;
        return 0;
    case 7:  // pre-roll
        return mine ? 0 : Fail(EINVAL);
    default:
        return Fail(EINVAL);
    }
}

// Legacy status record (request 251, 80 bytes).
int KDR7SimCard::Stage3LegacyStatus(void* argument)
{
    const uint64_t now = CardNowNs();
    Stage3AdvanceLocked(now);
    uint8_t* p = static_cast<uint8_t*>(argument);
    const uint32_t crosspoint = Get<uint32_t>(p, 0);
    uint32_t channel;
    bool input;
    SimRing none;
    const SimRing* r = &none;
    if (ChannelOfCrosspoint(crosspoint, channel, input) && mStage3->rings[channel].crosspoint == crosspoint)
        r = &mStage3->rings[channel];
    Put<uint32_t>(p, 4, r->state);
    Put<int32_t>(p, 8, r->start);
    Put<int32_t>(p, 12, r->end);
    Put<int32_t>(p, 16, r->active);
    Put<uint64_t>(p, 24, uint64_t(r->wallAnchorNs + int64_t(r->startNs)) / 100);
    Put<uint64_t>(p, 40, uint64_t(r->wallAnchorNs + int64_t(now)) / 100);
    Put<uint32_t>(p, 56, r->processed);
    Put<uint32_t>(p, 60, r->dropped);
    Put<uint32_t>(p, 64, r->state ? r->Level() : 0);
    return 0;
}

// Legacy frame-stamp record (request 252): crosspoint @0, frame time @8,
// requested frame @16, current time @64, current frame @72, its RP 188 @76,
// user cookie (low word) @124.
int KDR7SimCard::Stage3LegacyStamp(void* argument)
{
    const uint64_t now = CardNowNs();
    Stage3AdvanceLocked(now);
    uint8_t* p = static_cast<uint8_t*>(argument);
    const uint32_t crosspoint = Get<uint32_t>(p, 0);
    const int32_t frame = Get<int32_t>(p, 16);
    uint32_t channel;
    bool input;
    if (!ChannelOfCrosspoint(crosspoint, channel, input))
        return Fail(EINVAL);
    const SimRing& r = mStage3->rings[channel];
    if (r.crosspoint != crosspoint || r.state == KDR7_VIREROROVERUZSTATE_DISABLED || frame < r.start || frame > r.end)
        return Fail(EINVAL);
    SimStamp st;
    auto it = r.stamps.find(frame);
    if (it != r.stamps.end())
        st = it->second;
    Put<int64_t>(p, 8, st.timeNs ? r.wallAnchorNs / 100 + int64_t(st.timeNs / 100) : 0);
    Put<int64_t>(p, 64, r.wallAnchorNs / 100 + int64_t(now / 100));
    Put<uint32_t>(p, 72, uint32_t(r.active));
    Put<uint32_t>(p, 76, st.tcDBB);
    Put<uint32_t>(p, 80, st.tcLo);
    Put<uint32_t>(p, 84, st.tcHi);
    const auto active = r.stamps.find(r.active);
    Put<uint32_t>(p, 124, active != r.stamps.end() ? uint32_t(active->second.cookie) : 0);
    return 0;
}

// ---------------------------------------------------------------- messages

int KDR7SimCard::Stage3Message(uint32_t type, uint8_t* m, KDR7SimPictureCopy& picture)
{
    const uint64_t now = CardNowNs();
    Stage3AdvanceLocked(now);
    const uint32_t kStat = 0x73746174, kStmp = 0x73746D70;  // "stat", "stmp"
    if (type == kStat) {
        const uint32_t crosspoint = Get<uint32_t>(m, 32);
        uint32_t channel;
        bool input;
        SimRing none;
        const SimRing* r = &none;
        if (ChannelOfCrosspoint(crosspoint, channel, input) && mStage3->rings[channel].crosspoint == crosspoint)
            r = &mStage3->rings[channel];
        const bool on = r->state != KDR7_VIREROROVERUZSTATE_DISABLED;
        Put<uint32_t>(m, 36, r->state);
        Put<int32_t>(m, 40, on ? r->start : 0);
        Put<int32_t>(m, 44, on ? r->end : 0);
        Put<int32_t>(m, 48, on ? r->active : 0);
        const uint64_t audioStart = r->startNs * 48000 / 1000000000ULL, audioNow = now * 48000 / 1000000000ULL;
        Put<uint64_t>(m, 56, on ? uint64_t(r->wallAnchorNs + int64_t(r->startNs)) / 100 : 0);
        Put<uint64_t>(m, 64, on ? audioStart : 0);
        Put<uint64_t>(m, 72, on ? uint64_t(r->wallAnchorNs + int64_t(now)) / 100 : 0);
        Put<uint64_t>(m, 80, on ? audioNow : 0);
        Put<uint32_t>(m, 88, r->processed);
        Put<uint32_t>(m, 92, r->dropped);
        Put<uint32_t>(m, 96, on ? r->Level() : 0);
        Put<uint32_t>(m, 100, on ? r->optionEcho : 0);
        Put<uint32_t>(m, 104, on && r->withAudio ? r->audioSystem : 8);
        return 0;
    }
    if (type == kStmp) {
        const int64_t channel = Get<int64_t>(m, 32);
        const int32_t frame = Get<int32_t>(m, 40);
        if (channel < 0 || channel > 7)
            return Fail(EINVAL);
        const SimRing& r = mStage3->rings[channel];
        if (r.state == KDR7_VIREROROVERUZSTATE_DISABLED || frame < r.start || frame > r.end)
            return Fail(EINVAL);
        SimStamp st;
        auto it = r.stamps.find(frame);
        if (it != r.stamps.end())
            st = it->second;
        Put<int64_t>(m, 32, st.timeNs ? r.wallAnchorNs / 100 + int64_t(st.timeNs / 100) : 0);
        HostBuf tcs = BufAt(m, 88);
        if (tcs.address && tcs.bytes >= 12 && r.input) {
            const uint32_t n = std::min<uint32_t>(tcs.bytes / 12, 27);
            const uint32_t words[3] = {st.tcDBB, st.tcLo, st.tcHi};
            for (uint32_t idx : {TimecodeIndex(uint32_t(channel), false, false), TimecodeIndex(uint32_t(channel), true, false)})
                if (idx < n)
                    std::memcpy(tcs.address + idx * 12, words, 12);
        }
        Put<int64_t>(m, 112, r.wallAnchorNs / 100 + int64_t(now / 100));
        Put<uint32_t>(m, 120, uint32_t(r.active));
        const auto active = r.stamps.find(r.active);
        Put<uint64_t>(m, 168, active != r.stamps.end() ? active->second.cookie : 0);
        Put<uint32_t>(m, 176, uint32_t(frame));
        Put<uint32_t>(m, 180, st.tcDBB);
        Put<uint32_t>(m, 184, st.tcLo);
        Put<uint32_t>(m, 188, st.tcHi);
        return 0;
    }
    return Stage3Transfer(m, now, picture);
}

int KDR7SimCard::Stage3Transfer(uint8_t* m, uint64_t now, KDR7SimPictureCopy& picture)
{
    const uint32_t crosspoint = Get<uint32_t>(m, 584);
    uint32_t channel;
    bool input;
    if (!ChannelOfCrosspoint(crosspoint, channel, input))
        return Fail(EINVAL);
    SimRing& r = mStage3->rings[channel];
    if (r.crosspoint != crosspoint || (r.state != KDR7_VIREROROVERUZSTATE_RUNNING &&
                                       r.state != KDR7_VIREROROVERUZSTATE_PAUSED))
        return Fail(EINVAL);
    const HostBuf video = BufAt(m, 32), audio = BufAt(m, 56), anc1 = BufAt(m, 80), anc2 = BufAt(m, 104);
    if (audio.bytes % 4)
        return Fail(EINVAL);
    const uint64_t cookie = Get<uint64_t>(m, 432);
    uint32_t control = 0;
    if (r.audioSystem < 8)
        ReadLocked(kAudControl[r.audioSystem], control, false);
    const uint32_t audioChannels = (control & 0x100000) ? 16 : (control & 0x10000) ? 8 : 6;

    if (!r.input) {
        if (r.Level() >= r.Size())
            return Fail(EAGAIN);
        KDR7SimSlot slot;
        slot.video = std::move(picture.prepared);  // copied before the card was locked
        if (audio.address && audio.bytes)
            slot.audio.assign(audio.address, audio.address + audio.bytes);
        if (anc1.address && anc1.bytes)
            slot.anc1.assign(anc1.address, anc1.address + anc1.bytes);
        if (anc2.address && anc2.bytes)
            slot.anc2.assign(anc2.address, anc2.address + anc2.bytes);
        const HostBuf tcs = BufAt(m, 128);
        if (tcs.address && tcs.bytes >= 12) {
            const uint32_t n = std::min<uint32_t>(tcs.bytes / 12, 27);
            slot.timecodes.resize(81, 0xFFFFFFFF);
            std::memcpy(slot.timecodes.data(), tcs.address, n * 12);
        }
        slot.cookie = cookie;
        const int32_t frame = r.start + int32_t((r.processed + r.queue.size()) % r.Size());
        r.queue.push_back(std::move(slot));
        Put<uint32_t>(m, 184, r.state);
        Put<int32_t>(m, 188, frame);
        Put<uint32_t>(m, 192, r.Level());
        Put<uint32_t>(m, 196, r.processed);
        Put<uint32_t>(m, 200, r.dropped);
        Put<uint64_t>(m, 376, r.onAir ? r.air.cookie : 0);
        Put<uint32_t>(m, 384, uint32_t(frame));
        Put<uint32_t>(m, 408, audio.bytes);
        Put<uint32_t>(m, 416, anc1.bytes);
        Put<uint32_t>(m, 420, anc2.bytes);
        return 0;
    }

    // Capture: the oldest completed frame.
    if (r.queue.empty())
        return Fail(EAGAIN);
    KDR7SimSlot slot = std::move(r.queue.front());
    r.queue.pop_front();
    ++r.processed;
    const uint32_t format = mInputFormats[channel];
    const auto vf = static_cast<KDR7VideoFormat>(format);
    const KDR7FrameRate rate = GetKDR7FrameRateFromVideoFormat(vf);
    uint32_t c1 = 0;
    ReadLocked(kChannelControl[channel], c1, false);
    const uint32_t fbf = ((c1 >> 1) & 0xF) | (((c1 >> 6) & 1) << 4);
    const uint32_t pixelFormat = kdr7sim::LayoutOf(fbf);
    bool farRepeat = false;
    if (slot.cabled) {
        // The frame on air at this capture's vertical. A source on another
        // card advances its clock only when it is used: it is brought up to
        // now first, and if it is busy it gets a short while to publish the
        // frame due by then.
        unsigned srcCard = mIndex;
        {
            std::lock_guard<std::mutex> g(gCableMutex);
            auto cable = gCables.find({mIndex, channel + 1});
            if (cable != gCables.end())
                srcCard = cable->second.srcCard;
        }
        if (srcCard != mIndex)
            if (KDR7SimCard* src = KDR7SimCardAt(srcCard))
                for (int tries = 0; tries < 40 && !src->TryAdvance(); ++tries)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const SimSlotRef resolved = slot.source;
        for (int waited = 0;; ++waited) {
            std::unique_lock<std::mutex> g(gCableMutex);
            auto cable = gCables.find({mIndex, channel + 1});
            if (cable == gCables.end())
                break;
            Cable& c = cable->second;
            slot.source = resolved ? resolved : OnAirAt(c, slot.timeNs);
            // An SDI input sees each output frame once: a far frame already
            // taken (the source stood still, or its clock was behind) comes
            // again as a repeat, picture only, and never an older one.
            if (c.captured && slot.source && slot.source->timeNs <= c.captured->timeNs) {
                slot.source = c.captured;
                farRepeat = true;
            } else {
                farRepeat = false;
            }
            const size_t n = c.recent.size();
            const uint64_t newest = n ? c.recent[n - 1]->timeNs : 0;
            const uint64_t period = n >= 2 ? newest - c.recent[n - 2]->timeNs : 0;
            // Only a source still playing (its last frame under three frames
            // old) is waited for, and for at most 40 ms.
            const bool due = c.srcCard != mIndex && period > 0 && waited < 40 && newest + period <= slot.timeNs &&
                             slot.timeNs < newest + 3 * period;
            if (!due) {
                if (slot.source)
                    c.captured = slot.source;
                break;
            }
            g.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    const KDR7SimSlot* far = slot.cabled ? slot.source.get() : nullptr;
    // The picture itself is written once the card is unlocked.
    if (slot.cabled) {
        picture.out = video.address;
        picture.bytes = video.bytes;
        picture.cabled = true;
        if (far)
            picture.far = far->video;
    } else if (video.address && video.bytes) {
        picture.capture = CaptureSpecLocked(channel, pixelFormat, slot.frame);
        if (picture.capture.width && picture.capture.height) {
            picture.out = video.address;
            picture.bytes = video.bytes;
            picture.drawn = true;
        }
    }

    // Audio: exact cadence, absolute sample index.
    uint32_t audioBytes = 0;
    const uint32_t samples = GetAudioSamplesPerFrame(rate, KDR7_AUDIO_48K, unsigned(slot.frame % 5));
    const uint64_t startSample = GetTotalAudioSamplesFromFrameNbrZeroUpToFrameNbr(rate, KDR7_AUDIO_48K, slot.frame);
    if (slot.cabled && r.withAudio && audio.address && audio.bytes) {
        // The samples the far output sent with this frame (its own cadence,
        // which need not be in step with this input's frame count); the
        // input's cadence of silence when nothing or a repeat came in.
        const uint32_t frameBytes = audioChannels * 4;
        const uint32_t sent = far && !farRepeat ? uint32_t(far->audio.size()) / frameBytes * frameBytes : 0;
        const uint32_t want = std::min<uint32_t>(sent ? sent : samples * frameBytes, audio.bytes / frameBytes * frameBytes);
        const uint32_t n = std::min<uint32_t>(want, sent);
        if (n)
            std::memcpy(audio.address, far->audio.data(), n);
        std::memset(audio.address + n, 0, want - n);  // silence where nothing came in
        audioBytes = want;
    } else if (r.withAudio && audio.address && audio.bytes) {
        const uint32_t frameBytes = audioChannels * 4;
        const uint32_t fit = std::min<uint32_t>(samples, audio.bytes / frameBytes);
        uint32_t source = 0;
        if (r.audioSystem < 8)
            ReadLocked(kAudSource[r.audioSystem], source, false);
        const uint32_t sourceInput =
            (((source >> 23) & 1) << 1 | ((source >> 16) & 1)) + (r.audioSystem > 3 ? 4 : 0);
        const bool live = (source & 0xF) == 1 && sourceInput < 8 && mInputFormats[sourceInput] != 0;
        uint32_t* out = reinterpret_cast<uint32_t*>(audio.address);
        if (!live) {
            std::memset(out, 0, size_t(fit) * frameBytes);
        } else {
            const TestTones& tones = TestTonesTable();
            for (uint32_t i = 0; i < fit; ++i, out += audioChannels) {
                const uint64_t index = startSample + i;
                const uint32_t* row = tones.words[index % TestTones::kPeriod];
                const uint32_t tabled = std::min<uint32_t>(audioChannels, TestTones::kChannels);
                std::memcpy(out, row, size_t(tabled) * 4);
                for (uint32_t ch = tabled; ch < audioChannels; ++ch)
                    out[ch] = TestTones::Word(ch, index);
                if (audioChannels > 15)
                    out[15] = static_cast<uint32_t>(index) << 8;  // the sample counter
            }
        }
        audioBytes = fit * frameBytes;
    }

    // Timecodes at the channel's indexes.
    const HostBuf tcs = BufAt(m, 296);
    const uint32_t mode = mIndex < 32 ? gTimecodeMode[mIndex][channel].load() : 0;
    if (tcs.address && tcs.bytes >= 12 && (r.optionEcho & 1) && mode != KDR7_SIM_TC_NONE) {
        const uint32_t n = std::min<uint32_t>(tcs.bytes / 12, 27);
        uint32_t lo, hi;
        TimecodeOf(slot.frame, rate, lo, hi);
        uint32_t words[3] = {0, lo, hi};
        if (slot.cabled) {
            // The far end's output timecode, seen here as VITC and LTC.
            if (far && far->timecodes.size() >= 3)
                std::memcpy(words, far->timecodes.data(), 12);
            else
                words[0] = words[1] = words[2] = 0xFFFFFFFF;
        }
        std::vector<uint32_t> indexes;
        if (mode != KDR7_SIM_TC_LTC_ONLY) {
            indexes.push_back(TimecodeIndex(channel, false, false));
            if (!IsProgressiveTransport(vf))
                indexes.push_back(TimecodeIndex(channel, false, true));
        }
        if (mode != KDR7_SIM_TC_VITC_ONLY)
            indexes.push_back(TimecodeIndex(channel, true, false));
        for (uint32_t idx : indexes)
            if (idx > 0 && idx < n)
                std::memcpy(tcs.address + idx * 12, words, 12);
    }

    // Captions in field-1 anc.
    uint32_t anc1Bytes = 0, anc2Bytes = 0;
    if (slot.cabled) {
        if (anc1.address && anc1.bytes) {
            anc1Bytes = far ? std::min<uint32_t>(anc1.bytes, uint32_t(far->anc1.size())) : 0;
            if (anc1Bytes)
                std::memcpy(anc1.address, far->anc1.data(), anc1Bytes);
            std::memset(anc1.address + anc1Bytes, 0, anc1.bytes - anc1Bytes);
        }
    } else if (anc1.address && anc1.bytes) {
        anc1Bytes = RenderCaptions(anc1.address, anc1.bytes, rate, slot.frame, mIndex, channel + 1);
    }
    if (anc2.address && anc2.bytes)
        std::memset(anc2.address, 0, anc2.bytes);

    const int32_t ringFrame = r.start + int32_t(slot.frame % r.Size());
    Put<uint32_t>(m, 184, r.state);
    Put<int32_t>(m, 188, ringFrame);
    Put<uint32_t>(m, 192, r.Level());
    Put<uint32_t>(m, 196, r.processed);
    Put<uint32_t>(m, 200, r.dropped);
    Put<int64_t>(m, 240, r.wallAnchorNs / 100 + int64_t(slot.timeNs / 100));
    Put<uint32_t>(m, 288, static_cast<uint32_t>(startSample));
    Put<int64_t>(m, 320, r.wallAnchorNs / 100 + int64_t(now / 100));  // current time
    Put<uint32_t>(m, 328, uint32_t(r.active));
    Put<uint64_t>(m, 376, cookie);
    Put<uint32_t>(m, 384, uint32_t(ringFrame));
    Put<uint32_t>(m, 408, audioBytes);
    Put<uint32_t>(m, 412, static_cast<uint32_t>(startSample));
    Put<uint32_t>(m, 416, anc1Bytes);
    Put<uint32_t>(m, 420, anc2Bytes);
    return 0;
}

// ---------------------------------------------------------------- test switch

KDR7SIM_EXPORT void ZukKdr7SimSetInputTimecodes(unsigned card, unsigned input, unsigned mode)
{
    if (card < 32 && input >= 1 && input <= 8 && mode <= 3)
        gTimecodeMode[card][input - 1] = mode;
}

KDR7SIM_EXPORT void ZukKdr7SimKeepFrameTimes(int on)
{
    std::lock_guard<std::mutex> g(gFrameTimesMutex);
    gFrameTimes.clear();
    gFrameTimesOn = on != 0;
}

KDR7SIM_EXPORT size_t ZukKdr7SimFrameTimes(unsigned card, unsigned channel, int output, KDR7SimFrameTime* times,
                                           size_t capacity)
{
    std::lock_guard<std::mutex> g(gFrameTimesMutex);
    auto it = gFrameTimes.find(std::make_tuple(card, channel, output != 0));
    if (it == gFrameTimes.end())
        return 0;
    const size_t n = std::min(capacity, it->second.size());
    std::copy(it->second.end() - std::ptrdiff_t(n), it->second.end(), times);
    return n;
}

KDR7SIM_EXPORT int ZukKdr7SimConnectCable(unsigned srcCard, unsigned srcOutput, unsigned dstCard, unsigned dstInput)
{
    if (srcOutput < 1 || srcOutput > 8 || dstInput < 1 || dstInput > 8)
        return -1;
    std::lock_guard<std::mutex> g(gCableMutex);
    Cable c;
    c.srcCard = srcCard;
    c.srcOutput = srcOutput;
    gCables[{dstCard, dstInput}] = c;
    return 0;
}

KDR7SIM_EXPORT void ZukKdr7SimDisconnectCable(unsigned dstCard, unsigned dstInput)
{
    std::lock_guard<std::mutex> g(gCableMutex);
    gCables.erase({dstCard, dstInput});
}
