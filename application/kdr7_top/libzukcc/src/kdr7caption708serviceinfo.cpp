// CEA-708 caption service information.
#include "kdr7caption708serviceinfo.h"

#include <cstdio>
#include <iomanip>
#include <string>
#include <ostream>

#include "system/zukatomic.h"

namespace {
// Counted atomically: sets made on two threads at once still get distinct labels.
volatile uint32_t gInstanceTally = 0;

// The static is built on first use and stays for the life of the program, so the pointer handed
// out by GetOneServiceInfoPtr for a bad index stays usable and is never null.
const KDR7_CC708ServiceInfo& OutOfRangeEntry() {
  static const KDR7_CC708ServiceInfo entry;
  return entry;
}

char YN(bool b) { return b ? 'Y' : 'N'; }
}  // namespace

const KDR7_CC708ServiceLanguage KDR7_CC708SvcLang_English('e', 'n', 'g');
// Languages are compared letter by letter, so an entry announced as 'fra' does not equal this
// constant, though both codes stand for French.
const KDR7_CC708ServiceLanguage KDR7_CC708SvcLang_French('f', 'r', 'e');
const KDR7_CC708ServiceLanguage KDR7_CC708SvcLang_Spanish('s', 'p', 'a');

bool KDR7_CC708ServiceLanguage::IsEqual(const KDR7_CC708ServiceLanguage& other) const {
  return lang[0] == other.lang[0] && lang[1] == other.lang[1] && lang[2] == other.lang[2];
}

std::ostream& KDR7_CC708ServiceLanguage::Print(std::ostream& out) const {
  out << "'";
  // The count of three must stay in the condition: lang has no terminator, so streaming it as a C
  // string would read past the array.
  for (int i = 0; i < 3 && lang[i]; ++i) out << lang[i];
  return out << "'";
}

// Gives each field a value, since the constructor relies on this alone. English is built from its
// letters here, so a default entry does not depend on KDR7_CC708SvcLang_English having been
// constructed first.
void KDR7_CC708ServiceInfo::Zero() {
  bSvcActive = false;
  captionSvcNumber = 0;
  language = KDR7_CC708ServiceLanguage('e', 'n', 'g');
  digitalCC = false;
  csn_line21field = 0;
  easyReader = false;
  wideAspect = false;
}

void KDR7_CC708ServiceInfo::InitFor(int serviceNumber) {
  bSvcActive = false;
  captionSvcNumber = serviceNumber;
  language = KDR7_CC708SvcLang_English;
  digitalCC = serviceNumber != 0;
  easyReader = false;
  wideAspect = false;
}

// Compares each of the seven fields, csn_line21field included. CopyAllServiceInfo learns of
// changes through this, so a new field left out here would change without being noticed.
bool KDR7_CC708ServiceInfo::IsEqual(const KDR7_CC708ServiceInfo& o) const {
  return bSvcActive == o.bSvcActive && captionSvcNumber == o.captionSvcNumber && language.IsEqual(o.language) &&
         digitalCC == o.digitalCC && csn_line21field == o.csn_line21field && easyReader == o.easyReader &&
         wideAspect == o.wideAspect;
}

// Ends without a newline after the last field; the caller adds one if it wants it.
std::ostream& KDR7_CC708ServiceInfo::Print(std::ostream& out) const {
  out << "       bSvcActive=" << YN(bSvcActive) << "\n"
      << "captionSvcNumber=" << captionSvcNumber << "\n"
      << " csn_line21field=" << csn_line21field << "\n"
      << "       digitalCC=" << YN(digitalCC) << "\n"
      << "      easyReader=" << YN(easyReader) << "\n"
      << "        language=";
  language.Print(out) << "\n";
  return out << "      wideAspect=" << YN(wideAspect);
}

std::ostream& KDR7_CC708ServiceData::Print(std::ostream& out) const {
  out << "bChange=" << YN(bChange) << "\n";
  for (int i = 0; i < kNumServices; ++i) {
    out << "Service [" << i << "]:";
    serviceInfo[i].Print(out);
  }
  return out;
}

CKDR7Caption708ServiceInfo::CKDR7Caption708ServiceInfo() : CKDR7CaptionLogConfig(""), mStartIndex(0) {
  // Must come before InitAllServiceInfo, which builds the log label from the tally. The virtual
  // calls made from the constructor reach this class's versions, not those of a derived class.
  ZUKAtomic::Increment(&gInstanceTally);
  InitAllServiceInfo();
}

CKDR7Caption708ServiceInfo::~CKDR7Caption708ServiceInfo() = default;

bool CKDR7Caption708ServiceInfo::InitAllServiceInfo() {
  mServiceData.bChange = true;
  for (int i = 0; i < KDR7_CC708ServiceData::kNumServices; ++i) InitCCServiceInfo(i);
  // The label names the current tally. A set re-initialised for every CDP compares before it
  // builds a new name, so an unchanged label costs no allocation.
  static const char kPrefix[] = "Caption708ServiceInfo-";
  // Room for the largest 32-bit value, 4294967295: ten digits and the terminator take 11 of the 12
  // bytes.
  char digits[12];
  const int n = std::snprintf(digits, sizeof digits, "%u", unsigned(gInstanceTally));
  const std::string& label = GetLogLabel();
  const size_t p = sizeof kPrefix - 1;
  // The size is tested first, then the prefix, then the digits. With a tally of 7 the prefix is 22
  // characters long, so only a label of 23 characters ending in "7" is kept.
  if (label.size() != p + size_t(n) || label.compare(0, p, kPrefix) != 0 || label.compare(p, size_t(n), digits) != 0)
    SetLogLabel(kPrefix + std::string(digits, size_t(n)));
  return true;
}

bool CKDR7Caption708ServiceInfo::InitCCServiceInfo(int index) {
  // InRange compares as unsigned, so one test rejects both ends: -1 becomes 4294967295, which is
  // not below 64.
  if (!InRange(index)) return false;
  // The slot index doubles as the caption service number, so slot 5 starts as digital service 5
  // and slot 0 as the non-digital service 0.
  mServiceData.serviceInfo[index].InitFor(index);
  return true;
}

bool CKDR7Caption708ServiceInfo::CopyAllServiceInfo(const KDR7_CC708ServiceData& data) {
  // The comparison has to be made before the assignment below; afterwards both sides would be
  // equal and no change would be seen.
  const bool changed = CompareAllServiceInfo(data);
  mServiceData = data;
  if (changed) {
    ResetStartIndex();
    // Set after the copy because the assignment also overwrote bChange with the flag in data. When
    // no entry differs, the flag from data is what remains.
    mServiceData.bChange = true;
  }
  return changed;
}

// Points at the live member, not a copy: later setter calls show through it, and it is valid only
// as long as this object.
const KDR7_CC708ServiceData* CKDR7Caption708ServiceInfo::GetAllServiceInfoPtr() const { return &mServiceData; }

bool CKDR7Caption708ServiceInfo::CompareAllServiceInfo(const KDR7_CC708ServiceData& data) const {
  for (int i = 0; i < KDR7_CC708ServiceData::kNumServices; ++i)
    if (CompareOneServiceInfo(i, data.serviceInfo[i])) return true;
  return false;
}

// Replaces one entry without touching the change flag or the start index, unlike
// CopyAllServiceInfo. The number stored in info is taken as it is, even if it differs from index.
bool CKDR7Caption708ServiceInfo::CopyOneServiceInfo(int index, const KDR7_CC708ServiceInfo& info) {
  if (!InRange(index)) return false;
  mServiceData.serviceInfo[index] = info;
  return true;
}

const KDR7_CC708ServiceInfo* CKDR7Caption708ServiceInfo::GetOneServiceInfoPtr(int index) const {
  return InRange(index) ? &mServiceData.serviceInfo[index] : &OutOfRangeEntry();
}

bool CKDR7Caption708ServiceInfo::CompareOneServiceInfo(int index, const KDR7_CC708ServiceInfo& info) const {
  // The range test comes first so that a bad index never reaches the array.
  return !InRange(index) || !mServiceData.serviceInfo[index].IsEqual(info);
}

// Counts from startIndex to the last slot without wrapping round: a start of 60 looks at slots 60
// to 63. A start out of range gives 0.
int CKDR7Caption708ServiceInfo::NumActiveCDPServiceInfo(int startIndex) const {
  if (!InRange(startIndex)) return 0;
  int count = 0;
  for (int i = startIndex; i < KDR7_CC708ServiceData::kNumServices; ++i)
    if (mServiceData.serviceInfo[i].bSvcActive) ++count;
  return count;
}

bool CKDR7Caption708ServiceInfo::ResetStartIndex() {
  mStartIndex = 0;
  return true;
}

int CKDR7Caption708ServiceInfo::GetStartIndex() const { return mStartIndex; }

bool CKDR7Caption708ServiceInfo::SetStartIndex(int index) {
  if (!InRange(index)) return false;
  mStartIndex = index;
  return true;
}

// With services 3 and 9 active and the start index at 3, searching from the current slot returns
// 3, and searching after it returns 9. From 63 the second form has nothing left to look at, so it
// returns -1 and rewinds to 0. A new round should then search from the current slot, or slot 0
// would be skipped.
int CKDR7Caption708ServiceInfo::AdvanceToNextStartIndex(bool searchFromCurrent) {
  for (int i = mStartIndex + (searchFromCurrent ? 0 : 1); i >= 0 && i < KDR7_CC708ServiceData::kNumServices; ++i) {
    if (mServiceData.serviceInfo[i].bSvcActive) {
      mStartIndex = i;
      return i;
    }
  }
  mStartIndex = 0;
  return -1;
}

// Generates a setter and getter pair for one flag. The setter refuses an index out of range and
// leaves bChange alone; the getter then gives false, which can't be told from a flag that is off.
#define ZUKCC_FLAG_ACCESSORS(Name, field)                                          \
  bool CKDR7Caption708ServiceInfo::Set##Name(int index, bool value) {             \
    if (!InRange(index)) return false;                                            \
    mServiceData.serviceInfo[index].field = value;                                \
    return true;                                                                  \
  }                                                                               \
  bool CKDR7Caption708ServiceInfo::Get##Name(int index) const {                   \
    return InRange(index) && mServiceData.serviceInfo[index].field;               \
  }
ZUKCC_FLAG_ACCESSORS(ServiceInfoActive, bSvcActive)
ZUKCC_FLAG_ACCESSORS(ServiceInfoEasyReader, easyReader)
ZUKCC_FLAG_ACCESSORS(ServiceInfoWideAspect, wideAspect)
ZUKCC_FLAG_ACCESSORS(ServiceInfoDigitalCC, digitalCC)
#undef ZUKCC_FLAG_ACCESSORS

int CKDR7Caption708ServiceInfo::GetCaptionServiceNumber(int index) const {
  // Gives the number stored in the entry, which CopyOneServiceInfo can make different from index.
  // The 0 for a bad index is also a real service number.
  return InRange(index) ? mServiceData.serviceInfo[index].captionSvcNumber : 0;
}

bool CKDR7Caption708ServiceInfo::SetServiceInfoLanguage(int index, const KDR7_CC708ServiceLanguage& language) {
  if (!InRange(index)) return false;
  mServiceData.serviceInfo[index].language = language;
  return true;
}

// On a bad index the caller's language keeps its earlier value, so the result has to be checked
// before it is used.
bool CKDR7Caption708ServiceInfo::GetServiceInfoLanguage(int index, KDR7_CC708ServiceLanguage& language) const {
  if (!InRange(index)) return false;
  language = mServiceData.serviceInfo[index].language;
  return true;
}

bool CKDR7Caption708ServiceInfo::SetServiceInfoChangeFlag(bool change) {
  mServiceData.bChange = change;
  return true;
}

bool CKDR7Caption708ServiceInfo::GetServiceInfoChangeFlag() const { return mServiceData.bChange; }

std::ostream& CKDR7Caption708ServiceInfo::Print(std::ostream& out) const {
  out << "      bChange: " << (mServiceData.bChange ? "true" : "false") << "\n"
      << "      Services:\n";
  for (int i = 0; i < KDR7_CC708ServiceData::kNumServices; ++i) {
    const KDR7_CC708ServiceInfo& e = mServiceData.serviceInfo[i];
    // The width applies to the next item only, but the fill character stays set on the stream, so
    // it is put back to a space. Service 7 prints as "07".
    out << "         " << std::setw(2) << std::setfill('0') << e.captionSvcNumber << std::setfill(' ');
    if (e.bSvcActive) {
      out << ": active  '";
      // A zero letter prints as a space, so the language stays three columns wide, whereas the
      // language's own Print stops there.
      for (char c : e.language.lang) out << (c ? c : ' ');
      out << "'  " << (e.digitalCC ? "digitalCC" : "") << " " << (e.easyReader ? "EasyReader" : "") << " "
          << (e.wideAspect ? "WideAspect" : "") << "\n";
    } else {
      out << ": off\n";
    }
  }
  return out;
}

// Goes through the virtual Print, so a derived class's text form is used here too.
std::ostream& operator<<(std::ostream& out, const CKDR7Caption708ServiceInfo& info) { return info.Print(out); }
