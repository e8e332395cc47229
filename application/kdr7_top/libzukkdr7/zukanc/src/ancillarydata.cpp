// SMPTE 291 ancillary packet: state, setters, payload, checksums, comparison.
#include "ancillarydata.h"

#include <new>
#include <sstream>

namespace {
// Keeps a packet's identifiers, location and payload, and derives the data count from the payload
// vector's size instead of storing it. Constructors run Init before any copying, setters check
// ranges before they store, and the payload methods replace or extend the vector. The received
// checksum is a separate stored value: changing the payload does not update it, and the two
// Calculate methods work out a fresh one from the current contents. Most reads go through virtual
// getters, so a derived kind that overrides one also affects checksums and comparison.
const char* const kSrcFile = "libzukkdr7/zukanc/src/ancillarydata";

// Precomputes the 10-bit word of each byte value, so adding parity costs one lookup per payload
// byte.
struct EvenParityTable {
  u16 words[256];
  EvenParityTable() {
    for (unsigned v = 0; v < 256; ++v) {
      unsigned ones = 0;
      for (unsigned b = v; b; b >>= 1) ones += b & 1;
      const unsigned p = ones & 1;  // 1 when v holds an odd number of ones
      // Exactly one of bits 8 and 9 is set: 0x61 has three ones and becomes 0x161, while 0x03 has
      // two and becomes 0x203. Words therefore stay within 0x100 to 0x2FF, clear of the values at
      // both ends of the 10-bit range that are reserved for sync and the ancillary data flag.
      words[v] = u16(v | (p << 8) | ((p ^ 1) << 9));
    }
  }
};
// The local static is built on the first call, and the language makes that initialisation
// thread-safe.
const EvenParityTable& ParityTable() {
  static const EvenParityTable table;
  return table;
}
}  // namespace

//---------------------------------------------------------------------------------------------
// ZUKAncDataLoc

ZUKStatus ZUKAncDataLoc::Compare(const ZUKAncDataLoc& other) const {
  // Unknown link, stream or channel values are no wildcards here: they match only themselves.
  if (link != other.link || stream != other.stream || channel != other.channel || lineNum != other.lineNum)
    return ZUK_STATUS_FAIL;
  // A masked offset of 0 matches any other, which makes the result non-transitive: 0xFFD and 0xFFE
  // each match 0 but not each other.
  const u16 mine = horizOffset & 0xFFF, theirs = other.horizOffset & 0xFFF;
  if (mine && theirs && mine != theirs) return ZUK_STATUS_FAIL;
  return ZUK_STATUS_SUCCESS;
}

//---------------------------------------------------------------------------------------------
// ZUKAncillaryData: construction, reset, copy

ZUKAncillaryData::ZUKAncillaryData() { Init(); }

// The scalar members have no initialisers, so Init gives them defined values before the assignment
// runs. The qualified call pins this class's own operator.
ZUKAncillaryData::ZUKAncillaryData(const ZUKAncillaryData& other) {
  Init();
  ZUKAncillaryData::operator=(other);
}

// A null pointer gives the same default packet as the plain constructor.
ZUKAncillaryData::ZUKAncillaryData(const ZUKAncillaryData* other) {
  Init();
  if (other) ZUKAncillaryData::operator=(*other);
}

ZUKAncillaryData::~ZUKAncillaryData() { FreeDataMemory(); }

void ZUKAncillaryData::Init() {
  FreeDataMemory();
  m_DID = 0;
  m_SID = 0;
  m_checksum = 0;
  m_location = ZUKAncDataLoc(ZUKAncDataLink_A, ZUKAncDataChannel_Y, 0, ZUKAncHorizOffset_AnyVanc, ZUKAncDataStream_1);
  m_coding = ZUKAncDataCoding_Digital;
  m_rcvDataValid = false;
  m_type = ZUKAncDataType_Unknown;
  m_bufferFormat = ZUKAncBufferFormat_Unknown;
  m_frameID = 0;
  m_userData = 0;
}

void ZUKAncillaryData::Clear() { Init(); }

// The caller owns the result, which is null when the object itself cannot be allocated. It is a
// plain base packet, so a derived kind must override this to keep its type.
ZUKAncillaryData* ZUKAncillaryData::Clone() const { return new (std::nothrow) ZUKAncillaryData(this); }

ZUKAncillaryData& ZUKAncillaryData::operator=(const ZUKAncillaryData& other) {
  if (this == &other) return *this;
  m_DID = other.m_DID;
  m_SID = other.m_SID;
  m_checksum = other.m_checksum;
  m_location.link = other.m_location.link;
  m_location.stream = other.m_location.stream;
  m_location.channel = other.m_location.channel;
  m_location.lineNum = other.m_location.lineNum;
  m_location.horizOffset = other.m_location.horizOffset;
  m_coding = other.m_coding;
  m_payload = other.m_payload;
  m_rcvDataValid = other.m_rcvDataValid;
  m_type = other.m_type;
  m_bufferFormat = other.m_bufferFormat;
  m_frameID = other.m_frameID;
  m_userData = other.m_userData;
  return *this;
}

//---------------------------------------------------------------------------------------------
// Getters

ZUKAncDataSpace ZUKAncillaryData::GetLocationVideoSpace() const {
  // Only the two marker offsets tell the space; a concrete position such as 0x010 gives Unknown.
  const u16 offset = GetDataLocation().horizOffset & 0xFFF;
  if (offset == ZUKAncHorizOffset_AnyVanc) return ZUKAncDataSpace_VANC;
  if (offset == ZUKAncHorizOffset_AnyHanc) return ZUKAncDataSpace_HANC;
  return ZUKAncDataSpace_Unknown;
}

// The stream wins over the link: link B with ZUKAncDataStream_3 gives 2, and the link counts only
// when the stream is out of range. A result of 0 can also mean that neither was usable.
u32 ZUKAncillaryData::GetStreamInfo() const {
  const int stream = int(GetLocationDataStream());
  if (stream >= 0 && stream <= 3) return u32(stream);
  const int link = int(GetLocationVideoLink());
  if (link >= 0 && link <= 1) return u32(link);
  return 0;
}

// Stricter than GetStreamInfo, which is content with either value: here link and stream must both
// be in range.
bool ZUKAncillaryData::HasStreamInfo() const {
  const int link = int(GetLocationVideoLink());
  const int stream = int(GetLocationDataStream());
  return link >= 0 && link <= 1 && stream >= 0 && stream <= 3;
}

//---------------------------------------------------------------------------------------------
// Setters

ZUKStatus ZUKAncillaryData::SetDID(u8 did) {
  m_DID = did;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetSID(u8 sid) {
  m_SID = sid;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetDIDSID(const ZUKAncDIDSIDPair& didSid) {
  SetDID(didSid.first);
  return SetSID(didSid.second);
}

// The value is stored before the test, so a failed validation still leaves it in place. DID, SID
// and payload must already be set when validating.
ZUKStatus ZUKAncillaryData::SetChecksum(u8 checksum, bool validate) {
  m_checksum = checksum;
  if (!validate) return ZUK_STATUS_SUCCESS;
  return checksum == Calculate8BitChecksum() ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}

ZUKStatus ZUKAncillaryData::SetLocationVideoLink(ZUKAncDataLink link) {
  // The unsigned cast turns negative values into large ones, so one test refuses them together
  // with Unknown (2). A refused value leaves the old one in place; the stream, channel and coding
  // setters work alike.
  if (u32(link) > 1) return ZUK_STATUS_RANGE;
  m_location.link = link;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetLocationDataStream(ZUKAncDataStream stream) {
  if (u32(stream) > 3) return ZUK_STATUS_RANGE;
  m_location.stream = stream;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetLocationDataChannel(ZUKAncDataChannel channel) {
  if (u32(channel) > 1) return ZUK_STATUS_RANGE;
  m_location.channel = channel;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetLocationLineNumber(u16 lineNum) {
  m_location.lineNum = lineNum;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetLocationHorizOffset(u16 offset) {
  m_location.horizOffset = offset & 0xFFF;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetDataLocation(const ZUKAncDataLoc& loc) {
  // Steps apply one by one, so a refused channel leaves link and stream already changed. A
  // default-constructed location has an unknown link and is refused here, before anything changes.
  ZUKStatus status = SetLocationVideoLink(loc.link);
  if (status < 0) return status;
  status = SetLocationDataStream(loc.stream);
  if (status < 0) return status;
  status = SetLocationDataChannel(loc.channel);
  if (status < 0) return status;
  status = SetLocationHorizOffset(u16(loc.horizOffset & 0xFFF));
  if (status < 0) return status;
  return SetLocationLineNumber(loc.lineNum);
}

ZUKStatus ZUKAncillaryData::SetDataCoding(ZUKAncDataCoding coding) {
  if (u32(coding) > 1) return ZUK_STATUS_RANGE;
  m_coding = coding;
  return ZUK_STATUS_SUCCESS;
}

ZUKAncillaryData& ZUKAncillaryData::SetFrameID(u32 frameID) {
  m_frameID = frameID;
  return *this;
}

ZUKAncillaryData& ZUKAncillaryData::SetBufferFormat(ZUKAncBufferFormat format) {
  m_bufferFormat = format;
  return *this;
}

//---------------------------------------------------------------------------------------------
// Payload

ZUKStatus ZUKAncillaryData::AllocDataMemory(u32 byteCount) {
  // Old contents are dropped first; on success the payload is byteCount zeros, on failure it is
  // empty.
  FreeDataMemory();
  try {
    m_payload.assign(byteCount, 0);
  } catch (const std::exception&) {
    m_payload.clear();
    std::ostringstream oss;
    oss << "AllocDataMemory" << ":  " << ZUKStatusToString(ZUK_STATUS_MEMORY, false)
        << ": Unable to allocate/reserve " << byteCount << " bytes";
    AncReport(ZUK_DebugUnit_ZUKAncData, kAncSeverityError, kSrcFile, 176, oss.str());
    return ZUK_STATUS_MEMORY;
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::FreeDataMemory() {
  m_payload.clear();
  return ZUK_STATUS_SUCCESS;
}

// Past the end the result is 0, which a caller cannot tell from a stored zero byte.
u8 ZUKAncillaryData::GetPayloadByteAtIndex(u32 index) const {
  return index < m_payload.size() ? m_payload[index] : 0;
}

ZUKStatus ZUKAncillaryData::SetPayloadByteAtIndex(u8 value, u32 index) {
  // GetDC is virtual and may be overridden, so the real vector size is checked as well before
  // writing.
  if (index >= GetDC() || index >= m_payload.size()) return ZUK_STATUS_RANGE;
  m_payload[index] = value;
  return ZUK_STATUS_SUCCESS;
}

// Null stands for an empty payload. The pointer stays valid only until the payload is next
// changed.
const u8* ZUKAncillaryData::GetPayloadData() const { return m_payload.empty() ? nullptr : m_payload.data(); }

ZUKStatus ZUKAncillaryData::GetPayloadData(u8* buffer, u32 byteCount) const {
  if (!buffer) return ZUK_STATUS_NULL;
  // Asking for fewer bytes copies the leading ones; asking for too many writes nothing.
  if (byteCount > m_payload.size()) return ZUK_STATUS_RANGE;
  for (u32 i = 0; i < byteCount; ++i) buffer[i] = m_payload[i];
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::GetPayloadData(ZUKAncU16Vector& words, bool addParity) const {
  const size_t origSize = words.size();
  try {
    for (u8 byte : m_payload) words.push_back(addParity ? AddEvenParity(byte) : u16(byte));
  } catch (const std::exception&) {
    words.resize(origSize);  // the caller's words stay as they were
    return ZUK_STATUS_MEMORY;
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::SetPayloadData(const u8* data, u32 byteCount) {
  // A zero count is refused like a null pointer, and the existing payload stays as it was.
  if (!data || !byteCount) return ZUK_STATUS_NULL;
  const ZUKStatus status = AllocDataMemory(byteCount);
  if (status < 0) return status;
  for (u32 i = 0; i < byteCount; ++i) m_payload[i] = data[i];
  return ZUK_STATUS_SUCCESS;
}

// The data must not point into this packet's own payload, because the vector may move its storage
// while growing; AppendPayload handles that case.
ZUKStatus ZUKAncillaryData::AppendPayloadData(const u8* data, u32 byteCount) {
  if (!data || !byteCount) return ZUK_STATUS_NULL;
  try {
    m_payload.insert(m_payload.end(), data, data + byteCount);
  } catch (const std::exception&) {
    return ZUK_STATUS_MEMORY;
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::AppendPayload(const ZUKAncillaryData& other) {
  const u8* src = other.GetPayloadData();
  const u32 count = other.GetPayloadByteCount();
  // An empty source is a successful no-op here, whereas AppendPayloadData reports it as
  // ZUK_STATUS_NULL.
  if (!src || !count) return ZUK_STATUS_SUCCESS;
  try {
    // Copy first: the source may be this packet's own payload.
    const ZUKAncByteVector copy(src, src + count);
    m_payload.insert(m_payload.end(), copy.begin(), copy.end());
  } catch (const std::exception&) {
    return ZUK_STATUS_MEMORY;
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryData::AppendPayload(const ZUKAncillaryData* other) {
  if (!other) return ZUK_STATUS_NULL;
  return AppendPayload(*other);
}

// The base class knows no payload layout, so success here does not mean decoded data:
// GotValidReceiveData stays false until an override marks the data valid.
ZUKStatus ZUKAncillaryData::ParsePayloadData() {
  m_rcvDataValid = false;
  return ZUK_STATUS_SUCCESS;
}

// Nothing to render in the base class, whose payload bytes are themselves the content.
ZUKStatus ZUKAncillaryData::GeneratePayloadData() { return ZUK_STATUS_SUCCESS; }

//---------------------------------------------------------------------------------------------
// Checksums and parity

u16 ZUKAncillaryData::AddEvenParity(u8 value) { return ParityTable().words[value]; }

// Sums DID, SID, the low byte of the count and the payload, modulo 256. DID 0x61, SID 0x01 and
// payload FF 10 give 0x61 + 0x01 + 0x02 + 0xFF + 0x10 = 0x173, so the result is 0x73.
u8 ZUKAncillaryData::Calculate8BitChecksum() const {
  u32 sum = u32(GetDID()) + u32(GetSID()) + (GetDC() & 0xFF);
  const u8* data = GetPayloadData();
  const u32 count = GetPayloadByteCount();
  if (data)
    for (u32 i = 0; i < count; ++i) sum += data[i];
  return u8(sum & 0xFF);
}

// Sums the parity-coded words but keeps nine bits, so each word's bit 8 counts and its bit 9 drops
// out. The low eight bits equal the 8-bit checksum of the same packet.
u16 ZUKAncillaryData::Calculate9BitChecksum() const {
  u32 sum = u32(AddEvenParity(GetDID())) + AddEvenParity(GetSID()) + AddEvenParity(u8(GetDC() & 0xFF));
  const u8* data = GetPayloadData();
  const u32 count = GetPayloadByteCount();
  if (data)
    for (u32 i = 0; i < count; ++i) sum += AddEvenParity(data[i]);
  u16 result = u16(sum & 0x1FF);
  // Bit 9 is the complement of bit 8. DID 0x61, SID 0x01 and no payload sum to 0x161 + 0x101 +
  // 0x200 = 0x462; nine bits leave 0x062, bit 8 is clear, and the result is 0x262.
  if (!(sum & 0x100)) result |= 0x200;
  return result;
}

//---------------------------------------------------------------------------------------------
// Comparison

ZUKStatus ZUKAncillaryData::Compare(const ZUKAncillaryData& other, bool ignoreLocation, bool ignoreChecksum) const {
  // Cheap fields are tested before the bytes. Type, buffer format, frame ID and user data take no
  // part, so packets differing only there compare equal.
  if (GetDID() != other.GetDID()) return ZUK_STATUS_FAIL;
  if (GetSID() != other.GetSID()) return ZUK_STATUS_FAIL;
  if (GetDC() != other.GetDC()) return ZUK_STATUS_FAIL;
  if (!ignoreChecksum && GetChecksum() != other.GetChecksum()) return ZUK_STATUS_FAIL;
  if (!ignoreLocation && GetDataLocation().Compare(other.GetDataLocation()) < 0) return ZUK_STATUS_FAIL;
  if (GetDataCoding() != other.GetDataCoding()) return ZUK_STATUS_FAIL;
  // Two empty packets must skip this block, since their null payload pointers would count as a
  // mismatch.
  if (!IsEmpty()) {
    const u8* mine = GetPayloadData();
    const u8* theirs = other.GetPayloadData();
    const u32 count = GetPayloadByteCount();
    if (count != other.GetPayloadByteCount() || !mine || !theirs) return ZUK_STATUS_FAIL;
    for (u32 i = 0; i < count; ++i)
      if (mine[i] != theirs[i]) return ZUK_STATUS_FAIL;
  }
  return ZUK_STATUS_SUCCESS;
}

// Stricter than Compare with its default arguments: location and stored checksum must match too.
bool ZUKAncillaryData::operator==(const ZUKAncillaryData& other) const {
  return Compare(other, false, false) == ZUK_STATUS_SUCCESS;
}

bool ZUKAncillaryData::operator!=(const ZUKAncillaryData& other) const { return !(*this == other); }

void ZUKAncillaryData::GetInstanceCounts(u32& constructed, u32& destructed) {
  constructed = 0;
  destructed = 0;
}
