// Pictures end to end, checked as a broadcast engineer would: SDI to NDI, the
// NDI frame's data lines name the card, input and frame the simulated card's
// inputs carry, in every quadrant of a 4K picture and in the alpha of a
// video-plus-key picture; NDI to SDI, what the simulated card plays out on
// each SDI output (each link of a 4K signal) is what the NDI source sent, in
// its place. Nothing is timed: the checks are of order and content.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "e2e_support.h"
#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "kdr7simtestapi.h"
#include "ndi.h"
#include "ndisource.h"
#include "system/zuktime.h"

namespace {

// A received NDI picture, copied.
struct Picture {
    int width = 0, height = 0, stride = 0;
    uint32_t fourcc = 0;
    std::vector<uint8_t> data;
    const uint8_t* Row(int y) const { return data.data() + size_t(y) * size_t(stride); }
};

// The next `count` progressive pictures of `source` (the patience only ends
// a hung test).
std::vector<Picture> ReceivePictures(const std::string& source, int count)
{
    std::vector<Picture> got;
    NDIlib_recv_instance_t recv = zuk::Ndi::receiveCreate(zuk::NdiSource(source), "e2e-picture",
                                                          NDIlib_recv_color_format_UYVY_BGRA,
                                                          NDIlib_recv_bandwidth_highest, true);
    if (!recv)
        return got;
    const uint64_t end = ZUKTime::GetSystemMilliseconds() + uint64_t(e2e::kPatienceMs);
    while (int(got.size()) < count && ZUKTime::GetSystemMilliseconds() < end) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        const NDIlib_frame_type_e t = zuk::Ndi::receiveCapture(recv, &v, &a, nullptr, 200);
        if (t == NDIlib_frame_type_video) {
            if (v.p_data && v.frame_format_type == NDIlib_frame_format_type_progressive) {
                Picture p;
                p.width = v.xres;
                p.height = v.yres;
                p.stride = v.line_stride_in_bytes;
                p.fourcc = uint32_t(v.FourCC);
                p.data.assign(v.p_data, v.p_data + size_t(v.line_stride_in_bytes) * size_t(v.yres));
                got.push_back(std::move(p));
            }
            zuk::Ndi::receiveFreeVideo(recv, &v);
        } else if (t == NDIlib_frame_type_audio) {
            zuk::Ndi::receiveFreeAudio(recv, &a);
        }
    }
    zuk::Ndi::receiveDestroy(recv);
    return got;
}

// The simulated inputs draw, from the top left of a picture (of each
// quadrant of a 4K picture), the frame number on lines 0-15 and
// card << 16 | input on lines 16-31, as 32 blocks of 16 pixels, most
// significant bit first, white for 1 and black for 0. `byte` picks the
// component read: 1 the luma of UYVY, 1 green or 3 alpha of BGRA.
uint32_t DataWord(const Picture& p, int left, int top, int band, int byte)
{
    const int bytesPerPixel = p.fourcc == NDIlib_FourCC_video_type_UYVY ? 2 : 4;
    const uint8_t* row = p.Row(top + 16 * band + 8);
    uint32_t n = 0;
    for (int bit = 0; bit < 32; ++bit)
        n = (n << 1) | (row[size_t(left + bit * 16 + 8) * bytesPerPixel + size_t(byte)] > 128 ? 1u : 0u);
    return n;
}

bool DataLinesClean(const Picture& p, int left, int top, int band, int byte)
{
    // Every block is either black or white, never in between.
    const int bytesPerPixel = p.fourcc == NDIlib_FourCC_video_type_UYVY ? 2 : 4;
    const uint8_t* row = p.Row(top + 16 * band + 8);
    for (int bit = 0; bit < 32; ++bit) {
        const uint8_t v = row[size_t(left + bit * 16 + 8) * bytesPerPixel + size_t(byte)];
        if (v > 40 && v < 215)
            return false;
    }
    return true;
}

// A tool of the build named by an environment variable of the test (the
// test fails, never skips, without it); its exit status.
int RunTool(const char* variable, const std::string& arguments)
{
    const char* tool = std::getenv(variable);
    EXPECT_NE(tool, nullptr) << variable << " names no tool";
    if (!tool)
        return -1;
    const std::string command = std::string("'") + tool + "' " + arguments + " > /dev/null";
    return std::system(command.c_str());
}

std::string Quoted(const std::string& text)
{
    std::string q = "'";
    for (char c : text)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A binary PPM (P6) or PAM (P7) file: its size, samples per pixel and samples.
struct PictureFile {
    int width = 0, height = 0, depth = 0;
    std::vector<uint8_t> samples;
    const uint8_t* At(int x, int y) const { return samples.data() + (size_t(y) * size_t(width) + size_t(x)) * size_t(depth); }
};

bool ReadPictureFile(const std::string& path, PictureFile& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char magic[3] = {0};
    bool ok = std::fread(magic, 1, 2, f) == 2;
    if (ok && std::strcmp(magic, "P6") == 0) {
        int maxval = 0;
        ok = std::fscanf(f, "%d %d %d", &out.width, &out.height, &maxval) == 3 && maxval == 255 && std::fgetc(f) == '\n';
        out.depth = 3;
    } else if (ok && std::strcmp(magic, "P7") == 0) {
        char tuple[32] = {0};
        int maxval = 0;
        ok = std::fscanf(f, " WIDTH %d HEIGHT %d DEPTH %d MAXVAL %d TUPLTYPE %31s ENDHDR", &out.width, &out.height,
                         &out.depth, &maxval, tuple) == 5 &&
             maxval == 255 && std::fgetc(f) == '\n';
    } else {
        ok = false;
    }
    if (ok && out.width > 0 && out.height > 0 && out.depth > 0) {
        out.samples.resize(size_t(out.width) * size_t(out.height) * size_t(out.depth));
        ok = std::fread(out.samples.data(), 1, out.samples.size(), f) == out.samples.size();
    }
    std::fclose(f);
    return ok;
}

class PictureE2E : public ::testing::Test {
protected:
    void SetUp() override { sim = e2e::ResetSimulatorWithNdi(); }
    void TearDown() override
    {
        if (sim)
            sim->ResetAll();
    }
    // Starts an SDI-to-NDI engine of `type` on `bank` with channel `ch`
    // named `name` and returns the pictures its NDI source sends.
    std::vector<Picture> Capture(int bank, int32_t type, int ch, const std::string& name, int count,
                                 const std::function<void(const std::string&)>& whileRunning = {})
    {
        EngineSDIToNDI engine(0, NDIBankNum(bank));
        e2e::OpenEngine(engine, type);
        e2e::NameChannel(engine, ch, name);
        EXPECT_EQ(engine.StartChannel(ch), 0);
        EXPECT_TRUE(e2e::WaitFor([&] { return engine.ChannelState(ch) == kChannelRunning; }))
            << engine.ChannelState(ch);
        std::vector<Picture> got = ReceivePictures("E2E (" + name + ")", count);
        if (whileRunning)
            whileRunning("E2E (" + name + ")");
        engine.Close();
        return got;
    }
    KDR7SimTestAPI* sim = nullptr;
};

// The quadrants of a picture, left and top, for `quads` 1 or 4.
std::vector<std::pair<int, int>> Corners(const Picture& p, int quads)
{
    if (quads == 1)
        return {{0, 0}};
    return {{0, 0}, {p.width / 2, 0}, {0, p.height / 2}, {p.width / 2, p.height / 2}};
}

// Each picture names card 0 and `inputs[q]` in quadrant q, all quadrants the
// same frame, and the frames follow one another in order.
void ExpectNamedQuadrants(const std::vector<Picture>& pictures, int width, int height,
                          const std::vector<uint32_t>& inputs)
{
    ASSERT_FALSE(pictures.empty());
    int64_t last = -1;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        ASSERT_EQ(p.width, width);
        ASSERT_EQ(p.height, height);
        const auto corners = Corners(p, int(inputs.size()));
        const uint32_t frame = DataWord(p, corners[0].first, corners[0].second, 0, 1);
        for (size_t q = 0; q < inputs.size(); ++q) {
            const int left = corners[q].first, top = corners[q].second;
            EXPECT_TRUE(DataLinesClean(p, left, top, 0, 1) && DataLinesClean(p, left, top, 1, 1))
                << "picture " << i << " quadrant " << q;
            EXPECT_EQ(DataWord(p, left, top, 1, 1), inputs[q]) << "picture " << i << " quadrant " << q;
            EXPECT_EQ(DataWord(p, left, top, 0, 1), frame) << "picture " << i << " quadrant " << q;
        }
        EXPECT_GT(int64_t(frame), last) << "picture " << i << " comes after the one before";
        last = frame;
    }
}

}  // namespace

TEST_F(PictureE2E, HdInputReachesNdiWithItsDataLines)
{
    if (!sim)
        return;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/hd.ppm";
    int saved = -1;
    const auto pictures = Capture(0, Engine::kFourChannels, 0, "E2E PIC HD", 5, [&](const std::string& source) {
        saved = RunTool("ZUK_NDI_SAVE", "--source " + Quoted(source) + " --out " + Quoted(file) + " --wait 120");
    });
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures[0].fourcc, uint32_t(NDIlib_FourCC_video_type_UYVY));
    ExpectNamedQuadrants(pictures, 1920, 1080, {1});

    // ndi-save wrote the same kind of picture: 1920 x 1080 RGB whose data
    // lines (white 1, black 0) name card 0, input 1.
    ASSERT_EQ(saved, 0);
    PictureFile ppm;
    ASSERT_TRUE(ReadPictureFile(file, ppm));
    EXPECT_EQ(ppm.width, 1920);
    EXPECT_EQ(ppm.height, 1080);
    EXPECT_EQ(ppm.depth, 3);
    uint32_t word = 0;
    for (int bit = 0; bit < 32; ++bit) {
        const uint8_t* p = ppm.At(bit * 16 + 8, 24);
        EXPECT_TRUE((p[0] > 230 && p[1] > 230 && p[2] > 230) || (p[0] < 25 && p[1] < 25 && p[2] < 25)) << bit;
        word = (word << 1) | (p[1] > 128 ? 1u : 0u);
    }
    EXPECT_EQ(word, 1u);
}

// Four 1080p inputs of bank 1 (inputs 5-8) in square division: a 2 x 2
// mosaic, input 5 + k in quadrant k, each quadrant its own whole picture.
TEST_F(PictureE2E, SquareDivisionIsAMosaicOfTheFourInputs)
{
    if (!sim)
        return;
    for (unsigned input = 5; input <= 8; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_1080p_5994_A);
    const auto pictures = Capture(1, Engine::k4K, 0, "E2E PIC SQ", 3);
    ASSERT_EQ(pictures.size(), 3u);
    ExpectNamedQuadrants(pictures, 3840, 2160, {5, 6, 7, 8});
    // Below the data lines the quadrants hold the same 1080p picture.
    const Picture& p = pictures.back();
    for (int y : {100, 700}) {
        EXPECT_EQ(0, std::memcmp(p.Row(y), p.Row(y) + 1920 * 2, 1920 * 2)) << "line " << y;
        EXPECT_EQ(0, std::memcmp(p.Row(y), p.Row(y + 1080), 3840 * 2)) << "line " << y;
    }
}

// One 3840 x 2160 signal on four links, square division or two-sample
// interleave: the engine picks the card mode from what the links report, and
// the card puts the one picture together again (its quadrant k names input
// 5 + k).
TEST_F(PictureE2E, FourLinksOfOneSignalGiveThePictureBack)
{
    if (!sim)
        return;
    const struct {
        uint32_t format;
        const char* name;
    } cases[] = {{KDR7_FORMAT_4x1920x1080p_5994, "E2E PIC 4K SQ"}, {KDR7_FORMAT_3840x2160p_5994, "E2E PIC 4K 2SI"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ResetAll();
        for (unsigned input = 5; input <= 8; ++input)
            sim->SetInputSignal(0, input, c.format);
        const auto pictures = Capture(1, Engine::k4K, 0, c.name, 3);
        ASSERT_EQ(pictures.size(), 3u);
        ExpectNamedQuadrants(pictures, 3840, 2160, {5, 6, 7, 8});
        // The bars run across the whole width: the quadrants differ.
        const Picture& p = pictures.back();
        EXPECT_NE(0, std::memcmp(p.Row(700), p.Row(700) + 1920 * 2, 1920 * 2));
    }
}

// A channel on one link of a 4K signal (four channels, not 4K) captures that
// link's own 1080p picture: link 2 of a square-division signal is the top
// right quadrant, which names input 1 + 1.
TEST_F(PictureE2E, OneLinkOfA4KSignalIsItsOwnHdPicture)
{
    if (!sim)
        return;
    for (unsigned input = 1; input <= 4; ++input)
        sim->SetInputSignal(0, input, KDR7_FORMAT_4x1920x1080p_5994);
    const auto pictures = Capture(0, Engine::kFourChannels, 1, "E2E PIC LINK", 3);
    ASSERT_EQ(pictures.size(), 3u);
    ExpectNamedQuadrants(pictures, 1920, 1080, {2});
}

// Video plus key: the fill on input 1 in the colour, the key on input 2 as
// alpha (its data lines name input 2, its bars shade the alpha).
TEST_F(PictureE2E, VideoPlusKeyCarriesTheKeyAsAlpha)
{
    if (!sim)
        return;
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080p_5994_A);
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080p_5994_A);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.path().toStdString() + "/vk.pam";
    int saved = -1;
    const auto pictures = Capture(0, Engine::kVideoKey, 0, "E2E PIC VK", 3, [&](const std::string& source) {
        saved = RunTool("ZUK_NDI_SAVE", "--source " + Quoted(source) + " --out " + Quoted(file) + " --wait 120");
    });
    ASSERT_EQ(pictures.size(), 3u);
    // ndi-save keeps the alpha: a PAM whose fourth sample on the data lines
    // names the key input, card 0, input 2.
    ASSERT_EQ(saved, 0);
    PictureFile pam;
    ASSERT_TRUE(ReadPictureFile(file, pam));
    ASSERT_EQ(pam.depth, 4);
    EXPECT_EQ(pam.width, 1920);
    uint32_t keyWord = 0;
    for (int bit = 0; bit < 32; ++bit)
        keyWord = (keyWord << 1) | (pam.At(bit * 16 + 8, 24)[3] > 128 ? 1u : 0u);
    EXPECT_EQ(keyWord, 2u);
    int64_t last = -1;
    for (const Picture& p : pictures) {
        ASSERT_EQ(p.fourcc, uint32_t(NDIlib_FourCC_video_type_BGRA));
        ASSERT_EQ(p.width, 1920);
        ASSERT_EQ(p.height, 1080);
        const uint32_t frame = DataWord(p, 0, 0, 0, 1);
        EXPECT_EQ(DataWord(p, 0, 0, 1, 1), 1u) << "fill: card 0, input 1";
        EXPECT_TRUE(DataLinesClean(p, 0, 0, 1, 3));
        EXPECT_EQ(DataWord(p, 0, 0, 1, 3), 2u) << "alpha: the key, card 0, input 2";
        EXPECT_EQ(DataWord(p, 0, 0, 0, 3), frame) << "the key's frame";
        EXPECT_GT(int64_t(frame), last);
        last = frame;
        // Below the data lines the alpha is the key's colour bars: the luma
        // of the seven bars falls from white to blue, and so does the alpha.
        // (The moving bar, 16 pixels at 8 x frame, is kept out of the way.)
        const uint8_t* row = p.Row(700);
        const uint32_t bar = (8 * frame) % 1920;
        int previous = 256;
        for (uint32_t k = 0; k < 7; ++k) {
            uint32_t x = (2 * k + 1) * 1920 / 14;
            if (x + 32 > bar && x < bar + 48)
                x += 60;
            const int alpha = row[size_t(x) * 4 + 3];
            EXPECT_LT(alpha, previous) << "bar " << k;
            previous = alpha;
        }
        EXPECT_GE(int(row[size_t(1920 / 14 + (1920 / 14 + 32 > bar && 1920 / 14 < bar + 48 ? 60 : 0)) * 4 + 3]), 191)
            << "the white bar is at least 75%";
    }
}

namespace {

// An NDI source sending one still UYVY picture again and again, with the
// rate it names (not paced to it: only the picture matters here).
// With `alpha` (one byte a pixel after the picture) it sends UYVA.
class StillSource {
public:
    StillSource(const std::string& name, int width, int height, std::vector<uint8_t> picture,
                std::vector<uint8_t> alpha = {}, int rate = 60)
        : mName(name), mWidth(width), mHeight(height), mRate(rate), mPicture(std::move(picture))
    {
        mPicture.insert(mPicture.end(), alpha.begin(), alpha.end());
        const bool keyed = !alpha.empty();
        mThread = std::thread([this, keyed] {
            NDIlib_send_instance_t s = zuk::Ndi::sendCreate(mName, std::string(), false, false);
            while (mRun) {
                if (keyed) {
                    NDIlib_video_frame_v2_t v;
                    v.xres = mWidth;
                    v.yres = mHeight;
                    v.FourCC = NDIlib_FourCC_video_type_UYVA;
                    v.frame_rate_N = mRate;
                    v.frame_rate_D = 1;
                    v.frame_format_type = NDIlib_frame_format_type_progressive;
                    v.line_stride_in_bytes = mWidth * 2;
                    v.p_data = mPicture.data();
                    zuk::Ndi::sendVideo(s, &v);
                } else {
                    e2e::SendUyvy(s, mPicture.data(), mWidth, mHeight, mRate, 1);
                }
                ZUKTime::Sleep(30);
            }
            zuk::Ndi::sendDestroy(s);
        });
    }
    ~StillSource()
    {
        mRun = false;
        mThread.join();
    }

private:
    std::string mName;
    int mWidth, mHeight, mRate;
    std::vector<uint8_t> mPicture;
    std::atomic<bool> mRun{true};
    std::thread mThread;
};

struct Uyvy {
    uint8_t cb, y, cr;
};
// Four colours, apart in every component.
const Uyvy kColours[4] = {{90, 60, 160}, {160, 110, 90}, {128, 170, 128}, {200, 210, 60}};

// A picture whose pixel pairs take colour `colourOf(x, y)`.
template <typename F>
std::vector<uint8_t> Paint(int width, int height, F colourOf)
{
    std::vector<uint8_t> p(size_t(width) * size_t(height) * 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 2) {
            const Uyvy c = kColours[colourOf(x, y)];
            uint8_t* o = p.data() + (size_t(y) * size_t(width) + size_t(x)) * 2;
            o[0] = c.cb;
            o[1] = o[3] = c.y;
            o[2] = c.cr;
        }
    return p;
}

// The first byte at which two pictures differ by more than the 8 to 10 to 8
// bit round trip may (-1: none).
long long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 2)
            return (long long)i;
    return -1;
}

bool Flat(const std::vector<uint8_t>& p, const Uyvy& c)
{
    for (size_t i = 0; i + 3 < p.size(); i += 4)
        if (std::abs(p[i] - c.cb) > 2 || std::abs(p[i + 1] - c.y) > 2 || std::abs(p[i + 2] - c.cr) > 2 ||
            std::abs(p[i + 3] - c.y) > 2)
            return false;
    return !p.empty();
}

struct PlayoutCase {
    const char* name;
    int32_t type;
    SDI4KTransport transport;
    int width, height;
    uint32_t division;  // of the card's frame store: 0, 1 squares, 2 interleave
    int rate = 60;      // frames a second the source names
};

class PlayoutE2E : public ::testing::TestWithParam<PlayoutCase> {
protected:
    void SetUp() override
    {
        sim = e2e::ResetSimulatorWithNdi();
        if (sim)
            sim->KeepPlayout(true);
        // The folder where the simulator answers readers of other processes.
        const char* dir = std::getenv("ZUK_KDR7_SIM_PLAYOUT_DIR");
        ASSERT_NE(dir, nullptr);
        ::mkdir(dir, 0700);
    }
    void TearDown() override
    {
        if (sim)
            sim->ResetAll();
        if (const char* dir = std::getenv("ZUK_KDR7_SIM_PLAYOUT_DIR"))
            QDir(dir).removeRecursively();
    }
    KDR7SimTestAPI* sim = nullptr;
};

}  // namespace

// What `ndi-tool send`-like sources send plays out in its place: HD on SDI
// output 1; 4K on outputs 1-4, each link carrying its quadrant (square
// division) or its interleaved samples (two-sample interleave: links 1 and 2
// the even lines, 3 and 4 the odd ones; links 1 and 3 the even sample pairs).
TEST_P(PlayoutE2E, PlaysOutWhatTheSourceSentOnEveryLink)
{
    if (!sim)
        return;
    const PlayoutCase c = GetParam();
    const bool fourK = c.type == Engine::k4K;
    // HD and square division: colour k in quadrant k; interleave: colour k
    // on the samples of link k + 1.
    const auto colourOf = [&](int x, int y) {
        if (c.division == 2)
            return (y % 2) * 2 + (x / 2) % 2;
        return (y >= c.height / 2 ? 2 : 0) + (x >= c.width / 2 ? 1 : 0);
    };
    const std::vector<uint8_t> sent = Paint(c.width, c.height, colourOf);
    StillSource source(c.name, c.width, c.height, sent, {}, c.rate);
    // Two-sample interleave at 30 frames a second goes on two outputs of two
    // data streams each.
    const bool twoLinks = c.division == 2 && c.rate <= 30;
    EngineNDIToSDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, c.type));
    if (fourK) {
        ASSERT_EQ(engine.Set4kTransport(0, c.transport), 0);
    }
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 0, std::string("E2E (") + c.name + ")"));
    ASSERT_EQ(engine.StartChannel(0), 0);

    // The whole picture (4K: the four links put together as the card
    // divides them) once it has come through.
    std::vector<uint8_t> out;
    KDR7SimOutputPicture info;
    const unsigned links = !fourK ? 1 : twoLinks ? 2 : 4;
    const bool arrived = e2e::WaitFor([&] {
        return sim->OutputPicture(0, 1, links, info, out) && int(info.width) == c.width &&
               int(info.height) == c.height && FirstDifference(out, sent) < 0;
    });
    EXPECT_TRUE(arrived) << "size " << info.width << "x" << info.height << ", first difference at byte "
                         << FirstDifference(out, sent);
    EXPECT_EQ(info.division, c.division);
    EXPECT_GT(info.frames, 0u);

    // The reader of another process gets the same picture as a PPM: the
    // colour of each quadrant (interleave: of each sample pair of the first
    // two lines) everywhere it should be.
    const char* playoutDir = std::getenv("ZUK_KDR7_SIM_PLAYOUT_DIR");
    ASSERT_NE(playoutDir, nullptr);
    const std::string file = std::string(playoutDir) + "/out.ppm";
    ASSERT_EQ(RunTool("ZUK_KDR7SIM_PLAYOUT", "--dir " + Quoted(playoutDir) + " --output 1 --links " +
                                                 std::to_string(links) + " --out " + Quoted(file) + " --wait 120"),
              0);
    PictureFile ppm;
    ASSERT_TRUE(ReadPictureFile(file, ppm));
    std::remove(file.c_str());
    ASSERT_EQ(ppm.width, c.width);
    ASSERT_EQ(ppm.height, c.height);
    for (int y : {0, 1, c.height / 2 - 1, c.height / 2, c.height - 2, c.height - 1})
        for (int x : {0, 2, c.width / 2 - 2, c.width / 2, c.width - 4, c.width - 2}) {
            // Pixels of one colour in the sent picture are of one colour in the file.
            const int k = colourOf(x, y);
            const int x0 = k % 2 == 0 ? 0 : (c.division == 2 ? 2 : c.width / 2), y0 = k / 2 == 0 ? 0 : (c.division == 2 ? 1 : c.height / 2);
            EXPECT_EQ(0, std::memcmp(ppm.At(x, y), ppm.At(x0, y0), 3)) << x << "," << y;
        }
    for (int k = 1; k < 4; ++k) {
        const int xk = k % 2 == 0 ? 0 : (c.division == 2 ? 2 : c.width / 2), yk = k / 2 == 0 ? 0 : (c.division == 2 ? 1 : c.height / 2);
        EXPECT_NE(0, std::memcmp(ppm.At(xk, yk), ppm.At(0, 0), 3)) << "colour " << k << " differs from colour 0";
    }
    if (fourK) {
        // Each output's own stream (with two links, the first streams: sub-images 1 and 3).
        for (unsigned output = 1; output <= (twoLinks ? 2u : 4u); ++output) {
            ASSERT_TRUE(sim->OutputPicture(0, output, 1, info, out)) << "output " << output;
            EXPECT_EQ(info.width, 1920u);
            EXPECT_EQ(info.height, 1080u);
            EXPECT_TRUE(Flat(out, kColours[twoLinks ? 2 * (output - 1) : output - 1]))
                << "output " << output << " carries its own part";
        }
    }
    engine.Close();
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayoutE2E,
                         ::testing::Values(PlayoutCase{"E2E OUT HD", Engine::kFourChannels, 0, 1920, 1080, 0},
                                           PlayoutCase{"E2E OUT SQ", Engine::k4K, 0, 3840, 2160, 1},
                                           PlayoutCase{"E2E OUT 2SI", Engine::k4K, 1, 3840, 2160, 2},
                                           PlayoutCase{"E2E OUT 2SI30", Engine::k4K, 1, 3840, 2160, 2, 30}),
                         [](const ::testing::TestParamInfo<PlayoutCase>& info) {
                             return std::string(info.param.division == 0   ? "Hd"
                                                : info.param.division == 1 ? "SquareDivision"
                                                : info.param.rate <= 30    ? "TwoSampleInterleaveTwoLinks"
                                                                           : "TwoSampleInterleave");
                         });

// Video plus key played out: the fill on SDI output 1, the key on output 2
// as a luma signal, black (16) where the source's alpha is 0 and white (235)
// where it is 255, in the place the alpha has.
TEST(PlayoutVideoKeyE2E, TheKeyGoesOutOnTheNextOutput)
{
    KDR7SimTestAPI* sim = e2e::ResetSimulatorWithNdi();
    if (!sim)
        return;
    sim->KeepPlayout(true);
    const int w = 1920, h = 1080;
    const auto quadrant = [&](int x, int y) { return (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0); };
    const uint8_t alphaOf[4] = {0, 255, 255, 0};
    std::vector<uint8_t> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * size_t(w) + size_t(x)] = alphaOf[quadrant(x, y)];
    StillSource source("E2E OUT VK", w, h, Paint(w, h, quadrant), alpha);
    EngineNDIToSDI engine(0, 0);
    ASSERT_NO_FATAL_FAILURE(e2e::OpenEngine(engine, Engine::kVideoKey));
    ASSERT_NO_FATAL_FAILURE(e2e::NameChannel(engine, 0, "E2E (E2E OUT VK)"));
    ASSERT_EQ(engine.StartChannel(0), 0);

    std::vector<uint8_t> key;
    KDR7SimOutputPicture info;
    auto keyLuma = [&](int x, int y) { return int(key[(size_t(y) * size_t(w) + size_t(x)) * 2 + 1]); };
    const bool arrived = e2e::WaitFor([&] {
        return sim->OutputPicture(0, 2, 1, info, key) && int(info.width) == w && keyLuma(w - 2, 0) > 200;
    });
    ASSERT_TRUE(arrived) << "no key on output 2";
    EXPECT_TRUE(info.key);
    for (int y : {0, h / 2 - 1, h / 2, h - 1})
        for (int x : {0, w / 2 - 2, w / 2, w - 2})
            EXPECT_EQ(keyLuma(x, y), alphaOf[quadrant(x, y)] ? 235 : 16) << x << "," << y;
    // The fill: one flat colour per quadrant, four different ones (looked
    // at away from the edges, where the card's chroma filter blends them).
    std::vector<uint8_t> fill;
    ASSERT_TRUE(sim->OutputPicture(0, 1, 1, info, fill));
    EXPECT_FALSE(info.key);
    ASSERT_EQ(fill.size(), size_t(w) * size_t(h) * 2);
    auto at = [&](int x, int y) { return fill.data() + (size_t(y) * size_t(w) + size_t(x)) * 2 / 4 * 4; };
    for (int k = 0; k < 4; ++k) {
        const int x0 = (k % 2) * (w / 2) + 16, y0 = (k / 2) * (h / 2) + 16;
        EXPECT_EQ(0, std::memcmp(at(x0, y0), at(x0 + w / 2 - 48, y0 + h / 2 - 48), 4)) << "quadrant " << k;
        for (int j = 0; j < k; ++j)
            EXPECT_NE(0, std::memcmp(at(x0, y0), at((j % 2) * (w / 2) + 16, (j / 2) * (h / 2) + 16), 4)) << k << " " << j;
    }
    engine.Close();
    sim->ResetAll();
}
