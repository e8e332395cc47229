// How the simulated card puts a capture together from its inputs, by the
// mode the card class programs, in 8-bit and 10-bit frame stores: a 4K
// signal's links in the division they carry or in the other one, four
// separate inputs interleaved, one link alone. The expected places come from
// the two divisions (SMPTE ST 425-5): square division gives link k the
// quadrant k; two-sample interleave gives links 1 and 2 the even lines and
// links 3 and 4 the odd ones, links 1 and 3 the even sample pairs and links
// 2 and 4 the odd ones. The inputs draw, from the top left of a picture (of
// each quadrant of a 4K picture), the frame number on lines 0-15 and
// card << 16 | input on lines 16-31, as 32 blocks of 16 pixels.
#include <cstring>
#include <vector>

#include "kdr7utils.h"
#include "vrfixture.h"

namespace {

enum class Mode { Single, Squares, Interleave };

class VrAssembly : public VrTest, public ::testing::WithParamInterface<KDR7FrameBufferFormat> {
   protected:
    // One frame captured on channel 1 with the card programmed for `mode`
    // at `format`, the clock stepped by one frame of the inputs.
    void Capture(Mode mode, KDR7VideoFormat format, uint64_t frameNs = kFrame5994Ns)
    {
        fbf = GetParam();
        ASSERT_TRUE(card->SetVideoFormat(format, false, false, KDR7_CHANNEL1));
        if (mode == Mode::Squares) {
            ASSERT_TRUE(card->Set4kSquaresEnable(true, KDR7_CHANNEL1));
        }
        if (mode == Mode::Interleave) {
            ASSERT_TRUE(card->SetTsiFrameEnable(true, KDR7_CHANNEL1));
        }
        ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_CAPTURE));
        ASSERT_TRUE(card->SetFrameBufferFormat(KDR7_CHANNEL1, fbf));
        ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_INVALID, 0, 1, 0, 1));
        ASSERT_TRUE(card->VireRoroveruzStart(KDR7_CHANNEL1));
        sim->AdvanceClockNs(frameNs);
        width = mode == Mode::Single ? 1920 : 3840;
        pitch = fbf == KDR7_FBF_8BIT_YCBCR ? width * 2 : ((width + 47) / 48) * 128;
        video.assign(size_t(pitch) * (mode == Mode::Single ? 1080 : 2160), 0);
        VIREROROVERUZ_TRANSFER x;
        x.SetVideoBuffer(reinterpret_cast<unsigned int*>(video.data()), unsigned(video.size()));
        ASSERT_TRUE(card->VireRoroveruzTransfer(KDR7_CHANNEL1, x));
    }
    // Luma (10-bit) of pixel x of line y.
    uint32_t Luma(uint32_t x, uint32_t y) const
    {
        const uint8_t* line = video.data() + size_t(y) * pitch;
        return fbf == KDR7_FBF_8BIT_YCBCR ? uint32_t(line[2 * x + 1]) << 2 : V210Luma(line, x);
    }
    // The 32 blocks of a data line read at x0 + step * bit, line y.
    uint32_t Word(uint32_t x0, uint32_t step, uint32_t y) const
    {
        uint32_t n = 0;
        for (uint32_t bit = 0; bit < 32; ++bit)
            n = (n << 1) | (Luma(x0 + step * bit, y) > 502 ? 1u : 0u);
        return n;
    }
    KDR7FrameBufferFormat fbf = KDR7_FBF_8BIT_YCBCR;
    uint32_t width = 0, pitch = 0;
    std::vector<uint8_t> video;
};

// One interleave signal on inputs 1-4, captured in interleave: the picture
// again, quadrant k naming input k + 1.
TEST_P(VrAssembly, InterleaveSignalInInterleaveIsThePicture)
{
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_3840x2160p_5994);
    ASSERT_NO_FATAL_FAILURE(Capture(Mode::Interleave, KDR7_FORMAT_4x1920x1080p_5994));
    const uint32_t frame = Word(8, 16, 8);
    EXPECT_GT(frame, 0u);
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t left = (q % 2) * 1920, top = (q / 2) * 1080;
        EXPECT_EQ(Word(left + 8, 16, top + 8), frame) << q;
        EXPECT_EQ(Word(left + 8, 16, top + 24), q + 1) << q;
    }
}

// The same signal captured in square division: quadrant k is link k + 1's
// own picture, the even (links 1, 2) or odd (3, 4) lines of the 4K picture's
// top rows and half its sample pairs, so the 4K picture's data lines come
// at half width and half height, its quadrant 0 (input 1) at the left and
// its quadrant 1 (input 2) from the middle of each link.
TEST_P(VrAssembly, InterleaveSignalInSquaresShowsEachLink)
{
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_3840x2160p_5994);
    ASSERT_NO_FATAL_FAILURE(Capture(Mode::Squares, KDR7_FORMAT_4x1920x1080p_5994));
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t left = (q % 2) * 1920, top = (q / 2) * 1080;
        EXPECT_EQ(Word(left + 4, 8, top + 12), 1u) << q;        // 4K line 24 or 25, quadrant 0
        EXPECT_EQ(Word(left + 960 + 4, 8, top + 12), 2u) << q;  // quadrant 1 of the 4K picture
    }
}

// Four separate 1080p inputs captured in interleave: their samples, input
// k + 1 on the lines and pairs of link k + 1; each input's data blocks come
// twice as wide, on every other line.
TEST_P(VrAssembly, SeparateInputsInInterleaveAreInterleaved)
{
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_1080p_5994_A);
    ASSERT_NO_FATAL_FAILURE(Capture(Mode::Interleave, KDR7_FORMAT_4x1920x1080p_5994));
    for (uint32_t k = 0; k < 4; ++k)  // link pixel 16 bit + 8, line 24
        EXPECT_EQ(Word(32 * 0 + 16 + 2 * (k % 2), 32, 48 + k / 2), k + 1) << k;
}

// A square-division signal in square division: quadrant k names input
// k + 1; four separate inputs in square division: the same names, each
// quadrant a whole picture of its own.
TEST_P(VrAssembly, SquaresOfOneSignalOrOfFourInputs)
{
    for (const KDR7VideoFormat signal : {KDR7_FORMAT_4x1920x1080p_5994, KDR7_FORMAT_1080p_5994_A}) {
        SCOPED_TRACE(signal);
        sim->ResetAll();
        ASSERT_NO_FATAL_FAILURE(OpenAs());
        for (unsigned input = 1; input <= 4; ++input)
            sim->SetInputSignal(0, input, signal);
        ASSERT_NO_FATAL_FAILURE(Capture(Mode::Squares, KDR7_FORMAT_4x1920x1080p_5994));
        for (uint32_t q = 0; q < 4; ++q)
            EXPECT_EQ(Word((q % 2) * 1920 + 8, 16, (q / 2) * 1080 + 24), q + 1) << q;
        // Separate inputs: the bars of each quadrant are those of a 1080p
        // picture, so the quadrants agree below the data lines.
        if (signal == KDR7_FORMAT_1080p_5994_A) {
            for (uint32_t x : {100u, 700u, 1500u})
                EXPECT_EQ(Luma(x, 1500), Luma(x + 1920, 1500)) << x;
        }
    }
}

// An interleave signal of 30 frames a second or less comes on two links of
// two data streams each (sub-images 1 and 2 on link 1, 3 and 4 on link 2),
// routed as the card class routes it: each link and its second stream
// through a mux into a frame store and its second stream.
TEST_P(VrAssembly, TwoLinkInterleaveTakesBothStreamsOfEachLink)
{
    sim->SetInputSignal(0, 1, KDR7_FORMAT_3840x2160p_2500);
    sim->SetInputSignal(0, 2, KDR7_FORMAT_3840x2160p_2500);
    ASSERT_TRUE(card->Connect(KDR7_Xpt425Mux1AInput, KDR7_XptSDIIn1));
    ASSERT_TRUE(card->Connect(KDR7_Xpt425Mux1BInput, KDR7_XptSDIIn1DS2));
    ASSERT_TRUE(card->Connect(KDR7_Xpt425Mux2AInput, KDR7_XptSDIIn2));
    ASSERT_TRUE(card->Connect(KDR7_Xpt425Mux2BInput, KDR7_XptSDIIn2DS2));
    ASSERT_TRUE(card->Connect(KDR7_XptFrameBuffer1Input, KDR7_Xpt425Mux1AYUV));
    ASSERT_TRUE(card->Connect(KDR7_XptFrameBuffer1DS2Input, KDR7_Xpt425Mux1BYUV));
    ASSERT_TRUE(card->Connect(KDR7_XptFrameBuffer2Input, KDR7_Xpt425Mux2AYUV));
    ASSERT_TRUE(card->Connect(KDR7_XptFrameBuffer2DS2Input, KDR7_Xpt425Mux2BYUV));
    ASSERT_NO_FATAL_FAILURE(Capture(Mode::Interleave, KDR7_FORMAT_4x1920x1080p_2500, 40000001));
    const uint32_t frame = Word(8, 16, 8);
    EXPECT_GT(frame, 0u);
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t left = (q % 2) * 1920, top = (q / 2) * 1080;
        EXPECT_EQ(Word(left + 8, 16, top + 8), frame) << q;
        EXPECT_EQ(Word(left + 8, 16, top + 24), q + 1) << q;
    }
}

// A channel in single mode on one link of a 4K signal captures that link's
// own 1080p picture: of an interleave signal, link 1, the even lines and even
// sample pairs (the data lines at half size, quadrant 1's from the middle);
// of a square-division signal, its quadrant, whichever input the link is on.
TEST_P(VrAssembly, OneLinkAloneIsItsOwnPicture)
{
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_3840x2160p_5994);
    ASSERT_NO_FATAL_FAILURE(Capture(Mode::Single, KDR7_FORMAT_1080p_5994_A));
    EXPECT_EQ(Word(4, 8, 12), 1u);
    EXPECT_EQ(Word(960 + 4, 8, 12), 2u);

    sim->ResetAll();
    ASSERT_NO_FATAL_FAILURE(OpenAs());
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_4x1920x1080p_5994);
    sim->SetInputLink(0, 1, KDR7_FORMAT_4x1920x1080p_5994, 2);  // links 1 and 2 swapped on the cables
    sim->SetInputLink(0, 2, KDR7_FORMAT_4x1920x1080p_5994, 1);
    ASSERT_NO_FATAL_FAILURE(Capture(Mode::Single, KDR7_FORMAT_1080p_5994_A));
    EXPECT_EQ(Word(8, 16, 24), 2u) << "input 1 carries the top right quadrant";
}

INSTANTIATE_TEST_SUITE_P(Layouts, VrAssembly, ::testing::Values(KDR7_FBF_8BIT_YCBCR, KDR7_FBF_10BIT_YCBCR),
                         [](const ::testing::TestParamInfo<KDR7FrameBufferFormat>& info) {
                             return std::string(info.param == KDR7_FBF_8BIT_YCBCR ? "EightBit" : "TenBit");
                         });

}  // namespace
