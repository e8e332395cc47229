// 608-to-708 caption translator.
#include "kdr7captiontranslator608to708.h"

#include <algorithm>
#include <iostream>
#include <new>

#include "kdr7ccfont.h"
#include "kdr7cctextformat.h"

namespace {
// The order in which the channels' blocks enter a frame's packet: field 1 and field 2
// channels of each kind alternate, primary channels first.
const KDR7Line21Channel kPacketOrder[8] = {KDR7_CC608_CC1,   KDR7_CC608_CC3,   KDR7_CC608_CC2,   KDR7_CC608_CC4,
                                           KDR7_CC608_Text1, KDR7_CC608_Text3, KDR7_CC608_Text2, KDR7_CC608_Text4};
// The largest caption channel packet: 127 bytes after its header byte.
constexpr size_t kPacketLimit = 127;

using kdr7cctext::Hex2;
}  // namespace

// Clears the caller's pointer first, so it is empty whenever the answer is false. The constructor
// throws std::bad_alloc when one of its parts cannot be made, and the catch turns that into the
// same plain failure as having no memory for the object itself.
bool CKDR7CaptionTranslator608to708::Create(CKDR7CaptionTranslator608to708Ptr& outTranslator) {
  outTranslator = static_cast<CKDR7CaptionTranslator608to708*>(nullptr);
  try {
    outTranslator = new CKDR7CaptionTranslator608to708();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return outTranslator.Get() != nullptr;
}

CKDR7CaptionTranslator608to708::CKDR7CaptionTranslator608to708()
    : CKDR7CaptionLogConfig(""),
      mDisplayChannel(KDR7_CC608_CC1),
      mField1Channel(KDR7_CC608_CC1),
      mField2Channel(KDR7_CC608_CC3),
      mChannels(9),
      mLine21ServiceListed(true),
      mLastField1ControlCode(0),
      mLastField2ControlCode(0) {
  mParityText.reserve(64);
  mDescription.reserve(256);
  // Channel i starts on 708 service i + 1, so index 0 gets service 1 and index 7 gets service 8,
  // and translation starts enabled. The setters go straight through mChannels, so a channel has to
  // be created before they are called for it.
  for (int i = 0; i < kNumChannels; ++i) {
    if (!CKDR7CaptionTranslatorChannel608to708::Create(mChannels[i])) throw std::bad_alloc();
    mChannels[i]->SetChannel(KDR7Line21Channel(i));
    Set708ServiceNumber(KDR7Line21Channel(i), i + 1);
    Set708TranslateEnable(KDR7Line21Channel(i), true);
  }
  if (!CKDR7XDSDecodeChannel608::Create(mXDSDecoder) || !CKDR7CaptionEncoder708::Create(mEncoder))
    throw std::bad_alloc();
}

CKDR7CaptionTranslator608to708::~CKDR7CaptionTranslator608to708() = default;

uint64_t CKDR7CaptionTranslator608to708::SetLogMask(uint64_t mask) {
  mXDSDecoder->SetLogMask(mask);
  mEncoder->SetLogMask(mask);
  for (int i = 0; i < kNumChannels; ++i) mChannels[i]->SetLogMask(mask);
  return CKDR7CaptionLogConfig::SetLogMask(mask);
}

// Forgetting the last control codes matters as much as emptying the parts: otherwise the first
// code after a reset could pass for the repeat of one sent before it and be dropped. Service
// numbers, translate enables and the display channel are settings and keep their values.
bool CKDR7CaptionTranslator608to708::Reset() {
  for (int i = 0; i < kNumChannels; ++i) mChannels[i]->Reset();
  mXDSDecoder->Reset();
  const bool result = mEncoder->Reset();
  mLastField1ControlCode = mLastField2ControlCode = 0;
  return result;
}

// The cast to unsigned lets one comparison refuse negative values as well as those from
// kNumChannels up. The setters and getters below guard their access to mChannels in the same way.
bool CKDR7CaptionTranslator608to708::SetDisplayChannel(KDR7Line21Channel channel) {
  if (uint32_t(channel) >= uint32_t(kNumChannels)) return false;
  mDisplayChannel = channel;
  return true;
}

bool CKDR7CaptionTranslator608to708::Set708ServiceNumber(KDR7Line21Channel channel, int serviceNumber) {
  if (uint32_t(channel) >= uint32_t(kNumChannels)) return false;
  mChannels[channel]->Set708ServiceNumber(serviceNumber);
  return true;
}

int CKDR7CaptionTranslator608to708::Get708ServiceNumber(KDR7Line21Channel channel) const {
  return uint32_t(channel) < uint32_t(kNumChannels) ? mChannels[channel]->Get708ServiceNumber() : 0;
}

bool CKDR7CaptionTranslator608to708::Set708TranslateEnable(KDR7Line21Channel channel, bool enable) {
  if (uint32_t(channel) >= uint32_t(kNumChannels)) return false;
  mChannels[channel]->Set708TranslateEnable(enable);
  return true;
}

bool CKDR7CaptionTranslator608to708::Get708TranslateEnable(KDR7Line21Channel channel) const {
  return uint32_t(channel) < uint32_t(kNumChannels) && mChannels[channel]->Get708TranslateEnable();
}

// The pointer leads into the encoder's own packet, which the next frame starts over and refills. A
// caller must use or copy the bytes before it passes in the next frame's data.
bool CKDR7CaptionTranslator608to708::GetCaptionChannelPacket(const uint8_t*& outPacket, size_t& outSize) const {
  outPacket = mEncoder->GetCaptionChannelPacket();
  outSize = mEncoder->GetCaptionChannelPacketSize();
  return true;
}

void CKDR7CaptionTranslator608to708::Set608TestIDMode(bool on) { mEncoder->Set608TestIDMode(on); }

bool CKDR7CaptionTranslator608to708::InsertSMPTE334AncPacketInVideoFrame(void* frameBuffer,
                                                                        KDR7VideoFormat videoFormat,
                                                                        KDR7FrameBufferFormat pixelFormat,
                                                                        uint32_t rasterLine) const {
  return mEncoder->InsertSMPTE334AncPacketInVideoFrame(frameBuffer, videoFormat, pixelFormat, rasterLine, 1);
}

// ------------------------------------------------------------------ 608 input

bool CKDR7CaptionTranslator608to708::Translate608CCData(const CaptionData& data) { return New608FrameData(data); }

// Decoding puts nothing into the caption channel packet started here. It fills the channels'
// queues, and Combine708CaptionChannelData takes blocks from them later, when the frame's output
// is made. A field whose present flag is clear is not decoded, so its channel and last control
// code stay as they were.
bool CKDR7CaptionTranslator608to708::New608FrameData(const CaptionData& data) {
  mEncoder->Set608CaptionData(data);
  mEncoder->InitCaptionChannelPacket();
  bool result = true;
  if (data.f1Present) result = New608FieldData(data.f1Byte1, data.f1Byte2, KDR7_CC608_Field1);
  if (data.f2Present) result = New608FieldData(data.f2Byte1, data.f2Byte2, KDR7_CC608_Field2);
  return result;
}

bool CKDR7CaptionTranslator608to708::New608FieldData(uint8_t char1, uint8_t char2, KDR7Line21Field field) {
  // This call has to come first and run once per pair: it does not just look the channel up, it
  // also moves the field to another channel when the pair selects one.
  const KDR7Line21Channel channel = GetCaptionChannel(char1, char2, field);
  if (channel == KDR7_CC608_XDS) return ParseXDSData(char1, char2, field);
  return ParseCaptionData(char1, char2, field, channel);
}

KDR7Line21Channel CKDR7CaptionTranslator608to708::GetCaptionChannel(uint8_t char1, uint8_t char2,
                                                                    KDR7Line21Field field) {
  // A field stays on its channel until a pair selects another, because ordinary characters do not
  // say whom they belong to. The reference makes the choice below persist for the field's next
  // pair. The decoder of the present channel judges the pair; while the field carries XDS, the XDS
  // decoder's static function does so instead.
  KDR7Line21Channel& current = field == KDR7_CC608_Field1 ? mField1Channel : mField2Channel;
  const uint8_t c1 = char1 & 0x7F, c2 = char2 & 0x7F;
  if (current == KDR7_CC608_XDS)
    current = CKDR7XDSDecodeChannel608::GetCurrentChannel(c1, c2, field);
  else
    current = mChannels[uint32_t(current) % kNumChannels]->GetCurrentChannel(c1, c2, field);
  // Anything outside the eight channels and XDS stays with the field's caption channel.
  if (uint32_t(current) > uint32_t(KDR7_CC608_XDS))
    current = field == KDR7_CC608_Field1 ? KDR7_CC608_CC1 : KDR7_CC608_CC3;
  return current;
}

bool CKDR7CaptionTranslator608to708::ParseXDSData(uint8_t char1, uint8_t char2, KDR7Line21Field field) {
  return mXDSDecoder->NewData(char1 & 0x7F, char2 & 0x7F, field);
}

bool CKDR7CaptionTranslator608to708::ParseCaptionData(uint8_t char1, uint8_t char2, KDR7Line21Field field,
                                                      KDR7Line21Channel channel) {
  // Texts reuse their storage from frame to frame.
  std::string& parityError = mParityText;
  std::string& description = mDescription;
  parityError.clear();
  description.clear();
  // The parity result selects the log line further down and has no say in the decoding.
  const bool parityOK = Check608Parity(char1, char2, parityError);
  const uint8_t c1 = char1 & 0x7F, c2 = char2 & 0x7F;
  const bool control = c1 >= 0x10 && c1 <= 0x1F;
  const uint16_t code = uint16_t(c1 << 8 | c2);
  uint16_t& last = field == KDR7_CC608_Field1 ? mLastField1ControlCode : mLastField2ControlCode;
  const bool duplicate = control && code == last;
  KDR7Line21Channel target = channel;
  // Matches the erase commands 0x2C and 0x2E, since masking with 0x7D ignores the bit in which
  // they differ. They act on caption memory, so on a field that is in a text channel they go to
  // the caption channel four places lower, for example from index 4 to index 0. Without this the
  // text channel would take them and the caption would stay up.
  const bool erase = ((char1 & 0x77) == 0x14 || (char1 & 0x77) == 0x15) && (char2 & 0x7D) == 0x2C;
  if (erase && uint32_t(channel) < uint32_t(kNumChannels) && mChannels[channel]->IsTextChannel())
    target = KDR7Line21Channel(channel - 4);
  CKDR7CaptionTranslatorChannel608to708& decoder = *mChannels[uint32_t(target) % kNumChannels];
  if (!duplicate) {
    decoder.Parse608Data(c1, c2, description);
    // The screen is printed after parsing, so it shows the result of a carriage return (0x2D) or
    // an end of caption (0x2F), the moments at which a whole line or caption has just changed.
    if (((char1 & 0x77) == 0x14 || (char1 & 0x77) == 0x15) && (c2 == 0x2D || c2 == 0x2F) &&
        channel == mDisplayChannel && TestLogMask(1, false))
      DebugPrintCurrentScreen();
  }
  // A duplicate clears the memory instead of keeping it, so repeats are dropped in pairs: of 0x14
  // 0x2D sent three times, the first runs, the second is dropped and the third runs again.
  // Characters clear it too, so the same code after some text counts as new.
  last = control && !duplicate ? code : 0;
  // Decoding is complete at this point. The rest builds log text, which is skipped when the mask
  // does not ask for it.
  if (!TestLogMask(1, false)) return true;
  const std::string prefix =
      "Field " + std::to_string(uint32_t(field)) + " [" + KDR7Line21ChannelToStr(channel, true) + "]: ";
  std::ostream& out = Log();
  if (!parityOK) {
    out << "   " << prefix << "0x" << Hex2(char1) << "  0x" << Hex2(char2) << "  - Parity Bad!" << std::endl;
  } else if (control && c2 >= 0x40) {
    out << prefix << "0x" << Hex2(c1) << "  0x" << Hex2(c2) << "  " << description << " Row " << decoder.GetRow()
        << " Col " << decoder.GetColumn() << " " << ((char2 & 1) ? "(underline)" : "") << std::endl;
  } else if ((char1 & 0x60) && (char2 & 0x60)) {
    out << prefix << "'" << char(c1) << "'  '" << char(c2) << "'" << std::endl;
  } else if (c2 == 0 && (char1 & 0x60)) {
    out << prefix << "'" << char(c1) << "'  0x00" << std::endl;
  } else if (c1 || c2) {
    out << prefix << "0x" << Hex2(c1) << "  0x" << Hex2(c2) << "  " << description << std::endl;
  }
  if (duplicate) out << "   Duplicate 608 command..." << std::endl;
  return true;
}

// ------------------------------------------------------------------ 708 output

size_t CKDR7CaptionTranslator608to708::MaxCaptionChannelDataForFrameRate(KDR7FrameRate rate) const {
  // Bytes one frame may carry. Halving the frame rate doubles the share: 18 at 60 against 36 at
  // 30, and 24 at 50 against 48 at 25. A rate that is not listed gives 0, which the caller's
  // subtraction turns into a very large limit.
  switch (rate) {
    case KDR7_FRAMERATE_6000:
    case KDR7_FRAMERATE_5994: return 18;
    case KDR7_FRAMERATE_3000:
    case KDR7_FRAMERATE_2997: return 36;
    case KDR7_FRAMERATE_2500: return 48;
    case KDR7_FRAMERATE_2400:
    case KDR7_FRAMERATE_2398: return 44;
    case KDR7_FRAMERATE_5000: return 24;
    default: return 0;
  }
}

bool CKDR7CaptionTranslator608to708::MapChannelServiceNumbers() {
  // The list is cleared and rebuilt for every packet, because service numbers and enables can
  // change between frames and a service no longer in use must drop out. Entry 0 follows its own
  // flag, and a channel set to service 0 adds no entry.
  for (int n = 0; n < 64; ++n) mEncoder->SetServiceInfoActive(n, false);
  mEncoder->SetServiceInfoActive(0, mLine21ServiceListed);
  for (int i = 0; i < kNumChannels; ++i)
    if (mChannels[i]->Get708TranslateEnable() && mChannels[i]->Get708ServiceNumber() >= 1)
      mEncoder->SetServiceInfoActive(mChannels[i]->Get708ServiceNumber(), true);
  return true;
}

bool CKDR7CaptionTranslator608to708::AddChannelServiceBlockData(KDR7Line21Channel channel, uint8_t* packet,
                                                                size_t index, size_t maxIndex, size_t& outIndex) {
  // This return and the one for a disabled channel leave outIndex unwritten. That works because
  // the caller passes one variable both as index, by value, and as outIndex, so its position
  // simply stays.
  if (index >= maxIndex) return true;
  if (uint32_t(channel) >= uint32_t(kNumChannels) || index > kPacketLimit || !packet) return false;
  CKDR7CaptionTranslatorChannel608to708& source = *mChannels[channel];
  if (!source.Get708TranslateEnable()) return true;
  size_t total = 0, data = 0;
  int service = 0;
  bool extended = false;
  // This first look does not remove anything. A block that does not fit stays queued for a later
  // frame, and the position is handed back unchanged so that the next channel can try the space.
  if (!source.GetNextServiceBlockInfoFromQueue(total, data, service, extended) ||
      index + total > std::min(maxIndex, kPacketLimit)) {
    outIndex = index;
    return true;
  }
  const int firstService = service;  // heads the merged block
  size_t position = index + (service > 6 ? 2 : 1);
  size_t merged = 0;
  // Joins queued blocks under one header to save bytes: three one-character blocks take 2 bytes
  // each, 6 in all, but merged they take one header and 3 data bytes, 4 in all. A service block's
  // size field has five bits, hence the limit of 31 data bytes.
  while (source.GetNextServiceBlockInfoFromQueue(total, data, service, extended)) {
    if (maxIndex < position + total || position + data > kPacketLimit || merged + data > 31) break;
    uint8_t bytes[31];
    const size_t got = source.GetNextServiceBlockDataFromQueue(bytes);
    if (got != data) break;  // a block that was cut short carries nothing
    std::copy(bytes, bytes + got, packet + position);
    position += got;
    merged += got;
  }
  // The header goes in last, into the space kept free at index, because the merged size is known
  // only now.
  outIndex = position;
  return mEncoder->MakeServiceBlockHeader(index, firstService, merged);
}

bool CKDR7CaptionTranslator608to708::Combine708CaptionChannelData(KDR7FrameRate rate) {
  mEncoder->InitCaptionChannelPacket();
  uint8_t* packet = mEncoder->GetCaptionChannelPacket();
  if (!packet) return false;
  // Byte 0 is kept for the packet header, so the service blocks start at 1 and an index still at 1
  // after the loop means that no channel added anything.
  size_t index = 1;
  const size_t maxIndex = MaxCaptionChannelDataForFrameRate(rate) - 1;  // no capacity: only the packet limit
  for (KDR7Line21Channel channel : kPacketOrder)
    if (!AddChannelServiceBlockData(channel, packet, index, maxIndex, index)) return false;
  if (index <= 1) {
    mEncoder->SetCaptionChannelPacketSize(0);
    return true;
  }
  size_t length = index;
  // Closes the packet with a null block and adds a second one if the length is still odd, as
  // packets travel in byte pairs. The 1 taken off maxIndex pays for this: with 36 bytes the blocks
  // end at 35 at most, giving 36 with one null block, and an end at 34 gives 35 and then 36.
  if (!mEncoder->MakeNullServiceBlockHeader(length, length)) return false;
  if ((length & 1) && !mEncoder->MakeNullServiceBlockHeader(length, length)) return false;
  size_t after = 0;
  if (!mEncoder->MakeCaptionChannelPacketHeader(0, length - 1, after)) return false;
  mEncoder->SetCaptionChannelPacketSize(length);
  return true;
}

bool CKDR7CaptionTranslator608to708::CreateSMPTE334Anc(KDR7FrameRate rate, KDR7Line21Field field,
                                                      uint16_t*& outWords, size_t& outWordCount) {
  // The outputs are emptied before anything can fail, so an early return hands back no words. The
  // service list is set up before the packet is made so that the packet describes the current
  // services.
  outWords = nullptr;
  outWordCount = 0;
  if (!MapChannelServiceNumbers()) return false;
  // The answer tells whether the frame's packet was built with its 708 data: a merge that
  // failed, or a packet the builder refused (a rate without a CDP layout, no words), answers
  // false rather than passing for a frame that carries captions.
  if (!Combine708CaptionChannelData(rate)) {
    // A failed merge sends nothing of this frame's 708 data.
    mEncoder->SetCaptionChannelPacketSize(0);
    mEncoder->MakeSMPTE334AncPacket(rate, field, outWords, outWordCount);
    return false;
  }
  return mEncoder->MakeSMPTE334AncPacket(rate, field, outWords, outWordCount);
}

// Draws the on-air screen of the display channel as 15 rows of 32 characters. It writes to
// std::cerr and not to Log(), and an invalid display channel gives an empty frame.
void CKDR7CaptionTranslator608to708::DebugPrintCurrentScreen() const {
  const std::string rule = " " + std::string(32, '-') + " ";
  std::cerr << rule << std::endl;
  const bool valid = uint32_t(mDisplayChannel) < uint32_t(kNumChannels);
  for (uint16_t row = 1; row <= 15; ++row) {
    std::string line = "|";
    for (uint16_t column = 1; column <= 32; ++column) {
      uint8_t c = 0;
      if (valid) {
        KDR7Line21Attributes attributes;
        c = mChannels[mDisplayChannel]->GetOnAirCharacter(row, column, attributes);
      }
      if (c >= 0x80 && c <= 0x8F) c = KDR7CCFont::GetInstance().GetNoUnderlineSpaceCharacterCode();
      line += c ? char(c) : ' ';
    }
    std::cerr << line << "|" << std::endl;
  }
  std::cerr << rule << std::endl;
}
