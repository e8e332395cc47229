// The ancillary packets of one frame: ownership, finding, sorting, comparing,
// printing and the process-wide analog line type map.
#include "ancillarylist.h"

#include <algorithm>
#include <iomanip>
#include <new>
#include <ostream>
#include <sstream>

namespace {
// Keeps a frame's packets as owned pointers in a vector and offers lookup, sorting, comparison and
// printing over it. Packets enter as clones through the add calls and Adopt, and leave by Clear,
// which deletes them, or by RemoveAncillaryData, which hands the object to the caller. Lookups
// return the stored pointers themselves, so these stay valid only while the packet exists.
// Separately from any one list, a single process-wide map ties analog line numbers to data types;
// its accessors take a shared lock, and constructing a list writes to it as well.
const char* const kSrcFile = "libzukkdr7/zukanc/src/ancillarylist";

// The process-wide analog line type map and its lock are built on first use, so a list made
// during another file's static initialisation never finds them unbuilt.
ZUKLock& AnalogTypeMapMutex() {
  static ZUKLock gAnalogTypeMapMutex(nullptr);
  return gAnalogTypeMapMutex;
}

// Hands out the map without locking, so callers must already hold AnalogTypeMapMutex.
ZUKAncLineTypeMap& AnalogTypeMap() {
  static ZUKAncLineTypeMap gAnalogTypeMap;
  return gAnalogTypeMap;
}

void ListLog(int severity, int line, const std::string& text) {
  AncReport(ZUK_DebugUnit_ZUKAncList, severity, kSrcFile, line, text);
}

bool SortByDID(const ZUKAncillaryData* a, const ZUKAncillaryData* b) { return a->GetDID() < b->GetDID(); }
bool SortBySID(const ZUKAncillaryData* a, const ZUKAncillaryData* b) { return a->GetSID() < b->GetSID(); }

u64 LocationKey(const ZUKAncillaryData* packet) {
  const ZUKAncDataLoc& loc = packet->GetDataLocation();
  const u64 offset = loc.horizOffset & 0xFFF;
  u64 key = u64(loc.lineNum) << 27;
  // On the same line, VANC packets come first, then HANC, then those with any other offset.
  const u64 spaceRank = offset == ZUKAncHorizOffset_AnyVanc ? 0 : (offset == ZUKAncHorizOffset_AnyHanc ? 1 : 2);
  key |= spaceRank << 24;
  // The two excluded markers leave the offset field at zero; for a specific position the offset
  // itself decides the order within its rank.
  if (offset != ZUKAncHorizOffset_AnyVanc && offset != ZUKAncHorizOffset_Unspecified) key |= offset << 12;
  key |= (u64(u32(loc.channel)) & 0x7) << 9;
  key |= (u64(u32(loc.stream)) & 0x7F) << 2;
  key |= u64(u32(loc.link)) & 0x3;
  return key;
}

bool SortByLocation(const ZUKAncillaryData* a, const ZUKAncillaryData* b) { return LocationKey(a) < LocationKey(b); }

// Null entries never enter through the list's own operations; should one appear it is kept
// at the end so that the comparator only sees packets.
template <class List, class Less>
void SortPackets(List& packets, Less less) {
  const typename List::iterator end = std::stable_partition(packets.begin(), packets.end(),
                                                            [](const ZUKAncillaryData* p) { return p != nullptr; });
  // Only the non-null front part is sorted. Packets with equal keys may end up in any order among
  // themselves.
  std::sort(packets.begin(), end, less);
}
}  // namespace

//---------------------------------------------------------------------------------------------
// Construction

ZUKAncillaryList::ZUKAncillaryList() : m_rcvMultiRTP(true), m_xmitMultiRTP(false), m_ignoreCS(false) {
  Clear();
  static const u16 kCaptionLines[] = {20, 21, 22, 283, 284, 285};
  for (u16 line : kCaptionLines) SetAnalogAncillaryDataTypeForLine(line, ZUKAncDataType_Cea608_Line21);
}

// Delegates to the default constructor first, so the flags and the vector are in a valid state
// before the assignment clears and refills them.
ZUKAncillaryList::ZUKAncillaryList(const ZUKAncillaryList& other) : ZUKAncillaryList() { *this = other; }

// The qualified name fixes which Clear runs; by this point any derived part of the object is
// already destroyed.
ZUKAncillaryList::~ZUKAncillaryList() { ZUKAncillaryList::Clear(); }

ZUKAncillaryList& ZUKAncillaryList::operator=(const ZUKAncillaryList& other) {
  // Without this check, Clear below would delete the very packets about to be copied.
  if (this == &other) return *this;
  m_rcvMultiRTP = other.m_rcvMultiRTP;
  m_xmitMultiRTP = other.m_xmitMultiRTP;
  m_ignoreCS = other.m_ignoreCS;
  Clear();
  for (const ZUKAncillaryData* packet : other.m_ancList)
    if (packet) AddAncillaryData(packet);
  return *this;
}

//---------------------------------------------------------------------------------------------
// Counting and finding

ZUKAncillaryData* ZUKAncillaryList::GetAncillaryDataAtIndex(u32 index) const {
  // An index past the end gives a null pointer, so callers can probe without checking the count
  // first.
  return index < m_ancList.size() ? m_ancList[index] : nullptr;
}

u32 ZUKAncillaryList::CountAncillaryDataWithType(ZUKAncDataType type) const {
  u32 count = 0;
  for (const ZUKAncillaryData* packet : m_ancList)
    if (packet && packet->GetAncillaryDataType() == type) ++count;
  return count;
}

// The index counts matching packets only, from zero. With types A, B, A, asking for A at index 1
// returns the third packet.
ZUKAncillaryData* ZUKAncillaryList::GetAncillaryDataWithType(ZUKAncDataType type, u32 index) const {
  u32 rank = 0;
  for (ZUKAncillaryData* packet : m_ancList) {
    if (packet && packet->GetAncillaryDataType() == type) {
      if (rank == index) return packet;
      ++rank;
    }
  }
  return nullptr;
}

namespace {
// Shared by the count and the lookup so that both agree on what matches. An ID pair of 0x61 and
// 0xFF accepts each SDID under DID 0x61.
bool MatchesID(const ZUKAncillaryData* packet, u8 did, u8 sid) {
  return packet && (did == 0xFF || packet->GetDID() == did) && (sid == 0xFF || packet->GetSID() == sid);
}
}  // namespace

u32 ZUKAncillaryList::CountAncillaryDataWithID(u8 did, u8 sid) const {
  u32 count = 0;
  for (const ZUKAncillaryData* packet : m_ancList)
    if (MatchesID(packet, did, sid)) ++count;
  return count;
}

ZUKAncillaryData* ZUKAncillaryList::GetAncillaryDataWithID(u8 did, u8 sid, u32 index) const {
  u32 rank = 0;
  for (ZUKAncillaryData* packet : m_ancList) {
    if (MatchesID(packet, did, sid)) {
      if (rank == index) return packet;
      ++rank;
    }
  }
  return nullptr;
}

// Being a set, the result holds each ID pair once and in ascending order, however many packets
// carry it.
ZUKAncPacketIDSet ZUKAncillaryList::GetAncillaryPacketIDs() const {
  ZUKAncPacketIDSet ids;
  for (const ZUKAncillaryData* packet : m_ancList)
    if (packet) ids.insert(packet->GetDIDSID());
  return ids;
}

std::ostream& operator<<(std::ostream& out, const ZUKAncPacketIDSet& ids) {
  bool first = true;
  for (u16 id : ids) {
    if (!first) out << " ";
    first = false;
    // The width applies to one output only, so it is set again for each ID. An ID of 0x102 prints
    // as 0x0102.
    out << "0x" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << id;
  }
  // Puts the stream back to decimal, space fill and lower case, not to whatever settings the
  // caller had before.
  out << std::dec << std::setfill(' ') << std::nouppercase;
  return out;
}

//---------------------------------------------------------------------------------------------
// Adding and removing

ZUKStatus ZUKAncillaryList::Clear() {
  const size_t count = m_ancList.size();
  // Pointers obtained earlier from the lookup methods dangle after this loop.
  for (ZUKAncillaryData* packet : m_ancList) delete packet;
  m_ancList.clear();
  if (count && AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    oss << "Clear" << ": " << count << " packet(s) deleted -- list emptied";
    ListLog(kAncSeverityDebug, 81, oss.str());
  }
  return ZUK_STATUS_SUCCESS;
}

bool ZUKAncillaryList::Adopt(ZUKAncillaryData* packet) {
  try {
    // Growing the vector can throw. Ownership has already passed to this method, so the catch
    // block deletes the packet to avoid a leak and turns the exception into a false result.
    m_ancList.push_back(packet);
  } catch (const std::exception&) {
    delete packet;
    return false;
  }
  return true;
}

ZUKStatus ZUKAncillaryList::AddAncillaryData(const ZUKAncillaryData* packet) {
  if (!packet) return ZUK_STATUS_NULL;
  // Read before the append, and used only to choose the wording of the log message.
  const bool wasEmpty = m_ancList.empty();
  ZUKAncillaryData* copy = packet->Clone();
  if (!copy) return ZUK_STATUS_FAIL;
  if (!Adopt(copy)) return ZUK_STATUS_FAIL;
  if (AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    oss << "AddAncillaryData" << ": " << m_ancList.size() << " packet(s) stored"
        << (wasEmpty ? " from" : " after appending") << " packet " << copy->AsString(32);
    ListLog(kAncSeverityDebug, 132, oss.str());
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::AddAncillaryData(const ZUKAncillaryData& packet) { return AddAncillaryData(&packet); }

ZUKStatus ZUKAncillaryList::AddAncillaryData(const ZUKAncillaryList& other) {
  // Appending a list to itself would grow the vector while the loop below iterates over it, which
  // can invalidate the iterators.
  if (&other == this) return ZUK_STATUS_BAD_PARAM;
  // Stops at the first null entry or failed copy. Packets added up to that point stay in this
  // list, so a failure can leave it partly extended.
  for (const ZUKAncillaryData* packet : other.m_ancList) {
    if (!packet) return ZUK_STATUS_FAIL;
    ZUKAncillaryData* copy = packet->Clone();
    if (!copy) return ZUK_STATUS_FAIL;
    if (!Adopt(copy)) return ZUK_STATUS_FAIL;
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::RemoveAncillaryData(ZUKAncillaryData* packet) {
  if (!packet) return ZUK_STATUS_NULL;
  // Looks for the same object by address, not for an equal packet, so passing a caller's original
  // after adding it finds nothing: the list holds a clone.
  const AncList::iterator it = std::find(m_ancList.begin(), m_ancList.end(), packet);
  if (it == m_ancList.end()) {
    // The message reads the packet, so even a pointer that is not in the list must refer to a live
    // object.
    ListLog(kAncSeverityError, 171, std::string("RemoveAncillaryData") + ": " + "failed to remove packet " +
                                        packet->AsString(32));
    return ZUK_STATUS_NOT_FOUND;
  }
  // Drops the pointer and keeps the others in order; later packets move down one index. The object
  // itself is untouched, which is why it can still be printed below.
  m_ancList.erase(it);
  if (AncReportActive(ZUK_DebugUnit_ZUKAncList)) {
    std::ostringstream oss;
    oss << "RemoveAncillaryData" << ": " << m_ancList.size() << " packet(s) remain after removing packet "
        << packet->AsString(32);
    ListLog(kAncSeverityDebug, 166, oss.str());
  }
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::DeleteAncillaryData(ZUKAncillaryData* packet) {
  if (!packet) return ZUK_STATUS_NULL;
  const ZUKStatus status = RemoveAncillaryData(packet);
  // Deletes only what was actually in the list; an object the list does not own is left alone.
  if (status >= 0) delete packet;
  return status;
}

//---------------------------------------------------------------------------------------------
// Parsing, sorting, comparing

ZUKStatus ZUKAncillaryList::ParseAllAncillaryData() {
  ZUKStatus result = ZUK_STATUS_SUCCESS;
  for (ZUKAncillaryData* packet : m_ancList) {
    if (!packet) continue;
    const ZUKStatus status = packet->ParsePayloadData();
    // A failure does not stop the loop, so the remaining packets are still parsed. If several
    // fail, the last failing status is the one returned.
    if (status < 0) result = status;
  }
  return result;
}

ZUKStatus ZUKAncillaryList::SortListByDID() {
  SortPackets(m_ancList, SortByDID);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::SortListBySID() {
  SortPackets(m_ancList, SortBySID);
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::SortListByLocation() {
  // Orders by LocationKey, so the line number counts first and the link last.
  SortPackets(m_ancList, SortByLocation);
  return ZUK_STATUS_SUCCESS;
}

// Pairs packets by position, so two lists with the same packets in a different order compare as
// different. Sorting both by a key that is unique to each packet makes the result independent of
// insertion order.
ZUKStatus ZUKAncillaryList::Compare(const ZUKAncillaryList& other, bool ignoreLocation, bool ignoreChecksum) const {
  if (CountAncillaryData() != other.CountAncillaryData()) return ZUK_STATUS_FAIL;
  for (u32 i = 0; i < CountAncillaryData(); ++i) {
    const ZUKAncillaryData* mine = GetAncillaryDataAtIndex(i);
    const ZUKAncillaryData* theirs = other.GetAncillaryDataAtIndex(i);
    if (!mine || !theirs) {
      // Two null entries at the same position count as equal; a null against a packet does not.
      if (mine != theirs) return ZUK_STATUS_FAIL;
      continue;
    }
    if (theirs->Compare(*mine, ignoreLocation, ignoreChecksum) < 0) return ZUK_STATUS_FAIL;
  }
  return ZUK_STATUS_SUCCESS;
}

// An empty string means no difference was found. Otherwise the text covers a count mismatch or the
// first differing pair, and later pairs are not examined.
std::string ZUKAncillaryList::CompareWithInfo(const ZUKAncillaryList& other, bool ignoreLocation,
                                              bool ignoreChecksum) const {
  std::ostringstream oss;
  if (CountAncillaryData() != other.CountAncillaryData()) {
    oss << "Packet count mismatch: " << CountAncillaryData() << " vs " << other.CountAncillaryData();
    return oss.str();
  }
  for (u32 i = 0; i < CountAncillaryData(); ++i) {
    const ZUKAncillaryData* mine = GetAncillaryDataAtIndex(i);
    const ZUKAncillaryData* theirs = other.GetAncillaryDataAtIndex(i);
    if (!mine || !theirs) continue;
    const std::string info = mine->CompareWithInfo(*theirs, ignoreLocation, ignoreChecksum);
    if (!info.empty()) {
      oss << "Pkt " << (i + 1) << " of " << CountAncillaryData() << ": " << mine->AsString(0)
          << " != " << theirs->AsString(0) << ": " << info;
      return oss.str();
    }
  }
  return std::string();
}

// Unlike the string version, this goes on past the first difference and adds one entry per
// differing pair. A count mismatch is the exception: it is the sole entry, as pairing by index
// would mean little. True means no differences were recorded.
bool ZUKAncillaryList::CompareWithInfo(std::vector<std::string>& diffs, const ZUKAncillaryList& other,
                                       bool ignoreLocation, bool ignoreChecksum) const {
  diffs.clear();
  if (CountAncillaryData() != other.CountAncillaryData()) {
    std::ostringstream oss;
    oss << "Packet count mismatch: " << CountAncillaryData() << " vs " << other.CountAncillaryData();
    diffs.push_back(oss.str());
    return false;
  }
  for (u32 i = 0; i < CountAncillaryData(); ++i) {
    const ZUKAncillaryData* mine = GetAncillaryDataAtIndex(i);
    const ZUKAncillaryData* theirs = other.GetAncillaryDataAtIndex(i);
    if (!mine || !theirs) continue;
    const std::string info = mine->CompareWithInfo(*theirs, ignoreLocation, ignoreChecksum);
    if (!info.empty()) {
      std::ostringstream oss;
      oss << "Pkt " << (i + 1) << " of " << CountAncillaryData() << ":" << std::endl
          << "LHS " << mine->AsString(250) << std::endl
          << "RHS " << theirs->AsString(250) << std::endl
          << info;
      diffs.push_back(oss.str());
    }
  }
  return diffs.empty();
}

//---------------------------------------------------------------------------------------------
// Printing

std::ostream& ZUKAncillaryList::Print(std::ostream& out, bool detailed) const {
  out << std::dec << std::right << CountAncillaryData() << " pkts:" << std::endl;
  for (u32 i = 0; i < CountAncillaryData(); ++i) {
    const ZUKAncillaryData* packet = GetAncillaryDataAtIndex(i);
    // The line break goes between packets, so the output ends without one after the last packet.
    if (i) out << std::endl;
    // Numbers start at one and are padded to three digits, as in Pkt001. The fill is set back to a
    // space before the packet's own text is written.
    out << "Pkt" << std::setw(3) << std::setfill('0') << (i + 1) << std::setfill(' ') << ": "
        << (packet ? packet->AsString(detailed ? 16 : 0) : std::string("(null)"));
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const ZUKAncillaryList& list) { return list.Print(out, false); }

//---------------------------------------------------------------------------------------------
// Analog line type map

ZUKStatus ZUKAncillaryList::ClearAnalogAncillaryDataTypeMap() {
  ZUKAutoLock lock(&AnalogTypeMapMutex());
  AnalogTypeMap().clear();
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::SetAnalogAncillaryDataTypeMap(const ZUKAncLineTypeMap& map) {
  ZUKAutoLock lock(&AnalogTypeMapMutex());
  // Replaces the whole map, so lines absent from the new one become unmapped, including the
  // caption lines set by the constructor.
  AnalogTypeMap() = map;
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::GetAnalogAncillaryDataTypeMap(ZUKAncLineTypeMap& map) {
  ZUKAutoLock lock(&AnalogTypeMapMutex());
  // The caller gets a copy made under the lock, and later changes to the shared map do not show in
  // it.
  map = AnalogTypeMap();
  return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKAncillaryList::SetAnalogAncillaryDataTypeForLine(u16 lineNum, ZUKAncDataType type) {
  ZUKAutoLock lock(&AnalogTypeMapMutex());
  // The old entry goes first, whatever the new type is. That makes Unknown the way to unmap a
  // line, and it also means a type out of range returns BAD_PARAM with the line left unmapped.
  AnalogTypeMap().erase(lineNum);
  if (type == ZUKAncDataType_Unknown) return ZUK_STATUS_SUCCESS;
  // The unsigned cast lets one comparison reject negative values too, since they turn into very
  // large numbers.
  if (u32(type) >= u32(ZUKAncDataType_Size)) return ZUK_STATUS_BAD_PARAM;
  AnalogTypeMap()[lineNum] = type;
  return ZUK_STATUS_SUCCESS;
}

ZUKAncDataType ZUKAncillaryList::GetAnalogAncillaryDataTypeForLine(u16 lineNum) {
  ZUKAutoLock lock(&AnalogTypeMapMutex());
  const ZUKAncLineTypeMap::const_iterator it = AnalogTypeMap().find(lineNum);
  // The lock is held until the function returns, so the entry cannot change between the lookup and
  // reading its type. Unmapped lines give Unknown.
  return it == AnalogTypeMap().end() ? ZUKAncDataType_Unknown : it->second;
}

// Decides by the packet's line number alone; its coding and payload are not looked at. Locking is
// left to the lookup it calls.
ZUKAncDataType ZUKAncillaryList::GetAnalogAncillaryDataType(const ZUKAncillaryData& packet) {
  return GetAnalogAncillaryDataTypeForLine(packet.GetLocationLineNumber());
}
