// CEA-708 caption service information: per caption service number 0-63 whether it is
// announced, its language and its digital-caption, easy-reader and wide-aspect flags, as
// a CDP's ccsvcinfo section carries them. The decoder fills sets of it from received CDPs;
// the CDP builder writes a set out, spreading more services than fit in one CDP over
// several CDPs through the rotating start index.
#ifndef ZUKCC_KDR7CAPTION708SERVICEINFO_H
#define ZUKCC_KDR7CAPTION708SERVICEINFO_H

#include <cstdint>
#include <iosfwd>

#include "kdr7captionlogconfig.h"

// Three ISO 639-2 letters, no terminator.
struct KDR7_CC708ServiceLanguage {
  char lang[3];

  KDR7_CC708ServiceLanguage(char c1 = 'e', char c2 = 'n', char c3 = 'g') : lang{c1, c2, c3} {}
  bool IsEqual(const KDR7_CC708ServiceLanguage& other) const;
  // "'", the letters up to the first zero character, "'".
  std::ostream& Print(std::ostream& out) const;
};

extern const KDR7_CC708ServiceLanguage KDR7_CC708SvcLang_English;
extern const KDR7_CC708ServiceLanguage KDR7_CC708SvcLang_French;
extern const KDR7_CC708ServiceLanguage KDR7_CC708SvcLang_Spanish;

struct KDR7_CC708ServiceInfo {
  bool bSvcActive;
  int32_t captionSvcNumber;
  KDR7_CC708ServiceLanguage language;
  bool digitalCC;
  char csn_line21field;
  bool easyReader;
  bool wideAspect;

  KDR7_CC708ServiceInfo() { Zero(); }
  void Zero();
  // The initial entry of a service number: inactive, English, digital unless it is 0 (the
  // line-21 service), neither easy-reader nor wide-aspect; csn_line21field is left alone.
  void InitFor(int serviceNumber);
  bool IsEqual(const KDR7_CC708ServiceInfo& other) const;
  std::ostream& Print(std::ostream& out) const;
};

struct KDR7_CC708ServiceData {
  static constexpr int kNumServices = 64;
  bool bChange = false;
  KDR7_CC708ServiceInfo serviceInfo[kNumServices];

  std::ostream& Print(std::ostream& out) const;
};

class CKDR7Caption708ServiceInfo : public CKDR7CaptionLogConfig {
 public:
  CKDR7Caption708ServiceInfo();
  ~CKDR7Caption708ServiceInfo() override;

  virtual bool InitAllServiceInfo();
  virtual bool InitCCServiceInfo(int index);

  // True when any entry changed (the start index is then reset and the change flag set).
  virtual bool CopyAllServiceInfo(const KDR7_CC708ServiceData& data);
  virtual const KDR7_CC708ServiceData* GetAllServiceInfoPtr() const;
  // True when any of the 64 entries differs; the change flags are not compared.
  virtual bool CompareAllServiceInfo(const KDR7_CC708ServiceData& data) const;

  virtual bool CopyOneServiceInfo(int index, const KDR7_CC708ServiceInfo& info);
  // Out of range: a static inactive entry numbered 0.
  virtual const KDR7_CC708ServiceInfo* GetOneServiceInfoPtr(int index) const;
  // True when the entry differs, and for an index out of range.
  virtual bool CompareOneServiceInfo(int index, const KDR7_CC708ServiceInfo& info) const;

  // Active entries from the start index to 63.
  virtual int NumActiveCDPServiceInfo(int startIndex) const;

  virtual bool ResetStartIndex();
  virtual int GetStartIndex() const;
  // The first active entry from the start index (searchFromCurrent) or after it; -1 (and the
  // start index back to 0) when there is none.
  virtual int AdvanceToNextStartIndex(bool searchFromCurrent);
  // Places the start index (0-63); false out of range.
  bool SetStartIndex(int index);

  virtual bool SetServiceInfoActive(int index, bool active);
  virtual bool GetServiceInfoActive(int index) const;
  virtual int GetCaptionServiceNumber(int index) const;
  virtual bool SetServiceInfoLanguage(int index, const KDR7_CC708ServiceLanguage& language);
  virtual bool GetServiceInfoLanguage(int index, KDR7_CC708ServiceLanguage& language) const;
  virtual bool SetServiceInfoEasyReader(int index, bool easyReader);
  virtual bool GetServiceInfoEasyReader(int index) const;
  virtual bool SetServiceInfoWideAspect(int index, bool wideAspect);
  virtual bool GetServiceInfoWideAspect(int index) const;
  virtual bool SetServiceInfoDigitalCC(int index, bool digitalCC);
  virtual bool GetServiceInfoDigitalCC(int index) const;
  virtual bool SetServiceInfoChangeFlag(bool change);
  virtual bool GetServiceInfoChangeFlag() const;

  virtual std::ostream& Print(std::ostream& out) const;

 protected:
  int32_t mStartIndex;
  KDR7_CC708ServiceData mServiceData;

 private:
  static bool InRange(int index) { return uint32_t(index) < uint32_t(KDR7_CC708ServiceData::kNumServices); }
};

std::ostream& operator<<(std::ostream& out, const CKDR7Caption708ServiceInfo& info);

#endif  // ZUKCC_KDR7CAPTION708SERVICEINFO_H
