// zuk::AudioConvert: layouts and formats, configuration reuse, 44.1 to 48 kHz keeps a tone's frequency
// and level, channel counts 2/8/9/16 keep their channels apart, byte counts and flushing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "audioconvert.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace {

// Tests that need real conversion call this first and skip when it is false. The binding is built
// only for the check and destroyed on return.
bool ffmpegHere() {
  zuk::FFMPEG ff({}, true);
  return ff.libsLoaded();
}

TEST(AudioConvertTables, LayoutsAndFormats) {
  EXPECT_EQ(zuk::AudioConvert::channelsToLayout(1), 0x4u);
  EXPECT_EQ(zuk::AudioConvert::channelsToLayout(2), 0x3u);
  // 0x137 is front left, right and centre, back left and right, and back centre. A 5.1 mask would
  // have the low-frequency bit 0x8 set.
  EXPECT_EQ(zuk::AudioConvert::channelsToLayout(6), 0x137u) << "hexagonal, not 5.1";
  EXPECT_EQ(zuk::AudioConvert::channelsToLayout(8), 0x737u);
  EXPECT_EQ(zuk::AudioConvert::channelsToLayout(16), 0x18003F737ull);
  // Counts outside 1 to 16 fall back to stereo instead of giving an empty mask.
  EXPECT_EQ(zuk::AudioConvert::channelsToLayout(0), 0x3u);
  EXPECT_EQ(zuk::AudioConvert::channelsToLayout(17), 0x3u);
  // A layout mask has one bit per channel, so the bit count must equal the channel count. Each
  // mask must also use only speakers of the 16-channel layout.
  for (int n = 9; n <= 15; ++n) {
    const uint64_t m = zuk::AudioConvert::channelsToLayout(n);
    EXPECT_EQ(__builtin_popcountll(m), n) << n;
    EXPECT_EQ(m & ~uint64_t(AV_CH_LAYOUT_HEXADECAGONAL), 0u);
  }
  EXPECT_EQ(zuk::ffmpegAVSampleFormatFromSampleFormat(zuk::AudioFrame::S16), AV_SAMPLE_FMT_S16);
  EXPECT_EQ(zuk::ffmpegAVSampleFormatFromSampleFormat(zuk::AudioFrame::S32), AV_SAMPLE_FMT_S32);
  EXPECT_EQ(zuk::ffmpegAVSampleFormatFromSampleFormat(zuk::AudioFrame::Float), AV_SAMPLE_FMT_FLT);
  EXPECT_EQ(zuk::ffmpegAVSampleFormatFromSampleFormat(static_cast<zuk::AudioFrame::SampleFormat>(3)),
            AV_SAMPLE_FMT_NONE);
}

TEST(AudioConvert, BadFramesAndMissingFfmpeg) {
  // The only directory given does not exist and the last argument is false, so no library is found
  // and convert() must report -1.
  zuk::AudioConvert none(zuk::AudioConvert::Normal, {"/no/such/dir"}, false);
  zuk::AudioFrame in(zuk::AudioFrame::S16, 48000, 2, 100, nullptr);
  zuk::AudioFrame out(zuk::AudioFrame::S16, 48000, 2, 100, nullptr);
  EXPECT_EQ(none.convert(in, out, false), -1);
  // There is no skip here: a frame without samples or with an unknown format gives -1 whether or
  // not FFmpeg is installed.
  zuk::AudioConvert conv(zuk::AudioConvert::Normal);
  zuk::AudioFrame empty(zuk::AudioFrame::S16, 48000, 2, 0, nullptr);
  EXPECT_EQ(conv.convert(empty, out, false), -1);
  zuk::AudioFrame badFormat(static_cast<zuk::AudioFrame::SampleFormat>(4), 48000, 2, 10, nullptr);
  EXPECT_EQ(conv.convert(in, badFormat, false), -1);
}

// Interleaved sine of `channels` channels, channel c at amplitude (c + 1) / (channels + 1).
std::vector<float> tone(int channels, int samples, double rate, double hz) {
  // The cast comes before the multiplication so that the product is computed in size_t rather than
  // int.
  std::vector<float> v(static_cast<size_t>(channels) * samples);
  for (int i = 0; i < samples; ++i)
    for (int c = 0; c < channels; ++c)
      v[static_cast<size_t>(i) * channels + c] =
          static_cast<float>((c + 1.0) / (channels + 1.0) * std::sin(2 * M_PI * hz * i / rate));
  return v;
}

TEST(AudioConvert, ResampledToneKeepsFrequencyLevelAndChannels) {
  if (!ffmpegHere()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  for (int channels : {2, 8, 9, 16}) {
    zuk::AudioConvert conv(zuk::AudioConvert::Normal);
    const int inSamples = 4410;  // 100 ms
    // 4410 samples at 44.1 kHz hold exactly 100 periods of 1000 Hz, so the same block can be fed
    // repeatedly without a phase jump at the joins.
    std::vector<float> pcm = tone(channels, inSamples, 44100, 1000);
    std::vector<int32_t> s32(pcm.size());
    // The factor lies just below 2^31 = 2147483648, which keeps the scaled value inside the
    // int32_t range.
    for (size_t i = 0; i < pcm.size(); ++i) s32[i] = static_cast<int32_t>(pcm[i] * 2147483000.0);
    zuk::AudioFrame in(zuk::AudioFrame::S32, 44100, channels, inSamples, reinterpret_cast<unsigned char*>(s32.data()));
    std::vector<float> collected;
    // One block of 4410 samples becomes about 4800 at 48 kHz; room for 6000 leaves space for
    // samples the resampler held back from earlier calls.
    std::vector<float> outBuf(static_cast<size_t>(channels) * 6000);
    zuk::AudioFrame out(zuk::AudioFrame::Float, 48000, channels, 6000, reinterpret_cast<unsigned char*>(outBuf.data()));
    for (int block = 0; block < 10; ++block) {
      const int bytes = conv.convert(in, out, false);
      ASSERT_GE(bytes, 0);
      // A float sample has 4 bytes, so the result must be a whole number of 4 * channels byte
      // groups. A remainder would shift the channels in everything collected afterwards.
      ASSERT_EQ(bytes % (4 * channels), 0);
      collected.insert(collected.end(), outBuf.begin(), outBuf.begin() + bytes / 4);
    }
    EXPECT_EQ(conv.configureCount(), 1) << "same frames: configured once";
    const size_t frames = collected.size() / channels;
    // Ten blocks give roughly 48000 frames less the resampler's delay. The window below ends at
    // frame 28800, so this check also keeps its reads in range.
    ASSERT_GT(frames, 40000u);
    // Skip the resampler's start-up; measure 0.5 s.
    for (int c = 0; c < channels; ++c) {
      int crossings = 0;
      double sumSq = 0;
      const size_t first = 4800, last = first + 24000;
      for (size_t i = first; i < last; ++i) {
        const float a = collected[(i - 1) * channels + c], b = collected[i * channels + c];
        // A sine changes sign twice per period, so 1000 Hz gives about 1000 crossings in half a
        // second: 1000 / 2 / 0.5 = 1000.
        if ((a < 0) != (b < 0)) ++crossings;
        sumSq += double(b) * b;
      }
      const double hz = crossings / 2.0 / 0.5;
      const double rms = std::sqrt(sumSq / 24000);
      // The RMS of a sine is its amplitude divided by the square root of 2; channel 0 of 2 gives
      // 1/3 / 1.414 = 0.236. Even with 16 channels the two loudest differ by about 6%, so the 2%
      // tolerance still exposes swapped channels.
      const double expectedRms = (c + 1.0) / (channels + 1.0) / std::sqrt(2.0);
      EXPECT_NEAR(hz, 1000.0, 4.0) << channels << " channels, channel " << c;
      EXPECT_NEAR(rms, expectedRms, expectedRms * 0.02) << channels << " channels, channel " << c;
    }
  }
}

TEST(AudioConvert, ReconfiguresOnChangeAndCountsBytes) {
  if (!ffmpegHere()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  zuk::AudioConvert conv(zuk::AudioConvert::Normal);
  zuk::AudioFrame in(zuk::AudioFrame::S16, 48000, 2, 100, nullptr);
  zuk::AudioFrame out(zuk::AudioFrame::S16, 48000, 2, 200, nullptr);
  int total = 0;
  for (int i = 0; i < 3; ++i) total += conv.convert(in, out, false);
  // The flushing call is given the same frame, yet the expected total stays at three blocks, 1200
  // bytes: its samples are not added to the output.
  total += conv.convert(in, out, true);
  EXPECT_EQ(total, 3 * 100 * 2 * 2) << "same rate: every sample comes out, 4 bytes per stereo S16 sample";
  EXPECT_EQ(conv.configureCount(), 1);
  // Only the output rate differs from the earlier calls, which is enough to require a new
  // configuration.
  zuk::AudioFrame out44(zuk::AudioFrame::S16, 44100, 2, 200, nullptr);
  EXPECT_GE(conv.convert(in, out44, false), 0);
  EXPECT_EQ(conv.configureCount(), 2) << "a new output rate configures again";
  zuk::AudioConvert fresh(zuk::AudioConvert::Normal);
  // With nothing buffered a flush succeeds with 0 bytes, which callers can tell apart from the
  // failure value -1.
  EXPECT_EQ(fresh.convert(in, out, true), 0) << "flushing an empty resampler";
}

}  // namespace
