// The caption conversion of a channel allocates nothing per frame once running: a 608
// stream is translated into CDPs and decoded back, frame after frame, and the heap
// allocations of the steady state are counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "kdr7captiondecodechannel608.h"
#include "kdr7captiondecoder708.h"
#include "kdr7captiontranslator608to708.h"
#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"
#include "kdr7smpteancdata.h"
#include "kdr7utils.h"
#include "zukreplacednew.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<size_t> gRefuseFrom{0};  // refuse every block of at least this many bytes (0: none)
}  // namespace

void* zuktest::ReplacedAllocate(size_t size) noexcept {
  if (gCounting) ++gAllocations;
  if (gRefuseFrom && size >= gRefuseFrom) return nullptr;
  return std::malloc(size ? size : 1);
}

namespace {
// A caption script like a live 608 feed: roll-up with text and carriage returns, then a
// pop-on caption, each control code sent twice.
CaptionData Frame(long k) {
  static const uint8_t script[][2] = {{0x14, 0x25}, {0x14, 0x25}, {0x14, 0x70}, {0x14, 0x70}, {'H', 'E'},
                                      {'L', 'L'},   {'O', ' '},   {0x14, 0x2D}, {0x14, 0x2D}, {0x14, 0x20},
                                      {0x14, 0x20}, {0x14, 0x50}, {0x14, 0x50}, {'P', 'O'},   {'P', ' '},
                                      {0x14, 0x2F}, {0x14, 0x2F}, {0x80, 0x80}};
  const auto& pair = script[k % (sizeof(script) / sizeof(script[0]))];
  CaptionData d;
  d.Clear();
  d.f1Present = true;
  d.f1Byte1 = Add608OddParity(pair[0]);
  d.f1Byte2 = Add608OddParity(pair[1]);
  return d;
}
}  // namespace

TEST(CaptionPathAllocations, NoneOncePerFrameConversionRuns) {
  CKDR7CaptionTranslator608to708Ptr translator;
  CKDR7CaptionDecoder708Ptr decoder;
  ASSERT_TRUE(CKDR7CaptionTranslator608to708::Create(translator));
  ASSERT_TRUE(CKDR7CaptionDecoder708::Create(decoder));
  auto run = [&](long from, long frames) {
    for (long k = from; k < from + frames; ++k) {
      ASSERT_TRUE(translator->Translate608CCData(Frame(k)));
      uint16_t* words = nullptr;
      size_t count = 0;
      ASSERT_TRUE(translator->CreateSMPTE334Anc(KDR7_FRAMERATE_2997, KDR7_CC608_Field1, words, count));
      ASSERT_TRUE(decoder->SetSMPTE334AncData(words + 6, count - 7));
      ASSERT_TRUE(decoder->ParseSMPTE334AncPacket());
      decoder->GetCC608CaptionData();
    }
  };
  // Long enough for the decoder's service queues, which nobody drains here, to fill up.
  run(0, 3000);
  ASSERT_GT(decoder->GetService(1).GetLocalQueue().GetDropTally(), 0u);
  gAllocations = 0;
  gCounting = true;
  run(3000, 400);
  gCounting = false;
  EXPECT_EQ(0, gAllocations.load());
}

// Without memory for a line's scratch samples the searches refuse (false) and throw nothing; the
// frame is left as it was. The insertion needs no scratch row: it sets the packet's fields in place.
TEST(SmpteAncAllocations, NoScratchRowRefusesWithoutThrowing) {
  using A = CKDR7SMPTEAncData;
  const KDR7VideoFormat format = KDR7_FORMAT_1080i_5994;
  const KDR7FormatDescriptor fd(GetKDR7StandardFromVideoFormat(format), KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALL);
  std::vector<uint32_t> frame(fd.GetTotalBytes() / 4 + 16, 0);
  uint16_t packet[10] = {};
  A::MakeAncHeader(reinterpret_cast<KDR7_SMPTEAncHeader*>(packet), 0x61, 0x01, 3);
  for (int i = 0; i < 3; ++i) packet[6 + i] = A::AddEvenParity(uint8_t(i + 1));
  A::CalculateAncChecksum(reinterpret_cast<KDR7_SMPTEAncHeader*>(packet), 3);
  ASSERT_TRUE(A::InsertAnc(packet, 10, 5, 1, frame.data(), format, KDR7_FBF_10BIT_YCBCR));
  const std::vector<uint32_t> before = frame;
  uint16_t found[262];
  uint32_t count = 0;
  bool error = false;
  std::vector<uint16_t> vec;
  uint16_t line = 0, pixel = 0;
  KDR7Buffer buffer(frame.data(), uint32_t(frame.size() * 4));

  gRefuseFrom = 4 * fd.GetRasterWidth();  // a scratch row of 2N samples or more
  bool inserted = false, foundMain = true, foundBuffer = true;
  EXPECT_NO_THROW(foundMain = A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, format,
                                         KDR7_FBF_10BIT_YCBCR, found, count, 262, error));
  EXPECT_NO_THROW(foundBuffer = A::FindAnc(0x61, 0x01, buffer, fd, kKDR7SMPTEAncChannel_Y, vec, error, 1, line, pixel));
  EXPECT_FALSE(foundMain);
  EXPECT_FALSE(foundBuffer);
  EXPECT_TRUE(before == frame);
  EXPECT_NO_THROW(inserted = A::InsertAnc(packet, 10, 6, 1, frame.data(), format, KDR7_FBF_10BIT_YCBCR));
  gRefuseFrom = 0;
  EXPECT_TRUE(inserted);
  // With memory again the packet is there.
  EXPECT_TRUE(A::FindAnc(0x61, 0x01, frame.data(), kKDR7SMPTEAncChannel_Y, format, KDR7_FBF_10BIT_YCBCR, found, count,
                         262, error));
  EXPECT_EQ(10u, count);
}
