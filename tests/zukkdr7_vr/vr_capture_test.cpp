// VireRoroveruz on the simulated card through the card class: the ring's
// state machine, a long capture of 1080p59.94 with picture, audio, timecode
// and captions, a host stall, and playout with underrun repeats.
#include <chrono>
#include <cmath>
#include <cstring>
#include <set>

#include "kdr7simcaptions.h"
#include "kdr7simstage3api.h"
#include "kdr7utils.h"
#include "vrfixture.h"

namespace {

const KDR7Channel kCh1 = KDR7_CHANNEL1;

class VrCapture : public VrTest {
   protected:
    // Channel 1 captures input 1 in `format` with audio system 1 (16 channels).
    void SetUpCapture(KDR7VideoFormat format, uint32_t options, uint16_t start = 0, uint16_t end = 6)
    {
        sim->SetInputSignal(0, 1, format);
        ASSERT_TRUE(card->SetMode(kCh1, KDR7_MODE_CAPTURE));
        ASSERT_TRUE(card->SetFrameBufferFormat(kCh1, KDR7_FBF_10BIT_YCBCR));
        ASSERT_TRUE(card->SetNumberAudioChannels(16, KDR7_AUDIOSYSTEM_1));
        ASSERT_TRUE(card->SetAudioRate(KDR7_AUDIO_48K, KDR7_AUDIOSYSTEM_1));
        ASSERT_TRUE(card->SetAudioBufferSize(KDR7_AUDIO_BUFFER_BIG, KDR7_AUDIOSYSTEM_1));
        ASSERT_TRUE(card->SetAudioSystemInputSource(KDR7_AUDIOSYSTEM_1, KDR7_AUDIO_EMBEDDED,
                                                    KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_1));
        ASSERT_TRUE(card->VireRoroveruzInitForInput(kCh1, 0, KDR7_AUDIOSYSTEM_1, options, 1, start, end));
        ASSERT_EQ(State(kCh1), KDR7_VIREROROVERUZSTATE_INITIALIZING);
        ASSERT_TRUE(card->VireRoroveruzStart(kCh1));
    }

    struct Captured {
        bool ok = false;
        uint32_t frameNumber = 0;  // read from the picture
        uint32_t audioBytes = 0, startSample = 0, anc1Bytes = 0;
        int64_t frameTime = 0;
        KDR7_RP188 vitc, ltc, vitc2, ltc1, def;
        std::vector<uint32_t> audio;
        std::vector<uint8_t> anc1;
    };

    Captured Transfer(uint32_t videoLines = 32)
    {
        Captured c;
        std::vector<uint8_t> video(videoLines * kV210Line1080);
        c.audio.assign(16 * 1602, 0);
        c.anc1.assign(2048, 0);
        VIREROROVERUZ_TRANSFER x;
        x.SetVideoBuffer(reinterpret_cast<unsigned int*>(video.data()), unsigned(video.size()));
        x.SetAudioBuffer(reinterpret_cast<unsigned int*>(c.audio.data()), unsigned(c.audio.size() * 4));
        x.SetAncBuffers(reinterpret_cast<unsigned int*>(c.anc1.data()), unsigned(c.anc1.size()), nullptr, 0);
        c.ok = card->VireRoroveruzTransfer(kCh1, x);
        if (!c.ok)
            return c;
        c.frameNumber = V210Number(video.data());
        c.audioBytes = x.acTransferStatus.acAudioTransferSize;
        c.startSample = x.acTransferStatus.acAudioStartSample;
        c.anc1Bytes = x.acTransferStatus.acAncTransferSize;
        c.frameTime = x.acTransferStatus.acFrameStamp.acFrameTime;
        x.GetInputTimeCode(c.vitc, KDR7_TCINDEX_SDI1);
        x.GetInputTimeCode(c.ltc, KDR7_TCINDEX_SDI1_LTC);
        x.GetInputTimeCode(c.vitc2, KDR7_TCINDEX_SDI1_2);
        x.GetInputTimeCode(c.ltc1, KDR7_TCINDEX_LTC1);
        x.GetInputTimeCode(c.def, KDR7_TCINDEX_DEFAULT);
        return c;
    }

    static bool Valid(const KDR7_RP188& tc) { return !(tc.fDBB == 0xFFFFFFFF && tc.fLo == 0xFFFFFFFF && tc.fHi == 0xFFFFFFFF); }

    // Hours, minutes, seconds, frames of an RP 188 value.
    static void Digits(const KDR7_RP188& tc, uint32_t& h, uint32_t& m, uint32_t& s, uint32_t& f)
    {
        f = (tc.fLo & 0xF) + 10 * ((tc.fLo >> 8) & 0x3);
        s = ((tc.fLo >> 16) & 0xF) + 10 * ((tc.fLo >> 24) & 0x7);
        m = (tc.fHi & 0xF) + 10 * ((tc.fHi >> 8) & 0x7);
        h = ((tc.fHi >> 16) & 0xF) + 10 * ((tc.fHi >> 24) & 0x3);
    }
};

int64_t WallNow100ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() /
           100;
}

TEST_F(VrCapture, RingStateMachine)
{
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    ASSERT_TRUE(card->SetMode(kCh1, KDR7_MODE_CAPTURE));
    // Stopping an idle channel succeeds: both of its crosspoints stop.
    EXPECT_TRUE(Stop(kCh1));
    EXPECT_EQ(State(kCh1), KDR7_VIREROROVERUZSTATE_DISABLED);

    ASSERT_TRUE(card->VireRoroveruzInitForInput(kCh1, 0, KDR7_AUDIOSYSTEM_1, VIREROROVERUZ_WITH_RP188, 1, 0, 6));
    VIREROROVERUZ_STATUS st;
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mState, KDR7_VIREROROVERUZSTATE_INITIALIZING);
    EXPECT_EQ(st.mCrosspoint, KDR7CROSSPOINT_INPUT1);
    EXPECT_EQ(st.mStartFrame, 0);
    EXPECT_EQ(st.mEndFrame, 6);
    EXPECT_EQ(st.mAudioSystem, KDR7_AUDIOSYSTEM_1);
    EXPECT_EQ(st.mOptionFlags & 1u, 1u);
    // Nothing moves before the start.
    VIREROROVERUZ_TRANSFER x;
    EXPECT_FALSE(card->VireRoroveruzTransfer(kCh1, x));

    ASSERT_TRUE(card->VireRoroveruzStart(kCh1));
    EXPECT_EQ(State(kCh1), KDR7_VIREROROVERUZSTATE_RUNNING);
    ASSERT_TRUE(card->VireRoroveruzPause(kCh1, 0xFFFF));
    EXPECT_EQ(State(kCh1), KDR7_VIREROROVERUZSTATE_PAUSED);
    sim->AdvanceClockNs(3 * kFrame5994Ns);  // paused: nothing recorded, nothing dropped
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mBufferLevel, 1u);
    EXPECT_EQ(st.mFramesDropped, 0u);
    ASSERT_TRUE(card->VireRoroveruzResume(kCh1, false));
    EXPECT_EQ(State(kCh1), KDR7_VIREROROVERUZSTATE_RUNNING);
    sim->AdvanceClockNs(3 * kFrame5994Ns);
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mBufferLevel, 4u);  // three waiting + the one being recorded
    ASSERT_TRUE(card->VireRoroveruzFlush(kCh1, true));
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mBufferLevel, 1u);
    EXPECT_TRUE(card->VireRoroveruzPreRoll(kCh1, 2));
    // Setting the active frame is refused by the driver interface.
    EXPECT_FALSE(card->VireRoroveruzSetActiveFrame(kCh1, 3));

    // The stop reads Disabled at once: no retry with abort.
    EXPECT_TRUE(Stop(kCh1));
    EXPECT_EQ(State(kCh1), KDR7_VIREROROVERUZSTATE_DISABLED);
    // Initialising again works; channel 9 never reaches the driver.
    EXPECT_TRUE(card->VireRoroveruzInitForInput(kCh1, 0, KDR7_AUDIOSYSTEM_1, 0, 1, 0, 6));
    EXPECT_FALSE(card->VireRoroveruzStart(KDR7Channel(8)));
    EXPECT_FALSE(card->VireRoroveruzTransfer(KDR7Channel(8), x));
}

TEST_F(VrCapture, InitialisationRefusals)
{
    ASSERT_TRUE(card->SetMode(kCh1, KDR7_MODE_CAPTURE));
    struct Row {
        uint16_t count, start, end;
        uint8_t channels;
        KDR7AudioSystem audio;
        bool ok;
    };
    const Row rows[] = {
        {0, 0, 0, 1, KDR7_AUDIOSYSTEM_1, false},      // zero frames requested
        {7, 5, 5, 1, KDR7_AUDIOSYSTEM_1, false},      // < 2 frames
        {7, 511, 510, 1, KDR7_AUDIOSYSTEM_1, false},  // end before start
        {7, 500, 512, 1, KDR7_AUDIOSYSTEM_1, false},  // end beyond 511
        {7, 0, 6, 0, KDR7_AUDIOSYSTEM_1, false},      // no channels
        {7, 0, 6, 9, KDR7_AUDIOSYSTEM_1, false},      // too many channels
        {7, 0, 6, 1, KDR7AudioSystem(9), false},      // audio system beyond the model's
        {7, 7, 13, 1, KDR7_AUDIOSYSTEM_INVALID, true},  // no audio; the count is ignored
        {3, 0, 0, 1, KDR7_AUDIOSYSTEM_2, true},       // free-frame search
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.count << " " << r.start << "-" << r.end);
        EXPECT_EQ(card->VireRoroveruzInitForInput(kCh1, r.count, r.audio, 0, r.channels, r.start, r.end), r.ok);
    }
    VIREROROVERUZ_STATUS st;
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mStartFrame, 0);  // the first free frames (ring re-initialised over itself)
    EXPECT_EQ(st.mEndFrame, 2);
}

TEST_F(VrCapture, SixHundredFramesOf1080p5994)
{
    // Start just before 01:01:00;00 so the drop-frame rule is crossed (frames
    // count from the moment the input has a signal).
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    sim->AdvanceClockNs(uint64_t(59.5 * 1e9));
    SetUpCapture(KDR7_FORMAT_1080p_5994_A, VIREROROVERUZ_WITH_RP188 | VIREROROVERUZ_WITH_ANC);
    const int64_t wallStart = WallNow100ns();
    const uint64_t simStart = sim->NowNs();

    uint32_t lastFrame = 0, lastSample = 0;
    int64_t lastTime = 0;
    bool crossedMinute = false;
    const uint32_t cadence[5] = {800, 801, 801, 801, 801};
    for (int i = 0; i < 600; ++i) {
        sim->AdvanceClockNs(kFrame5994Ns);
        Captured c = Transfer();
        ASSERT_TRUE(c.ok) << "frame " << i;
        if (i > 0) {
            ASSERT_EQ(c.frameNumber, lastFrame + 1) << "gap after frame " << lastFrame;
            EXPECT_EQ(c.startSample, lastSample + cadence[lastFrame % 5]);
            EXPECT_GT(c.frameTime, lastTime);
            EXPECT_NEAR(double(c.frameTime - lastTime), 166833.0, 2.0);
        }
        EXPECT_EQ(c.audioBytes, cadence[c.frameNumber % 5] * 16 * 4) << "frame " << c.frameNumber;
        // Channel 16 counts samples; its first sample is the start sample.
        const uint32_t samples = c.audioBytes / 64;
        for (uint32_t s = 0; s < samples; ++s)
            ASSERT_EQ(c.audio[s * 16 + 15] >> 8, (c.startSample + s) & 0xFFFFFF);
        // The tone of channel 1 (500 Hz) is a sine of -20 dBFS.
        const double expected = 0.1 * 8388607.0 * std::sin(2.0 * M_PI * ((500.0 * c.startSample) / 48000.0));
        EXPECT_NEAR(double(int32_t(c.audio[0]) / 256), expected, 2.0);

        // Timecode: VITC and embedded LTC agree, no second field (progressive),
        // nothing in the default slot (OEM task mode).
        ASSERT_TRUE(Valid(c.vitc));
        EXPECT_EQ(c.vitc, c.ltc);
        EXPECT_FALSE(Valid(c.vitc2));
        EXPECT_FALSE(Valid(c.def));
        EXPECT_EQ((c.vitc.fLo >> 10) & 1, 1u) << "drop-frame flag";
        EXPECT_EQ((c.vitc.fLo >> 27) & 1, c.frameNumber & 1) << "field flag of the pair";
        uint32_t h, m, s, f;
        Digits(c.vitc, h, m, s, f);
        EXPECT_EQ(h, 1u);
        if (s == 0 && m % 10 != 0) {
            EXPECT_GE(f, 2u) << "frames 0 and 1 are dropped at " << m << " minutes";
        }
        if (m == 1 && s == 0 && f == 2)
            crossedMinute = true;

        // The frame time follows the sim clock from the wall time at the start.
        const int64_t expectedTime = wallStart + int64_t((sim->NowNs() - simStart) / 100);
        EXPECT_NEAR(double(c.frameTime), double(expectedTime), 2e7);  // within 2 s of wall drift

        // Captions: one CDP in a SMPTE 334 packet on line 9 with this frame's pair.
        ASSERT_GT(c.anc1Bytes, 7u);
        EXPECT_EQ(c.anc1[0], 0xFF);
        EXPECT_EQ(c.anc1[3], 0x61);
        EXPECT_EQ(c.anc1[4], 0x01);
        const uint8_t* cdp = &c.anc1[6];
        ASSERT_EQ(cdp[0], 0x96);
        ASSERT_EQ(cdp[1], 0x69);
        const uint32_t length = cdp[2];
        uint32_t sum = 0;
        for (uint32_t k = 0; k < length; ++k)
            sum += cdp[k];
        EXPECT_EQ(sum % 256, 0u);
        EXPECT_EQ((uint32_t(cdp[5]) << 8 | cdp[6]), c.frameNumber & 0xFFFF);
        const auto pair = kdr7sim::CaptionPair(0, 1, c.frameNumber);
        EXPECT_EQ(cdp[9], 0xFC);
        EXPECT_EQ(cdp[10], pair.first);
        EXPECT_EQ(cdp[11], pair.second);

        lastFrame = c.frameNumber;
        lastSample = c.startSample;
        lastTime = c.frameTime;
    }
    EXPECT_TRUE(crossedMinute);
    VIREROROVERUZ_STATUS st;
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mFramesDropped, 0u);
    EXPECT_EQ(st.mFramesProcessed, 600u);
    EXPECT_TRUE(Stop(kCh1));
}

TEST_F(VrCapture, HostStallDropsWhatTheRingCannotHold)
{
    SetUpCapture(KDR7_FORMAT_1080p_5994_A, VIREROROVERUZ_WITH_RP188);
    uint32_t last = 0;
    for (int i = 0; i < 20; ++i) {
        sim->AdvanceClockNs(kFrame5994Ns);
        Captured c = Transfer(1);
        ASSERT_TRUE(c.ok);
        last = c.frameNumber;
    }
    // No completed frame waits: the transfer fails and nothing is lost.
    EXPECT_FALSE(Transfer(1).ok);
    // A stall of ten frames: six wait in the seven-frame ring, four are dropped.
    sim->AdvanceClockNs(10 * kFrame5994Ns);
    VIREROROVERUZ_STATUS st;
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mFramesDropped, 4u);
    EXPECT_EQ(st.mBufferLevel, 7u);
    std::vector<uint32_t> got;
    for (Captured c = Transfer(1); c.ok; c = Transfer(1))
        got.push_back(c.frameNumber);
    ASSERT_EQ(got.size(), 6u);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], last + 1 + i);
    sim->AdvanceClockNs(kFrame5994Ns);
    Captured next = Transfer(1);
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.frameNumber, last + 11);  // the four newest of the stall were dropped
    // Resume with the drop count cleared.
    ASSERT_TRUE(card->VireRoroveruzResume(kCh1, true));
    ASSERT_TRUE(card->VireRoroveruzGetStatus(kCh1, st));
    EXPECT_EQ(st.mFramesDropped, 0u);
}

TEST_F(VrCapture, TimecodeSourcesOfTheInput)
{
    auto setTc = KDR7SimGetSetInputTimecodes();
    ASSERT_NE(setTc, nullptr);
    SetUpCapture(KDR7_FORMAT_1080i_5994, VIREROROVERUZ_WITH_RP188);
    struct Row {
        unsigned mode;
        bool vitc, ltc;
    };
    for (const Row& r : {Row{KDR7_SIM_TC_LTC_ONLY, false, true}, Row{KDR7_SIM_TC_VITC_ONLY, true, false},
                         Row{KDR7_SIM_TC_NONE, false, false}, Row{KDR7_SIM_TC_LTC_AND_VITC, true, true}}) {
        SCOPED_TRACE(r.mode);
        setTc(0, 1, r.mode);
        sim->AdvanceClockNs(kFrame2997Ns);
        Captured c = Transfer();
        ASSERT_TRUE(c.ok);
        EXPECT_EQ(Valid(c.vitc), r.vitc);
        EXPECT_EQ(Valid(c.vitc2), r.vitc);  // interlaced: second-field VITC too
        EXPECT_EQ(Valid(c.ltc), r.ltc);
        if (r.vitc) {
            EXPECT_EQ((c.vitc.fLo >> 27) & 1, 0u);  // 29.97: no frame pairs
        }
    }
    // In the standard task mode the card layer fills the default slot (embedded LTC of SDI 1).
    Poke(10270, KDR7_STANDARD_TASKS);
    sim->AdvanceClockNs(kFrame2997Ns);
    Captured c = Transfer();
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.def, c.ltc);
    // kVRegRP188SourceSelect picks the default slot (input select 0): 1 the
    // VITC of SDI 1, 2 its second-field VITC, 254 analog LTC 1, written as
    // read and marked with bit 17 only when both time words are real.
    for (uint32_t source : {1u, 2u, 254u}) {
        SCOPED_TRACE(source);
        Poke(10165, source);
        sim->AdvanceClockNs(kFrame2997Ns);
        c = Transfer();
        ASSERT_TRUE(c.ok);
        KDR7_RP188 expected = source == 1 ? c.vitc : source == 2 ? c.vitc2 : c.ltc1;
        if (source == 254 && expected.fLo != 0 && expected.fLo != 0xFFFFFFFF && expected.fHi != 0 &&
            expected.fHi != 0xFFFFFFFF)
            expected.fDBB |= 0x20000;
        EXPECT_EQ(c.def, expected);
    }
    // The task mode cannot be read: the default slot stays as the driver left it.
    Poke(10165, 1);
    sim->FailRegisterRead(0, 10270, -1);
    sim->AdvanceClockNs(kFrame2997Ns);
    c = Transfer();
    sim->ClearFailures();
    ASSERT_TRUE(c.ok);
    EXPECT_FALSE(Valid(c.def));
}

TEST_F(VrCapture, CaptionsAt1080iDecodeToTheScript)
{
    SetUpCapture(KDR7_FORMAT_1080i_5994, VIREROROVERUZ_WITH_ANC);
    std::string text;
    uint32_t first = 0;
    for (int i = 0; i < 48; ++i) {
        sim->AdvanceClockNs(kFrame2997Ns);
        Captured c = Transfer();
        ASSERT_TRUE(c.ok);
        if (i == 0)
            first = c.frameNumber;
        ASSERT_EQ(c.frameNumber, first + i);
        const uint8_t* cdp = &c.anc1[6];
        ASSERT_EQ(cdp[8], 0xE0 | 20);  // 20 triplets at 29.97
        const auto pair = kdr7sim::CaptionPair(0, 1, c.frameNumber);
        EXPECT_EQ(cdp[10], pair.first);
        EXPECT_EQ(cdp[11], pair.second);
        for (uint8_t b : {cdp[10], cdp[11]}) {
            EXPECT_EQ(__builtin_popcount(b) % 2, 1) << "odd parity";
            if ((b & 0x7F) >= 0x20)
                text += char(b & 0x7F);
        }
    }
    EXPECT_NE(text.find("SIM C0 I1 "), std::string::npos) << text;
}

TEST_F(VrCapture, PlayoutQueuesRepeatsAndReportsTheActiveCookie)
{
    const KDR7Channel ch = KDR7_CHANNEL2;
    ASSERT_TRUE(card->SetMode(ch, KDR7_MODE_DISPLAY));
    ASSERT_TRUE(card->VireRoroveruzInitForOutput(ch, 0, KDR7_AUDIOSYSTEM_2, VIREROROVERUZ_WITH_RP188, 1, 7, 13));
    ASSERT_TRUE(card->VireRoroveruzStart(ch));
    std::vector<uint8_t> video(4096, 0x10);
    auto put = [&](uint64_t cookie) {
        VIREROROVERUZ_TRANSFER x;
        x.SetVideoBuffer(reinterpret_cast<unsigned int*>(video.data()), unsigned(video.size()));
        x.acInUserCookie = cookie;
        x.acRP188 = KDR7_RP188(0, 0x01000000, 0x00010000);
        return card->VireRoroveruzTransfer(ch, x);
    };
    // Seven frames fill the ring; the eighth finds no room.
    for (uint64_t k = 1; k <= 7; ++k)
        ASSERT_TRUE(put(k)) << k;
    EXPECT_FALSE(put(8));
    VIREROROVERUZ_STATUS st;
    ASSERT_TRUE(card->VireRoroveruzGetStatus(ch, st));
    EXPECT_EQ(st.mBufferLevel, 7u);
    // Three frames go on air.
    sim->AdvanceClockNs(3 * kFrame2997Ns);
    ASSERT_TRUE(card->VireRoroveruzGetStatus(ch, st));
    EXPECT_EQ(st.mFramesProcessed, 3u);
    EXPECT_EQ(st.mFramesDropped, 0u);
    EXPECT_EQ(st.mBufferLevel, 5u);  // four queued + one on air
    FRAME_STAMP stamp;
    ASSERT_TRUE(card->VireRoroveruzGetFrameStamp(ch, uint32_t(st.mActiveFrame), stamp));
    EXPECT_EQ(stamp.acCurrentUserCookie, 3u);
    // The queue runs dry: each further tick repeats the frame on air.
    sim->AdvanceClockNs(7 * kFrame2997Ns);
    ASSERT_TRUE(card->VireRoroveruzGetStatus(ch, st));
    EXPECT_EQ(st.mFramesProcessed, 7u);
    EXPECT_EQ(st.mFramesDropped, 3u);
    ASSERT_TRUE(card->VireRoroveruzGetFrameStamp(ch, uint32_t(st.mActiveFrame), stamp));
    EXPECT_EQ(stamp.acCurrentUserCookie, 7u);
    EXPECT_TRUE(put(9));
    sim->AdvanceClockNs(kFrame2997Ns);
    ASSERT_TRUE(card->VireRoroveruzGetFrameStamp(ch, uint32_t(7), stamp));
    EXPECT_EQ(stamp.acCurrentUserCookie, 9u);
    // The legacy records by crosspoint tell the same.
    VIREROROVERUZ_STATUS_STRUCT legacy;
    std::memset(static_cast<void*>(&legacy), 0, sizeof(legacy));
    ASSERT_TRUE(card->GetVireRoroveruz(KDR7CROSSPOINT_CHANNEL2, &legacy));
    EXPECT_EQ(legacy.state, uint32_t(KDR7_VIREROROVERUZSTATE_RUNNING));
    EXPECT_EQ(legacy.framesProcessed, 8u);
    EXPECT_EQ(legacy.activeFrame, 7);
    FRAME_STAMP_STRUCT legacyStamp;
    std::memset(static_cast<void*>(&legacyStamp), 0, sizeof(legacyStamp));
    ASSERT_TRUE(card->GetFrameStamp(KDR7CROSSPOINT_CHANNEL2, 7, &legacyStamp));
    EXPECT_EQ(legacyStamp.currentFrame, 7u);
    EXPECT_EQ(legacyStamp.currenthUser, 9u);
    EXPECT_GT(legacyStamp.frameTime, 0);
    EXPECT_TRUE(RunWithClock([&] { return card->VireRoroveruzStop(ch, false); }, kFrame2997Ns));
    EXPECT_EQ(State(ch), KDR7_VIREROROVERUZSTATE_DISABLED);
}

}  // namespace

namespace {

// Card 0 plays frames out of channel 1 on SDI output 1; a cable takes them
// to SDI input 1 of card 1, which captures them on its channel 1.
TEST_F(VrTest, CableCarriesPlayoutToAnotherCardsCapture)
{
    auto connect = KDR7SimGetConnectCable();
    auto disconnect = KDR7SimGetDisconnectCable();
    ASSERT_NE(connect, nullptr);
    ASSERT_NE(disconnect, nullptr);
    ASSERT_GE(sim->NumCards(), 2u);
    CKDR7Card far(1, "");
    ASSERT_TRUE(far.IsOpen());
    ASSERT_EQ(connect(0, 1, 1, 1), 0);
    EXPECT_EQ(connect(0, 9, 1, 1), -1);

    // Card 0: 1080i59.94 playout on channel 1, routed to SDI output 1.
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_DISPLAY));
    ASSERT_TRUE(card->Connect(KDR7InputCrosspointID(45), KDR7OutputCrosspointID(8)));
    ASSERT_TRUE(card->VireRoroveruzInitForOutput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, VIREROROVERUZ_WITH_RP188, 1, 0, 6));
    ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
    // Card 1: input 1 receives 1080i59.94 over the cable.
    sim->SetInputSignal(1, 1, KDR7_FORMAT_1080i_5994);
    ASSERT_TRUE(far.SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    ASSERT_TRUE(far.SetNumberAudioChannels(16, KDR7_AUDIOSYSTEM_1));
    ASSERT_TRUE(far.VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, VIREROROVERUZ_WITH_RP188, 1, 0, 6));
    ASSERT_TRUE(far.VireRoroveruzStart(KDR7_CHANNEL1));

    std::vector<uint8_t> sent(4096), got(4096);
    std::vector<uint32_t> audioOut(16 * 1602), audioIn(16 * 1602);
    for (uint32_t k = 1; k <= 20; ++k) {
        std::fill(sent.begin(), sent.end(), uint8_t(k));
        for (size_t i = 0; i < audioOut.size(); ++i)
            audioOut[i] = (k << 24) | uint32_t(i);
        VIREROROVERUZ_TRANSFER out;
        out.SetVideoBuffer(reinterpret_cast<unsigned int*>(sent.data()), unsigned(sent.size()));
        out.SetAudioBuffer(reinterpret_cast<unsigned int*>(audioOut.data()), unsigned(audioOut.size() * 4));
        out.acRP188 = KDR7_RP188(0, 0x00000000 | k, 0x00010000);  // 01:00:00:0k
        out.acInUserCookie = k;
        ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, out)) << k;
        sim->AdvanceClockNs(kFrame2997Ns);
        VIREROROVERUZ_STATUS st;
        ASSERT_TRUE(card->VireRoroveruzGetStatus(KDR7_CHANNEL1, st));  // the output ticks publish on air
        VIREROROVERUZ_TRANSFER in;
        in.SetVideoBuffer(reinterpret_cast<unsigned int*>(got.data()), unsigned(got.size()));
        in.SetAudioBuffer(reinterpret_cast<unsigned int*>(audioIn.data()), unsigned(audioIn.size() * 4));
        ASSERT_TRUE(far.VireRoroveruzTransfer(KDR7_CHANNEL1, in)) << k;
        EXPECT_EQ(got[0], uint8_t(k));
        EXPECT_EQ(got[4095], uint8_t(k));
        EXPECT_EQ(audioIn[17], (k << 24) | 17u);
        KDR7_RP188 vitc, ltc;
        in.GetInputTimeCode(vitc, KDR7_TCINDEX_SDI1);
        in.GetInputTimeCode(ltc, KDR7_TCINDEX_SDI1_LTC);
        EXPECT_EQ(vitc.fLo, k);
        EXPECT_EQ(ltc.fHi, 0x00010000u);
    }
    // Card 0 runs dry: the frame on air repeats, with silence.
    sim->AdvanceClockNs(kFrame2997Ns);
    VIREROROVERUZ_STATUS st;
    ASSERT_TRUE(card->VireRoroveruzGetStatus(KDR7_CHANNEL1, st));
    EXPECT_EQ(st.mFramesDropped, 1u);
    VIREROROVERUZ_TRANSFER in;
    in.SetVideoBuffer(reinterpret_cast<unsigned int*>(got.data()), unsigned(got.size()));
    in.SetAudioBuffer(reinterpret_cast<unsigned int*>(audioIn.data()), unsigned(audioIn.size() * 4));
    ASSERT_TRUE(far.VireRoroveruzTransfer(KDR7_CHANNEL1, in));
    EXPECT_EQ(got[0], uint8_t(20));
    EXPECT_EQ(audioIn[17], 0u);
    disconnect(1, 1);
}

}  // namespace

namespace {

// An ultra-HD capture in square division is four quadrants, quadrant k from
// input k, each with the frame number and its input in its own data lines.
TEST_F(VrTest, UltraHDCaptureCarriesFourQuadrants)
{
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_4x1920x1080p_5994);
    ASSERT_TRUE(card->SetVideoFormat(KDR7_FORMAT_4x1920x1080p_5994, false, false, KDR7_CHANNEL1));
    ASSERT_TRUE(card->Set4kSquaresEnable(true, KDR7_CHANNEL1));
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    ASSERT_TRUE(card->SetFrameBufferFormat(KDR7_CHANNEL1, KDR7_FBF_10BIT_YCBCR));
    ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_INVALID, 0, 1, 0, 1));
    ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
    sim->AdvanceClockNs(kFrame5994Ns);
    const uint32_t pitch = 10240, height = 2160;
    std::vector<uint8_t> video(22118400 + 4096, 0xCD);
    VIREROROVERUZ_TRANSFER x;
    x.SetVideoBuffer(reinterpret_cast<unsigned int*>(video.data()), unsigned(video.size()));
    ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, x));
    EXPECT_EQ(video[22118400], 0xCD) << "the write size is the whole 3840x2160 picture";
    uint32_t frame = 0;
    for (uint32_t q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        const uint8_t* top = video.data() + uint64_t((q / 2) * (height / 2)) * pitch + (q % 2) * 5120;
        if (q == 0)
            frame = V210Number(top);
        EXPECT_EQ(V210Number(top), frame);
        EXPECT_EQ(V210Number(top + 16ull * pitch), q + 1);  // card 0, input q + 1
    }
    EXPECT_GT(frame, 0u);
}

}  // namespace
