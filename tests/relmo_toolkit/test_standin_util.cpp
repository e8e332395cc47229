// The stand-in runtime's building blocks: v210 to P216, audio conversions
// with reference levels, picture conversions, announcements and the wire
// header checks.
#include "standin.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

using namespace ndistandin;

namespace {

struct V210Picture
{
    int width, height, stride;
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> luma, chroma; // expected 10-bit values, chroma as Cb Cr pairs
};

void putWord(uint8_t* p, uint32_t w)
{
    p[0] = uint8_t(w), p[1] = uint8_t(w >> 8), p[2] = uint8_t(w >> 16), p[3] = uint8_t(w >> 24);
}

V210Picture makeV210(int width, int height, int extraStride)
{
    V210Picture pic {width, height, (width + 47) / 48 * 128 + extraStride, {}, {}, {}};
    pic.bytes.assign(size_t(pic.stride) * size_t(height), 0xAB);
    for (int row = 0; row < height; ++row) {
        const int groups = (width + 5) / 6;
        for (int g = 0; g < groups; ++g) {
            uint16_t y[6], c[6];
            for (int k = 0; k < 6; ++k) {
                y[k] = uint16_t((64 + (g * 6 + k) * 3 + row * 5) & 0x3ff);
                c[k] = uint16_t((512 + (g * 6 + k) * 7 - row) & 0x3ff);
            }
            uint8_t* p = pic.bytes.data() + size_t(row) * size_t(pic.stride) + size_t(g) * 16;
            // Cb0 Y0 Cr0 | Y1 Cb1 Y2 | Cr1 Y3 Cb2 | Y4 Cr2 Y5
            putWord(p, uint32_t(c[0]) | uint32_t(y[0]) << 10 | uint32_t(c[1]) << 20);
            putWord(p + 4, uint32_t(y[1]) | uint32_t(c[2]) << 10 | uint32_t(y[2]) << 20);
            putWord(p + 8, uint32_t(c[3]) | uint32_t(y[3]) << 10 | uint32_t(c[4]) << 20);
            putWord(p + 12, uint32_t(y[4]) | uint32_t(c[5]) << 10 | uint32_t(y[5]) << 20);
            for (int k = 0; k < 6 && g * 6 + k < width; ++k) {
                pic.luma.push_back(y[k]);
                pic.chroma.push_back(c[k]);
            }
        }
    }
    return pic;
}

TEST(StandinV210, ConvertsPartialGroupsAndPaddedStridesIgnoringTheSourceLabel)
{
    for (int width : {1280, 1920, 3840}) {
        for (int extra : {0, 256}) {
            const int height = 3;
            V210Picture v210 = makeV210(width, height, extra);
            NDIlib_video_frame_v2_t src;
            src.xres = width;
            src.yres = height;
            src.FourCC = NDIlib_FourCC_video_type_P216; // labelled so by the sender
            src.line_stride_in_bytes = v210.stride;
            src.p_data = v210.bytes.data();
            const int stride = 2 * width;
            std::vector<uint8_t> out(size_t(stride) * size_t(height) * 2 + 16, 0xEE);
            NDIlib_video_frame_v2_t dst;
            dst.xres = width;
            dst.yres = height;
            dst.FourCC = NDIlib_FourCC_video_type_P216;
            dst.line_stride_in_bytes = stride;
            dst.timecode = 77;
            dst.p_data = out.data();
            v210ToP216(&src, &dst);
            EXPECT_EQ(dst.timecode, 77);
            EXPECT_EQ(dst.line_stride_in_bytes, stride);
            int wrong = 0;
            for (int row = 0; row < height; ++row) {
                const uint16_t* y = reinterpret_cast<const uint16_t*>(out.data() + size_t(row) * size_t(stride));
                const uint16_t* c =
                    reinterpret_cast<const uint16_t*>(out.data() + size_t(stride) * height + size_t(row) * size_t(stride));
                for (int x = 0; x < width; ++x) {
                    wrong += y[x] != uint16_t(v210.luma[size_t(row * width + x)] << 6);
                    wrong += c[x] != uint16_t(v210.chroma[size_t(row * width + x)] << 6);
                }
            }
            EXPECT_EQ(wrong, 0) << width << " " << extra;
            EXPECT_EQ(out[out.size() - 1], 0xEE); // nothing written past the picture
        }
    }
}

TEST(StandinAudio, ReferenceLevelsRoundTripAndSaturate)
{
    for (int level : {0, 6, 10, 20}) {
        float planar[4] = {1.0f, -0.5f, 0.25f, 0.0f}; // 2 channels x 2 samples
        NDIlib_audio_frame_v2_t src;
        src.sample_rate = 48000;
        src.no_channels = 2;
        src.no_samples = 2;
        src.channel_stride_in_bytes = 8;
        src.timecode = 5;
        src.p_data = planar;
        int32_t interleaved[4] = {};
        NDIlib_audio_frame_interleaved_32s_t dst;
        dst.reference_level = level;
        dst.p_data = interleaved;
        audioToInterleaved32s(&src, &dst);
        EXPECT_EQ(dst.no_channels, 2);
        EXPECT_EQ(dst.timecode, 5);
        if (level == 20) {
            EXPECT_NEAR(interleaved[0], 214748365, 4);
        }
        float back[4];
        interleaved32sToPlanar(interleaved, 2, 2, level, back);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(back[i], std::min(planar[i], 1.0f - 1e-9f), 1e-6) << level;
    }
    float loud[2] = {2.0f, -2.0f};
    NDIlib_audio_frame_v2_t src;
    src.no_channels = 1;
    src.no_samples = 2;
    src.channel_stride_in_bytes = 8;
    src.p_data = loud;
    int32_t out[2];
    NDIlib_audio_frame_interleaved_32s_t dst;
    dst.p_data = out;
    audioToInterleaved32s(&src, &dst);
    EXPECT_EQ(out[0], INT32_MAX);
    EXPECT_EQ(out[1], INT32_MIN);
}

TEST(StandinAudio, SixteenChannelsOf8000SamplesFillExactly512000Bytes)
{
    const int channels = 16, samples = 8000;
    std::vector<float> planar(size_t(channels) * samples);
    for (size_t i = 0; i < planar.size(); ++i)
        planar[i] = float(i % 1000) / 1000.0f;
    std::vector<float> interleaved(512000 / 4 + 8, -7.0f);
    NDIlib_audio_frame_v2_t src;
    src.sample_rate = 48000;
    src.no_channels = channels;
    src.no_samples = samples;
    src.channel_stride_in_bytes = samples * 4;
    src.p_data = planar.data();
    NDIlib_audio_frame_interleaved_32f_t dst;
    dst.p_data = interleaved.data();
    audioToInterleaved32f(&src, &dst);
    EXPECT_EQ(dst.sample_rate, 48000);
    EXPECT_EQ(dst.no_samples, samples);
    EXPECT_EQ(interleaved[1], planar[size_t(samples)]); // channel 1, sample 0
    EXPECT_EQ(interleaved[512000 / 4 - 1], planar.back());
    EXPECT_EQ(interleaved[512000 / 4], -7.0f);

    std::vector<float> back(planar.size());
    NDIlib_audio_frame_v2_t again;
    again.channel_stride_in_bytes = 0;
    again.p_data = back.data();
    audioFromInterleaved32f(&dst, &again);
    EXPECT_EQ(again.channel_stride_in_bytes, samples * 4);
    EXPECT_EQ(back, planar);
}

TEST(StandinPictures, ConversionsKeepLumaKeyAndSwizzle)
{
    // P216 white with key 77 -> UYVA and BGRA.
    const int x = 4, y = 2;
    std::vector<uint8_t> pa16(packedVideoSize(NDIlib_FourCC_video_type_PA16, x, y));
    for (int i = 0; i < x * y; ++i) {
        pa16[size_t(2 * i + 1)] = 235;
        pa16[size_t(2 * x * y + 2 * i + 1)] = 128;
        pa16[size_t(4 * x * y + 2 * i + 1)] = 77;
    }
    std::vector<uint8_t> uyva(packedVideoSize(NDIlib_FourCC_video_type_UYVA, x, y));
    ASSERT_TRUE(convertPicture(NDIlib_FourCC_video_type_PA16, pa16.data(), NDIlib_FourCC_video_type_UYVA,
                               uyva.data(), x, y));
    EXPECT_EQ(uyva[0], 128);
    EXPECT_EQ(uyva[1], 235);
    EXPECT_EQ(uyva[size_t(2 * x * y)], 77);
    std::vector<uint8_t> bgra(size_t(4 * x * y));
    ASSERT_TRUE(convertPicture(NDIlib_FourCC_video_type_UYVA, uyva.data(), NDIlib_FourCC_video_type_BGRA,
                               bgra.data(), x, y));
    EXPECT_EQ(bgra[0], 255);
    EXPECT_EQ(bgra[3], 77);
    EXPECT_EQ(deliveredFourCC(NDIlib_FourCC_video_type_NV12, NDIlib_recv_color_format_fastest),
              uint32_t(NDIlib_FourCC_video_type_NV12));
    EXPECT_EQ(deliveredFourCC(NDIlib_FourCC_video_type_UYVY, NDIlib_recv_color_format_BGRX_BGRA),
              uint32_t(NDIlib_FourCC_video_type_BGRX));
}

TEST(StandinAnnouncements, ParseWhatIsWrittenAndRejectTheRest)
{
    Announcement a;
    a.name = "HOST (CH \"1\")";
    a.url = "unix:12-3";
    a.host = "HOST";
    a.groups = "public";
    a.pid = 12;
    a.created = 16000000000000000;
    Announcement parsed;
    ASSERT_TRUE(parseAnnouncement(formatAnnouncement(a), parsed));
    EXPECT_EQ(parsed.name, a.name);
    EXPECT_EQ(parsed.id, "12-3");
    EXPECT_EQ(parsed.created, a.created);
    const char* bad[] = {
        "",
        "{}",
        "{\"name\":\"x\",\"url\":\"unix:../../etc\",\"pid\":1,\"created\":1}",
        "{\"name\":\"x\",\"url\":\"unix:1-1\",\"pid\":1}",
        "{\"name\":\"x\",\"url\":\"unix:1-1\",\"pid\":1,\"created\":1} trailing",
        "{\"name\":\"x\",\"url\":\"unix:1-1\",\"pid\":99999999999999999999,\"created\":1}",
        "{\"name\":\"\\ud800\",\"url\":\"unix:1-1\",\"pid\":1,\"created\":1}",
    };
    for (const char* text : bad)
        EXPECT_FALSE(parseAnnouncement(text, parsed)) << text;
    EXPECT_EQ(socketPathForUrl("/d", "unix:5-6"), "/d/5-6.sock");
    EXPECT_EQ(socketPathForUrl("/d", "unix:5-6/../x"), "");
    EXPECT_EQ(socketPathForUrl("/d", "127.0.0.1:5960"), "");
    EXPECT_TRUE(groupsIntersect("Public", ""));
    EXPECT_TRUE(groupsIntersect("a, studio b", "studio B"));
    EXPECT_FALSE(groupsIntersect("a", "public"));
}

TEST(StandinWire, HeadersAreCheckedBeforeAnyPayloadIsRead)
{
    WireHeader h;
    h.kind = WireVideo;
    h.xres = 1920;
    h.yres = 1080;
    h.fourcc = NDIlib_FourCC_video_type_UYVY;
    h.frameFormat = 1;
    h.payload = 1920 * 1080 * 2;
    std::string why;
    EXPECT_TRUE(validateHeader(h, &why)) << why;
    WireHeader wrongSize = h;
    wrongSize.payload += 1;
    WireHeader tooWide = h;
    tooWide.xres = 8194;
    WireHeader oddWidth = h;
    oddWidth.xres = 1919;
    WireHeader badMagic = h;
    badMagic.magic = 0;
    WireHeader audio;
    audio.kind = WireAudio;
    audio.sampleRate = 48000;
    audio.channels = 65;
    audio.samples = 10;
    audio.payload = 65 * 10 * 4;
    for (const WireHeader& bad : {wrongSize, tooWide, oddWidth, badMagic, audio})
        EXPECT_FALSE(validateHeader(bad, nullptr));
    audio.channels = 16;
    audio.payload = 16 * 10 * 4;
    EXPECT_TRUE(validateHeader(audio, nullptr));
}

} // namespace

namespace {

WireHeader header(uint16_t kind, uint64_t payload, int32_t metadataLength)
{
    WireHeader h;
    h.kind = kind;
    h.payload = payload;
    h.metadataLength = metadataLength;
    return h;
}

WireHeader videoHeader(int xres, int yres, int frameFormat)
{
    WireHeader h;
    h.kind = WireVideo;
    h.xres = xres;
    h.yres = yres;
    h.fourcc = NDIlib_FourCC_video_type_UYVY;
    h.frameFormat = frameFormat;
    h.payload = packedVideoSize(h.fourcc, xres, yres);
    return h;
}

Bytes payloadFor(const WireHeader& h, uint8_t fill)
{
    Bytes b = allocateBytes(size_t(h.payload));
    std::memset(b->data, fill, b->size);
    return b;
}

} // namespace

// Metadata lengths are checked for every kind, and each side takes only the
// kinds its peer may send.
TEST(StandinWire, EveryKindChecksItsMetadataLengthAndItsDirection)
{
    WireHeader hello = header(WireHello, 4, 0);
    hello.nameLength = 4;
    const struct
    {
        WireHeader h;
        bool valid;
    } cases[] = {
        {hello, true},
        {header(WireTally, 0, 0), true},
        {header(WireHello, 0, 100), false},   // metadata but no payload
        {header(WireTally, 0, 100), false},
        {header(WireHello, 4, 4), false},     // a HELLO carries only a name
        {header(WireMetadata, 10, 10), true},
        {header(WireMetadata, 10, 11), false},
        {header(WireAudio, 10, 11), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(validateHeader(c.h, nullptr), c.valid) << "kind " << c.h.kind << " metadata " << c.h.metadataLength;

    const WireHeader video = videoHeader(16, 4, 1);
    const WireHeader fromSender[] = {video, header(WireMetadata, 3, 3)};
    const WireHeader fromReceiver[] = {hello, header(WireTally, 0, 0)};
    std::string why;
    for (const WireHeader& h : fromSender) {
        EXPECT_TRUE(validateMessage(h, WireFrom::Sender, &why)) << why;
        EXPECT_FALSE(validateMessage(h, WireFrom::Receiver, &why)) << "kind " << h.kind;
        EXPECT_EQ(why, "unexpected kind");
    }
    for (const WireHeader& h : fromReceiver) {
        EXPECT_TRUE(validateMessage(h, WireFrom::Receiver, &why)) << why;
        EXPECT_FALSE(validateMessage(h, WireFrom::Sender, &why)) << "kind " << h.kind;
    }
}

TEST(StandinReceive, FieldsAreWovenUnlessTheWovenPictureIsTooTall)
{
    MessageDecoder decoder(NDIlib_recv_color_format_fastest, false);
    Item item;
    // Two fields of 4 lines make one picture of 8, field 0 on the even lines.
    const WireHeader f0 = videoHeader(16, 4, NDIlib_frame_format_type_field_0);
    const WireHeader f1 = videoHeader(16, 4, NDIlib_frame_format_type_field_1);
    EXPECT_FALSE(decoder.decode(f0, payloadFor(f0, 10), item));
    ASSERT_TRUE(decoder.decode(f1, payloadFor(f1, 20), item));
    EXPECT_EQ(item.header.yres, 8);
    EXPECT_EQ(item.header.frameFormat, NDIlib_frame_format_type_interleaved);
    ASSERT_EQ(item.data->size, packedVideoSize(NDIlib_FourCC_video_type_UYVY, 16, 8));
    EXPECT_EQ(item.data->data[0], 10);
    EXPECT_EQ(item.data->data[32], 20);
    EXPECT_EQ(decoder.dropped(), 0u);

    // Each field is within the limits, the woven picture is not.
    const int tall = kMaxYres / 2 + 16;
    const WireHeader t0 = videoHeader(16, tall, NDIlib_frame_format_type_field_0);
    const WireHeader t1 = videoHeader(16, tall, NDIlib_frame_format_type_field_1);
    ASSERT_TRUE(validateHeader(t0, nullptr));
    EXPECT_FALSE(decoder.decode(t0, payloadFor(t0, 1), item));
    EXPECT_FALSE(decoder.decode(t1, payloadFor(t1, 2), item));
    EXPECT_EQ(decoder.dropped(), 1u);

    // A progressive picture after that passes unchanged.
    const WireHeader p = videoHeader(16, 4, NDIlib_frame_format_type_progressive);
    ASSERT_TRUE(decoder.decode(p, payloadFor(p, 30), item));
    EXPECT_EQ(item.header.yres, 4);
}

// An application that does not capture: every kind stays within its count
// and bytes, the oldest go first and each one dropped is counted.
TEST(StandinReceive, QueueBoundsEveryKindByCountAndBytes)
{
    QueueLimits limits;
    ItemQueue queue(limits);
    const int pushed = 1000;
    for (int k = 0; k < pushed; ++k) {
        Item metadata;
        metadata.kind = ItemMetadata;
        metadata.header.timecode = k;
        metadata.metadata = std::make_shared<std::string>("<x/>");
        queue.push(std::move(metadata));
        Item silence; // an audio item without samples
        silence.kind = ItemAudio;
        silence.header.sampleRate = 48000;
        silence.header.channels = 2;
        silence.data = allocateBytes(0);
        queue.push(std::move(silence));
    }
    EXPECT_EQ(queue.count(ItemMetadata), limits.metadataItems);
    EXPECT_EQ(queue.count(ItemAudio), limits.audioItems);
    EXPECT_EQ(queue.total().metadata_frames, pushed);
    EXPECT_EQ(queue.dropped().metadata_frames, pushed - limits.metadataItems);
    EXPECT_EQ(queue.dropped().audio_frames, pushed - limits.audioItems);
    Item first;
    ASSERT_TRUE(queue.pop(first));
    EXPECT_EQ(first.kind, ItemMetadata);
    EXPECT_EQ(first.header.timecode, pushed - limits.metadataItems); // the oldest went

    // Large metadata items are bounded by bytes before their count.
    ItemQueue big(limits);
    const std::string text(size_t(kMaxMetadata), 'm');
    for (int k = 0; k < 40; ++k) {
        Item metadata;
        metadata.kind = ItemMetadata;
        metadata.metadata = std::make_shared<std::string>(text);
        big.push(std::move(metadata));
    }
    EXPECT_LE(big.bytes(ItemMetadata), limits.metadataBytes);
    EXPECT_EQ(big.count(ItemMetadata), int(limits.metadataBytes / text.size()));

    // Pictures likewise; the newest is kept even when it alone is beyond.
    QueueLimits small;
    small.videoBytes = 1000;
    ItemQueue pictures(small);
    for (int k = 0; k < 3; ++k) {
        Item v;
        v.kind = ItemVideo;
        v.data = allocateBytes(600);
        v.header.timecode = k;
        pictures.push(std::move(v));
    }
    EXPECT_EQ(pictures.count(ItemVideo), 1);
    EXPECT_EQ(pictures.dropped().video_frames, 2);
    Item last;
    ASSERT_TRUE(pictures.pop(last));
    EXPECT_EQ(last.header.timecode, 2);
    EXPECT_EQ(pictures.bytes(ItemVideo), 0u);
}

namespace {

struct DiscoveryDir
{
    std::string path;
    DiscoveryDir()
    {
        char pattern[] = "/tmp/standin-discovery-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~DiscoveryDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void announce(const std::string& file, const std::string& id, long long pid, const char* name = "HOST (A)")
    {
        Announcement a;
        a.name = name;
        a.url = "unix:" + id;
        a.host = "HOST";
        a.groups = "public";
        a.pid = pid;
        a.created = 1;
        std::ofstream(path + "/" + file) << formatAnnouncement(a);
    }
    void touch(const std::string& file) { std::ofstream(path + "/" + file) << ""; }
    bool exists(const std::string& file) const { return ::access((path + "/" + file).c_str(), F_OK) == 0; }
};

long long deadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Runs a scan that must not block; a scan stuck on the directory fails the
// test instead of hanging it (the bound only guards against a hang).
std::vector<Announcement> scanOrFail(const std::string& dir)
{
    auto scan = std::async(std::launch::async, [dir] { return scanAnnouncements(dir); });
    if (scan.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "scan of " << dir << " blocked";
        std::_Exit(1); // the blocked thread cannot be joined
    }
    return scan.get();
}

} // namespace

TEST(StandinDiscovery, OnlyRegularFilesOfTheUserAreRead)
{
    DiscoveryDir d;
    const std::string me = std::to_string(::getpid());
    d.announce(me + "-1.json", me + "-1", ::getpid(), "HOST (GOOD)");
    ASSERT_EQ(::mkfifo((d.path + "/" + me + "-2.json").c_str(), 0600), 0);
    d.announce(me + "-3.json", me + "-3", ::getpid(), "HOST (FOREIGN)");
    if (::getuid() == 0)
        ASSERT_EQ(::chown((d.path + "/" + me + "-3.json").c_str(), 4321, 4321), 0);
    else
        ::unlink((d.path + "/" + me + "-3.json").c_str()); // cannot give it away
    ASSERT_EQ(::mkdir((d.path + "/" + me + "-4.json").c_str(), 0700), 0);
    const auto list = scanOrFail(d.path);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "HOST (GOOD)");
}

TEST(StandinDiscovery, AnAnnouncementSpeaksOnlyForItsOwnId)
{
    DiscoveryDir d;
    const std::string me = std::to_string(::getpid());
    const std::string live = me + "-1";
    d.announce(live + ".json", live, ::getpid(), "HOST (LIVE)");
    d.touch(live + ".sock");
    // A dead process's file that names the live sender's socket.
    const long long dead = deadPid();
    const std::string other = std::to_string(dead) + "-9";
    d.announce(other + ".json", live, dead, "HOST (IMPOSTOR)");
    // A live process's file that names another id is not listed either.
    d.announce(me + "-5.json", me + "-6", ::getpid(), "HOST (MISNAMED)");
    // A dead process's own files are cleaned up.
    const std::string gone = std::to_string(dead) + "-2";
    d.announce(gone + ".json", gone, dead, "HOST (GONE)");
    d.touch(gone + ".sock");

    for (int round = 0; round < 2; ++round) {
        const auto list = scanOrFail(d.path);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].name, "HOST (LIVE)");
        EXPECT_TRUE(d.exists(live + ".sock"));
        EXPECT_TRUE(d.exists(live + ".json"));
        EXPECT_FALSE(d.exists(gone + ".sock"));
        EXPECT_FALSE(d.exists(gone + ".json"));
    }
}
