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
#include "zukreplacednew.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

void* zuktest::ReplacedAllocate(size_t size) noexcept {
  if (gCounting) ++gAllocations;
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
