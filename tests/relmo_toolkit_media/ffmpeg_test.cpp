// zuk::FFMPEG: forwarders with and without the libraries, partial availability, and the helpers the
// binding carries itself.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "ffmpeg.h"
#include "zukscratch.h"

namespace {

namespace fs = std::filesystem;

// Only the swscale file is looked for, and finding it does not prove that it loads; tests using
// this still assert on the binding itself. The directory strings must end in a slash, as the file
// name is appended directly.
bool systemFfmpegPresent() {
  for (const std::string& d : zuk::FFMPEG::systemLibraryDirectories())
    if (zuk::fileExists(d + zuk::FFMPEG::swscaleFile())) return true;
  return false;
}

// Returns the first directory in search order that holds the file, or an empty string when none
// does.
std::string systemDirOf(const std::string& file) {
  for (const std::string& d : zuk::FFMPEG::systemLibraryDirectories())
    if (zuk::fileExists(d + file)) return d;
  return "";
}

// The library names must carry the major version of the headers compiled against, since structures
// and functions may change between major versions.
TEST(FFmpegBinding, InstalledMajorVersions) {
  EXPECT_EQ(zuk::FFMPEG::avcodecFile(), "libavcodec.so." + std::to_string(LIBAVCODEC_VERSION_MAJOR));
  EXPECT_EQ(zuk::FFMPEG::avutilFile(), "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR));
  EXPECT_EQ(zuk::FFMPEG::swscaleFile(), "libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR));
  EXPECT_EQ(zuk::FFMPEG::swresampleFile(), "libswresample.so." + std::to_string(LIBSWRESAMPLE_VERSION_MAJOR));
}

TEST(FFmpegBinding, AbsentLibrariesGiveFixedResults) {
  zuk::FFMPEG ff({"/no/such/ffmpeg/dir"}, false);
  EXPECT_FALSE(ff.libsLoaded());
  EXPECT_EQ(ff.sws_isSupportedInput(AV_PIX_FMT_UYVY422), 0);
  EXPECT_EQ(ff.sws_getCachedContext(nullptr, 16, 16, AV_PIX_FMT_UYVY422, 16, 16, AV_PIX_FMT_BGRA, 1, nullptr,
                                    nullptr, nullptr),
            nullptr);
  // The fallback value depends on the function: -1 reads as an error here, while the delay below
  // is 1 and the log level -8, FFmpeg's quiet level.
  EXPECT_EQ(ff.swr_convert(nullptr, nullptr, 0, nullptr, 0), -1);
  EXPECT_EQ(ff.swr_get_delay(nullptr, 48000), 1);
  EXPECT_EQ(ff.av_log_get_level(), -8);
  EXPECT_EQ(ff.avcodec_version(), 0u);
  EXPECT_EQ(ff.av_frame_alloc(), nullptr);
  char buf[32] = "untouched";
  // The caller's buffer is returned with its content unchanged, so callers have to initialise it
  // before asking for an error text.
  EXPECT_EQ(ff.av_make_error_string(buf, sizeof buf, -22), buf);
  EXPECT_STREQ(buf, "untouched");
  ff.av_log(nullptr, 0, "nothing %d", 1);
  const std::vector<std::string> paths = ff.swscaleLoader().searchPaths();
  // With the system directories switched off three candidates remain, and the caller's directory
  // is the last. It was given without a trailing slash, so the loader has to add one.
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[1], "/opt/zuk/lib/" + zuk::FFMPEG::swscaleFile());
  EXPECT_EQ(paths[2], "/no/such/ffmpeg/dir/" + zuk::FFMPEG::swscaleFile());
}

TEST(FFmpegBinding, HelpersOfTheBinding) {
  unsigned char major = 0, minor = 0, micro = 0;
  // One byte per part: 0x3A = 58, 0x86 = 134, 0x64 = 100.
  zuk::FFMPEG::unpackVersion(0x3A8664u, major, minor, micro);
  EXPECT_EQ(major, 58);
  EXPECT_EQ(minor, 134);
  EXPECT_EQ(micro, 100);
  // No library needs to be loaded for the time strings, because the binding formats them itself.
  zuk::FFMPEG ff({}, false);
  char buf[32];
  AVRational tb{1, 90000};
  EXPECT_STREQ(ff.av_ts_make_time_string(buf, AV_NOPTS_VALUE, &tb), "NOPTS");
  // 90000 ticks of 1/90000 second make exactly 1 second, printed without decimals.
  EXPECT_STREQ(ff.av_ts_make_time_string(buf, 90000, &tb), "1");
}

TEST(FFmpegBinding, PresentLibrariesWork) {
  if (!systemFfmpegPresent()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  zuk::FFMPEG ff({}, true);
  ASSERT_TRUE(ff.libsLoaded());
  unsigned char major = 0, minor = 0, micro = 0;
  zuk::FFMPEG::unpackVersion(ff.swscale_version(), major, minor, micro);
  EXPECT_EQ(major, LIBSWSCALE_VERSION_MAJOR);
  EXPECT_GT(ff.sws_isSupportedInput(AV_PIX_FMT_UYVY422), 0);
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  // AVERROR() negates the errno value, because FFmpeg reports errors as negative numbers.
  ff.av_make_error_string(buf, sizeof buf, AVERROR(EINVAL));
  EXPECT_GT(std::strlen(buf), 0u);
  EXPECT_NE(ff.av_get_pix_fmt_name(AV_PIX_FMT_BGRA), nullptr);
}

TEST(FFmpegBinding, MissingSwscaleLeavesTheOthersWorking) {
  if (!systemFfmpegPresent()) GTEST_SKIP() << "FFmpeg runtime libraries not installed";
  // In a folder of this run's own, never a fixed name another run uses.
  const zuk::test::ScratchDir scratch("zuk_media_partial_ffmpeg");
  ASSERT_TRUE(scratch.valid());
  const fs::path dir = scratch.path();
  // The directory gets links to three of the four libraries. Leaving out swscale makes it the one
  // that fails to load.
  for (const std::string& f :
       {zuk::FFMPEG::avcodecFile(), zuk::FFMPEG::avutilFile(), zuk::FFMPEG::swresampleFile()})
    fs::create_symlink(systemDirOf(f) + f, dir / f);
  {
    // The inner scope destroys the binding before the directory with its links is removed.
    zuk::FFMPEG ff({dir.string()}, false);
    // libsLoaded() needs the complete set, so it is false although avutil loads. Each loader has
    // to be asked separately to find out what is usable.
    EXPECT_FALSE(ff.libsLoaded());
    EXPECT_TRUE(ff.avutilLoader().libLoaded());
    EXPECT_FALSE(ff.swscaleLoader().libLoaded());
    EXPECT_GT(ff.avutil_version(), 0u);
    EXPECT_EQ(ff.sws_isSupportedInput(AV_PIX_FMT_UYVY422), 0);
    EXPECT_EQ(ff.swscale_version(), 0u);
    SwrContext* swr = ff.swr_alloc();
    // A non-null context shows that swresample calls reach the real library even though swscale is
    // absent.
    EXPECT_NE(swr, nullptr);
    // swr_free() takes the address of the pointer and sets it to null. It has to run while the
    // binding still exists.
    ff.swr_free(&swr);
  }
  fs::remove_all(dir);
}

}  // namespace
