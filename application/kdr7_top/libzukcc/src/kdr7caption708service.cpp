// One CEA-708 caption service: windows, command interpreter and block splitting.
#include "kdr7caption708service.h"

#include "kdr7cctextformat.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7caption708service";
// Counts the services constructed in this process and is never lowered; InitService puts it into
// the log label.
volatile uint32_t gServiceTally = 0;

// Sizes of the C1 commands 0x88-0x9F.
const uint8_t kC1Sizes[24] = {2, 2, 2, 2, 2, 2, 1, 1, 3, 4, 3, 1, 1, 1, 1, 5, 7, 7, 7, 7, 7, 7, 7, 7};
}  // namespace

// The order matters: the tally is raised before InitService reads it for the label. As this is a
// constructor, the call runs this class's InitService even when a derived class overrides it.
CKDR7Caption708Service::CKDR7Caption708Service() : CKDR7CaptionLogConfig(""), mCurrentWindow(0) {
  mServiceInfo.Zero();
  ZUKAtomic::Increment(&gServiceTally);
  InitService(0);
}

CKDR7Caption708Service::~CKDR7Caption708Service() = default;

uint64_t CKDR7Caption708Service::SetLogMask(uint64_t mask) {
  CKDR7CaptionLogConfig::SetLogMask(mask);
  for (auto& window : mWindows) window.SetLogMask(mask);
  return mLocalQueue.SetLogMask(mask);
}

// Returns the service to its starting state: window 0 current, fresh service information, all
// windows initialised. Blocks still waiting in the local queue are discarded, so pop them first if
// they are needed. Reset comes through here as well.
void CKDR7Caption708Service::InitService(int serviceNumber) {
  SetLogLabel("Caption708Service-" + std::to_string(gServiceTally) + "-" + std::to_string(serviceNumber));
  mCurrentWindow = 0;
  mServiceInfo.InitFor(serviceNumber);
  mLocalQueue.Flush();
  for (int i = 0; i < kNumWindows; ++i) mWindows[i].InitWindow(i);
  mLocalQueue.SetDebugChannel(serviceNumber + 9);
}

// Windows, queued blocks and the log label stay as they are. Blocks queued from now on carry the
// new service number, because the splitter reads it from mServiceInfo.
bool CKDR7Caption708Service::SetServiceInfo(const KDR7_CC708ServiceInfo& info) {
  mServiceInfo = info;
  mLocalQueue.SetDebugChannel(9 + info.captionSvcNumber);
  return true;
}

// Each command gets its own block header. Services 0-6 fit in the top three bits of one byte, so a
// 4-byte command for service 2 is headed 0x44. Other numbers use the field value 7 and a second
// byte: service 9 gives 0xE4 0x09.
bool CKDR7Caption708Service::ParseInputServiceBlockToLocalQueue(const uint8_t* data, size_t count) {
  const int s = mServiceInfo.captionSvcNumber;
  // Room for the longest header, two bytes, plus the largest command.
  uint8_t block[2 + kMaxCommandSize];
  size_t header = 1;
  if (s >= 0 && s <= 6) {
    block[0] = uint8_t(s << 5);
  } else {
    block[0] = 0xE0;
    block[1] = uint8_t(s & 0x3F);
    header = 2;
  }
  // Tested before the pointer, so an empty block succeeds even with a null pointer.
  if (!count) return true;
  if (!data) return false;
  for (size_t offset = 0; offset < count;) {
    const size_t size = GetCommandSize(data + offset, count - offset);
    // A command cut short, of unknown size, or too long for a block's size field is refused.
    if (!size || size > count - offset || size > kMaxCommandSize) return false;
    // Clears the size left by the previous command and keeps the service bits, so one header
    // buffer serves the whole loop.
    block[0] = uint8_t((block[0] & 0xE0) | size);
    std::copy(data + offset, data + offset + size, block + header);
    mLocalQueue.PushServiceBlock(block, header + size);
    offset += size;
  }
  return true;
}

// Gives the size the leading bytes call for, which may exceed what is available: 0x91 with one
// byte present still returns 4. Callers must compare the result with the available count before
// reading parameters.
size_t CKDR7Caption708Service::GetCommandSize(const uint8_t* data, size_t available) const {
  if (!data || !available) return 0;
  const uint8_t c = data[0];
  if (c <= 0x0F) return 1;
  if (c == 0x10) {
    if (available < 2) return 0;
    const uint8_t e = data[1];
    if (e <= 0x07) return 2;
    if (e <= 0x0F) return 3;
    if (e <= 0x17) return 4;
    if (e <= 0x1F) return 5;
    if (e <= 0x7F) return 2;
    if (e <= 0x87) return 6;
    if (e <= 0x8F) return 7;
    // The third byte holds the data length in its low five bits, and the three leading bytes are
    // added: 0x10 0x90 0x02 is 5 bytes long. The total can reach 34, and the block splitter
    // refuses anything over kMaxCommandSize.
    if (e <= 0x9F) return available < 3 ? 0 : size_t(data[2] & 0x1F) + 3;
    return 2;
  }
  if (c <= 0x17) return 2;
  if (c <= 0x1F) return 3;
  if (c <= 0x7F) return 1;
  if (c <= 0x87) return 1;
  // c is 0x88-0x9F here, so the index stays within 0-23, the bounds of the table.
  if (c <= 0x9F) return kC1Sizes[c - 0x88];
  return 1;
}

// Carries out one command per call, so a caller with several must step forward by the returned
// size. Codes with no action still return their size and can be stepped over.
size_t CKDR7Caption708Service::Parse708Command(const uint8_t* data, size_t available) {
  if (!data || !available) {
    ZUKDebug::Report(ZUK_DebugUnit_CC708Service, 3, kSrcFile, __LINE__,
                     GetLogLabel() + ":  Parse708Command:  Bad params");
    return 0;
  }
  const size_t n = GetCommandSize(data, available);
  // A command whose parameter bytes are not all there is not read.
  if (!n || n > available) return 0;
  const uint8_t c = data[0];
  if (c == 0x10) {
    // Extended codes below 0x20 and from 0x80 to 0x9F match neither test: they are consumed
    // without effect.
    const uint8_t e = data[1];
    if (e >= 0x20 && e <= 0x7F) AddCharacter(e, CC708CodeGroup_G2);
    if (e >= 0xA0) AddCharacter(e, CC708CodeGroup_G3);
  } else if (c < 0x20) {
    switch (c) {
      case 0x03: DoETX(); break;
      case 0x08: DoBS(); break;
      case 0x0C: DoFF(); break;
      case 0x0D: DoCR(); break;
      case 0x0E: DoHCR(); break;
      default: break;
    }
  } else if (c <= 0x7F) {
    AddCharacter(c, CC708CodeGroup_G0);
  } else if (c <= 0x87) {
    SetCurrentWindow(c & 7);
  } else if (c >= 0xA0) {
    AddCharacter(c, CC708CodeGroup_G1);
  } else {
    // The size check above guarantees the parameter bytes each case reads, so a case that reads
    // more needs a matching change in kC1Sizes.
    switch (c) {
      case 0x88: ClearWindows(data[1]); break;
      case 0x89: DisplayWindows(data[1]); break;
      case 0x8A: HideWindows(data[1]); break;
      case 0x8B: ToggleWindows(data[1]); break;
      case 0x8C: DeleteWindows(data[1]); break;
      case 0x8D: Delay(data[1]); break;
      case 0x8E: DelayCancel(); break;
      case 0x8F: Reset(); break;
      case 0x90: SetPenAttributes(CC708PenAttr(data[1], data[2])); break;
      case 0x91: SetPenColor(CC708PenColor(data[1], data[2], data[3])); break;
      case 0x92: SetPenLocation(CC708PenLocation(data[1] & 0x0F, data[2] & 0x3F)); break;
      case 0x97: SetWindowAttributes(CC708WindowAttr(data[1], data[2], data[3], data[4])); break;
      case 0x93:
      case 0x94:
      case 0x95:
      case 0x96:
        ZUKDebug::Report(ZUK_DebugUnit_CC708Service, 6, kSrcFile, __LINE__,
                         GetLogLabel() + ":  Parse708Command:           0x" + kdr7cctext::Hex2(c) +
                             ": C1 Data - [???]");
        break;
      default:  // 0x98-0x9F
        // The command code itself carries the window number in its low three bits; all six
        // parameter bytes go to the window.
        DefineWindow(c & 7, CC708WindowParms(data[1], data[2], data[3], data[4], data[5], data[6]));
        break;
    }
  }
  return n;
}

// Only logs: no window, queue or current-window state changes, so it can be called before
// Parse708Command on the same bytes.
size_t CKDR7Caption708Service::DebugParse708Command(const uint8_t* data, size_t available) const {
  if (!data || !available) {
    ZUKDebug::Report(ZUK_DebugUnit_CC708Service, 3, kSrcFile, __LINE__,
                     GetLogLabel() + ":  DebugParse708Command:  bad params");
    return 0;
  }
  std::string text;
  const size_t n = Describe708Command(data, available, text);
  if (n)
    ZUKDebug::Report(ZUK_DebugUnit_CC708Service, 6, kSrcFile, __LINE__,
                     GetLogLabel() + ":  DebugParse708Command:  " + text);
  return n;
}

// The unsigned comparison rejects negative numbers too. Whether the window has been defined is not
// looked at.
bool CKDR7Caption708Service::SetCurrentWindow(int windowID) {
  if (uint32_t(windowID) >= uint32_t(kNumWindows)) return false;
  mCurrentWindow = windowID;
  return true;
}

// Applies the action to each window whose bit is set: map 0x05 acts on windows 0 and 2. The macro
// ends in a return, so it must be the last thing in a function body. Its loop variable n is
// visible to the action.
#define ZUKCC_FOR_WINDOWS(map, action)                                        \
  for (int n = 0; n < kNumWindows; ++n)                                       \
    if ((map) & (1u << n)) mWindows[n].action;                                \
  return true;

bool CKDR7Caption708Service::ClearWindows(uint8_t map) { ZUKCC_FOR_WINDOWS(map, EraseWindowText()) }
bool CKDR7Caption708Service::DeleteWindows(uint8_t map) { ZUKCC_FOR_WINDOWS(map, InitWindow(0)) }
bool CKDR7Caption708Service::DisplayWindows(uint8_t map) { ZUKCC_FOR_WINDOWS(map, SetVisible(true)) }
bool CKDR7Caption708Service::HideWindows(uint8_t map) { ZUKCC_FOR_WINDOWS(map, SetVisible(false)) }
bool CKDR7Caption708Service::ToggleWindows(uint8_t map) {
  // Here n is the macro's loop variable, so each window is flipped by its own state.
  ZUKCC_FOR_WINDOWS(map, SetVisible(!mWindows[n].GetVisible()))
}
#undef ZUKCC_FOR_WINDOWS

// The window becomes current before it is defined, so pen commands and characters that follow go
// to it without a separate Set Current Window.
bool CKDR7Caption708Service::DefineWindow(int windowID, const CC708WindowParms& parms) {
  if (uint32_t(windowID) >= uint32_t(kNumWindows)) return false;
  SetCurrentWindow(windowID);
  if (CKDR7Caption708Window* w = Current()) {
    w->DefineWindow(parms);
    // DeleteWindows calls InitWindow(0) whatever the slot, so the slot's own index is passed in
    // again here.
    w->SetWindowID(windowID);
  }
  return true;
}

bool CKDR7Caption708Service::SetWindowAttributes(const CC708WindowAttr& attr) {
  CKDR7Caption708Window* w = Current();
  if (!w) return false;
  w->SetWindowAttributes(attr);
  return true;
}

// This and the other pen, character and control-code methods act on the current window alone, and
// do nothing when there is none.
void CKDR7Caption708Service::SetPenAttributes(const CC708PenAttr& attr) {
  if (CKDR7Caption708Window* w = Current()) w->SetPenAttributes(attr);
}
void CKDR7Caption708Service::SetPenColor(const CC708PenColor& color) {
  if (CKDR7Caption708Window* w = Current()) w->SetPenColor(color);
}
void CKDR7Caption708Service::SetPenLocation(const CC708PenLocation& location) {
  if (CKDR7Caption708Window* w = Current()) w->SetPenLocation(location);
}
void CKDR7Caption708Service::Delay(int) {}
void CKDR7Caption708Service::DelayCancel() {}
void CKDR7Caption708Service::Reset() {
  const char line21 = mServiceInfo.csn_line21field;
  InitService(mServiceInfo.captionSvcNumber);
  mServiceInfo.csn_line21field = line21;
}
// The group has to travel with the byte, since one value can stand for different characters: 0x41
// may come from G0 or, after the 0x10 prefix, from G2.
void CKDR7Caption708Service::AddCharacter(uint8_t character, CC708CodeGroup group) {
  if (CKDR7Caption708Window* w = Current()) w->AddCharacter(character, group);
}
void CKDR7Caption708Service::DoETX() {
  if (CKDR7Caption708Window* w = Current()) w->DoETX();
}
void CKDR7Caption708Service::DoBS() {
  if (CKDR7Caption708Window* w = Current()) w->DoBS();
}
void CKDR7Caption708Service::DoFF() {
  if (CKDR7Caption708Window* w = Current()) w->DoFF();
}
void CKDR7Caption708Service::DoCR() {
  if (CKDR7Caption708Window* w = Current()) w->DoCR();
}
void CKDR7Caption708Service::DoHCR() {
  if (CKDR7Caption708Window* w = Current()) w->DoHCR();
}

bool CKDR7Caption708Service::PeekNextServiceBlockInfo(size_t& blockSize, size_t& dataSize, int& serviceNumber,
                                                      bool& extended) const {
  return mLocalQueue.PeekNextServiceBlockInfo(blockSize, dataSize, serviceNumber, extended);
}
size_t CKDR7Caption708Service::PopServiceBlock(std::vector<uint8_t>& out) { return mLocalQueue.PopServiceBlock(out); }
size_t CKDR7Caption708Service::PopServiceBlockData(std::vector<uint8_t>& out) {
  return mLocalQueue.PopServiceBlockData(out);
}
size_t CKDR7Caption708Service::PopServiceBlock(uint8_t* out) { return mLocalQueue.PopServiceBlock(out); }
size_t CKDR7Caption708Service::PopServiceBlockData(uint8_t* out) { return mLocalQueue.PopServiceBlockData(out); }
