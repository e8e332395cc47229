// SMPTE ST 2110-40 RTP payload header and per-packet header word.
#include "ancillarydata_rtpheaders.h"

#include <cstring>
#include <iomanip>
#include <ostream>

#include "kdr7publicinterface.h"

namespace {
// Restores the stream's base, fill and case after hexadecimal output.
class HexScope {
 public:
  // The flags hold both the base and the uppercase setting. The field width needs no saving, since
  // the stream drops it after each formatted output.
  explicit HexScope(std::ostream& out) : m_out(out), m_flags(out.flags()), m_fill(out.fill()) {}
  ~HexScope() {
    m_out.flags(m_flags);
    m_out.fill(m_fill);
  }

 private:
  // Held by reference, so the stream must outlive the scope object.
  std::ostream& m_out;
  std::ios::fmtflags m_flags;
  char m_fill;
};

// Leaves the stream in uppercase hexadecimal with a zero fill, so callers put a HexScope around it
// and switch back to std::dec for decimal fields.
void Hex(std::ostream& out, u32 value, int digits) {
  out << std::hex << std::uppercase << std::setw(digits) << std::setfill('0') << value;
}
}  // namespace

// On a little-endian host the bytes are reversed, so 0x80E01234 becomes 0x3412E080 and lies in
// memory as 80 E0 12 34. Swapping twice gives the first value back.
u32 ZUKAncHostToNetwork32(u32 value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return value;
#else
  return __builtin_bswap32(value);
#endif
}

//---------------------------------------------------------------------------------------------
// ZUKRTPAncPayloadHeader

ZUKRTPAncPayloadHeader::ZUKRTPAncPayloadHeader()
    : m_version(2),
      m_padding(false),
      m_extension(false),
      m_marker(false),
      m_csrcCount(0),
      m_payloadType(0),
      m_seqNumber(0),
      m_timeStamp(0),
      m_ssrc(0),
      m_payloadLength(0),
      m_ancCount(0),
      m_fieldSignal(0) {}

ZUKRTPAncPayloadHeader::~ZUKRTPAncPayloadHeader() {}

// True when every field is zero, the version included. A newly constructed header is therefore not
// null, because its version is 2.
bool ZUKRTPAncPayloadHeader::IsNULL() const {
  return m_version == 0 && !m_padding && !m_extension && !m_marker && m_csrcCount == 0 && m_payloadType == 0 &&
         m_seqNumber == 0 && m_timeStamp == 0 && m_ssrc == 0 && m_payloadLength == 0 && m_ancCount == 0 &&
         m_fieldSignal == 0;
}

// Checks the version and the field signal but not the payload length or packet count, so a default
// length of 0 does not make a header invalid.
bool ZUKRTPAncPayloadHeader::IsValid() const { return m_version == 2 && !IsNULL() && IsValidFieldSignal(); }

// Compares all fields, including sequence number and time stamp, so headers of successive packets
// in a stream normally differ.
bool ZUKRTPAncPayloadHeader::operator==(const ZUKRTPAncPayloadHeader& o) const {
  return m_version == o.m_version && m_padding == o.m_padding && m_extension == o.m_extension &&
         m_marker == o.m_marker && m_csrcCount == o.m_csrcCount && m_payloadType == o.m_payloadType &&
         m_seqNumber == o.m_seqNumber && m_timeStamp == o.m_timeStamp && m_ssrc == o.m_ssrc &&
         m_payloadLength == o.m_payloadLength && m_ancCount == o.m_ancCount && m_fieldSignal == o.m_fieldSignal;
}

ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetPayloadType(u8 type) {
  // Kept to 7 bits because the marker sits directly above the type in word 0; 0xE0 is stored as
  // 0x60.
  m_payloadType = type & 0x7F;
  return *this;
}
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetPayloadLength(u16 length) {
  m_payloadLength = length;
  return *this;
}
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetAncPacketCount(u8 count) {
  m_ancCount = count;
  return *this;
}
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetTimeStamp(u32 timeStamp) {
  m_timeStamp = timeStamp;
  return *this;
}
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetSyncSourceID(u32 ssrc) {
  m_ssrc = ssrc;
  return *this;
}
// Takes the full 32-bit extended number. It is split on the wire: for 0x00012345, word 0 carries
// 0x2345 and word 3 carries 0x0001 in its upper half.
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetSequenceNumber(u32 seqNumber) {
  m_seqNumber = seqNumber;
  return *this;
}
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetCCBits(u8 csrcCount) {
  // Four bits are kept, the width of the field in word 0, so 0x12 is stored as 2.
  m_csrcCount = csrcCount & 0x0F;
  return *this;
}
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetEndOfFieldOrFrame(bool marker) {
  m_marker = marker;
  return *this;
}
ZUKRTPAncPayloadHeader& ZUKRTPAncPayloadHeader::SetFieldSignal(u8 signal) {
  // Two bits are kept, so 6 is stored as 2.
  m_fieldSignal = signal & 0x03;
  return *this;
}

// Builds one header word from the fields in host order and converts it to network order at the
// end. An index above 4 sets the word to 0 and returns false.
bool ZUKRTPAncPayloadHeader::GetPacketHeaderULWordForIndex(u32 index, u32& word) const {
  u32 host = 0;
  switch (index) {
    case 0:
      // With version 2, marker set, payload type 0x60, sequence number 0x1234 and the rest clear,
      // this gives 0x80E01234.
      host = (u32(m_version & 3) << 30) | (u32(HasPaddingBytes()) << 29) | (u32(HasExtendedHeader()) << 28) |
             (u32(m_csrcCount & 0x0F) << 24) | (u32(IsEndOfFieldOrFrame()) << 23) |
             (u32(GetPayloadType() & 0x7F) << 16) | (GetSequenceNumber() & 0xFFFF);
      break;
    case 1:
      host = GetTimeStamp();
      break;
    case 2:
      host = GetSyncSourceID();
      break;
    case 3:
      // The upper half of the sequence number shares this word with the 16-bit payload length.
      host = (GetSequenceNumber() & 0xFFFF0000u) | GetPayloadLength();
      break;
    case 4:
      // Three packets with field signal 2 give 0x03800000; the low 22 bits are left zero.
      host = (u32(GetAncPacketCount()) << 24) | (u32(GetFieldSignal()) << 22);
      break;
    default:
      word = 0;
      return false;
  }
  word = ZUKAncHostToNetwork32(host);
  return true;
}

// Returns 0 for a bad index, which cannot be told from a word that is really zero; use the other
// overload where that matters.
u32 ZUKRTPAncPayloadHeader::GetPacketHeaderULWordForIndex(u32 index) const {
  u32 word = 0;
  GetPacketHeaderULWordForIndex(index, word);
  return word;
}

// The inverse of GetPacketHeaderULWordForIndex: takes a network-order word and changes just the
// fields that word carries.
bool ZUKRTPAncPayloadHeader::SetFromPacketHeaderULWordAtIndex(u32 index, u32 word) {
  const u32 host = ZUKAncNetworkToHost32(word);
  switch (index) {
    case 0:
      m_version = u8(host >> 30);
      m_padding = (host >> 29) & 1;
      m_extension = (host >> 28) & 1;
      m_csrcCount = u8((host >> 24) & 0x0F);
      m_marker = (host >> 23) & 1;
      m_payloadType = u8((host >> 16) & 0x7F);
      // Words 0 and 3 each replace their own half of the sequence number and keep the other, so
      // they may be set in either order.
      m_seqNumber = (m_seqNumber & 0xFFFF0000u) | (host & 0xFFFF);
      return true;
    case 1:
      m_timeStamp = host;
      return true;
    case 2:
      m_ssrc = host;
      return true;
    case 3:
      m_seqNumber = (host & 0xFFFF0000u) | (m_seqNumber & 0xFFFF);
      m_payloadLength = u16(host & 0xFFFF);
      return true;
    case 4:
      m_ancCount = u8(host >> 24);
      // The 22 bits below the field signal are ignored.
      m_fieldSignal = u8((host >> 22) & 3);
      return true;
    default:
      return false;
  }
}

bool ZUKRTPAncPayloadHeader::WriteToULWordVector(std::vector<u32>& words, bool reset) const {
  try {
    if (reset) words.clear();
    // Without reset, a longer vector keeps its size and whatever follows the header; the first
    // kHeaderWords elements are overwritten in place.
    if (words.size() < kHeaderWords) words.resize(kHeaderWords, 0);
  } catch (const std::exception&) {
    return false;
  }
  for (u32 i = 0; i < kHeaderWords; ++i) words[i] = GetPacketHeaderULWordForIndex(i);
  return true;
}

bool ZUKRTPAncPayloadHeader::WriteToBuffer(KDR7Buffer& buffer, u32 wordOffset) const {
  // The sum is done in 64 bits so that a large offset cannot wrap: 0x40000000 words are
  // 0x100000000 bytes, which would become 0 in 32 bits.
  if (buffer.IsNULL() || u64(buffer.GetByteCount()) < u64(wordOffset) * 4 + kHeaderBytes) return false;
  u8* out = static_cast<u8*>(buffer.GetHostPointer()) + u64(wordOffset) * 4;
  for (u32 i = 0; i < kHeaderWords; ++i) {
    const u32 word = GetPacketHeaderULWordForIndex(i);
    // The words are already in network order, so their bytes are copied as they stand; memcpy also
    // avoids any alignment demand on the host pointer.
    std::memcpy(out + 4 * i, &word, 4);
  }
  return true;
}

bool ZUKRTPAncPayloadHeader::ReadFromULWordVector(const std::vector<u32>& words) {
  // Tested before any field is set, so a vector that is too short leaves the header unchanged.
  // Extra elements are ignored.
  if (words.size() < kHeaderWords) return false;
  for (u32 i = 0; i < kHeaderWords; ++i)
    if (!SetFromPacketHeaderULWordAtIndex(i, words[i])) return false;
  return true;
}

// Reads from the very start of the buffer; there is no offset as in WriteToBuffer.
bool ZUKRTPAncPayloadHeader::ReadFromBuffer(const KDR7Buffer& buffer) {
  if (buffer.IsNULL() || buffer.GetByteCount() < kHeaderBytes) return false;
  const u8* in = static_cast<const u8*>(buffer.GetHostPointer());
  for (u32 i = 0; i < kHeaderWords; ++i) {
    u32 word = 0;
    std::memcpy(&word, in + 4 * i, 4);
    if (!SetFromPacketHeaderULWordAtIndex(i, word)) return false;
  }
  return true;
}

// Decodes into a temporary header and asks IsValid. This is a plausibility test: other data whose
// first bits happen to fit also passes.
bool ZUKRTPAncPayloadHeader::BufferStartsWithRTPHeader(const KDR7Buffer& buffer) {
  if (buffer.IsNULL()) return false;
  ZUKRTPAncPayloadHeader header;
  if (!header.ReadFromBuffer(buffer)) return false;
  return header.IsValid();
}

std::string ZUKRTPAncPayloadHeader::FieldSignalToString(u8 signal) {
  static const char* const kTexts[4] = {"p/noF", "BAD", "i/F1", "i/F2"};
  // The mask keeps the index inside the four texts, so a signal of 5 reads as 1.
  return kTexts[signal & 3];
}

std::ostream& ZUKRTPAncPayloadHeader::Print(std::ostream& out) const {
  {
    // Limits the hexadecimal formatting to this block, so the caller's base, fill and case return
    // at its end.
    HexScope scope(out);
    out << "0x";
    Hex(out, ZUKAncNetworkToHost32(GetPacketHeaderULWordForIndex(0)), 8);
    // The casts to unsigned make the byte-sized fields print as numbers rather than characters.
    out << std::dec << ": V=" << unsigned(m_version) << " P=" << (HasPaddingBytes() ? 1 : 0)
        << " X=" << (HasExtendedHeader() ? 1 : 0) << " CC=" << unsigned(m_csrcCount)
        << " M=" << (IsEndOfFieldOrFrame() ? "EOF" : "0") << " PT=0x";
    Hex(out, GetPayloadType(), 2);
    out << " Seq#=0x";
    Hex(out, GetSequenceNumber(), 8);
    out << " TS=0x";
    Hex(out, GetTimeStamp(), 8);
    out << " SSRC=0x";
    Hex(out, GetSyncSourceID(), 8);
  }
  // The scope has just restored the caller's base, which may be hexadecimal, so decimal is
  // selected again.
  out << std::dec << " PayLen=" << GetPayloadLength() << " AncCnt=" << unsigned(GetAncPacketCount())
      << " F=" << FieldSignalToString(GetFieldSignal());
  if (!IsValid()) out << " (invalid)";
  return out;
}

std::ostream& operator<<(std::ostream& out, const ZUKRTPAncPayloadHeader& header) { return header.Print(out); }

//---------------------------------------------------------------------------------------------
// ZUKRTPAncPacketHeader

ZUKRTPAncPacketHeader::ZUKRTPAncPacketHeader()
    : m_cFlag(false), m_sFlag(false), m_lineNumber(0), m_horizOffset(0), m_streamNumber(0) {}

// Delegates to the default constructor so that every field has a value before SetFrom runs.
ZUKRTPAncPacketHeader::ZUKRTPAncPacketHeader(const ZUKAncDataLoc& loc) : ZUKRTPAncPacketHeader() { SetFrom(loc); }

ZUKRTPAncPacketHeader::~ZUKRTPAncPacketHeader() {}

u32 ZUKRTPAncPacketHeader::GetULWord() const {
  u32 host = (u32(IsCBitSet()) << 31) | (u32(GetLineNumber() & 0x7FF) << 20) | (u32(GetHorizOffset() & 0xFFF) << 8);
  // With the S flag clear the low byte stays zero, whatever stream number is stored.
  if (IsSBitSet()) host |= 0x80u | (GetStreamNumber() & 0x7Fu);
  return ZUKAncHostToNetwork32(host);
}

ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::SetCChannel() {
  m_cFlag = true;
  return *this;
}
ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::SetYChannel() {
  m_cFlag = false;
  return *this;
}
ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::SetLineNumber(u16 line) {
  // Eleven bits are kept, so the largest line is 2047 and 2049 is stored as 1.
  m_lineNumber = line & 0x7FF;
  return *this;
}
ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::SetHorizOffset(u16 offset) {
  m_horizOffset = offset & 0xFFF;
  return *this;
}
ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::SetStreamNumber(u8 stream) {
  m_streamNumber = stream & 0x7F;
  return *this;
}
// Changes the flag alone; the stream number is kept and goes out again once the flag is set.
ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::SetDataStreamFlag(bool flag) {
  m_sFlag = flag;
  return *this;
}

ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::SetFrom(const ZUKAncDataLoc& loc) {
  // Any channel other than C is treated as Y.
  if (loc.channel == ZUKAncDataChannel_C)
    SetCChannel();
  else
    SetYChannel();
  // A link of A or B takes precedence: its value is sent as the stream number, and the location's
  // stream is used when the link is neither.
  const bool linkKnown = loc.link == ZUKAncDataLink_A || loc.link == ZUKAncDataLink_B;
  const bool streamKnown = u32(loc.stream) <= u32(ZUKAncDataStream_4);
  // The flag must be set before the branch below, which tests it to decide whether the stream is
  // usable.
  SetDataStreamFlag(linkKnown || streamKnown);
  if (linkKnown)
    SetStreamNumber(u8(loc.link));
  else if (IsSBitSet())
    SetStreamNumber(u8(loc.stream));
  else
    SetStreamNumber(0);
  // The line is kept as the location gives it; the header word carries its low 11 bits.
  m_lineNumber = loc.lineNum;
  SetHorizOffset(loc.horizOffset);
  return *this;
}

ZUKRTPAncPacketHeader& ZUKRTPAncPacketHeader::operator=(const ZUKAncDataLoc& loc) { return SetFrom(loc); }

// Turns the header back into a location. With the S flag clear, the starting values of link A and
// stream 1 stand.
ZUKAncDataLoc ZUKRTPAncPacketHeader::AsDataLocation() const {
  ZUKAncDataLoc loc(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 0, 0, ZUKAncDataStream_1);
  loc.lineNum = GetLineNumber();
  loc.horizOffset = GetHorizOffset() & 0xFFF;
  loc.channel = IsCBitSet() ? ZUKAncDataChannel_C : ZUKAncDataChannel_Y;
  if (IsSBitSet()) {
    loc.stream = ZUKAncDataStream(GetStreamNumber());
    // Stream number 1 also selects link B; every other number leaves link A.
    if (GetStreamNumber() == 1) loc.link = ZUKAncDataLink_B;
  }
  return loc;
}

bool ZUKRTPAncPacketHeader::SetFromULWord(u32 word) {
  const u32 host = ZUKAncNetworkToHost32(word);
  if (host & 0x80000000u)
    SetCChannel();
  else
    SetYChannel();
  SetLineNumber(u16((host >> 20) & 0x7FF));
  SetHorizOffset(u16((host >> 8) & 0xFFF));
  SetDataStreamFlag((host & 0x80) != 0);
  // The number is stored even when the S flag is clear; GetULWord and AsDataLocation then leave it
  // out.
  SetStreamNumber(u8(host & 0x7F));
  return true;
}

bool ZUKRTPAncPacketHeader::ReadFromULWordVector(const std::vector<u32>& words, u32 index) {
  // An index past the end leaves the header unchanged. InitWithReceivedData relies on this call
  // for the word that precedes each packet's 10-bit values.
  if (index >= words.size()) return false;
  return SetFromULWord(words[index]);
}

bool ZUKRTPAncPacketHeader::WriteToULWordVector(std::vector<u32>& words, bool reset) const {
  try {
    if (reset) words.clear();
    // Appends, unlike the payload header, which overwrites the start of the vector. With reset the
    // vector holds just this word.
    words.push_back(GetULWord());
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::ostream& ZUKRTPAncPacketHeader::Print(std::ostream& out) const {
  {
    HexScope scope(out);
    out << "0x";
    // Converted to host order so that the digits read in the same order as the bytes on the wire.
    Hex(out, ZUKAncNetworkToHost32(GetULWord()), 8);
  }
  out << std::dec << ": C=" << (IsCBitSet() ? 1 : 0) << " Line=" << GetLineNumber() << " HOff=" << GetHorizOffset()
      << " S=" << (IsSBitSet() ? 1 : 0) << " Strm=" << unsigned(GetStreamNumber());
  return out;
}

std::ostream& operator<<(std::ostream& out, const ZUKRTPAncPacketHeader& header) { return header.Print(out); }

//---------------------------------------------------------------------------------------------
// Log helpers

std::ostream& PrintULWordsBE(std::ostream& out, const std::vector<u32>& words) {
  HexScope scope(out);
  out << std::dec << std::setw(3) << std::setfill(' ') << words.size() << " U32s: ";
  for (size_t i = 0; i < words.size(); ++i) {
    // At most 33 words are printed, indexes 0 to 32. A vector of 33 appears whole, and one of 34
    // or more ends in dots.
    if (i == 33) {
      out << "...";
      break;
    }
    if (i) out << " ";
    Hex(out, ZUKAncNetworkToHost32(words[i]), 8);
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const ZUKAncRTPPayloads& payloads) {
  for (size_t i = 0; i < payloads.size(); ++i) {
    {
      HexScope scope(out);
      // Packets are numbered from 1 and padded with zeros, so the first reads 001. The scope ends
      // before PrintULWordsBE, which sets its own formatting.
      out << "RTP PKT " << std::dec << std::setw(3) << std::setfill('0') << (i + 1) << ":";
    }
    PrintULWordsBE(out, payloads[i]);
    out << std::endl;
  }
  return out;
}
