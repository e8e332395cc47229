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

  typedef std::vector<ZUKAncillaryData*> AncList;
  AncList m_ancList;
  bool m_rcvMultiRTP;
  bool m_xmitMultiRTP;
  bool m_ignoreCS;
};

std::ostream& operator<<(std::ostream& out, const ZUKAncillaryList& list);

#endif  // ZUKANC_ANCILLARYLIST_H
