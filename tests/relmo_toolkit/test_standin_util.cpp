// The stand-in runtime's building blocks: v210 to P216, audio conversions
// with reference levels, picture conversions, announcements and the wire
// header checks.
#include "standin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
