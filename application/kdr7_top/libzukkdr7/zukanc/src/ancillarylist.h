// The ancillary packets of one video frame, owned by the list, and their
// conversion to and from the card's field anc buffers.
#ifndef ZUKANC_ANCILLARYLIST_H
#define ZUKANC_ANCILLARYLIST_H

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ancillarydata.h"

class KDR7Buffer;
class KDR7FormatDescriptor;

typedef std::set<u16> ZUKAncPacketIDSet;  // (DID << 8) | SDID
typedef std::map<u16, ZUKAncDataType> ZUKAncLineTypeMap;

std::ostream& operator<<(std::ostream& out, const ZUKAncPacketIDSet& ids);

class ZUKAncillaryList {
 public:
  ZUKAncillaryList();
  // Copies the packets (as clones) and the flags.
  ZUKAncillaryList(const ZUKAncillaryList& other);
  virtual ~ZUKAncillaryList();

  virtual ZUKAncillaryList& operator=(const ZUKAncillaryList& other);

  // Counting and finding
  virtual u32 CountAncillaryData() const { return u32(m_ancList.size()); }
  virtual bool IsEmpty() const { return CountAncillaryData() == 0; }
  virtual ZUKAncillaryData* GetAncillaryDataAtIndex(u32 index) const;
  virtual u32 CountAncillaryDataWithType(ZUKAncDataType type) const;
  virtual ZUKAncillaryData* GetAncillaryDataWithType(ZUKAncDataType type, u32 index = 0) const;
  // 0xFF in either ID matches any value of that ID.
  virtual u32 CountAncillaryDataWithID(u8 did, u8 sid) const;
  virtual ZUKAncillaryData* GetAncillaryDataWithID(u8 did, u8 sid, u32 index = 0) const;
  virtual ZUKAncPacketIDSet GetAncillaryPacketIDs() const;

  // Adding and removing: every add stores a clone; the caller keeps its own object.
  virtual ZUKStatus Clear();
  virtual ZUKStatus AddAncillaryData(const ZUKAncillaryList& other);
  virtual ZUKStatus AddAncillaryData(const ZUKAncillaryData* packet);
  virtual ZUKStatus AddAncillaryData(const ZUKAncillaryData& packet);
  // Takes the very object out of the list without deleting it: the caller owns it then.
  virtual ZUKStatus RemoveAncillaryData(ZUKAncillaryData* packet);
  virtual ZUKStatus DeleteAncillaryData(ZUKAncillaryData* packet);

  // Sorting (not stable) and comparing
  virtual ZUKStatus SortListByDID();
  virtual ZUKStatus SortListBySID();
  virtual ZUKStatus SortListByLocation();
  virtual ZUKStatus Compare(const ZUKAncillaryList& other, bool ignoreLocation = true,
                            bool ignoreChecksum = true) const;
  virtual std::string CompareWithInfo(const ZUKAncillaryList& other, bool ignoreLocation = true,
                                      bool ignoreChecksum = true) const;
  virtual bool CompareWithInfo(std::vector<std::string>& diffs, const ZUKAncillaryList& other,
                               bool ignoreLocation = true, bool ignoreChecksum = true) const;

  // Card anc buffers ("VURU" packets)
  virtual ZUKStatus GetAncillaryDataTransmitSize(bool progressive, u32 f2StartLine, u32& f1Size, u32& f2Size);
  virtual ZUKStatus GetAncillaryDataTransmitData(bool progressive, u32 f2StartLine, u8* f1Data, u32 f1Size,
                                                 u8* f2Data, u32 f2Size);
  virtual ZUKStatus GetTransmitData(KDR7Buffer& f1Buffer, KDR7Buffer& f2Buffer, bool progressive, u32 f2StartLine);
  virtual ZUKStatus GetSDITransmitData(KDR7Buffer& f1Buffer, KDR7Buffer& f2Buffer, bool progressive,
                                       u32 f2StartLine);
  virtual ZUKStatus AddReceivedAncillaryData(const u8* data, u32 size, u32 frameID = 0);

  // VANC lines of a frame buffer (8-bit '2vuy' or 10-bit 'v210').
  // Clears `list` and fills it with every packet found in the VANC lines.
  static ZUKStatus SetFromVANCData(const KDR7Buffer& frameBuffer, const KDR7FormatDescriptor& fd,
                                   ZUKAncillaryList& list, u32 frameID = 0);
  // Appends one packet given as its SMPTE 291 words, from the ancillary data flag on.
  virtual ZUKStatus AddVANCData(const std::vector<u16>& words, const ZUKAncDataLoc& location, u32 frameID = 0);
  // Writes the packets into the VANC lines. A packet for a line (and channel) that already holds
  // one goes after it when it fits; otherwise it is refused and reported. Sorts the list.
  virtual ZUKStatus GetVANCTransmitData(KDR7Buffer& frameBuffer, const KDR7FormatDescriptor& fd);

  // SMPTE 2110-40 RTP payloads
  // Packet words of each payload (without the payload header) per field, and their packet counts.
  virtual ZUKStatus GetRTPPackets(std::vector<std::vector<u32>>& f1Payloads, std::vector<std::vector<u32>>& f2Payloads,
                                  std::vector<u8>& f1Counts, std::vector<u8>& f2Counts, bool progressive,
                                  u32 f2StartLine);
  // Puts a payload header in front of every payload and writes them, each from an 8-byte
  // boundary, into `buffer`; an empty buffer only measures (byteCount).
  static ZUKStatus WriteRTPPackets(KDR7Buffer& buffer, u32& byteCount, const std::vector<std::vector<u32>>& payloads,
                                   const std::vector<u8>& counts, bool isField2, bool progressive);
  // Writes the whole list as RTP payloads into the two field anc buffers. Sorts the list.
  virtual ZUKStatus GetIPTransmitData(KDR7Buffer& f1Buffer, KDR7Buffer& f2Buffer, bool progressive, u32 f2StartLine);
  virtual ZUKStatus GetIPTransmitDataLength(u32& f1Bytes, u32& f2Bytes, bool progressive, u32 f2StartLine);
  // Appends the packets of one received payload (header included). Outside input: every length
  // is checked before it is used.
  virtual ZUKStatus AddReceivedAncillaryData(const std::vector<u32>& words);

  // Card anc buffers of either kind (VURU runs or RTP payloads).
  static bool BufferHasVURUData(const KDR7Buffer& buffer);
  static ZUKStatus SetFromDeviceAncBuffers(const KDR7Buffer& f1Buffer, const KDR7Buffer& f2Buffer,
                                           ZUKAncillaryList& list, u32 frameID = 0);
  static ZUKStatus AddFromDeviceAncBuffer(const KDR7Buffer& buffer, ZUKAncillaryList& list, u32 frameID = 0);

  // Behaviour flags
  virtual bool AllowMultiRTPTransmit() const { return m_xmitMultiRTP; }
  virtual void SetAllowMultiRTPTransmit(bool allow) { m_xmitMultiRTP = allow; }
  virtual bool AllowMultiRTPReceive() const { return m_rcvMultiRTP; }
  virtual void SetAllowMultiRTPReceive(bool allow) { m_rcvMultiRTP = allow; }
  virtual bool IgnoreChecksumErrors() const { return m_ignoreCS; }
  virtual void SetIgnoreChecksumErrors(bool ignore) { m_ignoreCS = ignore; }

  virtual ZUKStatus ParseAllAncillaryData();
  virtual std::ostream& Print(std::ostream& out, bool detailed = false) const;
  // The data type that a raw packet on its line carries (process-wide line map).
  virtual ZUKAncDataType GetAnalogAncillaryDataType(const ZUKAncillaryData& packet);

  // Process-wide analog line to packet type map.
  static ZUKStatus ClearAnalogAncillaryDataTypeMap();
  static ZUKStatus SetAnalogAncillaryDataTypeMap(const ZUKAncLineTypeMap& map);
  static ZUKStatus GetAnalogAncillaryDataTypeMap(ZUKAncLineTypeMap& map);
  static ZUKStatus SetAnalogAncillaryDataTypeForLine(u16 lineNum, ZUKAncDataType type);
  static ZUKAncDataType GetAnalogAncillaryDataTypeForLine(u16 lineNum);

 protected:
  // Writes the list into two byte areas (either may be null or empty).
  ZUKStatus WriteFieldBuffers(u8* f1Data, u32 f1Size, u8* f2Data, u32 f2Size, bool progressive, u32 f2StartLine);
  // Appends a packet the list then owns; where the list cannot grow the packet is
  // deleted and the answer is false.
  bool Adopt(ZUKAncillaryData* packet);

  typedef std::vector<ZUKAncillaryData*> AncList;
  AncList m_ancList;
  bool m_rcvMultiRTP;
  bool m_xmitMultiRTP;
  bool m_ignoreCS;
};

std::ostream& operator<<(std::ostream& out, const ZUKAncillaryList& list);

#endif  // ZUKANC_ANCILLARYLIST_H
