/*
 * Writes WAV files into a temporary directory and checks them in two ways: by byte offsets in the
 * raw header, and by what FFmpeg's demuxer makes of the same file. SetUp makes a fresh directory
 * for each test and TearDown deletes it with its contents. A file is read back only after the
 * writer has been closed, so the sizes checked in the header are the final ones.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include "system/zukwavwriter.h"

namespace {

class WavFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/zukwavXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::vector<uint8_t> Bytes(const std::string& path)
    {
        // A file that cannot be opened yields an empty vector and no error.
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static uint32_t U32(const std::vector<uint8_t>& b, size_t at)
    {
        // Little-endian. The top byte is cast before its shift, as a value of 128 or more would
        // otherwise run into the sign bit of int.
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
    }
    static uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

    struct Probe {
        bool opened = false;
        int codecId = 0;
        int channels = 0;
        int sampleRate = 0;
        int64_t samples = 0;
        std::string timeReference;
    };

    // Reads the file back with FFmpeg's demuxer and counts the samples.
    Probe ReadWithFfmpeg(const std::string& path)
    {
        Probe p;
        AVFormatContext* ctx = nullptr;
        // On failure FFmpeg frees the context itself, and opened stays false.
        if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) != 0)
            return p;
        p.opened = true;
        avformat_find_stream_info(ctx, nullptr);
        if (ctx->nb_streams == 1) {
            const AVCodecParameters* par = ctx->streams[0]->codecpar;
            p.codecId = par->codec_id;
            p.channels = par->ch_layout.nb_channels;
            p.sampleRate = par->sample_rate;
            // block_align is the size of one sample across all channels, 24 bytes for eight
            // channels of 24 bits, so the division gives samples per channel.
            const int frameBytes = par->block_align;
            AVPacket* pkt = av_packet_alloc();
            int64_t bytes = 0;
            while (av_read_frame(ctx, pkt) >= 0) {
                bytes += pkt->size;
                av_packet_unref(pkt);
            }
            av_packet_free(&pkt);
            p.samples = frameBytes > 0 ? bytes / frameBytes : 0;
        }
        // The entry belongs to ctx, so its text is copied before the context is closed.
        if (const AVDictionaryEntry* e = av_dict_get(ctx->metadata, "time_reference", nullptr, 0))
            p.timeReference = e->value;
        avformat_close_input(&ctx);
        return p;
    }

    std::string dir_;
};

}  // namespace

TEST_F(WavFile, PlainPcmHeaderAndSizes)
{
    const std::string path = dir_ + "/mono.wav";
    ZUKWavWriter w(path, {1, 44100, 16}, {30000, 1001}, "00:00:00:00", 1, false);
    ASSERT_TRUE(w.open());
    std::vector<char> samples(1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<char>(i * 7);
    EXPECT_EQ(w.write(samples.data(), 1000), 1000u);
    w.close();

    const auto b = Bytes(path);
    // 44 header bytes and 1000 of data; the RIFF size leaves out the first 8 bytes of the file,
    // hence 1036. The byte rate is 44100 * 2 = 88200.
    ASSERT_EQ(b.size(), 1044u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(U32(b, 4), 1036u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);
    EXPECT_EQ(U16(b, 22), 1);
    EXPECT_EQ(U32(b, 24), 44100u);
    EXPECT_EQ(U32(b, 28), 88200u);
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 1000u);
    EXPECT_EQ(std::memcmp(b.data() + 44, samples.data(), 1000), 0);

    const Probe p = ReadWithFfmpeg(path);
    ASSERT_TRUE(p.opened);
    EXPECT_EQ(p.codecId, AV_CODEC_ID_PCM_S16LE);
    EXPECT_EQ(p.channels, 1);
    EXPECT_EQ(p.sampleRate, 44100);
    EXPECT_EQ(p.samples, 500);
}

TEST_F(WavFile, FloatStereoReadsAsFloat)
{
    const std::string path = dir_ + "/float.wav";
    ZUKWavWriter w(path, {2, 48000, 32}, {25, 1}, "00:00:00:00", 1, true);
    ASSERT_TRUE(w.open());
    std::vector<float> samples(2 * 480, 0.25f);
    w.write(reinterpret_cast<const char*>(samples.data()), static_cast<uint32_t>(samples.size() * sizeof(float)));
    w.close();
    const auto b = Bytes(path);
    // Format tag 3 is IEEE float; the fmt chunk keeps its 16-byte form.
    EXPECT_EQ(U16(b, 20), 3);
    EXPECT_EQ(U32(b, 16), 16u);
    const Probe p = ReadWithFfmpeg(path);
    ASSERT_TRUE(p.opened);
    EXPECT_EQ(p.codecId, AV_CODEC_ID_PCM_F32LE);
    EXPECT_EQ(p.channels, 2);
    EXPECT_EQ(p.samples, 480);
}

TEST_F(WavFile, BroadcastExtensionCarriesTheTimeReference)
{
    struct Case {
        int32_t scale, duration;
        const char* start;
        const char* reference;
    };
    // 23.976 counts its timecode like 24: one second is 48000 samples.
    const Case cases[] = {{24000, 1001, "00:00:01:00", "48000"}, {30000, 1001, "00:00:00:00", "0"},
                          {25, 1, "01:00:00:00", "172800000"}};
    // The path is reused, so the size check also shows that open replaces the earlier file.
    for (const Case& c : cases) {
        const std::string path = dir_ + "/bext.wav";
        ZUKWavWriter w(path, {8, 48000, 24}, {c.scale, c.duration}, c.start, ZUK_WavWriterChunk_BroadcastExtension,
                       false);
        ASSERT_TRUE(w.open());
        // 12 bytes of RIFF header, 8 + 602 of bext, 8 + 16 of fmt and 8 of data header make 654.
        // The offsets below follow from this: the bext body starts at 20, fmt at 622, and the data
        // size is at 650.
        EXPECT_EQ(w.headerSize(), 654u);
        std::vector<char> samples(8 * 3 * 100, 1);
        w.write(samples.data(), static_cast<uint32_t>(samples.size()));
        w.close();
        const auto b = Bytes(path);
        ASSERT_EQ(b.size(), 654u + samples.size());
        EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "bext");
        EXPECT_EQ(U32(b, 16), 602u);
        EXPECT_EQ(b[20 + 320 + 4], ':');  // origination date "YYYY:MM:DD"
        EXPECT_EQ(U16(b, 20 + 346), 1);   // version
        EXPECT_EQ(std::string(b.begin() + 622, b.begin() + 626), "fmt ");
        EXPECT_EQ(U32(b, 650), samples.size());
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        const Probe p = ReadWithFfmpeg(path);
        ASSERT_TRUE(p.opened);
        EXPECT_EQ(p.codecId, AV_CODEC_ID_PCM_S24LE);
        EXPECT_EQ(p.channels, 8);
        EXPECT_EQ(p.samples, 100);
        // 24 frames at 24000/1001 really last 48048 samples, but the reference follows the label:
        // one second, 48000. One hour at 25 is 3600 * 48000 = 172800000.
        EXPECT_EQ(p.timeReference, c.reference) << c.start;
    }
}

TEST_F(WavFile, OpenInMissingDirectoryFails)
{
    ZUKWavWriter w(dir_ + "/missing/x.wav", {1, 48000, 16}, {25, 1});
    EXPECT_FALSE(w.open());
    // After a failed open, write has to take nothing and close has to cope with no file; neither
    // may create one.
    EXPECT_EQ(w.write("ab", 2), 0u);
    w.close();
    EXPECT_FALSE(ZUKFileIO::FileExists(dir_ + "/missing/x.wav"));
}
