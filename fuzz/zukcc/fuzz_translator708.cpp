// A CEA-608 stream as it may arrive from line 21 or a CDP (any bytes, parity included) into
// the 608-to-708 translator, frame by frame; each frame's SMPTE 334 packet is built at the
// rate the first byte picks and read back by the SMPTE 334 decoder.
#include <cstddef>
#include <cstdint>

#include "kdr7captiondecoder708.h"
#include "kdr7captiontranslator608to708.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  static const KDR7FrameRate kRates[] = {KDR7_FRAMERATE_2398, KDR7_FRAMERATE_2400, KDR7_FRAMERATE_2500,
                                         KDR7_FRAMERATE_2997, KDR7_FRAMERATE_3000, KDR7_FRAMERATE_5000,
                                         KDR7_FRAMERATE_5994, KDR7_FRAMERATE_6000};
  static CKDR7CaptionTranslator608to708Ptr translator;
  static CKDR7CaptionDecoder708Ptr decoder;
  if (!translator) CKDR7CaptionTranslator608to708::Create(translator);
  if (!decoder) CKDR7CaptionDecoder708::Create(decoder);
  translator->Reset();
  decoder->Reset();
  const KDR7FrameRate rate = kRates[data[0] & 7];
  const bool bothFields = (data[0] & 8) != 0;
  for (size_t at = 1; at + 1 < size;) {
    CaptionData frame;
    frame.Clear();
    frame.f1Present = true;
    frame.f1Byte1 = data[at++];
    frame.f1Byte2 = data[at++];
    if (bothFields && at + 1 < size) {
      frame.f2Present = true;
      frame.f2Byte1 = data[at++];
      frame.f2Byte2 = data[at++];
    }
    translator->Translate608CCData(frame);
    uint16_t* words = nullptr;
    size_t count = 0;
    if (translator->CreateSMPTE334Anc(rate, KDR7_CC608_Field1, words, count) && count > 7 &&
        decoder->SetSMPTE334AncData(words + 6, count - 7))
      decoder->ParseSMPTE334AncPacket();
    decoder->GetCC608CaptionData();
  }
  return 0;
}
