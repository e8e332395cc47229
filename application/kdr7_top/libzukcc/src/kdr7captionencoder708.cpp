// CEA-708 caption encoder: caption channel packets, commands, CDPs and SMPTE 334 packets.
#include "kdr7captionencoder708.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sstream>

#include "kdr7cctextformat.h"
#include "kdr7enumstrings.h"
#include "kdr7smpteancdata.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7captionencoder708";
// Shared by the encoders of the process. The constructor raises it atomically, so encoders built
// on different threads still get different numbers in their log labels.
volatile uint32_t gEncoderTally = 0;

std::string RateName(KDR7FrameRate rate) { return KDR7FrameRateToString(rate, false); }

// Works for a type that has a stream output operator. Building the stream costs time, which is why
// the 608 setters ask whether the debug unit is active before they call it.
template <typename T>
std::string Text(const T& value) {
  std::ostringstream oss;
  oss << value;
  return oss.str();
}
}  // namespace

// The object is overwritten as raw bytes, so the struct must stay free of virtual functions and of
// members that own memory, such as std::string.
void KDR7_CC708CDPDataSection::Zero() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

void KDR7_CC708CDPServiceInfoSection::Zero() {
  std::memset(header, 0, sizeof(header));
  for (auto& entry : entries) entry.Zero();
}

// The holder is emptied first, so it lets go of an earlier encoder even when the new one cannot be
// allocated. The nothrow form turns a failed allocation of the object into a null holder and a
// false result.
bool CKDR7CaptionEncoder708::Create(CKDR7CaptionEncoder708Ptr& outEncoder) {
  outEncoder = static_cast<CKDR7CaptionEncoder708*>(nullptr);
  outEncoder = new (std::nothrow) CKDR7CaptionEncoder708();
  return outEncoder.Get() != nullptr;
}

// The limit of 15 services per CDP matches the four-bit count in the service info section, where
// 16 would be sent as 0.
CKDR7CaptionEncoder708::CKDR7CaptionEncoder708()
    : CKDR7CaptionLogConfig(""),
      mCaptionChannelPacketSize(0),
      mCCPSequenceNumber(0),
      mSMPTE334PacketSize(0),
      mCDPSequence(0),
      mMaxServicesPerCDP(15),
      m608TestIDMode(false) {
  SetLogLabel("CaptionEncoder708-" + std::to_string(ZUKAtomic::Increment(&gEncoderTally)));
  std::memset(mCaptionChannelPacket, 0, sizeof(mCaptionChannelPacket));
  std::memset(mSMPTE334Packet, 0, sizeof(mSMPTE334Packet));
  // Comes last because it gives the 608 pairs their null values and sets up the service table,
  // which the initialiser list leaves alone.
  Reset();
}

CKDR7CaptionEncoder708::~CKDR7CaptionEncoder708() = default;

// Copies nothing: the target keeps its own packets, sequence numbers and service table.
CKDR7CaptionEncoder708& CKDR7CaptionEncoder708::operator=(const CKDR7CaptionEncoder708&) { return *this; }

// In this code severity 3 goes with a refused or failed call, 4 with 608 data for which the frame
// rate has no triplets, and 6 with the trace of incoming 608 data.
void CKDR7CaptionEncoder708::Report(int severity, int line, const char* operation, const std::string& text) const {
  ZUKDebug::Report(ZUK_DebugUnit_CC708Encode, severity, kSrcFile, line,
                   GetLogLabel() + ":  " + operation + ":  " + text);
}

uint64_t CKDR7CaptionEncoder708::SetLogMask(uint64_t mask) {
  mServiceInfo.SetLogMask(mask);
  return CKDR7CaptionLogConfig::SetLogMask(mask);
}

// Empties the inputs of the next packet: 608 pairs, caption channel packet and service table. Both
// sequence counters run on, so a receiver sees no jump in the numbering, and the last finished
// SMPTE 334 packet stays in its buffer. The result is that of the service table.
bool CKDR7CaptionEncoder708::Reset() {
  Clear608CaptionData();
  InitCaptionChannelPacket();
  return mServiceInfo.InitAllServiceInfo();
}

// ------------------------------------------------------------------ caption channel packet

bool CKDR7CaptionEncoder708::InitCaptionChannelPacket() {
  // The sequence number is left alone here, so packets built one after another in the cleared
  // buffer still carry consecutive numbers.
  std::memset(mCaptionChannelPacket, 0, sizeof(mCaptionChannelPacket));
  mCaptionChannelPacketSize = 0;
  return true;
}

// Takes a finished packet of 1 to 255 bytes. The old packet is wiped before the arguments are
// checked, so a refused call leaves an empty packet. For the same reason data must not point into
// this encoder's own buffer: its bytes would be zero before the copy.
bool CKDR7CaptionEncoder708::SetCaptionChannelPacket(const uint8_t* data, size_t length) {
  InitCaptionChannelPacket();
  if (!data || !length || length > 255) return false;
  std::memcpy(mCaptionChannelPacket, data, length);
  mCaptionChannelPacketSize = length;
  return true;
}

// Hands out the live buffer, not a copy. A caller that writes through the pointer must also set
// the size, since only that many bytes are sent.
uint8_t* CKDR7CaptionEncoder708::GetCaptionChannelPacket() { return mCaptionChannelPacket; }
const uint8_t* CKDR7CaptionEncoder708::GetCaptionChannelPacket() const { return mCaptionChannelPacket; }
size_t CKDR7CaptionEncoder708::GetCaptionChannelPacketSize() const { return mCaptionChannelPacketSize; }

bool CKDR7CaptionEncoder708::SetCaptionChannelPacketSize(size_t size) {
  // The buffer holds 256 bytes: a larger size would send bytes from outside it.
  if (size > kCaptionChannelPacketBytes) return false;
  // The Make methods write bytes but do not touch this size. After building a packet from position
  // 0, pass the last outPosition here before making the SMPTE 334 packet; otherwise InsertCDPData
  // goes by the old size.
  mCaptionChannelPacketSize = size;
  return true;
}

// The largest argument is the last start index at which the whole item still fits in 256 bytes,
// that is 256 minus its length. A seven-byte command may start at 249 and then fills 249 to 255.
bool CKDR7CaptionEncoder708::Fits(const char* operation, size_t position, size_t largest) const {
  if (position <= largest) return true;
  Report(3, __LINE__, operation,
         "index " + std::to_string(position) + " out of range (exceeds " + std::to_string(largest) + ")");
  return false;
}

// Common end of the block and command writers. On success outPosition is the index after the last
// byte written, ready to be the position of the next call; on failure it keeps its value. Position
// is passed by value, so one variable can serve as both. A new command must pass a largest value
// that agrees with its count, as only the start index is checked.
bool CKDR7CaptionEncoder708::Put(const char* operation, size_t position, size_t largest, const uint8_t* bytes,
                                 size_t count, size_t& outPosition) {
  if (!Fits(operation, position, largest)) return false;
  std::memcpy(mCaptionChannelPacket + position, bytes, count);
  outPosition = position + count;
  return true;
}

// The packetSize argument counts the bytes after the header, so it has to be known before the
// header is written. A size above 127 still writes a header with code 0 and uses up a sequence
// number, but returns false, so go by the result and not by outPosition.
bool CKDR7CaptionEncoder708::MakeCaptionChannelPacketHeader(size_t position, size_t packetSize,
                                                            size_t& outPosition) {
  const char* op = "MakeCaptionChannelPacketHeader";
  // The size code is the whole packet's length (header included) in byte pairs, rounded up; a
  // 128-byte packet is coded 0. Rounding down would leave a packet's last byte outside the
  // length the receiver reads, and 128 bytes after the header (129 in all) cannot be coded.
  const bool tooLarge = packetSize > 127;
  if (tooLarge) Report(3, __LINE__, op, "packetSize " + std::to_string(packetSize) + " out of range (exceeds 127)");
  if (!Fits(op, position, 255)) return false;
  // With 10 bytes after the header, (10 + 2) >> 1 gives 6 pairs, or 12 bytes, which cover the 11
  // in use. With 127 the sum gives 64, which the mask turns into the code 0.
  const size_t code = tooLarge ? 0 : ((packetSize + 2) >> 1) & 0x3F;
  // The two-bit sequence number fills the top bits and the size code the lower six. The number
  // moves on only after a header has been stored, so a position out of range does not use one up.
  mCaptionChannelPacket[position] = uint8_t((mCCPSequenceNumber << 6) + code);
  mCCPSequenceNumber = (mCCPSequenceNumber + 1) % 4;
  outPosition = position + 1;
  return !tooLarge;
}

// Writes one byte for services 1 to 6 and two for 7 to 63, so take the next position from
// outPosition. The blockSize argument counts the bytes that follow the header and must match what
// is then written, or the receiver loses its place in the packet.
bool CKDR7CaptionEncoder708::MakeServiceBlockHeader(size_t position, int serviceNumber, size_t blockSize,
                                                    size_t& outPosition) {
  const char* op = "MakeServiceBlockHeader";
  // The size has five bits. A value of 32 would carry into the service number beside it.
  if (blockSize >= 32) {
    Report(3, __LINE__, op, "Block Size " + std::to_string(blockSize) + " too large (exceeds 31)");
    return false;
  }
  if (serviceNumber == 0) {
    Report(3, __LINE__, op, "Service Number 0 not allowed");
    return false;
  }
  // An extended header holds six bits: a number outside 1-63 would send the block to another
  // service than the one asked for.
  if (serviceNumber < 0 || serviceNumber > 63) {
    Report(3, __LINE__, op, "Service Number " + std::to_string(serviceNumber) + " out of range (exceeds 63)");
    return false;
  }
  // Service 1 with 10 bytes gives 0x20 + 0x0A = 0x2A. Service 7 cannot use this form, because 7 in
  // the top three bits announces an extended header.
  if (serviceNumber <= 6) {
    const uint8_t byte = uint8_t((serviceNumber << 5) + blockSize);
    return Put(op, position, 255, &byte, 1, outPosition);
  }
  // Service 8 with 10 bytes gives 0xEA 0x08: the marker 7 and the size in the first byte, the real
  // number in the second.
  const uint8_t bytes[2] = {uint8_t(0xE0 + blockSize), uint8_t(serviceNumber & 0x3F)};
  return Put(op, position, 254, bytes, 2, outPosition);
}

// For callers that do not need the next position. They must add one byte themselves for services 1
// to 6 and two for higher numbers.
bool CKDR7CaptionEncoder708::MakeServiceBlockHeader(size_t position, int serviceNumber, size_t blockSize) {
  size_t out = 0;
  return MakeServiceBlockHeader(position, serviceNumber, blockSize, out);
}

// A zero byte reads as service 0 with size 0, which MakeServiceBlockHeader refuses, so the block
// that ends a packet's service data has its own method.
bool CKDR7CaptionEncoder708::MakeNullServiceBlockHeader(size_t position, size_t& outPosition) {
  const uint8_t byte = 0x00;
  return Put("MakeNullServiceBlockHeader", position, 255, &byte, 1, outPosition);
}

// The byte is stored without being interpreted. The caller must have counted it in the block size
// given to the service block header.
bool CKDR7CaptionEncoder708::MakeServiceBlockCharData(size_t position, uint8_t byte, size_t& outPosition) {
  return Put("MakeServiceBlockCharData", position, 255, &byte, 1, outPosition);
}

// ------------------------------------------------------------------ commands

bool CKDR7CaptionEncoder708::MakeSetCurrentWindowCommand(size_t position, int windowID, size_t& outPosition) {
  const char* op = "MakeSetCurrentWindowCommand";
  // The cast turns a negative ID into a huge number, so one comparison refuses both -1 and 8.
  if (uint32_t(windowID) > 7) {
    Report(3, __LINE__, op, "windowID " + std::to_string(windowID) + " out of range");
    return false;
  }
  const uint8_t byte = uint8_t(0x80 + windowID);
  return Put(op, position, 255, &byte, 1, outPosition);
}

// Shared form of the two-byte commands: code, then one parameter byte that is passed through
// unchecked. In a window map bit n stands for window n, so 0x05 selects windows 0 and 2.
bool CKDR7CaptionEncoder708::MakeWindowMapCommand(const char* operation, uint8_t code, size_t position,
                                                  uint8_t windowMap, size_t& outPosition) {
  const uint8_t bytes[2] = {code, windowMap};
  return Put(operation, position, 254, bytes, 2, outPosition);
}

bool CKDR7CaptionEncoder708::MakeClearWindowsCommand(size_t position, uint8_t map, size_t& out) {
  return MakeWindowMapCommand("MakeClearWindowsCommand", 0x88, position, map, out);
}
bool CKDR7CaptionEncoder708::MakeDisplayWindowsCommand(size_t position, uint8_t map, size_t& out) {
  return MakeWindowMapCommand("MakeDisplayWindowsCommand", 0x89, position, map, out);
}
bool CKDR7CaptionEncoder708::MakeHideWindowsCommand(size_t position, uint8_t map, size_t& out) {
  return MakeWindowMapCommand("MakeHideWindowsCommand", 0x8A, position, map, out);
}
bool CKDR7CaptionEncoder708::MakeToggleWindowsCommand(size_t position, uint8_t map, size_t& out) {
  return MakeWindowMapCommand("MakeToggleWindowsCommand", 0x8B, position, map, out);
}
bool CKDR7CaptionEncoder708::MakeDeleteWindowsCommand(size_t position, uint8_t map, size_t& out) {
  return MakeWindowMapCommand("MakeDeleteWindowsCommand", 0x8C, position, map, out);
}
// Uses the same two-byte form, but the second byte is a time in tenths of a second, not a window
// map: 20 means two seconds.
bool CKDR7CaptionEncoder708::MakeDelayCommand(size_t position, uint8_t tenths, size_t& out) {
  return MakeWindowMapCommand("MakeDelayCommand", 0x8D, position, tenths, out);
}

bool CKDR7CaptionEncoder708::MakeDelayCancelCommand(size_t position, size_t& outPosition) {
  const uint8_t byte = 0x8E;
  return Put("MakeDelayCancelCommand", position, 255, &byte, 1, outPosition);
}

bool CKDR7CaptionEncoder708::MakeResetCommand(size_t position, size_t& outPosition) {
  const uint8_t byte = 0x8F;
  return Put("MakeResetCommand", position, 255, &byte, 1, outPosition);
}

bool CKDR7CaptionEncoder708::MakeSetPenAttributesCommand(size_t position, const CC708PenAttr& a,
                                                         size_t& outPosition) {
  const char* op = "MakeSetPenAttributesCommand";
  // Out-of-range values are refused before packing. The masks below would otherwise turn them into
  // other, valid-looking settings: a pen size of 4 would be sent as 0.
  if (a.penSize > 2 || a.fontStyle > 7 || a.textTag > 15 || a.offset > 2 || a.edgeType > 5) {
    Report(3, __LINE__, op, "pen attributes " + Text(a) + " out of range");
    return false;
  }
  // Text tag 2, offset 1 and pen size 1 give 0x20 + 0x04 + 0x01 = 0x25. Italics with edge type 3
  // and font style 2 give 0x80 + 0x18 + 0x02 = 0x9A.
  const uint8_t bytes[3] = {0x90, uint8_t((a.textTag << 4) + ((a.offset << 2) & 0x0C) + (a.penSize & 0x03)),
                            uint8_t((a.italics ? 0x80 : 0) + (a.underline ? 0x40 : 0) + ((a.edgeType << 3) & 0x38) +
                                    (a.fontStyle & 0x07))};
  return Put(op, position, 253, bytes, 3, outPosition);
}

bool CKDR7CaptionEncoder708::MakeSetPenColorCommand(size_t position, const CC708PenColor& c, size_t& outPosition) {
  const char* op = "MakeSetPenColorCommand";
  if (!c.fg.IsValid() || !c.bg.IsValid() || !c.edge.IsValid()) {
    Report(3, __LINE__, op, "pen color " + Text(c) + " out of range");
    return false;
  }
  // CEA-708 gives the edge colour no opacity of its own, hence the false in its Encode call, while
  // foreground and background carry theirs.
  const uint8_t bytes[4] = {0x91, c.fg.Encode(), c.bg.Encode(), c.edge.Encode(false)};
  return Put(op, position, 252, bytes, 4, outPosition);
}

bool CKDR7CaptionEncoder708::MakeSetPenLocationCommand(size_t position, const CC708PenLocation& l,
                                                       size_t& outPosition) {
  const char* op = "MakeSetPenLocationCommand";
  // Row and column count from 0 here, unlike the 608 encoder, which counts from 1. The casts
  // refuse negative values as well.
  if (uint32_t(l.row) > 14 || uint32_t(l.column) > 41) {
    Report(3, __LINE__, op, "pen location " + Text(l) + " out of range");
    return false;
  }
  const uint8_t bytes[3] = {0x92, uint8_t(l.row & 0x0F), uint8_t(l.column & 0x3F)};
  return Put(op, position, 253, bytes, 3, outPosition);
}

bool CKDR7CaptionEncoder708::MakeSetWindowAttributesCommand(size_t position, const CC708WindowAttr& a,
                                                            size_t& outPosition) {
  const char* op = "MakeSetWindowAttributesCommand";
  if (!a.IsValid()) {
    Report(3, __LINE__, op, "one or more parameters out of range");
    return false;
  }
  // The border type has three bits in two places: the low two sit above the border colour, the
  // third is the top bit of the next byte. Type 5 gives 0x40 in the one and 0x80 in the other. The
  // border colour is encoded with false because its opacity bits are taken by the type.
  const uint8_t bytes[5] = {
      0x97, a.fillColor.Encode(), uint8_t(((a.borderType << 6) & 0xC0) | a.borderColor.Encode(false)),
      uint8_t(((a.borderType << 5) & 0x80) + (a.wordWrap ? 0x40 : 0) + ((a.printDir << 4) & 0x30) +
              ((a.scrollDir << 2) & 0x0C) + (a.justify & 0x03)),
      uint8_t((a.effectSpeed << 4) + ((a.effectDir << 2) & 0x0C) + (a.displayEffect & 0x03))};
  return Put(op, position, 251, bytes, 5, outPosition);
}

bool CKDR7CaptionEncoder708::MakeDefineWindowCommand(size_t position, int windowID, const CC708WindowParms& p,
                                                     size_t& outPosition) {
  const char* op = "MakeDefineWindowCommand";
  if (!p.IsValid() || uint32_t(windowID) > 7) {
    Report(3, __LINE__, op, "range error:  inWindowID=" + std::to_string(windowID) + ", inParms:  " + Text(p));
    return false;
  }
  // Row and column counts are sent less one: 2 rows at anchor point 7 give 0x71, and 32 columns
  // give 0x1F. A row count of 0 would come out as 16 rows, so it must not get this far.
  const uint8_t bytes[7] = {
      uint8_t(0x98 + windowID),
      uint8_t((p.visible ? 0x20 : 0) + (p.rowLock ? 0x10 : 0) + (p.colLock ? 0x08 : 0) + (p.priority & 0x07)),
      uint8_t((p.relativePos ? 0x80 : 0) + (p.anchorV & 0x7F)),
      uint8_t(p.anchorH & 0xFF),
      uint8_t((p.anchorPt << 4) + ((p.rowCount - 1) & 0x0F)),
      uint8_t((p.colCount - 1) & 0x3F),
      uint8_t(((p.windowStyleID << 3) & 0x38) | (p.penStyleID & 0x07))};
  return Put(op, position, 249, bytes, 7, outPosition);
}

// ------------------------------------------------------------------ 608 data

bool CKDR7CaptionEncoder708::Clear608CaptionData() {
  // The value 0x80 is a zero byte with odd parity, the 608 null. With the present flags off, the
  // triplets for these pairs are sent marked invalid.
  mCC608Data.f1Present = mCC608Data.f2Present = mCC608Data.f3024Present = false;
  mCC608Data.f1Byte1 = mCC608Data.f1Byte2 = 0x80;
  mCC608Data.f2Byte1 = mCC608Data.f2Byte2 = 0x80;
  mCC608Data.f3024Byte1 = mCC608Data.f3024Byte2 = 0x80;
  return true;
}

namespace {
// Leaves out absent fields and null pairs, so idle frames do not fill the log.
bool CarriesText(bool flag, uint8_t a, uint8_t b) { return flag && (a != 0x80 || b != 0x80); }
}  // namespace

// Replaces the pairs of both fields and the third pair together. Making a packet only reads them,
// so they go out again in the next one unless they are set anew or cleared.
bool CKDR7CaptionEncoder708::Set608CaptionData(const CaptionData& data) {
  mCC608Data = data;
  const CaptionData& d = mCC608Data;
  if ((CarriesText(d.f1Present, d.f1Byte1, d.f1Byte2) || CarriesText(d.f2Present, d.f2Byte1, d.f2Byte2)) &&
      ZUKDebug::IsActive(ZUK_DebugUnit_CC708Encode))
    Report(6, __LINE__, "Set608CaptionData", Text(d));
  return true;
}

// Changes one field and leaves the other pairs as they were; an unknown field changes nothing and
// still returns true. The bytes are stored as given, so they must already have their parity bit.
bool CKDR7CaptionEncoder708::Set608CaptionData(KDR7Line21Field field, uint8_t char1, uint8_t char2, bool gotData) {
  if (field == KDR7_CC608_Field1) {
    mCC608Data.f1Byte1 = char1;
    mCC608Data.f1Byte2 = char2;
    mCC608Data.f1Present = gotData;
  } else if (field == KDR7_CC608_Field2) {
    mCC608Data.f2Byte1 = char1;
    mCC608Data.f2Byte2 = char2;
    mCC608Data.f2Present = gotData;
  }
  const CaptionData& d = mCC608Data;
  if ((CarriesText(d.f1Present, d.f1Byte1, d.f1Byte2) || CarriesText(d.f2Present, d.f2Byte1, d.f2Byte2)) &&
      ZUKDebug::IsActive(ZUK_DebugUnit_CC708Encode))
    Report(6, __LINE__, "Set608CaptionData",
           Text(d) + " set from " + KDR7Line21FieldToStr(field) + "|x" + kdr7cctext::Hex2(char1) + "|x" +
               kdr7cctext::Hex2(char2));
  return true;
}

void CKDR7CaptionEncoder708::Set608TestIDMode(bool on) { m608TestIDMode = on; }

bool CKDR7CaptionEncoder708::SetServiceInfoActive(int serviceIndex, bool active) {
  return mServiceInfo.SetServiceInfoActive(serviceIndex, active);
}

bool CKDR7CaptionEncoder708::CopyAllServiceInfo(const KDR7_CC708ServiceData& data) {
  return mServiceInfo.CopyAllServiceInfo(data);
}

// ------------------------------------------------------------------ frame-rate table

bool CKDR7CaptionEncoder708::ConvertFrameRate(KDR7FrameRate rate, size_t& code, size_t& ccCount,
                                              size_t& num608Triplets) {
  // The outputs are zeroed first, so an unknown rate leaves zeros along with the false result. The
  // ccCount value is the number of triplets per frame that gives about 600 a second: 20 at 30
  // frames, 24 at 25, 10 at 60. The 608 triplets are part of that number, not added to it.
  code = ccCount = num608Triplets = 0;
  switch (rate) {
    case KDR7_FRAMERATE_2398: code = 1; ccCount = 25; num608Triplets = 3; return true;
    case KDR7_FRAMERATE_2400: code = 2; ccCount = 25; num608Triplets = 3; return true;
    case KDR7_FRAMERATE_2500: code = 3; ccCount = 24; num608Triplets = 0; return true;
    case KDR7_FRAMERATE_2997: code = 4; ccCount = 20; num608Triplets = 2; return true;
    case KDR7_FRAMERATE_3000: code = 5; ccCount = 20; num608Triplets = 2; return true;
    case KDR7_FRAMERATE_5000: code = 6; ccCount = 12; num608Triplets = 0; return true;
    case KDR7_FRAMERATE_5994: code = 7; ccCount = 10; num608Triplets = 1; return true;
    case KDR7_FRAMERATE_6000: code = 8; ccCount = 10; num608Triplets = 1; return true;
    default: return false;
  }
}

uint8_t CKDR7CaptionEncoder708::CC608OddParity(uint8_t byte) {
  // The incoming top bit is ignored, so a byte that already has parity gives the same result
  // again. 0x41 has two bits set and becomes 0xC1; 0x43 has three and stays 0x43.
  return (__builtin_popcount(byte & 0x7F) & 1) ? uint8_t(byte & 0x7F) : uint8_t(byte | 0x80);
}

// ------------------------------------------------------------------ packet builder

void CKDR7CaptionEncoder708::PutByte(size_t& index, uint8_t byte) {
  // Words hold the byte in the low eight bits and parity above, so code that reads them back masks
  // with 0xFF. A byte beyond the buffer is dropped while the index still advances, which lets
  // later index checks notice the overrun.
  if (index < kSMPTE334PacketWords) mSMPTE334Packet[index] = CKDR7SMPTEAncData::AddEvenParity(byte);
  ++index;
}

bool CKDR7CaptionEncoder708::InsertSMPTE334AncHeader(size_t& index, uint8_t dataCount) {
  if (index > 250) return false;
  // DID 0x61 with SDID 0x01 marks the packet as a CEA-708 CDP. The data count is passed as 0 by
  // both packet makers and filled in once the length is known.
  CKDR7SMPTEAncData::MakeAncHeader(reinterpret_cast<KDR7_SMPTEAncHeader*>(mSMPTE334Packet + index), 0x61, 0x01,
                                   dataCount);
  index += 6;
  return true;
}

// The checksum covers the header's data count as well as the data, so both must be final before
// this call. The index then moves past the one checksum word.
bool CKDR7CaptionEncoder708::InsertSMPTE334AncFooter(size_t& index, size_t ancStart) {
  if (index > 255 || ancStart > 250) return false;
  CKDR7SMPTEAncData::CalculateAncChecksum(reinterpret_cast<KDR7_SMPTEAncHeader*>(mSMPTE334Packet + ancStart));
  index += 1;
  return true;
}

bool CKDR7CaptionEncoder708::InsertCDPHeader(size_t& index, KDR7FrameRate rate, int sequence) {
  if (index > 249) return false;
  size_t code = 0, ccCount = 0, num608 = 0;
  const bool known = ConvertFrameRate(rate, code, ccCount, num608);
  PutByte(index, 0x96);
  PutByte(index, 0x69);
  // The 13 bytes beside the triplets are 7 of header, 2 that open the data section and 4 of
  // footer. At 29.97 this gives 3 * 20 + 13 = 73. Service info is added to this length later, once
  // its size is known.
  PutByte(index, uint8_t((3 * ccCount + 13) & 0xFF));
  PutByte(index, uint8_t(((code << 4) & 0xFF) | 0x0F));
  // These flags announce caption data and an active caption service. The service info bits stay
  // clear until MakeSMPTE334AncPacket has written such a section.
  PutByte(index, 0x43);
  PutByte(index, uint8_t((sequence >> 8) & 0xFF));
  PutByte(index, uint8_t(sequence & 0xFF));
  return known;
}

bool CKDR7CaptionEncoder708::InsertCDPDataTriplet(size_t& index, bool valid, int ccType, uint8_t data1,
                                                  uint8_t data2) {
  if (index > 253) return false;  // sounder: a triplet that found no room wrote nothing, so it is no success
  // Types 0 and 1 are 608 pairs of field 1 and field 2, 3 starts a caption channel packet and 2
  // continues it. A valid start gives 0xFF, a valid continuation 0xFE and an invalid filler 0xFA.
  PutByte(index, uint8_t(0xF8 | (valid ? 0x04 : 0) | (ccType & 3)));
  PutByte(index, data1);
  PutByte(index, data2);
  return true;
}

bool CKDR7CaptionEncoder708::InsertCDPData(size_t& index, KDR7FrameRate rate, KDR7Line21Field field) {
  size_t code = 0, ccCount = 0, num608 = 0;
  const bool known = ConvertFrameRate(rate, code, ccCount, num608);
  // Sounder: a section with no room writes nothing and fails, as a true would send a CDP whose
  // header announces cc_data that is not there.
  if (!known || index + 3 * ccCount > 254) return false;
  PutByte(index, 0x72);
  PutByte(index, uint8_t(0xE0 | ccCount));
  const CaptionData& d = mCC608Data;
  switch (num608) {
    case 0:
      if (d.f1Present || d.f2Present)
        Report(4, __LINE__, "InsertCDPData",
               "CEA608 caption data present, but CEA708 stipulates zero CEA608 data triplets of " +
                   std::to_string(ccCount) + " (max) for " + RateName(rate));
      break;
    case 1:
      // At 59.94 and 60 frames a second there is room for one field per frame, so the caller has
      // to alternate the field argument for both to be sent.
      if (field == KDR7_CC608_Field2)
        InsertCDPDataTriplet(index, d.f2Present, 1, d.f2Byte1, d.f2Byte2);
      else
        InsertCDPDataTriplet(index, d.f1Present, 0, d.f1Byte1, d.f1Byte2);
      break;
    default:
      // A field without data still takes its triplet, marked invalid, so the 708 data starts at
      // the same place in each frame of a given rate.
      InsertCDPDataTriplet(index, d.f1Present, 0, d.f1Byte1, d.f1Byte2);
      InsertCDPDataTriplet(index, d.f2Present, 1, d.f2Byte1, d.f2Byte2);
      if (num608 == 3) InsertCDPDataTriplet(index, d.f3024Present, 0, d.f3024Byte1, d.f3024Byte2);
      break;
  }
  const size_t packetBytes = std::min(mCaptionChannelPacketSize, kCaptionChannelPacketBytes);
  size_t sent = 0;
  // At 29.97, 18 triplets are left after the 608 pairs, which carry 36 packet bytes; at 59.94
  // there are 9 for 18 bytes. The caller must keep the packet within that room, as bytes beyond it
  // are not sent.
  for (size_t t = num608; t < ccCount; ++t) {
    if (sent < packetBytes) {
      const uint8_t b0 = mCaptionChannelPacket[sent];
      // An odd packet is filled up with a zero byte: 11 bytes take six triplets, the last with one
      // real byte.
      const uint8_t b1 = sent + 1 < packetBytes ? mCaptionChannelPacket[sent + 1] : 0x00;
      InsertCDPDataTriplet(index, true, sent == 0 ? 3 : 2, b0, b1);
      sent += 2;
    } else {
      // Fillers bring the section up to exactly ccCount triplets, the number already announced in
      // its second byte and in the CDP length.
      InsertCDPDataTriplet(index, false, 2, 0x00, 0x00);
    }
  }
  return true;
}

// Sends the active services in portions. The start index kept in mServiceInfo says where this CDP
// takes up the list, so the call changes that state as well as the packet.
bool CKDR7CaptionEncoder708::InsertCDPServiceInfo(size_t& index) {
  CKDR7Caption708ServiceInfo& info = mServiceInfo;
  if (info.NumActiveCDPServiceInfo(0) == 0) return true;
  int start = info.GetStartIndex();
  int count = info.NumActiveCDPServiceInfo(start);
  // No active service is left from the start index on, so the list begins again at the top. The
  // check above has made sure that there is at least one.
  if (count == 0) {
    info.ResetStartIndex();
    start = 0;
    count = info.NumActiveCDPServiceInfo(0);
  }
  const bool complete = count <= mMaxServicesPerCDP;
  // With 15 entries at 23.98 the CDP length is 88 + 7 * 15 + 2 = 195, which still fits its
  // one-byte field.
  count = std::min(count, int(mMaxServicesPerCDP));
  uint8_t svcInfo = 0x80;
  // The start bit is set only for the portion that begins the list, and the change bit only
  // together with it. Three active, unchanged services that fit in one CDP give 0xC0 | 0x10 | 3 =
  // 0xD3.
  if (start == 0) svcInfo = info.GetServiceInfoChangeFlag() ? 0xE0 : 0xC0;
  if (complete) svcInfo |= 0x10;
  svcInfo |= uint8_t(count & 0x0F);
  PutByte(index, 0x73);
  PutByte(index, svcInfo);
  int entry = start, written = 0, last = start;
  for (; entry < KDR7_CC708ServiceData::kNumServices && written < count; ++entry) {
    const KDR7_CC708ServiceInfo* e = info.GetOneServiceInfoPtr(entry);
    if (!e->bSvcActive) continue;
    const uint8_t number = uint8_t(e->captionSvcNumber & 0xFF);
    // An entry must stay seven bytes long, because MakeSMPTE334AncPacket adds 7 per service to the
    // CDP length.
    PutByte(index, uint8_t(0xE0 | number));
    PutByte(index, uint8_t(e->language.lang[0]));
    PutByte(index, uint8_t(e->language.lang[1]));
    PutByte(index, uint8_t(e->language.lang[2]));
    // The top bit tells a 708 service, which carries its number, from a line-21 service, which is
    // sent as 0x7E.
    PutByte(index, e->digitalCC ? uint8_t(0xC0 | number) : uint8_t(0x7E));
    PutByte(index, uint8_t(0x3F | (e->easyReader ? 0x80 : 0) | (e->wideAspect ? 0x40 : 0)));
    PutByte(index, 0xFF);
    ++written;
    last = entry;
  }
  // The position of the last entry sent is stored before the advance, so that the step starts from
  // there.
  info.SetStartIndex(last);
  info.AdvanceToNextStartIndex(false);
  return true;
}

bool CKDR7CaptionEncoder708::InsertCDPFooter(size_t& index, size_t cdpStart, int sequence) {
  if (index > 252) return false;  // sounder: a CDP without its footer and checksum is not built
  PutByte(index, 0x74);
  PutByte(index, uint8_t((sequence >> 8) & 0xFF));
  // The footer repeats the header's sequence number, so both must be given the same value.
  PutByte(index, uint8_t(sequence & 0xFF));
  unsigned sum = 0;
  // Runs over the CDP alone, without the ANC header, and drops the parity bits. Length and flags
  // must be final by now, since a later change would make the sum wrong.
  for (size_t i = cdpStart; i < index; ++i) sum += mSMPTE334Packet[i] & 0xFF;
  // Makes the bytes of the whole CDP add up to a multiple of 256. The outer remainder is for a sum
  // that is one already: 256 - 0 would not fit a byte and becomes 0.
  PutByte(index, uint8_t((256 - sum % 256) % 256));
  return true;
}

// Builds the ANC packet for one frame from the stored 608 pairs, caption channel packet and
// service table. The steps depend on their order: the service info corrects the CDP header before
// the footer sums it, and the data count is set before the ANC checksum. The inputs are not
// cleared afterwards.
bool CKDR7CaptionEncoder708::MakeSMPTE334AncPacket(KDR7FrameRate rate, KDR7Line21Field field) {
  const char* op = "MakeSMPTE334AncPacket";
  std::memset(mSMPTE334Packet, 0, sizeof(mSMPTE334Packet));
  // Stays 0 until the last step has succeeded, so after a failure the size getter reports no
  // packet although the buffer may be partly filled.
  mSMPTE334PacketSize = 0;
  size_t index = 0;
  const int sequence = mCDPSequence;
  if (!InsertSMPTE334AncHeader(index, 0)) {
    Report(3, __LINE__, op, "InsertSMPTE334AncHeader failed");
    return false;
  }
  const size_t cdpStart = index;
  if (!InsertCDPHeader(index, rate, sequence)) {
    Report(3, __LINE__, op,
           "InsertCDPHeader failed for " + RateName(rate) + ", ancNdx=" + std::to_string(index) +
               ", CDPSeqNum=" + std::to_string(sequence));
    return false;
  }
  if (!InsertCDPData(index, rate, field)) {
    Report(3, __LINE__, op,
           "InsertCDPData failed for " + RateName(rate) + ", ancNdx=" + std::to_string(index) +
               ", field=" + std::to_string(uint32_t(field)));
    return false;
  }
  if (mServiceInfo.NumActiveCDPServiceInfo(0) > 0) {
    const size_t sectionStart = index;
    if (!InsertCDPServiceInfo(index)) {
      Report(3, __LINE__, op, "InsertCDPServiceInfo failed at ancNdx=" + std::to_string(index));
      return false;
    }
    // Brings the CDP header into line with the section just written. At 29.97 with the section
    // byte 0xD3, the flags go from 0x43 to 0x77 and the length from 73 to 73 + 7 * 3 + 2 = 96.
    // Both words are stored with new parity.
    if (index > sectionStart + 1 && cdpStart + 4 < kSMPTE334PacketWords) {
      const uint8_t s = uint8_t(mSMPTE334Packet[sectionStart + 1] & 0xFF);
      const uint8_t flags = uint8_t((mSMPTE334Packet[cdpStart + 4] & 0xFF) | 0x20 | ((s & 0x70) >> 2));
      const uint8_t length = uint8_t((mSMPTE334Packet[cdpStart + 2] & 0xFF) + 7 * (s & 0x0F) + 2);
      mSMPTE334Packet[cdpStart + 4] = CKDR7SMPTEAncData::AddEvenParity(flags);
      mSMPTE334Packet[cdpStart + 2] = CKDR7SMPTEAncData::AddEvenParity(length);
    }
  }
  if (!InsertCDPFooter(index, cdpStart, sequence)) {
    Report(3, __LINE__, op,
           "InsertCDPFooter failed at ancIndex=" + std::to_string(index) + ", CDPStartNdx=" +
               std::to_string(cdpStart) + ", CDPSeqNum=" + std::to_string(sequence));
    return false;
  }
  // The data count leaves out the six header words; the checksum word has not been added to the
  // index yet.
  CKDR7SMPTEAncData::SetAncHeaderDataCount(reinterpret_cast<KDR7_SMPTEAncHeader*>(mSMPTE334Packet),
                                           uint8_t((index - 6) & 0xFF));
  if (!InsertSMPTE334AncFooter(index, 0)) {
    Report(3, __LINE__, op, "InsertSMPTE334AncFooter failed at ancIndex=" + std::to_string(index) + ", ancStart=0");
    return false;
  }
  // Moves on only for a finished packet, so a failed attempt leaves no gap in the numbering. After
  // 65535 it returns to 0.
  mCDPSequence = uint16_t(mCDPSequence + 1);
  mSMPTE334PacketSize = index;
  return true;
}

// The pointer leads to the encoder's own buffer, which the next packet overwrites. It is set on
// failure too, with a word count of 0.
bool CKDR7CaptionEncoder708::MakeSMPTE334AncPacket(KDR7FrameRate rate, KDR7Line21Field field, uint16_t*& outWords,
                                                   size_t& outWordCount) {
  const bool ok = MakeSMPTE334AncPacket(rate, field);
  outWords = mSMPTE334Packet;
  outWordCount = mSMPTE334PacketSize;
  return ok;
}

// Wraps a ready CDP without looking into it: its sequence number, length and checksum go out as
// given, and the encoder's own CDP sequence does not move.
bool CKDR7CaptionEncoder708::MakeSMPTE334AncPacketFromCDP(const uint8_t* cdp, size_t cdpLength, uint16_t*& outWords,
                                                          size_t& outWordCount) {
  std::memset(mSMPTE334Packet, 0, sizeof(mSMPTE334Packet));
  mSMPTE334PacketSize = 0;
  outWords = mSMPTE334Packet;
  outWordCount = 0;
  // Six header words, 249 bytes and the checksum fill 256 words exactly.
  if (!cdp || cdpLength > 249) return false;
  size_t index = 0;
  InsertSMPTE334AncHeader(index, 0);
  for (size_t i = 0; i < cdpLength; ++i) PutByte(index, cdp[i]);
  CKDR7SMPTEAncData::SetAncHeaderDataCount(reinterpret_cast<KDR7_SMPTEAncHeader*>(mSMPTE334Packet),
                                           uint8_t((index - 6) & 0xFF));
  if (!InsertSMPTE334AncFooter(index, 0)) return false;
  mSMPTE334PacketSize = index;
  outWordCount = index;
  return true;
}

// The packet stays in the encoder, to be fetched with the SMPTE 334 getters or written into a
// frame.
bool CKDR7CaptionEncoder708::MakeSMPTE334AncPacketFromCDP(const uint8_t* cdp, size_t cdpLength) {
  uint16_t* words = nullptr;
  size_t count = 0;
  return MakeSMPTE334AncPacketFromCDP(cdp, cdpLength, words, count);
}

// Uses the packet built last, so a Make call must have succeeded first; after a failed one the
// size passed on is 0.
bool CKDR7CaptionEncoder708::InsertSMPTE334AncPacketInVideoFrame(void* frameBuffer, KDR7VideoFormat videoFormat,
                                                                 KDR7FrameBufferFormat pixelFormat,
                                                                 uint32_t rasterLine, uint32_t firstSample) const {
  return CKDR7SMPTEAncData::InsertAnc(mSMPTE334Packet, mSMPTE334PacketSize, rasterLine, firstSample, frameBuffer,
                                      videoFormat, pixelFormat);
}

// Returns a copy that outlives the next packet, unlike GetSMPTE334Data, whose pointer shows the
// live buffer.
std::vector<uint16_t> CKDR7CaptionEncoder708::GetSMPTE334DataVector() const {
  return std::vector<uint16_t>(mSMPTE334Packet,
                               mSMPTE334Packet + std::min(mSMPTE334PacketSize, kSMPTE334PacketWords));
}

const uint16_t* CKDR7CaptionEncoder708::GetSMPTE334Data() const { return mSMPTE334Packet; }
size_t CKDR7CaptionEncoder708::GetSMPTE334Size() const { return mSMPTE334PacketSize; }
