// VireRoroveruz channel control on the simulated card: the stop with and
// without abort, the commands the Linux back end refuses and their messages,
// and the memory-overlap warning of an audio engine start.
#include "kdr7cardaudit.h"
#include "system/zukdebugcapture.h"
#include "vrfixture.h"

namespace {

constexpr unsigned kVireRoroveruzRequest = 250;  // the driver's VireRoroveruz command request
constexpr int32_t kVireRoroveruzGroup = 39;
constexpr int32_t kAudioGroup = 6;

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// True when one captured text of the group ends with `tail` (the texts begin
// with the card object's address).
bool Logged(const ZUKDebugCapture& capture, int32_t group, const std::string& tail)
{
    for (const std::string& t : capture.Texts(group))
        if (EndsWith(t, tail))
            return true;
    return false;
}

using VrControl = VrTest;

TEST_F(VrControl, AbortSucceedsWhenOneOfTheTwoCrosspointsStops)
{
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL2, KDR7_MODE_CAPTURE));
    // The abort of the input crosspoint fails, the output crosspoint's works.
    sim->FailRequest(0, kVireRoroveruzRequest, 1);
    EXPECT_TRUE(card->VireRoroveruzStop(KDR7_CHANNEL2, true));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::VireRoroveruzStop: Aborted Ch2"));
    // Both refused: the stop fails.
    capture.Clear();
    sim->FailRequest(0, kVireRoroveruzRequest, 2);
    EXPECT_FALSE(card->VireRoroveruzStop(KDR7_CHANNEL2, true));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::VireRoroveruzStop: Failed to stop Ch2"));
    sim->FailRequest(0, kVireRoroveruzRequest, 2);
    EXPECT_FALSE(card->VireRoroveruzStop(KDR7_CHANNEL2, false));
}

TEST_F(VrControl, EmptySetStopsAndChannelNineIsRefusedSilently)
{
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    EXPECT_TRUE(card->VireRoroveruzStop(KDR7ChannelSet{}, false));
    EXPECT_FALSE(card->VireRoroveruzStop(KDR7Channel(8), false));
    EXPECT_FALSE(card->VireRoroveruzStop(KDR7Channel(8), true));
    EXPECT_EQ(capture.Count(kVireRoroveruzGroup), 0u);
    // A set holding channel 9 stops the valid members and reports the failure.
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    EXPECT_FALSE(RunWithClock([&] { return card->VireRoroveruzStop(KDR7ChannelSet{KDR7_CHANNEL1, KDR7Channel(8)}, false); },
                              kFrame5994Ns));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::VireRoroveruzStop: Stopped Ch1"));
}

// The Linux back end refuses a start at a time and setting the active frame.
TEST_F(VrControl, RefusedCommandsLogTheirFailureTexts)
{
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_INVALID, 0, 1, 0, 6));
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    EXPECT_FALSE(card->VireRoroveruzStart(KDR7_CHANNEL1, 12345));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::VireRoroveruzStart: Failed to start Ch1"));
    EXPECT_FALSE(card->VireRoroveruzSetActiveFrame(KDR7_CHANNEL1, 3));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup,
                       "::VireRoroveruzSetActiveFrame: Failed to set active frame to 3 on Ch1"));
    EXPECT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1, 0));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::VireRoroveruzStart: Started Ch1"));
    EXPECT_TRUE(card->VireRoroveruzFlush(KDR7_CHANNEL1, false));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::VireRoroveruzFlush: Flushed Ch1, retained drop count"));
    EXPECT_TRUE(card->VireRoroveruzPreRoll(KDR7_CHANNEL1, 2));
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::VireRoroveruzPreRoll: Prerolled 2 frame(s) on Ch1"));
    EXPECT_TRUE(RunWithClock([&] { return card->VireRoroveruzStop(KDR7_CHANNEL1, false); }, kFrame5994Ns));
}

// The messages of the initialisation's range checks, each alone of its kind.
TEST_F(VrControl, InitialisationRangesAndTheirMessages)
{
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    struct Row {
        uint16_t count, start, end;
        bool ok;
        const char* text;  // what the log line ends with
    };
    const Row rows[] = {
        {7, 7, 13, true, "Input Ch1: FrameCount 7 ignored -- using start/end 7/13 frame numbers"},
        {0, 0, 0, false, "Input Ch1: Zero frames requested"},
        {0, 5, 5, false, "Input Ch1: Frames 5-5 < 2 frames"},
        {0, 500, 512, false, "Input Ch1: End frame 512 exceeds max 511"},
        {0, 511, 510, false, "Input Ch1: EndFrame(510) precedes StartFrame(511)"},
        {1, 0, 0, false, "Input Ch1: Frames 0-0 < 2 frames"},  // the search picks one frame
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        ZUKDebugCapture capture;
        ASSERT_GE(capture.OpenStatus(), 0);
        EXPECT_EQ(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, r.count, KDR7_AUDIOSYSTEM_INVALID, 0, 1, r.start, r.end),
                  r.ok);
        EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, std::string("::VireRoroveruzInitForInput: ") + r.text));
    }
    // The lock is free again after every refusal.
    EXPECT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_INVALID, 0, 1, 0, 6));
}

// A capture ring over the topmost 8-MB block (audio system 1's buffer on
// this stacked-audio model) conflicts with the audio capture once it runs.
TEST_F(VrControl, AudioStartWarnsOfTheBlocksItSharesWithARing)
{
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_INVALID, 0, 1, 125, 127));
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    EXPECT_TRUE(card->StartAudioInput(KDR7_AUDIOSYSTEM_1, false));
    const std::vector<std::string> texts = capture.Texts(kAudioGroup);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(EndsWith(texts[0], "::StartAudioInput: Aud1 memory overlap/interference: 8MB Frm  127: AC1 Write, "
                                   "Aud1 Write"))
        << texts[0];
    // The address is 16 upper-case hexadecimal digits after one space.
    ASSERT_GT(texts[0].size(), 19u);
    EXPECT_EQ(texts[0][0], ' ');
    EXPECT_EQ(texts[0].find_first_not_of("0123456789ABCDEF", 1), 17u);
    // Audio system 3 (block 125) is not started: no warning of it.
    EXPECT_FALSE(capture.Contains("Aud3"));
}

// The audit of a fresh card (all audio engines stopped) and the free-frame
// search's first fit and its region table.
TEST_F(VrControl, AuditOfStoppedAudioAndTheFreeFrameSearch)
{
    SDRAMAuditor quiet;
    ASSERT_TRUE(quiet.AssessDevice(*card, true));
    std::vector<uint32_t> f, u, c;
    quiet.GetRegions(f, u, c);
    EXPECT_EQ(f, std::vector<uint32_t>{128u});  // stopped audio counts for nothing
    EXPECT_TRUE(u.empty());
    SDRAMAuditor all;
    ASSERT_TRUE(all.AssessDevice(*card, false));
    std::set<std::string> tags;
    ASSERT_TRUE(all.GetTagsForFrameIndex(127, tags));
    EXPECT_EQ(tags, std::set<std::string>{"Aud1"});

    // Rings over frames 0-9 and 12-19: free are 10-11 and 20-119.
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL2, KDR7_MODE_DISPLAY));
    ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_INVALID, 0, 1, 0, 9));
    ASSERT_TRUE(card->VireRoroveruzInitForOutput(KDR7_CHANNEL2, 0, KDR7_AUDIOSYSTEM_INVALID, 0, 1, 12, 19));
    ZUKDebugCapture capture;
    ASSERT_GE(capture.OpenStatus(), 0);
    int start = 0, end = 0;
    EXPECT_TRUE(card->FindUnallocatedFrames(3, start, end));
    EXPECT_EQ(start, 20);
    EXPECT_EQ(end, 22);
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup, "::FindUnallocatedFrames: Found requested 3 contiguous frames (20-22)"));
    EXPECT_FALSE(card->FindUnallocatedFrames(101, start, end));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_TRUE(Logged(capture, kVireRoroveruzGroup,
                       "::FindUnallocatedFrames: Cannot find 101 contiguous frames in these 2 free region(s):\n"
                       "    Tgt Frms   8MB Frms\n"
                       "Frms 010-011   010-011\n"
                       "Frms 020-119   020-119\n"));
}

}  // namespace
