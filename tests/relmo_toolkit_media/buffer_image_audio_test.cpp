// zuk::Buffer, zuk::Image and zuk::AudioFrame: sizes, own versus external memory, copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audioframe.h"
#include "bytebuffer.h"
#include "image.h"

namespace {

TEST(Buffer, SizeDataAndZeroRegrowth) {
  zuk::Buffer b(8);
  EXPECT_EQ(b.size(), 8u);
  for (unsigned long i = 0; i < 8; ++i) EXPECT_EQ(b.data()[i], 0);
  // The non-zero fill makes stale bytes visible: after shrinking to 3 and growing to 8, bytes 3 to
  // 7 must have been cleared, while bytes 0 to 2 keep 0x77.
  std::memset(b.data(), 0x77, 8);
  const unsigned char* before = b.data();
  b.setSize(3);
  EXPECT_EQ(b.data(), before) << "shrinking never moves";
  b.setSize(8);
  EXPECT_EQ(b.data()[2], 0x77);
  for (unsigned long i = 3; i < 8; ++i) EXPECT_EQ(b.data()[i], 0) << "re-grown bytes are zero";
  // A null source with size 0 empties the buffer, and both accessors then return null rather than
  // a pointer to old storage.
  b.setData(nullptr, 0);
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_EQ(b.buffer(), nullptr);
  zuk::Buffer empty;
  EXPECT_EQ(empty.data(), nullptr);
}

TEST(Buffer, CopiesAreIndependentAndOverlapIsSafe) {
  const unsigned char bytes[] = {1, 2, 3, 4, 5};
  zuk::Buffer a;
  a.setData(bytes, 5);
  zuk::Buffer b(a);
  b.data()[0] = 9;
  EXPECT_EQ(a.data()[0], 1);
  // It starts smaller than the source, so the assignment has to grow it from 2 to 5 bytes.
  zuk::Buffer c(2);
  c = a;
  EXPECT_EQ(c.size(), 5u);
  EXPECT_EQ(std::memcmp(c.data(), bytes, 5), 0);
  zuk::Buffer& alias = c;
  c = alias;  // self-assignment keeps the bytes
  EXPECT_EQ(std::memcmp(c.data(), bytes, 5), 0);
  // Source inside the buffer itself, growing past the current storage.
  a.setData(a.data() + 1, 4);
  EXPECT_EQ(a.size(), 4u);
  // The source range overlaps the destination by three bytes. Bytes 1 to 4 of {1, 2, 3, 4, 5} must
  // arrive as {2, 3, 4, 5}, without being overwritten or released before they are read.
  EXPECT_EQ(a.data()[0], 2);
  EXPECT_EQ(a.data()[3], 5);
}

TEST(Image, OwnAndExternalMemory) {
  // Zero rows need no memory, so there is no buffer even though the width and row length are set.
  zuk::Image empty(10, 0, 40, zuk::fourcc("BGRA"), zuk::Image::Progressive, nullptr);
  EXPECT_EQ(empty.buffer(), nullptr);
  zuk::Image own(4, 3, 16, zuk::fourcc("BGRA"), zuk::Image::Progressive, nullptr);
  ASSERT_NE(own.buffer(), nullptr);
  // A null source makes the image allocate its own zeroed memory: 3 rows of 16 bytes, so index 47
  // is the last byte.
  EXPECT_EQ(own.buffer()[47], 0);
  EXPECT_EQ(own.timing1(), 0);

  std::vector<unsigned char> mem(64, 0xAB);
  zuk::Image ext(4, 4, 16, zuk::fourcc("2vuy"), zuk::Image::Unspecified, mem.data());
  EXPECT_EQ(ext.buffer(), mem.data());
  ext.resizeData(8, 8, 32);
  EXPECT_EQ(ext.width(), 4) << "resizeData leaves a wrapping image alone";
  EXPECT_EQ(ext.bytesPerRow(), 16);
  // On a wrapping image setData() moves the pointer and takes over the new geometry without
  // copying. Two rows of 8 bytes from offset 16 stay within the 64 bytes.
  ext.setData(mem.data() + 16, 2, 2, 8, zuk::fourcc("BGRA"), 5, 6, zuk::Image::Progressive);
  EXPECT_EQ(ext.buffer(), mem.data() + 16);
  EXPECT_EQ(ext.width(), 2);
  EXPECT_EQ(ext.timing2(), 6);
  EXPECT_EQ(ext.fourcc(), zuk::fourcc("BGRA"));
  ext.setData(nullptr, 2, 2, 8, zuk::fourcc("BGRA"), 0, 0, zuk::Image::Progressive);
  EXPECT_EQ(ext.buffer(), nullptr) << "a null source ends the wrapping; own buffer empty until resized";
  // The image no longer wraps anything, so this time resizeData() takes effect and allocates.
  ext.resizeData(2, 2, 8);
  ASSERT_NE(ext.buffer(), nullptr);
  EXPECT_NE(ext.buffer(), mem.data());

  zuk::Image other(4, 3, 20, zuk::fourcc("2vuy"), zuk::Image::Progressive, nullptr);
  // Row length (16 against 20) and pixel code differ, so only width and height are compared.
  EXPECT_TRUE(own.sameDimensions(other));
  // The first character goes into the highest byte: '2' is 0x32, 'v' 0x76, 'u' 0x75 and 'y' 0x79.
  EXPECT_EQ(zuk::fourcc("2vuy"), 0x32767579u);
}

TEST(AudioFrame, SizesAndParams) {
  EXPECT_EQ(zuk::AudioFrame::sizeInBytesForSample(zuk::AudioFrame::S16), 2);
  EXPECT_EQ(zuk::AudioFrame::sizeInBytesForSample(zuk::AudioFrame::S32), 4);
  EXPECT_EQ(zuk::AudioFrame::sizeInBytesForSample(zuk::AudioFrame::Float), 4);
  // Unknown formats count as 0 bytes per sample, so a frame built with one has data size 0 and no
  // buffer, as checked below.
  EXPECT_EQ(zuk::AudioFrame::sizeInBytesForSample(static_cast<zuk::AudioFrame::SampleFormat>(7)), 0);
  EXPECT_EQ(zuk::AudioFrame::sizeInBytesForSample(static_cast<zuk::AudioFrame::SampleFormat>(-1)), 0);
  zuk::AudioFrame bad(static_cast<zuk::AudioFrame::SampleFormat>(5), 48000, 2, 100, nullptr);
  EXPECT_EQ(bad.dataSize(), 0u);
  EXPECT_EQ(bad.buffer(), nullptr);
  zuk::AudioFrame a(zuk::AudioFrame::S32, 48000, 16, 10, nullptr);
  // 16 channels * 10 samples * 4 bytes = 640.
  EXPECT_EQ(a.dataSize(), 640u);
  ASSERT_NE(a.buffer(), nullptr);
  zuk::AudioFrame b(zuk::AudioFrame::S32, 48000, 16, 10, nullptr);
  EXPECT_TRUE(a.sameParams(b));
  // Only the sample rate changes here, so it must be part of what sameParams() compares.
  b.resizeData(zuk::AudioFrame::S32, 44100, 16, 10);
  EXPECT_FALSE(a.sameParams(b));
  std::vector<unsigned char> mem(64);
  // 16 stereo S16 samples take 16 * 2 * 2 = 64 bytes, exactly the wrapped memory.
  zuk::AudioFrame ext(zuk::AudioFrame::S16, 48000, 2, 16, mem.data());
  ext.resizeData(zuk::AudioFrame::Float, 44100, 8, 100);
  EXPECT_EQ(ext.channels(), 2) << "resizeData leaves a wrapping frame alone";
  ext.setData(mem.data() + 4, zuk::AudioFrame::S16, 48000, 1, 8);
  EXPECT_EQ(ext.buffer(), mem.data() + 4);
  EXPECT_EQ(ext.dataSize(), 16u);
}

}  // namespace
