// Arbitrary byte pairs into CEA-608 decode channels, as a 608-to-708 translator feeds them:
// parity check, channel selection per field, then the decoder of that channel. The screens
// are read out afterwards; the same bytes also go through the UTF-8 to font-code converter.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "kdr7caption608codepoints.h"
#include "kdr7captiondecodechannel608.h"
#include "kdr7xdsdecodechannel608.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  static CKDR7CaptionDecodeChannel608Ptr decoders[8];
  // Decoders that took data since their last reset; only those are reset and read out (a reset
  // clears both screens cell by cell, which is most of a run's time).
  static unsigned dirty = 0;
  static bool made = false;
  if (!made) {
    for (int i = 0; i < 8; ++i) {
      CKDR7CaptionDecodeChannel608::Create(decoders[i]);
      decoders[i]->SetChannel(KDR7Line21Channel(i));
    }
    dirty = 0xFF;
    made = true;
  }
  static ZUKRefPtr<CKDR7XDSDecodeChannel608> xds;
  if (!xds) CKDR7XDSDecodeChannel608::Create(xds);
  xds->Reset();
  for (int i = 0; i < 8; ++i)
    if (dirty & (1u << i)) decoders[i]->Reset();
  dirty = 0;
  KDR7Line21Channel current[2] = {KDR7_CC608_CC1, KDR7_CC608_CC3};
  std::string text;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const KDR7Line21Field field = (i / 2) % 2 ? KDR7_CC608_Field2 : KDR7_CC608_Field1;
    Check608Parity(data[i], data[i + 1], text);
    const uint8_t b1 = data[i] & 0x7F, b2 = data[i + 1] & 0x7F;
    KDR7Line21Channel& channel = current[field == KDR7_CC608_Field2];
    const int from = channel < 8 ? int(channel) : 0;
    channel = decoders[from]->GetCurrentChannel(b1, b2, field);
    if (channel < 8) {
      text.clear();
      decoders[channel]->Parse608Data(b1, b2, text);
      dirty |= 1u << channel;
    } else if (channel == KDR7_CC608_XDS) {
      xds->NewData(b1, b2, field);
      channel = CKDR7XDSDecodeChannel608::GetCurrentChannel(b1, b2, field);
    }
  }
  // The screens of the decoders that took data: the content of each, and a debug print
  // (characters or attributes, by channel) of one, the first from a channel the input's length
  // picks: printing every screen made most of a run's time.
  const int printed = int(size % 8);
  bool print = true;
  for (int n = 0; n < 8; ++n) {
    const int i = (printed + n) % 8;
    if (!(dirty & (1u << i))) continue;
    KDR7Line21ScreenContent content;
    decoders[i]->GetScreenContent(content, decoders[i]->GetCurrentScreen());
    if (print) decoders[i]->GetDebugPrintScreen(i % 2 == 0);
    print = false;
    std::ostringstream sink;
    content.print(sink);
  }
  std::streambuf* saved = std::cerr.rdbuf(nullptr);
  KDR7Utf8ToCCFontByteArray(std::string(reinterpret_cast<const char*>(data), size));
  std::cerr.rdbuf(saved);
  return 0;
}
