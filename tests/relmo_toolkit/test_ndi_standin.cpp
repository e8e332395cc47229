// The stand-in NDI runtime driven through the service's binding: discovery,
// connections, capture, tally, colour formats, fields, the frame
// synchroniser, a cross-process stream and malformed peers.
#include "ndi.h"
#include "standin.h"
#include "standin_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using zuk::Ndi;
using zuk::NdiSource;

namespace {

// These three strings must stay above g_environment: globals in one source file are constructed in
// order of declaration, and its constructor assigns to them.
std::string g_runtimeDir;
std::string g_traceFile;
std::string g_configDir;
const char* kHost = "relmo-test";

// Runs before main: the binding reads its environment on first use.
struct Environment
{
    Environment()
    {
        g_runtimeDir = testsupport::makeTempDir("standin");
        g_traceFile = testsupport::makeTempDir("trace") + "/trace.jsonl";
        g_configDir = testsupport::makeTempDir("config");
        // The temporary stream closes at the end of this statement, so the configuration file is
        // complete on disk before the first Ndi call initialises the runtime, which reports it in
        // the trace.
        std::ofstream(g_configDir + "/ndi-config.v1.json") << "{\n    \"ndi\": {\n    }\n}\n";
        standintest::useStandin(g_runtimeDir, g_traceFile, g_configDir, kHost);
    }
} g_environment;

// Senders appear as "host (name)": listed("LATE") is "relmo-test (LATE)". A receiver has to ask
// for this full form.
std::string listed(const std::string& name)
{
    return std::string(kHost) + " (" + name + ")";
}

using standintest::spawnTool;
using standintest::waitFor;

// A new finder per call makes the result a fresh look instead of one finder's history. The list is
// still used after the finder that produced it is gone.
std::vector<NdiSource> currentSources(bool showLocal = true)
{
    auto finder = Ndi::findCreate(showLocal, "", "");
    auto list = Ndi::sourceListGet(finder, true, "", "");
    Ndi::findDestroy(finder);
    return list;
}

int countListed(const std::string& fullName)
{
    int n = 0;
    for (const auto& s : currentSources())
        n += s.name() == fullName ? 1 : 0;
    return n;
}

// The URL stays empty, so the runtime has to find the sender by name; that lets a receiver exist
// before its sender does. The caller destroys the result.
NDIlib_recv_instance_t makeReceiver(const std::string& source, int colour = NDIlib_recv_color_format_fastest,
                                    bool fields = true, const std::string& name = "test-receiver")
{
    return Ndi::receiveCreate(NdiSource(source, ""), name, NDIlib_recv_color_format_e(colour),
                              NDIlib_recv_bandwidth_highest, fields);
}

struct TestPicture
{
    uint32_t fourcc;
    int xres, yres, stride;
    std::vector<uint8_t> data;
};

// Fills a picture with one recognisable value per component, so that a conversion can be checked
// on a single byte: luma 235, chroma 128 and key 77, or the bytes 10, 20, 30, 77 for the four-byte
// formats.
TestPicture uniformPicture(uint32_t fourcc, int xres, int yres)
{
    TestPicture p {fourcc, xres, yres, ndistandin::packedStride(fourcc, xres), {}};
    p.data.assign(ndistandin::packedVideoSize(fourcc, xres, yres), 0);
    const size_t pixels = size_t(xres) * size_t(yres);
    uint8_t* d = p.data.data();
    switch (fourcc) {
    case NDIlib_FourCC_video_type_UYVY:
    case NDIlib_FourCC_video_type_UYVA:
        // UYVY alternates chroma and luma, so pixel i has its luma at byte 2i + 1. UYVA adds a
        // one-byte key plane behind that: 32x8 has 256 pixels, and the key fills bytes 512 to 767.
        for (size_t i = 0; i < pixels; ++i)
            d[2 * i] = 128, d[2 * i + 1] = 235;
        if (fourcc == NDIlib_FourCC_video_type_UYVA)
            std::memset(d + 2 * pixels, 77, pixels);
        break;
    case NDIlib_FourCC_video_type_P216:
    case NDIlib_FourCC_video_type_PA16:
        // These are 16-bit samples, low byte first: 0 and 235 make 60160, whose high byte is the
        // 8-bit luma. The planes follow one another: at 32x8, Y starts at byte 0, CbCr at 512 and
        // the PA16 key at 1024.
        for (size_t i = 0; i < pixels; ++i) {
            d[2 * i] = 0, d[2 * i + 1] = 235;                         // Y
            d[2 * pixels + 2 * i] = 0, d[2 * pixels + 2 * i + 1] = 128; // CbCr
        }
        if (fourcc == NDIlib_FourCC_video_type_PA16)
            for (size_t i = 0; i < pixels; ++i)
                d[4 * pixels + 2 * i] = 0, d[4 * pixels + 2 * i + 1] = 77;
        break;
    default:
        // The bytes are the same whatever the channel order of the format: 10 is blue in BGRA but
        // red in RGBA. That makes a missing swizzle visible, since RGBA converted to BGRA must
        // start with 30.
        for (size_t i = 0; i < pixels; ++i)
            d[4 * i] = 10, d[4 * i + 1] = 20, d[4 * i + 2] = 30, d[4 * i + 3] = 77;
    }
    return p;
}

// The timecode 1234 and the rate 30000/1001 are marks that the colour test looks for on the
// receiving side. Some callers pass temporary pictures, so the pixels must not be needed once
// sendVideo has returned.
void sendPicture(NDIlib_send_instance_t sender, const TestPicture& p,
                 NDIlib_frame_format_type_e type = NDIlib_frame_format_type_progressive)
{
    NDIlib_video_frame_v2_t v;
    v.xres = p.xres;
    v.yres = p.yres;
    v.FourCC = NDIlib_FourCC_video_type_e(p.fourcc);
    v.frame_rate_N = 30000;
    v.frame_rate_D = 1001;
    v.picture_aspect_ratio = 16.0f / 9.0f;
    v.frame_format_type = type;
    v.timecode = 1234;
    v.line_stride_in_bytes = p.stride;
    v.p_data = const_cast<uint8_t*>(p.data.data());
    Ndi::sendVideo(sender, &v);
}

// The caller keeps phase, so consecutive blocks join without a jump. The value is taken before the
// phase moves on, so a tone started at 0 opens with a zero sample; for 1000 Hz at 48000 the next
// is 0.5 * sin(2 * pi / 48), about 0.065. Half amplitude keeps the scaled value well inside
// int32_t.
void sendTone(NDIlib_send_instance_t sender, int rate, int channels, int samples, double frequency, double& phase)
{
    std::vector<int32_t> data(size_t(channels) * size_t(samples));
    for (int s = 0; s < samples; ++s) {
        const double value = 0.5 * std::sin(phase);
        phase += 2 * M_PI * frequency / rate;
        for (int c = 0; c < channels; ++c)
            data[size_t(s) * size_t(channels) + size_t(c)] = int32_t(value * 2147483647.0);
    }
    NDIlib_audio_frame_interleaved_32s_t a;
    a.sample_rate = rate;
    a.no_channels = channels;
    a.no_samples = samples;
    a.reference_level = 0;
    a.p_data = data.data();
    Ndi::sendAudio(sender, &a);
}

// Captures until a frame of the given type arrives (bounded).
NDIlib_frame_type_e captureType(NDIlib_recv_instance_t r, NDIlib_frame_type_e wanted, NDIlib_video_frame_v2_t* v,
                                NDIlib_audio_frame_v2_t* a)
{
    // 100 tries of up to 50 ms bound the wait at about five seconds. An audio or video frame of
    // the other kind uses up one try and is freed here; the wanted frame is handed over unfreed,
    // so the caller has to release it with the same receiver.
    for (int i = 0; i < 100; ++i) {
        const auto type = Ndi::receiveCapture(r, v, a, nullptr, 50);
        if (type == wanted)
            return type;
        if (type == NDIlib_frame_type_video)
            Ndi::receiveFreeVideo(r, v);
        if (type == NDIlib_frame_type_audio)
            Ndi::receiveFreeAudio(r, a);
    }
    return NDIlib_frame_type_none;
}

TEST(NdiStandin, LoadsAndSawTheConfigurationFileAtInitialize)
{
    ASSERT_TRUE(Ndi::isValid());
    EXPECT_EQ(Ndi::ndiVersion(), "NDI stand-in runtime 5.0.0");
    const std::string trace = testsupport::readFile(g_traceFile);
    EXPECT_NE(trace.find("\"event\":\"config\""), std::string::npos);
    EXPECT_NE(trace.find("\"present\":true"), std::string::npos) << trace;
    EXPECT_NE(trace.find("ndi-config.v1.json"), std::string::npos);
}

TEST(NdiStandin, DiscoveryListsSendersByHostAndNameKeepsDuplicatesAndDropsDestroyed)
{
    auto a = Ndi::sendCreate("DISC A", "", false, false);
    auto b = Ndi::sendCreate("DISC A", "", false, false);
    ASSERT_TRUE(a && b);
    std::vector<NdiSource> sources = currentSources();
    int found = 0;
    for (const auto& s : sources) {
        if (s.name() == listed("DISC A")) {
            ++found;
            EXPECT_EQ(s.url().compare(0, 5, "unix:"), 0) << s.url();
        }
    }
    EXPECT_EQ(found, 2);

    std::vector<NdiSource> kept;
    auto finder = Ndi::findCreate(true, "", "");
    EXPECT_TRUE(Ndi::sourceListUpdate(kept, finder, true, "", ""));
    // The name is the identity: one entry, holding the URL reported last.
    int entries = 0;
    for (const auto& k : kept)
        entries += k.name() == listed("DISC A") ? 1 : 0;
    EXPECT_EQ(entries, 1);
    Ndi::findDestroy(finder);

    Ndi::sendDestroy(a);
    Ndi::sendDestroy(b);
    // Checked without waiting: a destroyed sender has to be gone from the very next listing.
    EXPECT_EQ(countListed(listed("DISC A")), 0);
}

TEST(NdiStandin, DiscoveryHidesLocalSourcesOnRequestAndHonoursGroups)
{
    ::setenv("NDI_STANDIN_HOST", "other-host", 1);
    // The sender takes its host from the environment when it is created, so the variable is
    // changed for this one call and put back before the next sender.
    auto remote = Ndi::sendCreate("FAR", "", false, false);
    ::setenv("NDI_STANDIN_HOST", kHost, 1);
    auto local = Ndi::sendCreate("NEAR", "", false, false);
    auto grouped = Ndi::sendCreate("GROUPED", "studio b", false, false);
    ASSERT_TRUE(remote && local && grouped);

    bool sawFar = false, sawNear = false, sawGrouped = false;
    for (const auto& s : currentSources(false)) {
        sawFar = sawFar || s.name() == "other-host (FAR)";
        sawNear = sawNear || s.name() == listed("NEAR");
        sawGrouped = sawGrouped || s.name() == listed("GROUPED");
    }
    EXPECT_TRUE(sawFar);
    EXPECT_FALSE(sawNear);
    EXPECT_FALSE(sawGrouped);
    Ndi::sendDestroy(remote);
    Ndi::sendDestroy(local);
    Ndi::sendDestroy(grouped);
}

TEST(NdiStandin, DiscoveryAcrossProcessesAndAfterKill9)
{
    const pid_t pid = spawnTool({"send", "--name", "PROC", "--size", "64x32", "--clock", "--seconds", "60"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(waitFor([] { return countListed(listed("PROC")) == 1; }));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // SIGKILL gives the tool no chance to withdraw its announcement, so the survivors have to
    // notice the death. The waitpid before this matters: an unreaped child still exists as a
    // zombie under its pid.
    EXPECT_EQ(countListed(listed("PROC")), 0);
    // The dead process's announcement and socket are gone too.
    int leftovers = 0;
    // rfind with position 0 is a starts-with test. The "-" after the pid keeps process 12 from
    // matching files of process 123.
    if (DIR* d = ::opendir(g_runtimeDir.c_str())) {
        while (dirent* e = ::readdir(d))
            leftovers += std::string(e->d_name).rfind(std::to_string(pid) + "-", 0) == 0 ? 1 : 0;
        ::closedir(d);
    }
    EXPECT_EQ(leftovers, 0);
}

TEST(NdiStandin, ReceiverCreatedBeforeItsSenderConnectsAndReconnects)
{
    auto r = makeReceiver(listed("LATE"));
    ASSERT_TRUE(r);
    EXPECT_EQ(Ndi::receiveNumberOfConnections(r), 0);
    auto s = Ndi::sendCreate("LATE", "", false, false);
    ASSERT_TRUE(s);
    // Connecting happens in the background, hence the polling here, while the sender's own count
    // below takes a timeout and does the waiting itself.
    EXPECT_TRUE(waitFor([&] { return Ndi::receiveNumberOfConnections(r) == 1; }));
    EXPECT_EQ(Ndi::sendNumberOfConnections(s, 2000), 1);
    EXPECT_NE(testsupport::readFile(g_traceFile).find("\"receiver\":\"test-receiver\""), std::string::npos);

    Ndi::sendDestroy(s);
    EXPECT_TRUE(waitFor([&] { return Ndi::receiveNumberOfConnections(r) == 0; }));
    s = Ndi::sendCreate("LATE", "", false, false); // a new socket
    EXPECT_TRUE(waitFor([&] { return Ndi::receiveNumberOfConnections(r) == 1; }));
    Ndi::receiveDestroy(r);
    EXPECT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(s, 0) == 0; }));
    Ndi::sendDestroy(s);
}

TEST(NdiStandin, CaptureTimesOutWithoutSourceAndReturnsOnlyAskedKinds)
{
    auto lonely = makeReceiver(listed("NOBODY"));
    NDIlib_video_frame_v2_t v;
    NDIlib_audio_frame_v2_t a;
    EXPECT_EQ(Ndi::receiveCapture(lonely, &v, &a, nullptr, 30), NDIlib_frame_type_none);
    Ndi::receiveDestroy(lonely);
    EXPECT_EQ(Ndi::receiveCapture(nullptr, &v, &a, nullptr, 30), NDIlib_frame_type_error);

    auto s = Ndi::sendCreate("KINDS", "", false, false);
    auto r = makeReceiver(listed("KINDS"));
    // Waiting for the connection matters because frames sent earlier would have no receiver to go
    // to.
    ASSERT_EQ(Ndi::sendNumberOfConnections(s, 3000), 1);
    const TestPicture p = uniformPicture(NDIlib_FourCC_video_type_UYVY, 64, 16);
    double phase = 0;
    sendPicture(s, p);
    sendTone(s, 48000, 2, 800, 1000, phase);
    // Video not asked for: the picture is discarded and the audio arrives.
    ASSERT_EQ(captureType(r, NDIlib_frame_type_audio, nullptr, &a), NDIlib_frame_type_audio);
    EXPECT_EQ(a.no_samples, 800);
    EXPECT_EQ(a.no_channels, 2);
    // Audio arrives planar: the samples of channel 0 come first, 800 floats of 4 bytes, so channel
    // 1 starts 3200 bytes in. p_data[1] is thus the second sample of channel 0, about 0.065, and
    // not the first of channel 1 as in the interleaved block that was sent.
    EXPECT_EQ(a.channel_stride_in_bytes, 800 * 4);
    EXPECT_NEAR(a.p_data[1], 0.5 * std::sin(2 * M_PI * 1000 / 48000), 1e-6);
    Ndi::receiveFreeAudio(r, &a);
    EXPECT_EQ(Ndi::receiveCapture(r, &v, &a, nullptr, 20), NDIlib_frame_type_none);
    Ndi::receiveDestroy(r);
    Ndi::sendDestroy(s);
}

TEST(NdiStandin, TallyReachesTheSenderBothWays)
{
    auto programReceiver = makeReceiver(listed("TALLY"));
    NDIlib_tally_t program;
    program.on_program = true;
    EXPECT_TRUE(Ndi::receiveSetTally(programReceiver, &program)); // before the sender exists
    auto s = Ndi::sendCreate("TALLY", "", false, false);
    NDIlib_tally_t seen;
    // The return value of sendGetTally is ignored because it tells whether the tally changed, not
    // what it is. The wait looks at the content of seen instead.
    EXPECT_TRUE(waitFor([&] {
        Ndi::sendGetTally(s, &seen, 50);
        return seen.on_program;
    }));
    EXPECT_FALSE(seen.on_preview);
    EXPECT_FALSE(Ndi::sendGetTally(s, &seen, 0)); // unchanged since the last call
    EXPECT_TRUE(seen.on_program);

    auto previewReceiver = makeReceiver(listed("TALLY"));
    NDIlib_tally_t preview;
    preview.on_preview = true;
    Ndi::receiveSetTally(previewReceiver, &preview);
    // The sender sees the flags of its receivers combined: one holds program, the other preview,
    // so both are set. When the program receiver goes, its flag goes with it and preview stays.
    EXPECT_TRUE(waitFor([&] {
        Ndi::sendGetTally(s, &seen, 50);
        return seen.on_program && seen.on_preview;
    }));
    Ndi::receiveDestroy(programReceiver);
    EXPECT_TRUE(waitFor([&] {
        Ndi::sendGetTally(s, &seen, 50);
        return !seen.on_program && seen.on_preview;
    }));
    NDIlib_tally_t none;
    Ndi::receiveSetTally(previewReceiver, &none);
    EXPECT_TRUE(waitFor([&] {
        Ndi::sendGetTally(s, &seen, 50);
        return !seen.on_program && !seen.on_preview;
    }));
    Ndi::receiveDestroy(previewReceiver);
    Ndi::sendDestroy(s);
}

TEST(NdiStandin, ColourFormatsDeliverTheExpectedFourCC)
{
    struct Case
    {
        uint32_t source;
        uint32_t colour1;
        uint32_t colour100;
    };
    // Each row gives what a source format becomes under UYVY_BGRA and under fastest. YCbCr sources
    // without a key end as UYVY, those with a key as BGRA or UYVA; the RGB family ends as BGRA
    // under both settings.
    const Case cases[] = {
        {NDIlib_FourCC_video_type_UYVY, NDIlib_FourCC_video_type_UYVY, NDIlib_FourCC_video_type_UYVY},
        {NDIlib_FourCC_video_type_P216, NDIlib_FourCC_video_type_UYVY, NDIlib_FourCC_video_type_UYVY},
        {NDIlib_FourCC_video_type_UYVA, NDIlib_FourCC_video_type_BGRA, NDIlib_FourCC_video_type_UYVA},
        {NDIlib_FourCC_video_type_PA16, NDIlib_FourCC_video_type_BGRA, NDIlib_FourCC_video_type_UYVA},
        {NDIlib_FourCC_video_type_BGRA, NDIlib_FourCC_video_type_BGRA, NDIlib_FourCC_video_type_BGRA},
        {NDIlib_FourCC_video_type_BGRX, NDIlib_FourCC_video_type_BGRA, NDIlib_FourCC_video_type_BGRA},
        {NDIlib_FourCC_video_type_RGBA, NDIlib_FourCC_video_type_BGRA, NDIlib_FourCC_video_type_BGRA},
        {NDIlib_FourCC_video_type_RGBX, NDIlib_FourCC_video_type_BGRA, NDIlib_FourCC_video_type_BGRA},
    };
    auto s = Ndi::sendCreate("COLOURS", "", false, false);
    auto r1 = makeReceiver(listed("COLOURS"), NDIlib_recv_color_format_UYVY_BGRA);
    auto r100 = makeReceiver(listed("COLOURS"), NDIlib_recv_color_format_fastest);
    // Both receivers must be connected before the first picture goes out, or one of them would
    // wait for a frame it was not sent.
    ASSERT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(s, 0) == 2; }));
    for (const Case& c : cases) {
        const TestPicture p = uniformPicture(c.source, 32, 8);
        sendPicture(s, p);
        for (auto [r, expected] : {std::make_pair(r1, c.colour1), std::make_pair(r100, c.colour100)}) {
            NDIlib_video_frame_v2_t v;
            ASSERT_EQ(captureType(r, NDIlib_frame_type_video, &v, nullptr), NDIlib_frame_type_video);
            EXPECT_EQ(uint32_t(v.FourCC), expected) << ndistandin::packedStride(c.source, 1);
            EXPECT_EQ(v.xres, 32);
            EXPECT_EQ(v.frame_rate_N, 30000);
            EXPECT_EQ(v.frame_rate_D, 1001);
            EXPECT_EQ(v.timecode, 1234);
            EXPECT_EQ(v.line_stride_in_bytes, ndistandin::packedStride(expected, 32));
            if (expected == NDIlib_FourCC_video_type_UYVY || expected == NDIlib_FourCC_video_type_UYVA) {
                EXPECT_EQ(v.p_data[1], 235); // luma survives P216 -> UYVY
                if (expected == NDIlib_FourCC_video_type_UYVA) {
                    EXPECT_EQ(v.p_data[size_t(v.yres) * size_t(v.line_stride_in_bytes)], 77); // key plane
                }
            } else if (c.source == NDIlib_FourCC_video_type_RGBA) {
                EXPECT_EQ(v.p_data[0], 30); // swizzled to B, G, R, A
                EXPECT_EQ(v.p_data[3], 77);
            } else if (c.source == NDIlib_FourCC_video_type_BGRX) {
                EXPECT_EQ(v.p_data[3], 255); // X becomes opaque
            } else if (c.source == NDIlib_FourCC_video_type_UYVA) {
                // Video-range luma 235 with neutral chroma 128 is white, so green must reach 255;
                // finding 235 here would mean the range was not expanded.
                EXPECT_EQ(v.p_data[1], 255); // white
                EXPECT_EQ(v.p_data[3], 77);  // key becomes alpha
            }
            Ndi::receiveFreeVideo(r, &v);
        }
    }
    Ndi::receiveDestroy(r1);
    Ndi::receiveDestroy(r100);
    Ndi::sendDestroy(s);
}

TEST(NdiStandin, FieldsArriveAsFieldsOrWovenPictures)
{
    auto s = Ndi::sendCreate("FIELDS", "", false, false);
    auto withFields = makeReceiver(listed("FIELDS"), NDIlib_recv_color_format_fastest, true);
    auto woven = makeReceiver(listed("FIELDS"), NDIlib_recv_color_format_fastest, false);
    ASSERT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(s, 0) == 2; }));
    // A 16-line picture whose line n has luma n, sent as two fields.
    const int xres = 8, yres = 16, stride = 2 * xres;
    std::vector<uint8_t> frame(size_t(stride) * yres);
    for (int line = 0; line < yres; ++line)
        for (int x = 0; x < xres; ++x)
            frame[size_t(line * stride + 2 * x)] = 128, frame[size_t(line * stride + 2 * x + 1)] = uint8_t(line);
    NDIlib_video_frame_v2_t v;
    v.xres = xres;
    // A field has 8 lines, and doubling the stride to 32 bytes steps over the other field's lines.
    // Both fields can thus be sent straight out of one frame buffer, the second starting one line
    // further down.
    v.yres = yres / 2;
    v.FourCC = NDIlib_FourCC_video_type_UYVY;
    v.line_stride_in_bytes = 2 * stride;
    v.frame_format_type = NDIlib_frame_format_type_field_0;
    v.p_data = frame.data();
    Ndi::sendVideo(s, &v);
    v.frame_format_type = NDIlib_frame_format_type_field_1;
    v.p_data = frame.data() + stride;
    Ndi::sendVideo(s, &v);

    NDIlib_video_frame_v2_t f;
    ASSERT_EQ(captureType(withFields, NDIlib_frame_type_video, &f, nullptr), NDIlib_frame_type_video);
    EXPECT_EQ(f.frame_format_type, NDIlib_frame_format_type_field_0);
    EXPECT_EQ(f.yres, 8);
    EXPECT_EQ(f.line_stride_in_bytes, stride);
    EXPECT_EQ(f.p_data[stride + 1], 2); // second line of field 0 is picture line 2
    Ndi::receiveFreeVideo(withFields, &f);
    ASSERT_EQ(captureType(withFields, NDIlib_frame_type_video, &f, nullptr), NDIlib_frame_type_video);
    EXPECT_EQ(f.frame_format_type, NDIlib_frame_format_type_field_1);
    EXPECT_EQ(f.p_data[1], 1);
    Ndi::receiveFreeVideo(withFields, &f);

    // This receiver refuses fields, so it gets one picture for the two sends, 16 lines high. Line
    // n holding luma n proves that field 0 went to the even lines and field 1 to the odd ones.
    ASSERT_EQ(captureType(woven, NDIlib_frame_type_video, &f, nullptr), NDIlib_frame_type_video);
    EXPECT_EQ(f.frame_format_type, NDIlib_frame_format_type_interleaved);
    EXPECT_EQ(f.yres, 16);
    for (int line = 0; line < yres; ++line)
        EXPECT_EQ(f.p_data[size_t(line * stride + 1)], line);
    Ndi::receiveFreeVideo(woven, &f);
    Ndi::receiveDestroy(withFields);
    Ndi::receiveDestroy(woven);
    Ndi::sendDestroy(s);
}

TEST(NdiStandin, FrameSynchroniserRepeatsPicturesAndDeliversExactSampleCounts)
{
    auto r = makeReceiver(listed("SYNC"));
    auto fs = Ndi::frameSyncCreate(r);
    ASSERT_TRUE(fs);
    NDIlib_video_frame_v2_t v;
    // Before the sender exists the synchroniser still answers: a picture request yields a null
    // p_data, an audio request a full block of silence. The frame is handed back in both cases.
    Ndi::frameSyncCaptureVideo(fs, &v, NDIlib_frame_format_type_progressive);
    EXPECT_EQ(v.p_data, nullptr); // nothing yet
    Ndi::frameSyncFreeVideo(fs, &v);
    NDIlib_audio_frame_v2_t a;
    Ndi::frameSyncCaptureAudio(fs, &a, 48000, 8, 801);
    ASSERT_NE(a.p_data, nullptr);
    EXPECT_EQ(a.no_samples, 801);
    EXPECT_EQ(a.no_channels, 8);
    EXPECT_EQ(a.p_data[0], 0.0f); // silence before any audio
    Ndi::frameSyncFreeAudio(fs, &a);

    auto s = Ndi::sendCreate("SYNC", "", false, false);
    ASSERT_EQ(Ndi::sendNumberOfConnections(s, 3000), 1);
    sendPicture(s, uniformPicture(NDIlib_FourCC_video_type_UYVY, 32, 8));
    ASSERT_TRUE(waitFor([&] {
        // The frame is released before the lambda returns, so just the yes or no leaves it and the
        // loop below fetches the picture anew. The sender sent it once, so those later fetches
        // must repeat it.
        Ndi::frameSyncCaptureVideo(fs, &v, NDIlib_frame_format_type_progressive);
        const bool got = v.p_data != nullptr;
        Ndi::frameSyncFreeVideo(fs, &v);
        return got;
    }));
    for (int repeat = 0; repeat < 2; ++repeat) { // the same picture again
        Ndi::frameSyncCaptureVideo(fs, &v, NDIlib_frame_format_type_progressive);
        ASSERT_NE(v.p_data, nullptr);
        EXPECT_EQ(v.xres, 32);
        EXPECT_EQ(v.p_data[1], 235);
        Ndi::frameSyncFreeVideo(fs, &v);
    }

    // 2 channels at 44.1 kHz in, 8 channels at 48 kHz out: the pitch stays
    // and the extra channels are silent.
    double phase = 0;
    // Eight blocks of 1000 samples at 44.1 kHz last about 181 ms, some 8700 samples at 48 kHz. The
    // captures below take 3202, so the tone is long enough not to end in silence.
    for (int block = 0; block < 8; ++block)
        sendTone(s, 44100, 2, 1000, 1000.0, phase);
    NDIlib_recv_queue_t queue;
    NDIlib_recv_performance_t total, dropped;
    ASSERT_TRUE(waitFor([&] {
        Ndi::frameSyncCaptureAudio(fs, &a, 48000, 8, 0); // drains without taking samples
        Ndi::frameSyncFreeAudio(fs, &a);
        Ndi::recvGetQueue(r, &queue);
        Ndi::recvGetPerformance(r, &total, &dropped);
        // Eight frames received and none queued means the synchroniser has taken in the whole
        // tone. Going on earlier could let a capture reach the end of what had arrived.
        return total.audio_frames == 8 && queue.audio_frames == 0;
    }));
    std::vector<float> first;
    // Uneven block sizes check that the asked count is delivered exactly and that the tone runs on
    // across calls. Channel c starts at sample c * n, so 5 * n reads one of the channels without
    // input.
    for (int n : {800, 801, 1601}) {
        Ndi::frameSyncCaptureAudio(fs, &a, 48000, 8, n);
        EXPECT_EQ(a.no_samples, n);
        EXPECT_EQ(a.channel_stride_in_bytes, n * 4);
        for (int s2 = 0; s2 < n; ++s2)
            EXPECT_EQ(a.p_data[size_t(5 * n + s2)], 0.0f);
        first.insert(first.end(), a.p_data, a.p_data + n);
        Ndi::frameSyncFreeAudio(fs, &a);
    }
    // The pitch is measured by sign changes. A 1 kHz tone has 2000 a second, and 3202 / 48000 s
    // gives 133. Played without resampling it would be about 1088 Hz with some 145 changes,
    // outside the tolerance of 4.
    int crossings = 0;
    for (size_t i = 1; i < first.size(); ++i)
        crossings += (first[i - 1] < 0) != (first[i] < 0);
    // 3202 samples of 1 kHz at 48 kHz hold about 133 zero crossings.
    EXPECT_NEAR(crossings, 133, 4);
    Ndi::frameSyncDestroy(fs);
    Ndi::receiveDestroy(r);
    Ndi::sendDestroy(s);
}

// Another process streams 1080p P216 with 16 audio channels: pictures arrive
// whole and in order. On a loaded machine the receiver may drop the oldest
// queued frames; what it drops it counts, and the rate itself belongs to the
// benchmarks.
TEST(NdiStandin, AnotherProcessStreams1080P216InOrder)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "real-time rate: ThreadSanitizer makes the per-pixel work too slow";
#endif
    auto r = makeReceiver(listed("STREAM"), NDIlib_recv_color_format_fastest);
    const pid_t pid = spawnTool({"send", "--name", "STREAM", "--fourcc", "P216", "--size", "1920x1080", "--clock",
                                 "--channels", "16", "--seconds", "30"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return Ndi::receiveNumberOfConnections(r) == 1; }));
    // -1 stands for no picture yet: counting starts with the first one captured, so pictures sent
    // before that do not count as missing.
    int64_t previous = -1, missing = 0;
    int frames = 0, audioBlocks = 0;
    while (frames < 60) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        const auto type = Ndi::receiveCapture(r, &v, &a, nullptr, 1000);
        ASSERT_NE(type, NDIlib_frame_type_none);
        if (type == NDIlib_frame_type_audio) {
            EXPECT_EQ(a.no_channels, 16);
            // At 60000/1001 pictures a second, 48 kHz audio has 800.8 samples per picture, so
            // blocks of 800 and 801 have to be mixed to keep pace.
            EXPECT_TRUE(a.no_samples == 800 || a.no_samples == 801) << a.no_samples;
            ++audioBlocks;
            Ndi::receiveFreeAudio(r, &a);
            continue;
        }
        ASSERT_EQ(type, NDIlib_frame_type_video);
        EXPECT_EQ(v.xres, 1920);
        EXPECT_EQ(v.yres, 1080);
        EXPECT_EQ(uint32_t(v.FourCC), uint32_t(NDIlib_FourCC_video_type_UYVY));
        EXPECT_EQ(v.frame_rate_N, 60000);
        EXPECT_EQ(v.frame_rate_D, 1001);
        // The picture carries its number in its first line as 32 blocks of 60 pixels, highest bit
        // first, where bright luma means 1. Pixel 60 * bit + 30 is the middle of a block: bit 0 is
        // read at pixel 30, byte 61, and bit 31 at pixel 1890, byte 3781.
        int64_t number = 0;
        for (int bit = 0; bit < 32; ++bit)
            number = (number << 1) | (v.p_data[2 * (bit * 60 + 30) + 1] > 125 ? 1 : 0);
        if (previous >= 0) {
            EXPECT_GT(number, previous) << "frame " << number << " after " << previous;
            // Going from 10 to 13 adds 2 missing pictures. EXPECT_GT does not stop the test, so
            // this check keeps a number out of order from lowering the sum.
            if (number > previous)
                missing += number - previous - 1;
        }
        previous = number;
        ++frames;
        Ndi::receiveFreeVideo(r, &v);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_GT(audioBlocks, 0);
    NDIlib_recv_performance_t total, dropped;
    Ndi::recvGetPerformance(r, &total, &dropped);
    // Every frame the receiver dropped shows as a frame that did not arrive.
    EXPECT_LE(dropped.video_frames, missing);
    ::testing::Test::RecordProperty("missing_frames", int(missing));
    Ndi::receiveDestroy(r);
}

TEST(NdiStandin, MalformedMessagesCloseOnlyThatConnection)
{
    auto s = Ndi::sendCreate("ROBUST", "", false, false);
    std::string url;
    for (const auto& src : currentSources())
        if (src.name() == listed("ROBUST"))
            url = src.url();
    const std::string path = ndistandin::socketPathForUrl(g_runtimeDir, url);
    ASSERT_FALSE(path.empty());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ndistandin::WireHeader bad;
    bad.kind = ndistandin::WireHello;
    // The header claims a name of 5 bytes but a payload of 1 << 30, over a thousand million bytes.
    // The sender has to reject it on the header alone, as nothing follows.
    bad.nameLength = 5;
    bad.payload = 1 << 30; // does not match the name length
    ASSERT_EQ(::send(fd, &bad, sizeof(bad), MSG_NOSIGNAL), ssize_t(sizeof(bad)));
    char byte;
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0); // closed by the sender
    ::close(fd);

    auto r = makeReceiver(listed("ROBUST"));
    EXPECT_EQ(Ndi::sendNumberOfConnections(s, 3000), 1);
    sendPicture(s, uniformPicture(NDIlib_FourCC_video_type_UYVY, 16, 4));
    NDIlib_video_frame_v2_t v;
    EXPECT_EQ(captureType(r, NDIlib_frame_type_video, &v, nullptr), NDIlib_frame_type_video);
    Ndi::receiveFreeVideo(r, &v);
    Ndi::receiveDestroy(r);
    Ndi::sendDestroy(s);
    EXPECT_NE(testsupport::readFile(g_traceFile).find("\"event\":\"bad-message\""), std::string::npos);
}

TEST(NdiStandin, ProbeChurnBesideAConnectedReceiverInOneProcess)
{
    auto s = Ndi::sendCreate("CHURN", "", false, false);
    auto engine = makeReceiver(listed("CHURN"));
    ASSERT_EQ(Ndi::sendNumberOfConnections(s, 3000), 1);
    // Twenty short-lived receivers come and go while engine stays connected. Some may be destroyed
    // before their connection is complete, since nothing here waits for it. The picture sent
    // afterwards shows that engine's connection still works.
    for (int i = 0; i < 20; ++i) {
        auto probe = makeReceiver(listed("CHURN"), NDIlib_recv_color_format_UYVY_BGRA, true, "");
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        Ndi::receiveNumberOfConnections(probe);
        if (Ndi::receiveCapture(probe, &v, &a, nullptr, 1) == NDIlib_frame_type_video)
            Ndi::receiveFreeVideo(probe, &v);
        Ndi::receiveDestroy(probe);
    }
    sendPicture(s, uniformPicture(NDIlib_FourCC_video_type_UYVY, 16, 4));
    NDIlib_video_frame_v2_t v;
    EXPECT_EQ(captureType(engine, NDIlib_frame_type_video, &v, nullptr), NDIlib_frame_type_video);
    Ndi::receiveFreeVideo(engine, &v);
    EXPECT_EQ(Ndi::receiveNumberOfConnections(engine), 1);
    Ndi::receiveDestroy(engine);
    Ndi::sendDestroy(s);
}

// Announcements written by hand stand for senders on the network, so the
// merge of finder snapshots into a kept list can be driven exactly.
TEST(NdiStandin, SourceListUpdateMergesByExactName)
{
    // A directory of its own keeps the senders of other tests out of the snapshots. The variable
    // is set before the finder is made and put back at the end, since the other tests share
    // g_runtimeDir.
    const std::string dir = testsupport::makeTempDir("merge");
    ::setenv("NDI_STANDIN_DIR", dir.c_str(), 1);
    int serial = 0;
    auto announce = [&](const std::string& name, int id, long long created) {
        ndistandin::Announcement a;
        a.name = name;
        // One id ties an announcement's URL to its file name. The pid is this process's own, which
        // is alive; the kill test above shows that sources of a dead process vanish from the list.
        a.url = "unix:" + std::to_string(::getpid()) + "-" + std::to_string(9000 + id);
        a.host = "elsewhere";
        a.groups = "public";
        a.pid = ::getpid();
        a.created = created;
        std::ofstream(dir + "/" + std::to_string(::getpid()) + "-" + std::to_string(9000 + id) + ".json")
            << ndistandin::formatAnnouncement(a);
        ++serial;
        return a.url;
    };
    auto clear = [&] { std::system(("rm -f '" + dir + "'/*.json").c_str()); };
    auto finder = Ndi::findCreate(true, "", "");
    std::vector<NdiSource> list;
    EXPECT_FALSE(Ndi::sourceListUpdate(list, finder, true, "", "")); // nothing seen
    const std::string a1 = announce("A", 1, 10);
    announce("B", 2, 20);
    EXPECT_TRUE(Ndi::sourceListUpdate(list, finder, true, "", ""));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name(), "A");
    EXPECT_EQ(list[1].name(), "B");
    EXPECT_FALSE(Ndi::sourceListUpdate(list, finder, true, "", "")); // same again
    clear();
    const std::string a3 = announce("A", 3, 30); // A moved
    EXPECT_TRUE(Ndi::sourceListUpdate(list, finder, true, "", ""));
    ASSERT_EQ(list.size(), 2u); // B is kept although gone
    EXPECT_EQ(list[0].url(), a3);
    announce("a", 4, 40); // letter case makes another source
    // The file announcing A with created 30 is still there, as clear was not called again, so this
    // fetch reports A twice, with 30 and 50. The entry stays at index 0 and takes the later URL,
    // while "a" is appended.
    const std::string a5 = announce("A", 5, 50);
    EXPECT_TRUE(Ndi::sourceListUpdate(list, finder, true, "", ""));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2].name(), "a");
    EXPECT_EQ(list[0].url(), a5); // one fetch reporting A twice: the later URL wins
    Ndi::findDestroy(finder);
    ::setenv("NDI_STANDIN_DIR", g_runtimeDir.c_str(), 1);
    (void)a1;
}

// A peer that announces itself like a sender and then sends a header that
// does not hold up: the receiver drops that connection and keeps trying.
TEST(NdiStandin, ReceiverDropsAMalformedSenderAndSurvives)
{
    const std::string id = std::to_string(::getpid()) + "-777";
    const std::string socketPath = g_runtimeDir + "/" + id + ".sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    ::unlink(socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Listening starts before the announcement is written, so a receiver that finds it can connect
    // straight away. The backlog also holds the second attempt until accept is called again.
    ASSERT_EQ(::listen(listener, 4), 0);
    ndistandin::Announcement a;
    a.name = listed("IMPOSTOR");
    a.url = "unix:" + id;
    a.host = kHost;
    a.groups = "public";
    a.pid = ::getpid();
    a.created = 1;
    std::ofstream(g_runtimeDir + "/" + id + ".json") << ndistandin::formatAnnouncement(a);

    auto r = makeReceiver(listed("IMPOSTOR"));
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    ndistandin::WireHeader hello;
    ASSERT_EQ(::recv(peer, &hello, sizeof(hello), MSG_WAITALL), ssize_t(sizeof(hello)));
    // The payload of a hello is the receiver's name, so its length sizes the buffer; with a length
    // of zero there is nothing to read and the recv is skipped.
    std::vector<char> name(size_t(hello.payload));
    if (!name.empty()) {
        ASSERT_EQ(::recv(peer, name.data(), name.size(), MSG_WAITALL), ssize_t(name.size()));
    }
    EXPECT_EQ(std::string(name.begin(), name.end()), "test-receiver");
    ndistandin::WireHeader bad;
    bad.kind = ndistandin::WireVideo;
    bad.xres = 100000; // beyond any picture
    bad.yres = 10;
    bad.fourcc = NDIlib_FourCC_video_type_UYVY;
    bad.payload = 16;
    ASSERT_EQ(::send(peer, &bad, sizeof(bad), MSG_NOSIGNAL), ssize_t(sizeof(bad)));
    char byte;
    EXPECT_EQ(::recv(peer, &byte, 1, 0), 0); // the receiver hung up
    ::close(peer);
    // It comes back for another try.
    const int again = ::accept(listener, nullptr, nullptr);
    // A second connection without a call from the test shows that the receiver retries by itself
    // after hanging up; if it did not, accept would block.
    EXPECT_GE(again, 0);
    NDIlib_video_frame_v2_t v;
    EXPECT_EQ(Ndi::receiveCapture(r, &v, nullptr, nullptr, 10), NDIlib_frame_type_none);
    Ndi::receiveDestroy(r);
    ::close(again);
    ::close(listener);
    ::unlink(socketPath.c_str());
    ::unlink((g_runtimeDir + "/" + id + ".json").c_str());
    EXPECT_NE(testsupport::readFile(g_traceFile).find("\"side\":\"receiver\""), std::string::npos);
}

} // namespace
