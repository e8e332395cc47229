// 608-to-708 translator channel: windows, pen state, the service-block queue and the
// translation of each 608 event into 708 commands.
#include "kdr7captiontranslatorchannel608to708.h"

#include "kdr7ccfont.h"

#include <algorithm>
#include <new>
#include <ostream>

namespace {
// Basic 608 characters that differ from the CEA-708 sets.
bool BasicCharacterCode(uint8_t c, uint8_t& code, uint8_t& second) {
  // A second value of 0 tells callers that one byte is enough. The listed codes are places where
  // the basic 608 set departs from ASCII; the others pass through unchanged. 0x7F needs the pair
  // 0x10 0x30, because 0x7F itself means the music note in 708.
  second = 0;
  switch (c) {
    case 0x2A: code = 0xE1; return true;
    case 0x5C: code = 0xE9; return true;
    case 0x5E: code = 0xED; return true;
    case 0x5F: code = 0xF3; return true;
    case 0x60: code = 0xFA; return true;
    case 0x7B: code = 0xE7; return true;
    case 0x7C: code = 0xF7; return true;
    case 0x7D: code = 0xD1; return true;
    case 0x7E: code = 0xF1; return true;
    case 0x7F: code = 0x10; second = 0x30; return true;
    default: code = c; return true;
  }
}

// Special (0x11 0x30-0x3F) and extended (0x12, 0x13 0x20-0x3F) characters, each as the
// same character of the CEA-708 sets: G0 (0x20-0x7F, 0x7F the music note), G1 (Latin-1,
// 0xA0-0xFF) or G2 (after 0x10). A value above 0xFF stands for the two bytes 0x10 and its
// low byte. 708 has no em dash: 0x12 0x2A becomes the G2 horizontal line (0x10 0x7D).
const uint16_t kSpecial11[16] = {0xAE, 0xB0, 0xBD, 0xBF, 0x139, 0xA2, 0xA3, 0x7F,
                                 0xE0, 0x120, 0xE8, 0xE2, 0xEA, 0xEE, 0xF4, 0xFB};
// Indexed by the second byte less 0x20, so the entries must stay in 608 code order; the table for
// 0x13 works the same way.
const uint16_t kExtended12[32] = {0xC1, 0xC9, 0xD3, 0xDA, 0xDC, 0xFC, 0x131, 0xA1, 0x2A, 0x132, 0x17D,
                                  0xA9, 0x13D, 0x135, 0x133, 0x134, 0xC0, 0xC2, 0xC7, 0xC8, 0xCA, 0xCB,
                                  0xEB, 0xCE, 0xCF, 0xEF, 0xD4, 0xD9, 0xF9, 0xDB, 0xAB, 0xBB};
const uint16_t kExtended13[32] = {0xC3, 0xE3, 0xCD, 0xCC, 0xEC, 0xD2, 0xF2, 0xD5, 0xF5, 0x7B, 0x7D,
                                  0x5C, 0x5E, 0x5F, 0x7C, 0x7E, 0xC4, 0xE4, 0xD6, 0xF6, 0xDF, 0xA5,
                                  0xA4, 0xA6, 0xC5, 0xE5, 0xD8, 0xF8, 0x17F, 0x17B, 0x17C, 0x17E};

// Indexed by the 608 colour number, so the order must follow the 608 numbering and not the 708
// one.
const CC708Color k608Colors[8] = {KDR7_CC708WhiteColor, KDR7_CC708GreenColor,  KDR7_CC708BlueColor,
                                  KDR7_CC708CyanColor,  KDR7_CC708RedColor,    KDR7_CC708YellowColor,
                                  KDR7_CC708MagentaColor, KDR7_CC708BlackColor};

// Relies on the three roll-up modes being consecutive in the enumeration.
bool IsRollUp(KDR7Line21Mode mode) { return mode >= KDR7_CC608_CapModeRollUp2 && mode <= KDR7_CC608_CapModeRollUp4; }
}  // namespace

bool CKDR7CaptionTranslatorChannel608to708::Create(CKDR7CaptionTranslatorChannel608to708Ptr& outChannel) {
  outChannel = static_cast<CKDR7CaptionTranslatorChannel608to708*>(nullptr);
  try {
    outChannel = new CKDR7CaptionTranslatorChannel608to708();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return outChannel.Get() != nullptr;
}

CKDR7CaptionTranslatorChannel608to708::CKDR7CaptionTranslatorChannel608to708()
    : mServiceNumber(0),
      mDisplayedPopOnWindow(-1),
      mPopOnEditWindow(-1),
      mRollUpWindow(-1),
      mPaintOnWindow(-1),
      mTextWindow(-1),
      mLastPopOnWindow(1),
      mTranslateEnable(false) {
  if (!CKDR7CaptionEncoder708::Create(mBlockBuilder)) throw std::bad_alloc();
  // The channel number is not set yet, so these defaults cannot tell a text channel from a caption
  // channel. That does no harm, because SetUp computes them again when a window is really defined.
  CKDR7CaptionTranslatorChannel608to708::Reset();
}

CKDR7CaptionTranslatorChannel608to708::~CKDR7CaptionTranslatorChannel608to708() = default;

// Clears the defined flags, so any window number still held refers to an undefined window and the
// next edit sets one up afresh. No delete commands are queued; blocks still waiting are dropped.
void CKDR7CaptionTranslatorChannel608to708::Reset() {
  for (int w = 0; w < kNumWindows; ++w) {
    Init608CCWindowStatus(w, KDR7_CC608_CapModePopOn);
    mWindows[w].defined = mWindows[w].dirty = false;
  }
  mQueue.Flush();
  mBlockBuilder->Reset();
}

bool CKDR7CaptionTranslatorChannel608to708::SetChannel(KDR7Line21Channel channel) {
  if (uint32_t(channel) > 8) return false;
  CKDR7CaptionDecodeChannel608::SetChannel(channel);
  mQueue.SetDebugChannel(int(channel));
  return true;
}

uint64_t CKDR7CaptionTranslatorChannel608to708::SetLogMask(uint64_t mask) {
  mBlockBuilder->SetLogMask(mask);
  mQueue.SetLogMask(mask);
  return CKDR7CaptionDecodeChannel608::SetLogMask(mask);
}

void CKDR7CaptionTranslatorChannel608to708::Set708ServiceNumber(int serviceNumber) {
  // A number outside 0 to 63, the range of an extended service header, is ignored and the earlier
  // one stays in force. Blocks already queued keep the number they were built with.
  if (serviceNumber >= 0 && serviceNumber <= 63) mServiceNumber = serviceNumber;
}
int CKDR7CaptionTranslatorChannel608to708::Get708ServiceNumber() const { return mServiceNumber; }
void CKDR7CaptionTranslatorChannel608to708::Set708TranslateEnable(bool enable) { mTranslateEnable = enable; }
bool CKDR7CaptionTranslatorChannel608to708::Get708TranslateEnable() const { return mTranslateEnable; }

// ------------------------------------------------------------------ window defaults

bool CKDR7CaptionTranslatorChannel608to708::Init608CCWindowStatus(int window, KDR7Line21Mode mode) {
  // The range test needs the pop-on, roll-up and paint-on modes to lie next to each other in the
  // enumeration, from pop-on to paint-on.
  if (!ValidWindow(window) || mode < KDR7_CC608_CapModePopOn || mode > KDR7_CC608_CapModePaintOn) return false;
  WindowStatus& w = mWindows[window];
  Init608CCWindowParms(w.parms, mode);
  Init608CCWindowAttributes(w.attr, mode);
  Init608CCPenAttributes(w.penAttr, mode);
  Init608CCPenColor(w.penColor, mode);
  Init608CCPenLocation(w.penLocation, mode);
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::Init608CCWindowParms(CC708WindowParms& p, KDR7Line21Mode mode) const {
  if (mode < KDR7_CC608_CapModePopOn || mode > KDR7_CC608_CapModePaintOn) return false;
  const bool text = IsTextChannel();
  // Roll-up windows hang from their bottom left corner (anchor point 6) at a relative position, so
  // the base row stays put when the row count changes. The others hang from the top left corner
  // (anchor point 0) at an absolute position and grow downwards. A text channel takes the second
  // form whatever its mode.
  const bool rollUp = !text && IsRollUp(mode);
  p.priority = 3;
  p.anchorPt = rollUp ? 6 : 0;
  p.relativePos = rollUp;
  p.anchorV = 0;
  p.anchorH = 0;
  // A caption window starts with one row and grows as PACs address more rows, while a text window
  // covers all 15 rows from the start.
  p.rowCount = text ? 15 : 1;
  p.colCount = 32;
  p.rowLock = true;
  p.colLock = true;
  p.visible = false;
  p.windowStyleID = text ? 4 : 2;
  p.penStyleID = rollUp ? 0 : 4;
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::Init608CCWindowAttributes(CC708WindowAttr& a, KDR7Line21Mode) const {
  a.Clear();
  a.effectSpeed = IsTextChannel() ? 1 : 2;
  a.fillColor = KDR7_CC708BlackColor;
  a.borderColor = KDR7_CC708BlackColor;
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::Init608CCPenAttributes(CC708PenAttr& a, KDR7Line21Mode) const {
  a.Clear();
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::Init608CCPenColor(CC708PenColor& c, KDR7Line21Mode) const {
  c.Clear();
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::Init608CCPenLocation(CC708PenLocation& l, KDR7Line21Mode) const {
  l = CC708PenLocation(0, 0);
  return true;
}

// Changes the local record only. The caller queues the 708 delete command itself, which lets it
// put several windows into one map.
bool CKDR7CaptionTranslatorChannel608to708::DeleteWindow(int window) {
  if (!ValidWindow(window)) return false;
  mWindows[window].parms.visible = false;
  mWindows[window].defined = mWindows[window].dirty = false;
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::IsWindowDefined(int window) const { return Defined(window); }

bool CKDR7CaptionTranslatorChannel608to708::IsWindowDirty(int window) const {
  // An undefined window counts as dirty too, so a false answer means a defined window that has had
  // no text yet.
  return !Defined(window) || mWindows[window].dirty;
}

// Fills in the defaults before setting the flag, so a window is not marked as defined while it
// holds the parameters of an earlier use. Nothing is queued here.
bool CKDR7CaptionTranslatorChannel608to708::SetUp(int window, KDR7Line21Mode mode) {
  if (!Init608CCWindowStatus(window, mode)) return false;
  mWindows[window].defined = true;
  return true;
}

// Looks up the window of the current mode without creating it, unlike GetCurrentEditWindowID. The
// answer can be -1 or a window no longer defined, so callers test it with Defined before they
// index mWindows.
int CKDR7CaptionTranslatorChannel608to708::GetCurrentModeWindowID() {
  if (IsTextChannel()) return mTextWindow;
  const KDR7Line21Mode mode = GetCaptionMode();
  if (mode == KDR7_CC608_CapModePopOn) return mPopOnEditWindow;
  if (IsRollUp(mode)) return mRollUpWindow;
  if (mode == KDR7_CC608_CapModePaintOn) return mPaintOnWindow;
  return -1;
}

bool CKDR7CaptionTranslatorChannel608to708::GetCurrentEditWindowID(int* outWindow, KDR7Line21Mode mode,
                                                                   bool* outIsNew) {
  // Finds the window the mode writes to and sets one up if there is none. It changes local state
  // and queues no command: the caller sends DefineWindow, and outIsNew tells it that the window
  // has no position of its own yet.
  if (mode == KDR7_CC608_CapModeUnknown) mode = GetCaptionMode();
  bool isNew = false;
  int window = -1;
  if (IsTextChannel()) {
    if (!Defined(mTextWindow)) {
      mTextWindow = kTextWindow;
      SetUp(mTextWindow, KDR7_CC608_CapModePopOn);
      mWindows[mTextWindow].parms.visible = true;
      isNew = true;
    }
    window = mTextWindow;
  } else if (mode == KDR7_CC608_CapModePopOn) {
    if (Defined(mPopOnEditWindow)) {
      mWindows[mPopOnEditWindow].parms.visible = false;
    } else {
      // Pop-on captions alternate between windows 0 and 1, so that one can be built while the
      // other is shown. mLastPopOnWindow starts at 1, which makes the first choice 0 and the next
      // one 1.
      int choice = 1 - mLastPopOnWindow;
      // An erase can set mLastPopOnWindow back to 1 while window 0 is being built. Once window 0
      // is shown, the plain choice 1 - 1 = 0 would take the window on air; since window 0 is
      // defined and window 1 is not, window 1 is used instead.
      if (Defined(choice) && !Defined(mLastPopOnWindow)) choice = mLastPopOnWindow;
      mPopOnEditWindow = mLastPopOnWindow = choice;
      SetUp(choice, KDR7_CC608_CapModePopOn);
      mWindows[choice].parms.visible = false;
      isNew = true;
    }
    window = mPopOnEditWindow;
  } else if (IsRollUp(mode) || mode == KDR7_CC608_CapModePaintOn) {
    // Roll-up and paint-on both use window 0 but remember it separately. The reference lets the
    // code below update whichever number belongs to the mode.
    int32_t& modeWindow = IsRollUp(mode) ? mRollUpWindow : mPaintOnWindow;
    if (Defined(modeWindow)) {
      mWindows[modeWindow].parms.visible = true;
    } else {
      modeWindow = 0;
      SetUp(0, mode);
      mWindows[0].parms.visible = true;
      isNew = true;
    }
    window = modeWindow;
  } else {
    Log() << "GetCurrentEditWindow - ERROR: can't find an edit window!" << std::endl;
    if (outWindow) *outWindow = -1;
    if (outIsNew) *outIsNew = false;
    return false;
  }
  if (outWindow) *outWindow = window;
  if (outIsNew) *outIsNew = isNew;
  return true;
}

int CKDR7CaptionTranslatorChannel608to708::GetWindowRowOffset(int window) const {
  if (!ValidWindow(window)) return 0;
  const CC708WindowParms& p = mWindows[window].parms;
  const int anchorV = int(p.anchorV & 0xFFFF), rows = int(p.rowCount & 0xFFFF);
  // Gives the zero-based row of the window's top. Absolute positions count 5 units a row, so 60 is
  // row 12; relative ones are percentages, so 99 gives 99 * 15 / 100 = 14. With a bottom anchor
  // the height is then taken off: 14 with two rows gives 14 + 1 - 2 = 13.
  const int r = p.relativePos ? anchorV * 15 / 100 : anchorV / 5;
  int top = 0;
  if (p.anchorPt <= 2)
    top = r;
  else if (p.anchorPt <= 5)
    top = r - (rows - 1) / 2;
  else if (p.anchorPt <= 8)
    top = r + 1 - rows;
  // A window whose top would lie above the first row is placed at the first row: a difference
  // below zero must not wrap round and put the window on the last row.
  return std::min(std::max(top, 0), 14);
}

// ------------------------------------------------------------------ pen state

bool CKDR7CaptionTranslatorChannel608to708::GetCurrentPenLocation(CC708PenLocation& location, int window) const {
  // Turns the 608 position, counted from 1 on the full screen, into one counted from 0 inside the
  // window. Row 15 in a two-row window whose top is row 13 becomes 14 - 13 = 1, its bottom row. A
  // row above the window is held at its first row. With no defined window the screen row is used.
  int row = int(GetRow()) - 1;
  const int column = int(GetColumn()) - 1;
  if (Defined(window)) row = std::max(0, row - GetWindowRowOffset(window));
  location = CC708PenLocation(row, column);
  return true;
}

namespace {
// Pop-on text is written to the screen that is not on air, so attributes must be read from the
// other one of screens 0 and 1. The remaining modes write straight to the displayed screen.
uint16_t PenScreen(CKDR7CaptionDecodeChannel608& channel) {
  const uint16_t screen = channel.GetCurrentScreen();
  return channel.GetCaptionMode() == KDR7_CC608_CapModePopOn ? uint16_t(1 - screen) : screen;
}
}  // namespace

void CKDR7CaptionTranslatorChannel608to708::PenAttributesOf(const KDR7Line21Attributes& a, CC708PenAttr& attr) const {
  Init608CCPenAttributes(attr, GetCaptionMode());
  attr.italics = a.IsItalic();
  attr.underline = a.IsUnderlined();
}

void CKDR7CaptionTranslatorChannel608to708::PenColorOf(const KDR7Line21Attributes& a, CC708PenColor& color) const {
  // Plain default attributes keep the default pen colour. Only a pen that differs from them is
  // built from its 608 values.
  if (a == KDR7Line21Attributes()) {
    Init608CCPenColor(color, GetCaptionMode());
    return;
  }
  // The mask keeps the index within the eight table entries.
  color.fg = k608Colors[a.GetFGColor() & 7];
  color.bg = k608Colors[a.GetBGColor() & 7];
  if (a.IsFlashing()) color.fg.opacity = KDR7_CC708Opacity_Flash;
  if (a.GetOpacity() == KDR7_CC608_SemiTransparent) color.bg.opacity = KDR7_CC708Opacity_Translucent;
  if (a.GetOpacity() == KDR7_CC608_Transparent) color.bg.opacity = KDR7_CC708Opacity_Transparent;
  // Copied after the flash setting, so the edge flashes together with the character instead of
  // staying lit on its own.
  color.edge = color.fg;
}

bool CKDR7CaptionTranslatorChannel608to708::GetCurrentPenAttributes(CC708PenAttr& attr) {
  KDR7Line21Attributes a;
  GetCharacterAttributes(PenScreen(*this), GetRow(), GetColumn(), a);
  PenAttributesOf(a, attr);
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::GetCurrentPenColor(CC708PenColor& color) {
  KDR7Line21Attributes a;
  GetCharacterAttributes(PenScreen(*this), GetRow(), GetColumn(), a);
  PenColorOf(a, color);
  return true;
}

// Brings the stored pen in line with the 608 cursor and its attributes. It has to run after the
// decoder has handled the command, and the window must be valid, because it is not checked here.
// QueuePenCommands sends what is stored.
void CKDR7CaptionTranslatorChannel608to708::PenUpdate(int window) {
  WindowStatus& w = mWindows[window];
  GetCurrentPenAttributes(w.penAttr);
  GetCurrentPenColor(w.penColor);
  GetCurrentPenLocation(w.penLocation, window);
}

bool CKDR7CaptionTranslatorChannel608to708::QueuePenCommands(int window) {
  const WindowStatus& w = mWindows[window];
  QueueServiceBlock_SetPenAttributes(mServiceNumber, w.penAttr);
  QueueServiceBlock_SetPenColor(mServiceNumber, w.penColor);
  // The answer is that of the last command; the two before it do not affect it.
  return QueueServiceBlock_SetPenLocation(mServiceNumber, w.penLocation);
}

// ------------------------------------------------------------------ queue

template <typename Make>
bool CKDR7CaptionTranslatorChannel608to708::QueueBlock(int service, Make make) {
  // Builds one service block at the start of the builder's buffer and copies it into the queue.
  // The callers pass a function that appends a single command or character at the given position
  // and moves the position on, so the headers are handled in this one place.
  CKDR7CaptionEncoder708& b = *mBlockBuilder;
  b.InitCaptionChannelPacket();
  // Services 0 to 6 fit a one-byte header; from 7 on an extended header of two bytes is needed.
  // The translator's merge uses the same boundary, and the two must agree.
  const size_t h = service >= 0 && service < 7 ? 1 : 2;
  size_t position = h;
  if (!make(b, position)) return false;
  // Written after the data because it carries their size, which is the end position less the
  // header bytes.
  if (!b.MakeServiceBlockHeader(0, service, position - h)) return false;
  b.SetCaptionChannelPacketSize(position);
  // A disabled channel still builds the block and reports success, so callers go on tracking
  // windows and pen as usual; the block just does not enter the queue.
  if (!mTranslateEnable) return true;
  return mQueue.PushServiceBlock(b.GetCaptionChannelPacket(), position);
}

bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_CharacterData(int s, uint8_t code) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeServiceBlockCharData(p, code, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_TwoByteData(int s, uint8_t code1, uint8_t code2) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) {
    return b.MakeServiceBlockCharData(p, code1, p) && b.MakeServiceBlockCharData(p, code2, p);
  });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_SetCurrentWindow(int s, int window) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeSetCurrentWindowCommand(p, window, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_DefineWindow(int s, int window,
                                                                          const CC708WindowParms& parms) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeDefineWindowCommand(p, window, parms, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_ClearWindows(int s, uint8_t map) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeClearWindowsCommand(p, map, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_DeleteWindows(int s, uint8_t map) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeDeleteWindowsCommand(p, map, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_DisplayWindows(int s, uint8_t map) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeDisplayWindowsCommand(p, map, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_HideWindows(int s, uint8_t map) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeHideWindowsCommand(p, map, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_ToggleWindows(int s, uint8_t map) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeToggleWindowsCommand(p, map, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_SetWindowAttributes(int s, const CC708WindowAttr& a) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeSetWindowAttributesCommand(p, a, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_SetPenAttributes(int s, const CC708PenAttr& a) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeSetPenAttributesCommand(p, a, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_SetPenColor(int s, const CC708PenColor& c) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeSetPenColorCommand(p, c, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_SetPenLocation(int s, const CC708PenLocation& l) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeSetPenLocationCommand(p, l, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_Delay(int s, uint8_t tenths) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeDelayCommand(p, tenths, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_DelayCancel(int s) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeDelayCancelCommand(p, p); });
}
bool CKDR7CaptionTranslatorChannel608to708::QueueServiceBlock_Reset(int s) {
  return QueueBlock(s, [&](CKDR7CaptionEncoder708& b, size_t& p) { return b.MakeResetCommand(p, p); });
}

bool CKDR7CaptionTranslatorChannel608to708::GetNextServiceBlockInfoFromQueue(size_t& blockSize, size_t& dataSize,
                                                                            int& serviceNumber,
                                                                            bool& extended) const {
  return mQueue.PeekNextServiceBlockInfo(blockSize, dataSize, serviceNumber, extended);
}
// Takes the next block with its header, while the data version below leaves the header out, as
// merging several blocks under a new one requires. A null destination returns 0 and leaves the
// queue alone.
size_t CKDR7CaptionTranslatorChannel608to708::GetNextServiceBlockFromQueue(uint8_t* out) {
  return out ? mQueue.PopServiceBlock(out) : 0;
}
size_t CKDR7CaptionTranslatorChannel608to708::GetNextServiceBlockDataFromQueue(uint8_t* out) {
  return out ? mQueue.PopServiceBlockData(out) : 0;
}

// ------------------------------------------------------------------ characters

bool CKDR7CaptionTranslatorChannel608to708::Convert608CharacterTo708(uint8_t c608, uint8_t& code,
                                                                    uint8_t& secondCode) {
  return BasicCharacterCode(c608, code, secondCode);
}

bool CKDR7CaptionTranslatorChannel608to708::Convert608SpecialCharacterTo708(uint8_t byte1, uint8_t byte2,
                                                                           uint8_t& code, uint8_t& secondCode) {
  // Clearing bit 3 makes the codes of a field's second channel equal to those of its first, so
  // 0x19 is looked up as 0x11.
  const uint8_t set = byte1 & 0xF7;
  uint16_t value = 0;
  if (set == 0x11 && byte2 >= 0x30 && byte2 <= 0x3F)
    value = kSpecial11[byte2 - 0x30];
  else if (set == 0x12 && byte2 >= 0x20 && byte2 <= 0x3F)
    value = kExtended12[byte2 - 0x20];
  else if (set == 0x13 && byte2 >= 0x20 && byte2 <= 0x3F)
    value = kExtended13[byte2 - 0x20];
  // The pair 0x11 0x34 has index 4, whose entry 0x139 becomes the two bytes 0x10 0x39. An entry
  // such as 0xAE goes out as one byte with secondCode 0. A pair outside the three ranges leaves
  // both codes at 0.
  if (value > 0xFF) {
    code = 0x10;
    secondCode = uint8_t(value & 0xFF);
  } else {
    code = uint8_t(value);
    secondCode = 0;
  }
  return true;
}

bool CKDR7CaptionTranslatorChannel608to708::Parse608CharacterData(uint8_t byte1, uint8_t byte2,
                                                                  std::string& debugText) {
  // The 608 memory is updated first, because RedrawWindowText later rebuilds windows from it. When
  // both bytes are below 0x20 nothing is queued and the decoder's answer is returned.
  const bool base = CKDR7CaptionDecodeChannel608::Parse608CharacterData(byte1, byte2, debugText);
  bool result = base, queued = false;
  for (uint8_t c : {byte1, byte2}) {
    // Only 608 characters travel: bytes below 0x20 are not characters of the basic set, and sent
    // on they would be 708 control codes (EXT1 and P16 even take the bytes of the next block).
    if (c < 0x20) continue;
    uint8_t code = 0, second = 0;
    Convert608CharacterTo708(c & 0x7F, code, second);
    result = second ? QueueServiceBlock_TwoByteData(mServiceNumber, code, second)
                    : QueueServiceBlock_CharacterData(mServiceNumber, code);
    queued = true;
  }
  // Marks the window as holding text, so the next PAC extends it instead of moving it.
  MarkDirty(GetCurrentModeWindowID());
  return queued ? result : base;
}

bool CKDR7CaptionTranslatorChannel608to708::Parse608SpecialCharacter(uint8_t byte1, uint8_t byte2,
                                                                     std::string& debugText) {
  CKDR7CaptionDecodeChannel608::Parse608SpecialCharacter(byte1, byte2, debugText);
  const uint8_t set = byte1 & 0xF7;
  // An extended character replaces the standard one sent before it.
  if (set == 0x12 || set == 0x13) QueueServiceBlock_CharacterData(mServiceNumber, 0x08);
  uint8_t code = 0, second = 0;
  Convert608SpecialCharacterTo708(byte1, byte2, code, second);
  // Goes out after the backspace, so the replacement lands in the cell that the standard character
  // has just left.
  const bool result = second ? QueueServiceBlock_TwoByteData(mServiceNumber, code, second)
                             : QueueServiceBlock_CharacterData(mServiceNumber, code);
  MarkDirty(GetCurrentModeWindowID());
  return result;
}

// ------------------------------------------------------------------ commands

bool CKDR7CaptionTranslatorChannel608to708::Parse608MidRowCommand(uint8_t byte1, uint8_t byte2,
                                                                  std::string& debugText) {
  // The decoder has to apply the new attributes first, since the pen is read back from its memory
  // below. Without a defined window there is nothing whose pen could change.
  const bool base = CKDR7CaptionDecodeChannel608::Parse608MidRowCommand(byte1, byte2, debugText);
  const int w = GetCurrentModeWindowID();
  if (!base || !Defined(w)) return base;
  // A mid-row code takes up one cell on the 608 screen. Sending a space keeps the 708 pen in the
  // same column, and sending it before the pen change gives that space the old attributes.
  QueueServiceBlock_CharacterData(mServiceNumber, 0x20);
  GetCurrentPenColor(mWindows[w].penColor);
  GetCurrentPenAttributes(mWindows[w].penAttr);
  QueueServiceBlock_SetPenColor(mServiceNumber, mWindows[w].penColor);
  const bool result = QueueServiceBlock_SetPenAttributes(mServiceNumber, mWindows[w].penAttr);
  mWindows[w].dirty = true;
  return result;
}

bool CKDR7CaptionTranslatorChannel608to708::Parse608TabOffsetCommand(uint8_t byte1, uint8_t byte2,
                                                                     std::string& debugText) {
  // The decoder moves its cursor first; the new position is then sent relative to the window.
  const bool base = CKDR7CaptionDecodeChannel608::Parse608TabOffsetCommand(byte1, byte2, debugText);
  const int w = GetCurrentModeWindowID();
  if (!base || !Defined(w)) return base;
  GetCurrentPenLocation(mWindows[w].penLocation, w);
  return QueueServiceBlock_SetPenLocation(mServiceNumber, mWindows[w].penLocation);
}

bool CKDR7CaptionTranslatorChannel608to708::Parse608CharacterSetCommand(uint8_t byte1, uint8_t byte2,
                                                                        std::string& debugText) {
  return CKDR7CaptionDecodeChannel608::Parse608CharacterSetCommand(byte1, byte2, debugText);
}

bool CKDR7CaptionTranslatorChannel608to708::Parse608AttributeCommand(uint8_t byte1, uint8_t byte2,
                                                                     std::string& debugText) {
  return CKDR7CaptionDecodeChannel608::Parse608AttributeCommand(byte1, byte2, debugText);
}

bool CKDR7CaptionTranslatorChannel608to708::PopOnOrPaintOnPAC(KDR7Line21Mode mode, bool baseResult) {
  int w = -1;
  bool isNew = false;
  // Fetches the window being written or sets up a new one. The four cases below decide where it
  // stands and how tall it is, and DefineWindow then sends the result, also for a window the
  // receiver already has.
  if (!GetCurrentEditWindowID(&w, mode, &isNew) || !Defined(w)) {
    Log() << (mode == KDR7_CC608_CapModePopOn
                  ? "Parse608CCData - ERROR: Couldn't define new offscreen window - both windows are already active"
                  : "Parse608PACCommand - ERROR: Couldn't define new offscreen window - all windows are already active")
          << std::endl;
    return baseResult;
  }
  CC708WindowParms& p = mWindows[w].parms;
  const int row = int(GetRow());
  bool redraw = false;
  if (isNew) {
    // Row 13 gives (13 - 1) * 5 = 60, which GetWindowRowOffset turns back into row 12 counted from
    // 0.
    p.anchorV = uint32_t((row - 1) * 5);
    p.rowCount = 1;
  } else if (!mWindows[w].dirty) {
    // A window without text can simply move to the new row, as nothing in it would be displaced.
    p.penStyleID = 0;
    p.anchorV = uint32_t((row - 1) * 5);
  } else if (row - 1 < GetWindowRowOffset(w)) {
    // A row above the window's text: the window grows upwards to it. Its anchor moves up,
    // which would move the text already in it up as well, so the window is cleared and its
    // rows are written again from the 608 memory, each on the row the 608 screen shows it.
    p.penStyleID = 0;
    // The bottom row is worked out before the anchor changes, because GetWindowRowOffset depends
    // on the anchor. With the top at row 12, two rows and a PAC for row 12, bottom is 12 + 2 - 1 =
    // 13, the anchor becomes 55 and the height 13 - 11 + 1 = 3.
    const int bottom = GetWindowRowOffset(w) + int(p.rowCount) - 1;
    p.anchorV = uint32_t((row - 1) * 5);
    p.rowCount = uint32_t(std::min(bottom - (row - 1) + 1, 15));
    redraw = true;
  } else {
    p.penStyleID = 0;
    // The row lies at or below the top, so the window grows just enough to include it and does not
    // shrink. With anchor 60 and a PAC for row 14 the height becomes 14 - 12 = 2, while a return
    // to row 13 keeps it at 2.
    const int grown = std::max(int(p.rowCount), row - int(p.anchorV) / 5);
    p.rowCount = uint32_t(grown > 0 ? std::min(grown, 15) : 1);
  }
  // Keeps a caption under construction off the screen: DefineWindow carries the visible flag, and
  // the caption should appear at the end of caption command.
  if (mode == KDR7_CC608_CapModePopOn) p.visible = false;
  PenUpdate(w);
  QueueServiceBlock_DefineWindow(mServiceNumber, w, p);
  if (redraw) {
    // The order matters: the window is defined at its new size, then emptied, then refilled. Rows
    // written before the new definition could fall outside the old height.
    QueueServiceBlock_ClearWindows(mServiceNumber, uint8_t(1u << w));
    RedrawWindowText(w);
  }
  // Comes last because a redraw leaves the 708 pen at the last character it wrote, with that
  // character's attributes. PenUpdate stored the cursor earlier, and sending it now puts the pen
  // where the next 608 character belongs.
  return QueuePenCommands(w);
}

bool CKDR7CaptionTranslatorChannel608to708::Queue608Cell(uint32_t codePoint) {
  // A stored cell holds its 608 code in two bytes: a basic character sits in the upper byte, while
  // a special or extended one has its set code there and the character in the lower byte.
  const uint8_t byte1 = uint8_t(codePoint >> 8), byte2 = uint8_t(codePoint);
  uint8_t code = 0, second = 0;
  if (byte1 == KDR7CCFont::GetInstance().GetNoUnderlineSpaceCharacterCode())
    code = 0x20;  // the space a mid-row code leaves
  else if ((byte1 & 0xF7) >= 0x11 && (byte1 & 0xF7) <= 0x13)
    Convert608SpecialCharacterTo708(byte1, byte2, code, second);
  else
    Convert608CharacterTo708(byte1 & 0x7F, code, second);
  return second ? QueueServiceBlock_TwoByteData(mServiceNumber, code, second)
                : QueueServiceBlock_CharacterData(mServiceNumber, code);
}

// Rebuilds the window's text from the 608 screen, row by row, sending pen commands only where they
// are needed. It leaves the stored pen state alone, so the caller can restore the cursor from it.
// The window must already have its new anchor and height, as both are read here.
void CKDR7CaptionTranslatorChannel608to708::RedrawWindowText(int window) {
  const uint16_t screen = PenScreen(*this);
  const int top = GetWindowRowOffset(window);
  const int rows = int(mWindows[window].parms.rowCount);
  // Until the first character has been sent, the receiver's pen is whatever earlier commands left,
  // so that character sends its attributes even when they are the defaults.
  bool penKnown = false;
  KDR7Line21Attributes pen;
  for (int r = 0; r < rows && top + r < 15; ++r) {
    bool placed = false;
    for (uint16_t column = 1; column <= 32; ++column) {
      const uint16_t row608 = uint16_t(top + r + 1);
      const uint32_t codePoint = GetScreenCharacter(screen, row608, column);
      if ((codePoint & 0xFFFF) == 0) {
        placed = false;  // an empty cell stays transparent: the next character is placed
        continue;
      }
      const KDR7Line21Attributes a = GetScreenAttributes(screen, row608, column);
      if (!penKnown || !(a == pen)) {
        CC708PenAttr attr;
        CC708PenColor color;
        PenAttributesOf(a, attr);
        PenColorOf(a, color);
        QueueServiceBlock_SetPenAttributes(mServiceNumber, attr);
        QueueServiceBlock_SetPenColor(mServiceNumber, color);
        pen = a;
        penKnown = true;
      }
      // Characters move the pen on by themselves, so a position is needed just at the start of
      // each run. With columns 1, 2 and 4 filled, positions are sent for columns 0 and 3. Rows are
      // counted from the window's top.
      if (!placed) QueueServiceBlock_SetPenLocation(mServiceNumber, CC708PenLocation(r, column - 1));
      placed = true;
      Queue608Cell(codePoint);
    }
  }
}

bool CKDR7CaptionTranslatorChannel608to708::Parse608PACCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) {
  // Run first so that the row, column and attributes read below are the new ones.
  const bool base = CKDR7CaptionDecodeChannel608::Parse608PACCommand(byte1, byte2, debugText);
  const KDR7Line21Mode mode = GetCaptionMode();
  if (IsTextChannel()) {
    int w = -1;
    if (!GetCurrentEditWindowID(&w, KDR7_CC608_CapModeUnknown, nullptr) || !Defined(w)) return base;
    PenUpdate(w);
    // A text window keeps its fixed place and size, so it is made current and not defined again;
    // then the pen is moved.
    QueueServiceBlock_SetCurrentWindow(mServiceNumber, w);
    return QueuePenCommands(w);
  }
  if (mode == KDR7_CC608_CapModePopOn || mode == KDR7_CC608_CapModePaintOn) return PopOnOrPaintOnPAC(mode, base);
  if (!IsRollUp(mode)) return base;
  const int rows = mode == KDR7_CC608_CapModeRollUp3 ? 3 : mode == KDR7_CC608_CapModeRollUp4 ? 4 : 2;
  int w = -1;
  if (!GetCurrentEditWindowID(&w, KDR7_CC608_CapModeUnknown, nullptr) || !Defined(w)) return base;
  CC708WindowParms& p = mWindows[w].parms;
  p.rowCount = uint32_t(rows);
  // The anchor is the base row in per cent. Row 15 gives 1500 / 15 - 1 = 99, which leads back to
  // row 14 counted from 0; without the - 1 it would be 100 and lead to row 15, off the grid. A
  // base row with too little space above is lowered: row 1 with three rows is treated as row 3.
  p.anchorV = uint32_t(std::max(rows, int(GetRow())) * 100 / 15 - 1);
  PenUpdate(w);
  QueueServiceBlock_DefineWindow(mServiceNumber, w, p);
  return QueuePenCommands(w);
}

bool CKDR7CaptionTranslatorChannel608to708::DoRollUpCaption(uint16_t rows) {
  const bool base = CKDR7CaptionDecodeChannel608::DoRollUpCaption(rows);
  // A row count the decoder refused (outside 2-4) selected no roll-up mode: no window takes it.
  if (!base || IsTextChannel()) return base;
  int w = -1;
  if (!GetCurrentEditWindowID(&w, KDR7_CC608_CapModeUnknown, nullptr) || !Defined(w)) return base;
  // The height changes and the anchor stays, so the base row holds its place until a PAC moves it.
  mWindows[w].parms.rowCount = rows;
  PenUpdate(w);
  QueueServiceBlock_DefineWindow(mServiceNumber, w, mWindows[w].parms);
  return QueuePenCommands(w);
}

bool CKDR7CaptionTranslatorChannel608to708::DoCarriageReturn() {
  const bool base = CKDR7CaptionDecodeChannel608::DoCarriageReturn();
  if (IsTextChannel()) {
    // A text channel uses its existing window and does not create one, because a carriage return
    // before any text has nothing to move. The position is sent as well, so the 708 pen follows
    // the 608 cursor.
    const int w = mTextWindow;
    if (!Defined(w)) return base;
    GetCurrentPenColor(mWindows[w].penColor);
    GetCurrentPenAttributes(mWindows[w].penAttr);
    GetCurrentPenLocation(mWindows[w].penLocation, w);
    QueueServiceBlock_CharacterData(mServiceNumber, 0x0D);
    return QueuePenCommands(w);
  }
  const int w = mRollUpWindow;
  if (!IsRollUp(GetCaptionMode()) || !Defined(w)) return base;
  // In a roll-up window the carriage return itself scrolls the text and brings the pen back to the
  // line start, so attributes and colour are sent again but no position.
  GetCurrentPenColor(mWindows[w].penColor);
  GetCurrentPenAttributes(mWindows[w].penAttr);
  QueueServiceBlock_CharacterData(mServiceNumber, 0x0D);
  QueueServiceBlock_SetPenAttributes(mServiceNumber, mWindows[w].penAttr);
  return QueueServiceBlock_SetPenColor(mServiceNumber, mWindows[w].penColor);
}

bool CKDR7CaptionTranslatorChannel608to708::DoBackspace() {
  // The 608 memory drops the character as well, or a later redraw would bring it back.
  CKDR7CaptionDecodeChannel608::DoBackspace();
  return QueueServiceBlock_CharacterData(mServiceNumber, 0x08);
}

bool CKDR7CaptionTranslatorChannel608to708::DoDeleteToEndOfRow() {
  const bool base = CKDR7CaptionDecodeChannel608::DoDeleteToEndOfRow();
  int w = -1;
  if (!GetCurrentEditWindowID(&w, KDR7_CC608_CapModeUnknown, nullptr) || !Defined(w)) return base;
  // Fills the rest of the row with transparent spaces, the pair 0x10 0x20, as the loop stands in
  // for a delete command. From column 30 it sends three, for columns 30, 31 and 32. They move the
  // pen along, which is why the 608 position is sent again afterwards.
  for (int column = int(GetColumn()); column <= 32; ++column) QueueServiceBlock_TwoByteData(mServiceNumber, 0x10, 0x20);
  GetCurrentPenLocation(mWindows[w].penLocation, w);
  return QueueServiceBlock_SetPenLocation(mServiceNumber, mWindows[w].penLocation);
}

bool CKDR7CaptionTranslatorChannel608to708::DoFlashOn() {
  const bool base = CKDR7CaptionDecodeChannel608::DoFlashOn();
  const int w = GetCurrentModeWindowID();
  if (!base || !Defined(w)) return base;
  GetCurrentPenColor(mWindows[w].penColor);
  // Flash on takes one cell, like a mid-row code, so a space goes out before the flashing colour
  // and does not flash itself.
  QueueServiceBlock_CharacterData(mServiceNumber, 0x20);
  return QueueServiceBlock_SetPenColor(mServiceNumber, mWindows[w].penColor);
}

bool CKDR7CaptionTranslatorChannel608to708::DoEndOfCaption() {
  const bool base = CKDR7CaptionDecodeChannel608::DoEndOfCaption();
  if (IsTextChannel() || GetCaptionMode() != KDR7_CC608_CapModePopOn) return base;
  bool result = base;
  // The old caption is deleted before the new one is shown, so the two are not on screen together
  // and the old window is free for the next caption.
  if (Defined(mDisplayedPopOnWindow)) {
    result = QueueServiceBlock_DeleteWindows(mServiceNumber, uint8_t(1u << mDisplayedPopOnWindow));
    DeleteWindow(mDisplayedPopOnWindow);
    mDisplayedPopOnWindow = -1;
  }
  if (Defined(mPopOnEditWindow)) {
    result = QueueServiceBlock_DisplayWindows(mServiceNumber, uint8_t(1u << mPopOnEditWindow));
    mWindows[mPopOnEditWindow].parms.visible = true;
    // The displayed number is normally -1 at this point, so the swap hands the edit window over
    // and leaves no edit window. The next PAC then sets up a new one.
    std::swap(mDisplayedPopOnWindow, mPopOnEditWindow);
  }
  return result;
}

bool CKDR7CaptionTranslatorChannel608to708::DoEraseDisplayedMemory() {
  const bool base = CKDR7CaptionDecodeChannel608::DoEraseDisplayedMemory();
  if (IsTextChannel()) return base;
  // Collects the windows that can be on air and deletes them with one command. The pop-on edit
  // window is left out, so a caption being built survives. When nothing was shown, no command goes
  // out and the decoder's answer stands.
  uint8_t map = 0;
  for (int32_t* number : {&mDisplayedPopOnWindow, &mRollUpWindow, &mPaintOnWindow}) {
    if (!Defined(*number)) continue;
    map = uint8_t(map | (1u << *number));
    DeleteWindow(*number);
    *number = -1;
  }
  bool result = base;
  if (map) result = QueueServiceBlock_DeleteWindows(mServiceNumber, map);
  // Makes 0 the preferred window for the next new pop-on caption, as at the start.
  if (GetCaptionMode() == KDR7_CC608_CapModePopOn) mLastPopOnWindow = 1;
  return result;
}

bool CKDR7CaptionTranslatorChannel608to708::DoEraseNonDisplayedMemory() {
  const bool base = CKDR7CaptionDecodeChannel608::DoEraseNonDisplayedMemory();
  if (IsTextChannel()) return base;
  uint8_t map = 0;
  for (int w = 0; w < kNumWindows; ++w) {
    // The visible flag separates the two memories: windows on air are passed over, and the rest
    // enter the map even when they are not defined here. With window 0 as the only one visible,
    // its bit is the only one left out.
    if (mWindows[w].parms.visible) continue;
    map = uint8_t(map | (1u << w));
    if (!mWindows[w].defined) continue;
    DeleteWindow(w);
    // The deleted window's number is removed wherever it is held, so no mode goes on writing to
    // it.
    for (int32_t* number : {&mDisplayedPopOnWindow, &mPopOnEditWindow, &mRollUpWindow, &mPaintOnWindow})
      if (*number == w) *number = -1;
  }
  return QueueServiceBlock_DeleteWindows(mServiceNumber, map);
}

// Shared by text restart and resume text display, which differ in whether the old text is cleared.
// It sends the complete window definition, attributes and pen, so the receiver can show the text
// even if it has missed the earlier commands.
bool CKDR7CaptionTranslatorChannel608to708::RestartTextWindow(bool clear, bool baseResult) {
  if (!IsTextChannel()) return baseResult;
  int w = -1;
  if (!GetCurrentEditWindowID(&w, KDR7_CC608_CapModeUnknown, nullptr) || !Defined(w)) return baseResult;
  WindowStatus& status = mWindows[w];
  // Deletes the service's other windows so that nothing lies over the text. For window 0 the map
  // would be 0xFE.
  QueueServiceBlock_DeleteWindows(mServiceNumber, uint8_t(~(1u << w) & 0xFF));
  GetCurrentPenAttributes(status.penAttr);
  GetCurrentPenColor(status.penColor);
  if (clear) QueueServiceBlock_ClearWindows(mServiceNumber, uint8_t(1u << w));
  QueueServiceBlock_DefineWindow(mServiceNumber, w, status.parms);
  QueueServiceBlock_SetWindowAttributes(mServiceNumber, status.attr);
  QueueServiceBlock_SetPenAttributes(mServiceNumber, status.penAttr);
  return QueueServiceBlock_SetPenColor(mServiceNumber, status.penColor);
}

bool CKDR7CaptionTranslatorChannel608to708::DoTextRestart() {
  // The decoder runs before RestartTextWindow, as an argument is evaluated before the call, so the
  // pen is read from the state after the restart.
  return RestartTextWindow(true, CKDR7CaptionDecodeChannel608::DoTextRestart());
}

bool CKDR7CaptionTranslatorChannel608to708::DoResumeTextDisplay() {
  // Passes false, so the text already in the window stays and new text continues it.
  return RestartTextWindow(false, CKDR7CaptionDecodeChannel608::DoResumeTextDisplay());
}
