// CEA-608 decode channel: byte pairs and commands, screen memories, caption modes and
// cursor, change notifications, statistics, debug views and on-air readers.
#include "kdr7captiondecodechannel608.h"

#include <atomic>
#include <iomanip>
#include <mutex>
#include <new>
#include <sstream>

#include "kdr7ccfont.h"
#include "kdr7cctextformat.h"
#include "kdr7utf8helpers.h"
#include "system/zukdebug.h"

namespace {

// Decodes CEA-608 byte pairs for one channel into two memories of 15 rows by 32 columns, one of
// them displayed. Parse608Data expects bytes without their parity bit and sorts each pair to a
// handler, which moves the cursor, changes mode or pen, or writes cells. Changes to cells, cursor,
// mode and channel go to one subscriber and the debug log. GetCurrentChannel only tells which
// channel a pair belongs to; the caller must act on it. mChannelLock is held during these changes
// and taken again by nested calls, so it has to be recursive.
const char* const kSrcFile = "libzukcc/src/kdr7captiondecodechannel608";
// Three report groups: channel redirection goes to the first, memory flips, cell changes and debug
// filters to the third, and the remaining reports to the second.
const int kGroupDecode = ZUK_DebugUnit_CC608Decode;
const int kGroupChannel = ZUK_DebugUnit_CC608DecodeChannel;
const int kGroupScreen = ZUK_DebugUnit_CC608DecodeScreen;
// Rows and columns count from 1, so cell arrays are one larger in each direction and index 0 is
// not a visible cell.
const uint16_t kRows = CKDR7CaptionDecodeChannel608::kRows;
const uint16_t kColumns = CKDR7CaptionDecodeChannel608::kColumns;

const KDR7Line21Attributes gNoAttributes;
std::atomic<uint32_t> gInstanceCounter{0};  // decoders made on several threads get distinct labels

// Class-wide test screen.
uint32_t gTstScreen[2][kRows + 1][kColumns + 1];
KDR7Line21Attributes gTstAttrs[2][kRows + 1][kColumns + 1];
// Read and written only under gTstLock, so decoders constructed on different threads build the
// test screen once.
bool gTstInitialized = false;
std::mutex gTstLock;

// Frame pieces for GetDebugPrintScreen by index: 0 and 1 are the top corners, 2 and 3 the bottom
// ones, 4 the sides and 5 the horizontal line.
const char* const gThinBox[6] = {"\xE2\x94\x8C", "\xE2\x94\x90", "\xE2\x94\x94",
                                 "\xE2\x94\x98", "\xE2\x94\x82", "\xE2\x94\x80"};

void BuildTestScreen() {
  std::lock_guard<std::mutex> lock(gTstLock);
  if (gTstInitialized) return;
  for (uint16_t screen = 0; screen < 2; ++screen)
    for (uint16_t row = 1; row <= kRows; ++row)
      for (uint16_t column = 1; column <= kColumns; ++column) {
        // Each row is filled with one letter: row 1 has 'A' and row 15 'O' in memory 0, 'a' to 'o'
        // in memory 1.
        const uint32_t letter = (screen ? 'a' : 'A') + row - 1;
        // A character's first byte sits in bits 8 to 15 of a code point, so 'A' is stored as
        // 0x4100, the same form that InsertCharacter writes.
        gTstScreen[screen][row][column] = letter << 8;
        // The seven colours repeat down the screen: row 1 has colour 1, and rows 7 and 14 have
        // colour 0.
        KDR7Line21Attributes a(KDR7Line21Color(row % 7), KDR7_CC608_Black, KDR7_CC608_Opaque);
        if (row == 5 && column >= 6 && column <= 14) a.SetItalic();
        if (row == 8 && column >= 11 && column <= 19) a.SetFlash();
        if (row == 10 && column >= 6 && column <= 14) a.SetItalic();
        // On row 10 this overlaps the italics, so columns 8 to 14 there show both together.
        if ((row == 10 || row == 12) && column >= 8 && column <= 16) a.SetUnderline();
        gTstAttrs[screen][row][column] = a;
      }
  gTstInitialized = true;
}

// Rejects index 0 as well, although the arrays have a slot for it.
bool ValidCell(uint16_t screen, uint16_t row, uint16_t column) {
  return screen <= 1 && row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
}

bool IsDefault(const KDR7Line21Attributes& a) { return a == gNoAttributes; }

using kdr7cctext::Dec2;
using kdr7cctext::Hex2;

std::string CodePointText(uint32_t cp) {
  const std::string utf8 = KDR7CC608CodePointToUtf8String(cp);
  // The blank has the same width as a quoted one-column character with its leading space, which
  // keeps log lines aligned.
  return utf8.empty() ? std::string("    ") : " '" + utf8 + "'";
}

// Indexed by the low three bits of a PAC's first byte, giving the first row of its pair;
// Parse608PACCommand adds 1 for the second. 0x14 has index 4, hence row 14 or 15.
const uint16_t kPacRows[8] = {11, 1, 3, 12, 14, 5, 7, 9};

}  // namespace

// Shared by the decoders: when set, cell readers return the test screen while writes still go to
// each decoder's own memories.
bool CKDR7CaptionDecodeChannel608::sStaticBackBufferTestMode = false;

//---------------------------------------------------------------------------------------------
// Parity helpers

uint8_t Add608OddParity(uint8_t byte) {
  const uint8_t low = byte & 0x7F;
  // Sets the top bit when the low seven hold an even number of ones: 0x14 has two and becomes
  // 0x94, while 0x20 has one and stays 0x20.
  return (__builtin_popcount(low) & 1) ? low : uint8_t(low | 0x80);
}

bool Check608Parity(uint8_t byte1, uint8_t byte2, std::string& errorText) {
  // A byte is good when encoding its low seven bits again gives the same byte. A plain 0x00
  // therefore fails, since with odd parity zero is sent as 0x80.
  const bool good1 = byte1 == Add608OddParity(byte1);
  const bool good2 = byte2 == Add608OddParity(byte2);
  if (good1 && good2) return true;
  // Written only on failure; on success the caller's text is left as it was.
  errorText = !good1 && !good2 ? "Chr1 and Chr2 parity bad" : (!good1 ? "Chr1 parity bad" : "Chr2 parity bad");
  return false;
}

//---------------------------------------------------------------------------------------------
// Creation

bool CKDR7CaptionDecodeChannel608::Create(CKDR7CaptionDecodeChannel608Ptr& holder) {
  // Lets go of the earlier decoder first, so a failed allocation leaves the holder empty and gives
  // false.
  holder = static_cast<CKDR7CaptionDecodeChannel608*>(nullptr);
  holder = new (std::nothrow) CKDR7CaptionDecodeChannel608();
  return holder.Get() != nullptr;
}

CKDR7CaptionDecodeChannel608::CKDR7CaptionDecodeChannel608()
    : CKDR7CaptionLogConfig("CKDR7CaptionDecodeChannel608"),
      mChannelLock(new ZUKLock(nullptr)),
      mDisplayedScreen(0),
      mRow(15),
      mColumn(1),
      mRollUpBaseRow(15),
      mTextModeRowCount(15),
      mCaptionMode(KDR7_CC608_CapModePopOn),
      mChannel(KDR7_CC608_CC1),
      mCharacterSet(KDR7_CC608_DefaultCharacterSet),
      mCallback(nullptr),
      mCallbackUserData(nullptr),
      mStats(kNumStats, 0),
      mStatsLock(nullptr),
      mLastCharRow(0),
      mLastCharColumn(0) {
  // The increment and the read are one atomic step, so two decoders never take the same number.
  SetLogLabel("CaptionDecodeChannel608-" + std::to_string(++gInstanceCounter));
  // Fills the cells directly, index 0 included, without notifications. This has to come before
  // EraseScreen, which reads a cell to decide whether it needs clearing.
  for (uint16_t s = 0; s < 2; ++s)
    for (uint16_t r = 0; r <= kRows; ++r)
      for (uint16_t c = 0; c <= kColumns; ++c) {
        mCharacters[s][r][c] = 0;
        mAttributes[s][r][c] = gNoAttributes;
      }
  EraseScreen(0);
  EraseScreen(1);
  BuildTestScreen();
}

CKDR7CaptionDecodeChannel608::~CKDR7CaptionDecodeChannel608() { delete mChannelLock; }

//---------------------------------------------------------------------------------------------
// Helpers

// A text channel writes its characters to the displayed memory in every caption mode, so its
// backspace, delete to end of row and attributes edit that memory too (the hidden one is never shown).
uint16_t CKDR7CaptionDecodeChannel608::WriteScreen() const {
  if (IsTextChannel()) return mDisplayedScreen;
  // In pop-on mode text is composed in the hidden memory and appears when DoEndOfCaption flips the
  // two; roll-up and paint-on write straight to the displayed one.
  return mCaptionMode == KDR7_CC608_CapModePopOn ? uint16_t(1 - mDisplayedScreen) : mDisplayedScreen;
}

std::string CKDR7CaptionDecodeChannel608::CursorTag() const {
  // The bracket is left open on purpose for the callers, which add the closing one.
  return "[S" + std::to_string(mDisplayedScreen) + "R" + Dec2(mRow) + "C" + Dec2(mColumn);
}

void CKDR7CaptionDecodeChannel608::Count(_CaptionDecode608Stats index) {
  // Statistics have a lock of their own, so reading them does not wait for a decoding step that
  // holds mChannelLock.
  ZUKAutoLock lock(&mStatsLock);
  if (size_t(index) < mStats.size()) ++mStats[index];
}

std::vector<uint32_t> CKDR7CaptionDecodeChannel608::GetStats() const {
  // The copy to return is made before the lock is released, so the counters in it belong to one
  // moment.
  ZUKAutoLock lock(&mStatsLock);
  return mStats;
}

std::string CKDR7CaptionDecodeChannel608::GetStatTitle(_CaptionDecode608Stats index) {
  // Indexed by the statistics enumeration, so the order has to follow it. An index past the end
  // gives an empty title.
  static const std::vector<std::string> titles = {
      "Parse608Data Successes",   "Parse608Data Failures", "Total Tab Offset Cmds", "Total Character Set Cmds",
      "Total Attribute Cmds",     "Total Misc Cmds",       "Total PAC Cmds",        "Total Mid-Row Cmds",
      "Total Special Characters", "Total Plain Characters", "", "", "", "", "", ""};
  return uint32_t(index) < titles.size() ? titles[index] : std::string();
}

//---------------------------------------------------------------------------------------------
// Cells

bool CKDR7CaptionDecodeChannel608::SetScreenCharacter(uint16_t screen, uint16_t row, uint16_t column,
                                                      uint32_t codePoint) {
  if (!ValidCell(screen, row, column)) return false;
  ZUKAutoLock lock(mChannelLock);
  const uint32_t old = mCharacters[screen][row][column];
  // Writing the value already there is silent, which lets scrolling and clearing rewrite whole
  // rows while announcing only cells that differ.
  if (old != codePoint) {
    // Stored before the notification, so a subscriber that reads the cell from its callback gets
    // the new character.
    mCharacters[screen][row][column] = codePoint;
    Notify_ScreenCharChanged(screen, row, column, old, codePoint);
  }
  return true;
}

uint32_t CKDR7CaptionDecodeChannel608::GetScreenCharacter(uint16_t screen, uint16_t row, uint16_t column) {
  // An invalid position gives 0, the same as an empty cell.
  if (!ValidCell(screen, row, column)) return 0;
  ZUKAutoLock lock(mChannelLock);
  return CellCharacter(screen, row, column);
}

// Takes no lock itself; callers such as GetDebugPrintRow hold mChannelLock for a whole row or
// screen.
uint32_t CKDR7CaptionDecodeChannel608::CellCharacter(uint16_t screen, uint16_t row, uint16_t column) const {
  if (!ValidCell(screen, row, column)) return 0;
  return sStaticBackBufferTestMode ? gTstScreen[screen][row][column] : mCharacters[screen][row][column];
}

bool CKDR7CaptionDecodeChannel608::SetScreenAttributes(uint16_t screen, uint16_t row, uint16_t column,
                                                       KDR7Line21Attributes attributes) {
  if (!ValidCell(screen, row, column)) return false;
  ZUKAutoLock lock(mChannelLock);
  const KDR7Line21Attributes old = mAttributes[screen][row][column];
  // Compares hash keys, so attributes with equal keys count as unchanged and are neither stored
  // nor announced.
  if (old.GetHashKey() != attributes.GetHashKey()) {
    mAttributes[screen][row][column] = attributes;
    Notify_ScreenAttrChanged(screen, row, column, old, attributes);
  }
  return true;
}

KDR7Line21Attributes CKDR7CaptionDecodeChannel608::GetScreenAttributes(uint16_t screen, uint16_t row,
                                                                        uint16_t column) {
  if (!ValidCell(screen, row, column)) return gNoAttributes;
  ZUKAutoLock lock(mChannelLock);
  return CellAttributes(screen, row, column);
}

KDR7Line21Attributes CKDR7CaptionDecodeChannel608::CellAttributes(uint16_t screen, uint16_t row,
                                                                   uint16_t column) const {
  if (!ValidCell(screen, row, column)) return gNoAttributes;
  return sStaticBackBufferTestMode ? gTstAttrs[screen][row][column] : mAttributes[screen][row][column];
}

// Addresses the memory now being written, which in pop-on mode is the hidden one, so the effect
// may not show until the memories flip.
void CKDR7CaptionDecodeChannel608::SetAttributes(uint16_t row, uint16_t column, KDR7Line21Attributes attributes) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  ZUKAutoLock lock(mChannelLock);
  SetScreenAttributes(WriteScreen(), row, column, attributes);
}

// A cell holding a character carries its own attributes; an empty cell takes those in
// effect to its left (the nearest cell with non-default attributes).
bool CKDR7CaptionDecodeChannel608::GetCharacterAttributes(uint16_t screen, uint16_t row, uint16_t column,
                                                          KDR7Line21Attributes& out) {
  // Reset first so that the caller never keeps old attributes. A position outside the grid gives
  // false, but a screen number above 1 gives true with the defaults.
  out = gNoAttributes;
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return false;
  if (screen > 1) return true;
  ZUKAutoLock lock(mChannelLock);
  if (GetScreenCharacter(screen, row, column)) {
    out = GetScreenAttributes(screen, row, column);
    return true;
  }
  // With a red cell in column 5 and empty cells in 6 to 8, a query for column 8 walks back to 5
  // and returns red. If nothing is found down to column 1, the defaults stay.
  for (uint16_t c = column; c >= 1; --c) {
    const KDR7Line21Attributes a = GetScreenAttributes(screen, row, c);
    if (!IsDefault(a)) {
      out = a;
      break;
    }
  }
  return true;
}

bool CKDR7CaptionDecodeChannel608::EraseScreen(uint16_t screen) {
  if (screen > 1) return false;
  ZUKAutoLock lock(mChannelLock);
  // Only cells that hold something change (and are announced); the others are passed over.
  for (uint16_t row = 1; row <= kRows; ++row)
    for (uint16_t column = 1; column <= kColumns; ++column) {
      // Looks at the decoder's own cells, not through the readers, so test mode does not affect
      // what gets erased.
      if (mCharacters[screen][row][column] != 0) SetScreenCharacter(screen, row, column, 0);
      if (!IsDefault(mAttributes[screen][row][column])) SetScreenAttributes(screen, row, column, gNoAttributes);
    }
  // The last character was written to this memory, so it is gone. Forgetting it stops a following
  // extended character from stepping back onto the erased cell.
  if (screen == WriteScreen()) mLastCharRow = 0;
  return true;
}

void CKDR7CaptionDecodeChannel608::CopyRow(uint16_t screen, uint16_t fromRow, uint16_t toRow) {
  for (uint16_t column = 1; column <= kColumns; ++column) {
    SetScreenCharacter(screen, toRow, column, GetScreenCharacter(screen, fromRow, column));
    SetScreenAttributes(screen, toRow, column, GetScreenAttributes(screen, fromRow, column));
  }
}

void CKDR7CaptionDecodeChannel608::ClearRow(uint16_t screen, uint16_t row) {
  for (uint16_t column = 1; column <= kColumns; ++column) {
    SetScreenCharacter(screen, row, column, 0);
    SetScreenAttributes(screen, row, column, gNoAttributes);
  }
}

void CKDR7CaptionDecodeChannel608::ScrollUp(uint16_t screen, uint16_t top, uint16_t base) {
  // Works from the top down so each row is copied before it is overwritten: for rows 13 to 15, 14
  // goes to 13, 15 to 14, then 15 is cleared. When top equals base, only the clearing takes place.
  for (uint16_t r = top; r < base; ++r) CopyRow(screen, uint16_t(r + 1), r);
  ClearRow(screen, base);
}

//---------------------------------------------------------------------------------------------
// Cursor, mode, channel

bool CKDR7CaptionDecodeChannel608::SetRow(uint16_t row) {
  ZUKAutoLock lock(mChannelLock);
  // Rows out of range are pulled to the nearest limit and still give true, so callers need no
  // check of their own.
  if (row < 1) row = 1;
  if (row > kRows) row = kRows;
  // Setting the row the cursor is already on leaves pen and last character alone; callers that
  // need a fresh pen must reset it themselves.
  if (row != mRow) {
    const uint16_t old = mRow;
    mRow = row;
    mLastCharRow = 0;
    ResetPen();  // attributes set by mid-row codes end with the row
    Notify_CurrentRowChanged(old, row);
  }
  return true;
}

bool CKDR7CaptionDecodeChannel608::IncrementRow(int delta) { return SetRow(uint16_t(mRow + delta)); }

bool CKDR7CaptionDecodeChannel608::SetColumn(uint16_t column) {
  ZUKAutoLock lock(mChannelLock);
  if (column < 1) column = 1;
  if (column > kColumns) column = kColumns;
  // Done even when the column stays the same, as any cursor placement ends the link to the last
  // character. InsertCharacter therefore records that character after it has advanced the cursor.
  mLastCharRow = 0;
  if (column != mColumn) {
    const uint16_t old = mColumn;
    mColumn = column;
    Notify_CurrentColumnChanged(old, column);
  }
  return true;
}

// Clamped by SetColumn: one step right from column 32 stays at 32, and one step left from column 1
// stays at 1.
bool CKDR7CaptionDecodeChannel608::IncrementColumn(int delta) { return SetColumn(uint16_t(mColumn + delta)); }

bool CKDR7CaptionDecodeChannel608::SetCurrentScreen(uint16_t screen) {
  if (screen > 1) return false;
  ZUKAutoLock lock(mChannelLock);
  if (screen != mDisplayedScreen) {
    const uint16_t old = mDisplayedScreen;
    mDisplayedScreen = screen;
    // The write memory may have changed with the flip, so the remembered position would point into
    // the wrong one.
    mLastCharRow = 0;
    Notify_CurrentScreenChanged(old, screen);
  }
  return true;
}

bool CKDR7CaptionDecodeChannel608::SetCaptionMode(KDR7Line21Mode mode) {
  // Relies on the enumeration running from pop-on through the roll-up modes to paint-on; values
  // outside that range are refused.
  if (mode < KDR7_CC608_CapModePopOn || mode > KDR7_CC608_CapModePaintOn) return false;
  ZUKAutoLock lock(mChannelLock);
  const bool toRollUp = mode >= KDR7_CC608_CapModeRollUp2 && mode <= KDR7_CC608_CapModeRollUp4;
  const bool fromRollUp = mCaptionMode >= KDR7_CC608_CapModeRollUp2 && mCaptionMode <= KDR7_CC608_CapModeRollUp4;
  // Entering roll-up from another style starts with empty memories and the cursor on the base row.
  // Going from two rows to three or four is not an entry, so the text on screen stays.
  if (toRollUp && !fromRollUp) {
    EraseScreen(0);
    EraseScreen(1);
    SetColumn(1);
    SetRow(mRollUpBaseRow);
  }
  // A repeated mode command changes nothing here and is not announced, which suits CEA-608 streams
  // that send control codes twice.
  if (mode != mCaptionMode) {
    const KDR7Line21Mode old = mCaptionMode;
    mCaptionMode = mode;
    mLastCharRow = 0;
    Notify_CaptionModeChanged(old, mode);
  }
  return true;
}

bool CKDR7CaptionDecodeChannel608::SetChannel(KDR7Line21Channel channel) {
  if (channel > KDR7_CC608_XDS) return false;
  ZUKAutoLock lock(mChannelLock);
  if (channel != mChannel) {
    const KDR7Line21Channel old = mChannel;
    mChannel = channel;
    Notify_ChannelChanged(old, channel);
  }
  AppendToLogLabel("-" + KDR7Line21ChannelToStr(channel, true));
  return true;
}

void CKDR7CaptionDecodeChannel608::Reset() {
  // Goes through the setters, so a subscriber hears of each real change. The subscriber,
  // statistics, debug filters and text display attributes are kept.
  ZUKAutoLock lock(mChannelLock);
  SetCurrentScreen(0);
  SetRow(15);
  SetColumn(1);
  SetCaptionMode(KDR7_CC608_CapModePopOn);
  SetChannel(KDR7_CC608_CC1);
  mCharacterSet = KDR7_CC608_DefaultCharacterSet;
  mRollUpBaseRow = 15;
  mTextModeRowCount = 15;
  EraseScreen(0);
  EraseScreen(1);
  // SetRow resets the pen only when the row really changes, so a cursor already on row 15 needs
  // this call.
  ResetPen();
  mLastCharRow = 0;
}

bool CKDR7CaptionDecodeChannel608::SetTextModeDisplayRowCount(uint16_t count) {
  if (count < 1 || count > kRows) return false;
  // Moves no text; the count is next used by DoCarriageReturn on a text channel.
  mTextModeRowCount = count;
  return true;
}

void CKDR7CaptionDecodeChannel608::SetTextModeDisplayAttributes(const KDR7Line21Attributes& attributes) {
  mTextModeAttributes = attributes;
}

// Moves the visible roll-up rows to a new base row. It does nothing outside the roll-up modes,
// where no such window exists.
void CKDR7CaptionDecodeChannel608::MoveRollUpWindow(uint16_t newBase) {
  ZUKAutoLock lock(mChannelLock);
  if (newBase < 1 || newBase > kRows) return;
  if (mCaptionMode < KDR7_CC608_CapModeRollUp2 || mCaptionMode > KDR7_CC608_CapModeRollUp4) return;
  const uint16_t height = uint16_t(mCaptionMode);  // RollUp2..4 are 2..4
  // Rows above the screen don't exist: with base row 2 and a height of 4 only two rows are saved,
  // which keeps the row computed below from dropping under 1.
  const uint16_t k = height < mRollUpBaseRow ? height : mRollUpBaseRow;
  const uint16_t screen = mDisplayedScreen;
  // Old and new windows may overlap, so the rows are saved before the erase. Four rows are enough
  // because roll-up modes go no higher than 4.
  uint32_t savedChars[4][kColumns + 1];
  KDR7Line21Attributes savedAttrs[4][kColumns + 1];
  for (uint16_t i = 0; i < k; ++i)
    for (uint16_t c = 1; c <= kColumns; ++c) {
      savedChars[i][c] = GetScreenCharacter(screen, uint16_t(mRollUpBaseRow - i), c);
      savedAttrs[i][c] = GetScreenAttributes(screen, uint16_t(mRollUpBaseRow - i), c);
    }
  // Clears the whole displayed memory, so text outside the roll-up window goes too.
  EraseScreen(screen);
  // Saved row 0 is the base and higher ones lie above it. The second limit drops rows that would
  // leave the top: three rows moved to base 2 keep only the lower two.
  for (uint16_t i = 0; i < k && i < newBase; ++i)
    for (uint16_t c = 1; c <= kColumns; ++c) {
      SetScreenCharacter(screen, uint16_t(newBase - i), c, savedChars[i][c]);
      SetScreenAttributes(screen, uint16_t(newBase - i), c, savedAttrs[i][c]);
    }
  mRollUpBaseRow = newBase;
}

//---------------------------------------------------------------------------------------------
// Character insertion

void CKDR7CaptionDecodeChannel608::InsertCharacter(uint8_t byte1, uint8_t byte2, KDR7Line21Attributes attributes) {
  ZUKAutoLock lock(mChannelLock);
  // On a text channel a real character goes its own way, and byte2 and the attributes passed in
  // are not used. A zero first byte is the request to clear a cell and continues below.
  if (IsTextChannel() && byte1 != 0) {
    InsertTextCharacter(byte1);
    return;
  }
  // Character set in the top byte, then the two code bytes. With the default set, the pair 0x11
  // 0x37 becomes 0x00001137 and the plain letter 'A' 0x00004100.
  const uint32_t codePoint = (uint32_t(mCharacterSet) << 24) | (uint32_t(byte1) << 8) | byte2;
  // Copied because the cursor moves on before the position is recorded.
  const uint16_t row = mRow, column = mColumn;
  SetScreenCharacter(WriteScreen(), row, column, codePoint);
  SetAttributes(row, column, attributes);
  // The cursor stops at column 32, so further characters overwrite that cell instead of wrapping.
  if (mColumn <= 31) IncrementColumn(1);
  // After the cursor step, since SetColumn has just cleared mLastCharRow. Blanks from a backspace
  // are not remembered, so no extended character can replace them.
  if (byte1) {
    mLastCharRow = row;
    mLastCharColumn = column;
  }
}

// Plain characters are written with the pen, not with default attributes: a PAC's colour,
// italics and underline have no cell of their own (its column is 0), so only the characters
// that follow it can keep them.
void CKDR7CaptionDecodeChannel608::InsertCharacter(uint8_t byte1, uint8_t byte2) {
  InsertCharacter(byte1, byte2, mPenAttributes);
}

void CKDR7CaptionDecodeChannel608::InsertTextCharacter(uint8_t character) {
  ZUKAutoLock lock(mChannelLock);
  if (!IsTextChannel()) return;
  uint32_t codePoint;
  // CEA-608 uses these ASCII codes for accented letters and other signs. A text channel gets the
  // ASCII sign through the extended pair that carries it: '{', 0x7B, becomes 0x1329.
  switch (character) {
    case 0x2A: codePoint = 0x1228; break;
    case 0x5C: codePoint = 0x132B; break;
    case 0x5E: codePoint = 0x132C; break;
    case 0x5F: codePoint = 0x132D; break;
    case 0x60: codePoint = 0x1226; break;
    case 0x7B: codePoint = 0x1329; break;
    case 0x7C: codePoint = 0x132E; break;
    case 0x7D: codePoint = 0x132A; break;
    case 0x7E: codePoint = 0x132F; break;
    // Control codes and bytes above 0x7F give an empty cell, yet the cursor still advances past
    // it.
    default: codePoint = (character < 0x20 || character > 0x7F) ? 0 : (uint32_t(character) << 8); break;
  }
  // Goes to the displayed memory in any caption mode, and the selected character set is not
  // included in the code point.
  SetScreenCharacter(mDisplayedScreen, mRow, mColumn, codePoint);
  // Opacity counts as the colours do: a text window set semi-transparent or transparent shows so.
  if (!IsDefault(mTextModeAttributes)) SetScreenAttributes(mDisplayedScreen, mRow, mColumn, mTextModeAttributes);
  // After column 32 the text wraps to the next line, unlike caption text, which stays in the last
  // column.
  if (mColumn > 31)
    DoCarriageReturn();
  else
    IncrementColumn(1);
}

//---------------------------------------------------------------------------------------------
// Command handlers

bool CKDR7CaptionDecodeChannel608::DoResumeCaptionLoading() { return SetCaptionMode(KDR7_CC608_CapModePopOn); }

// Erases nothing: text already on the displayed memory stays and new characters are painted over
// it.
bool CKDR7CaptionDecodeChannel608::DoResumeDirectCaptioning() { return SetCaptionMode(KDR7_CC608_CapModePaintOn); }

bool CKDR7CaptionDecodeChannel608::DoRollUpCaption(uint16_t rows) {
  if (rows < 2 || rows > 4) return false;
  // The row count is also the value of the matching roll-up mode, so it converts directly.
  return SetCaptionMode(KDR7Line21Mode(rows));
}

// Text was never hidden by this class, and the move to a text channel is reported by
// GetCurrentChannel, so there is nothing to change here.
bool CKDR7CaptionDecodeChannel608::DoResumeTextDisplay() { return true; }

bool CKDR7CaptionDecodeChannel608::DoEraseDisplayedMemory() {
  ZUKAutoLock lock(mChannelLock);
  return EraseScreen(mDisplayedScreen);
}

bool CKDR7CaptionDecodeChannel608::DoEraseNonDisplayedMemory() {
  ZUKAutoLock lock(mChannelLock);
  return EraseScreen(uint16_t(1 - mDisplayedScreen));
}

bool CKDR7CaptionDecodeChannel608::DoEndOfCaption() {
  ZUKAutoLock lock(mChannelLock);
  // The mode changes first, so the flip happens in pop-on and the next characters go to the memory
  // just hidden. That memory keeps the old caption until it is erased.
  SetCaptionMode(KDR7_CC608_CapModePopOn);
  SetCurrentScreen(uint16_t(1 - mDisplayedScreen));
  return true;
}

bool CKDR7CaptionDecodeChannel608::DoCarriageReturn() {
  ZUKAutoLock lock(mChannelLock);
  const bool rollUp = mCaptionMode >= KDR7_CC608_CapModeRollUp2 && mCaptionMode <= KDR7_CC608_CapModeRollUp4;
  if (!IsTextChannel()) {
    // In pop-on and paint-on a carriage return has no effect and still counts as handled.
    if (!rollUp) return true;
    // Signed arithmetic, because the window can reach above the screen: base 15 with three rows
    // gives top 13, but base 2 with four rows gives -1, which is raised to 1.
    const int top = int(mRollUpBaseRow) - (int(mCaptionMode) - 1);
    ScrollUp(mDisplayedScreen, uint16_t(top >= 1 ? top : 1), mRollUpBaseRow);
    SetColumn(1);
    // The cursor stays on its row, so the pen reset inside SetRow does not happen.
    ResetPen();
    return true;
  }
  const uint16_t n = mTextModeRowCount;
  // Until the last text row is reached the cursor simply moves down and nothing scrolls. SetRow
  // resets the pen on the way.
  if (mRow < n) {
    SetColumn(1);
    SetRow(uint16_t(mRow + 1));
    return true;
  }
  if (n > 1) {
    // With 15 text rows and base row 15 the top is 1, so the whole screen moves up by one.
    const int top = int(mRollUpBaseRow) - (int(n) - 1);
    ScrollUp(mDisplayedScreen, uint16_t(top >= 1 ? top : 1), mRollUpBaseRow);
    SetColumn(1);
  }
  ResetPen();
  return true;
}

bool CKDR7CaptionDecodeChannel608::DoBackspace() {
  // Nothing lies to the left of column 1, so no cell is cleared.
  if (mColumn == 1) return true;
  ZUKAutoLock lock(mChannelLock);
  // Cleared cells get default attributes, whatever the pen holds.
  if (mColumn == kColumns) InsertCharacter(0, 0, gNoAttributes);
  // Clearing a cell also moves the cursor forward, hence the second step back: from column 10 to
  // 9, clear 9, on to 10, back to 9. In column 32, where the cursor may stand on a written
  // character, both 32 and 31 are cleared and it ends at 31.
  IncrementColumn(-1);
  InsertCharacter(0, 0, gNoAttributes);
  IncrementColumn(-1);
  return true;
}

bool CKDR7CaptionDecodeChannel608::DoDeleteToEndOfRow() {
  ZUKAutoLock lock(mChannelLock);
  const uint16_t screen = WriteScreen();
  // Includes the cell under the cursor. Cursor and pen stay where they are, so following text
  // fills the cleared space.
  for (uint16_t column = mColumn; column <= kColumns; ++column) {
    SetScreenCharacter(screen, mRow, column, 0);
    SetScreenAttributes(screen, mRow, column, gNoAttributes);
  }
  return true;
}

bool CKDR7CaptionDecodeChannel608::DoFlashOn() {
  ZUKAutoLock lock(mChannelLock);
  // From the pen, not a look to the left, as for the attribute commands: a PAC sets the
  // colour afresh, so cells left of the cursor may hold a colour no longer in force.
  KDR7Line21Attributes a = mPenAttributes;
  a.SetFlash(true);
  // Like a mid-row code, Flash On takes up a cell, shown as a space that is not underlined.
  InsertCharacter(KDR7CCFont::GetInstance().GetNoUnderlineSpaceCharacterCode(), 0, a);
  // Makes the following characters flash as well, until a mid-row code or PAC replaces the pen.
  SetPen(a);
  return true;
}

bool CKDR7CaptionDecodeChannel608::DoTextRestart() {
  ZUKAutoLock lock(mChannelLock);
  // On a caption channel this returns false, which Parse608Data counts as a failed pair.
  if (!IsTextChannel()) return false;
  EraseScreen(mDisplayedScreen);
  SetRow(1);
  SetColumn(1);
  // Needed when the cursor was already on row 1, as SetRow then leaves the pen alone.
  ResetPen();
  return true;
}

//---------------------------------------------------------------------------------------------
// Channel selection and parsing

KDR7Line21Channel CKDR7CaptionDecodeChannel608::GetCurrentChannel(uint8_t byte1, uint8_t byte2,
                                                                   KDR7Line21Field field) {
  // Only works out the answer; mChannel is not changed here.
  ZUKAutoLock lock(mChannelLock);
  const KDR7Line21Channel current = mChannel;
  const bool text = IsLine21TextChannel(current);
  const bool field1 = field == KDR7_CC608_Field1;
  const bool dataChannel2 = (byte1 & 0x08) != 0;
  // Numbers the four channels of a kind: field 1 has 0 and 1, field 2 has 2 and 3, and bit 3 of
  // the first byte picks the second of each. A first byte of 0x1C on field 2 gives 3, so CC4 or
  // Text4.
  const int pairIndex = (field1 ? 0 : 2) + (dataChannel2 ? 1 : 0);
  KDR7Line21Channel result = current;
  // The mask removes bit 3 and bit 0, so 0x14, 0x15, 0x1C and 0x1D all match. These second bytes
  // are the commands that start a caption style, so they select a caption channel even from text.
  if ((byte1 & 0xF6) == 0x14 &&
      (byte2 == 0x20 || byte2 == 0x25 || byte2 == 0x26 || byte2 == 0x27 || byte2 == 0x29 || byte2 == 0x2F)) {
    result = KDR7Line21Channel(KDR7_CC608_CC1 + pairIndex);
  } else if ((byte1 & 0xF6) == 0x14 && (byte2 == 0x2A || byte2 == 0x2B)) {
    result = KDR7Line21Channel(KDR7_CC608_Text1 + pairIndex);
  } else if (byte1 >= 0x10 && byte1 <= 0x1F) {
    // Other control codes don't say caption or text, so that part is kept from the current channel
    // and only the number follows the pair.
    result = KDR7Line21Channel((text ? KDR7_CC608_Text1 : KDR7_CC608_CC1) + pairIndex);
  } else if (byte1 >= 0x01 && byte1 <= 0x0F && !field1) {
    // Low codes on field 2 are XDS data. On field 1 they fall through, and like printable
    // characters they keep the current channel.
    result = KDR7_CC608_XDS;
  }
  if (result != current && ZUKDebug::IsActive(kGroupDecode))
    ZUKDebug::Report(kGroupDecode, 5, kSrcFile, __LINE__,
                     GetLogLabel() + ": GetCurrentChannel: " + CursorTag() + "]  Incoming data bytes 0x" +
                         Hex2(byte1) + " 0x" + Hex2(byte2) + " " + KDR7Line21FieldToStr(field) +
                         " will redirect from channel " + KDR7Line21ChannelToStr(current, true) + " to " +
                         KDR7Line21ChannelToStr(result, true));
  return result;
}

bool CKDR7CaptionDecodeChannel608::Parse608Data(uint8_t byte1, uint8_t byte2, std::string& debugText) {
  bool ok = false;
  if (byte1 < 0x10 || byte1 > 0x1F) {
    ok = Parse608CharacterData(byte1, byte2, debugText);
    // An empty pair is mere padding and can arrive in long stretches, so it is counted as a
    // failure but not reported, which would flood the log.
    if (!ok && byte1 == 0 && byte2 == 0) {
      Count(kParseFailed);
      return false;
    }
  } else {
    // Drops the data-channel bit, so 0x1C is handled like 0x14 and the tests below serve both data
    // channels. The caller must already have decided that the pair is for this decoder.
    const uint8_t b = byte1 & 0xF7;
    if (b == 0x17 && byte2 >= 0x21 && byte2 <= 0x23)
      ok = Parse608TabOffsetCommand(byte1, byte2, debugText);
    else if (b == 0x17 && byte2 >= 0x24 && byte2 <= 0x2A)
      ok = Parse608CharacterSetCommand(byte1, byte2, debugText);
    else if (b == 0x17 && byte2 >= 0x2D && byte2 <= 0x2F)
      ok = Parse608AttributeCommand(byte1, byte2, debugText);
    else if (b == 0x10 && byte2 >= 0x20 && byte2 <= 0x2F)
      ok = Parse608AttributeCommand(byte1, byte2, debugText);
    else if ((b == 0x14 || b == 0x15) && byte2 >= 0x20 && byte2 <= 0x2F)
      ok = Parse608MiscCommand(byte1, byte2, debugText);
    else if (byte2 >= 0x40 && byte2 <= 0x7F)
      ok = Parse608PACCommand(byte1, byte2, debugText);
    else if (b == 0x11 && byte2 >= 0x20 && byte2 <= 0x2F)
      ok = Parse608MidRowCommand(byte1, byte2, debugText);
    else if (b == 0x11 && byte2 >= 0x30 && byte2 <= 0x3F)
      ok = Parse608SpecialCharacter(byte1, byte2, debugText);
    else if ((b == 0x12 || b == 0x13) && byte2 >= 0x20 && byte2 <= 0x3F)
      ok = Parse608SpecialCharacter(byte1, byte2, debugText);
    else {
      // Still a success: the pair is well formed and is only noted in the log.
      debugText = "Unknown command code!";
      ok = true;
    }
  }
  // The message head is built only when a message is made.
  auto head = [&] { return GetLogLabel() + ": Parse608Data: Incoming data bytes x" + Hex2(byte1) + "|x" + Hex2(byte2); };
  if (ok) {
    // The text is built only when the group is active, as this runs for every pair that parses.
    if (!debugText.empty() && ZUKDebug::IsActive(kGroupChannel))
      ZUKDebug::Report(kGroupChannel, 7, kSrcFile, __LINE__, head() + ": '" + debugText + "'");
    Count(kParsedOK);
    return true;
  }
  ZUKDebug::Report(kGroupChannel, 3, kSrcFile, __LINE__, debugText.empty() ? head() : head() + ": " + debugText);
  Count(kParseFailed);
  return false;
}

bool CKDR7CaptionDecodeChannel608::Parse608CharacterData(uint8_t byte1, uint8_t byte2, std::string& debugText) {
  // True only if both bytes are 0xFF; such a pair is refused and not counted as plain characters.
  if ((byte1 & byte2) == 0xFF) return false;
  // The code of the first glyph is the lowest one that can be drawn. Lower bytes are skipped, so
  // 'A' followed by a zero filler inserts a single character.
  const uint8_t first = KDR7CCFont::GlyphIndexToCharacterCode(0);
  bool inserted = false;
  for (uint8_t b : {byte1, byte2}) {
    if (b >= first) {
      InsertCharacter(b, 0);
      debugText += char(b);
      inserted = true;
    }
  }
  // Counts pairs, not characters: two letters in one pair add 1.
  Count(kPlainChars);
  return inserted;
}

bool CKDR7CaptionDecodeChannel608::Parse608CharacterSetCommand(uint8_t, uint8_t byte2, std::string& debugText) {
  static const char* const names[7] = {
      "Select KDR7_CC608_DefaultCharacterSet",   "Select KDR7_CC608_DoubleSizeCharacterSet",
      "Select KDR7_CC608_PrivateCharacterSet1",  "Select KDR7_CC608_PrivateCharacterSet2",
      "Select KDR7_CC608_PRChinaCharacterSet",   "Select KDR7_CC608_KoreanCharacterSet",
      "Select KDR7_CC608_RegisteredCharacterSet1"};
  debugText.clear();
  // 0x24 is the first set and 0x2A the seventh. The choice applies to characters inserted from now
  // on; stored cells keep the set in their own top byte.
  if (byte2 >= 0x24 && byte2 <= 0x2A) {
    mCharacterSet = KDR7Line21CharacterSet(byte2 - 0x24);
    debugText = names[byte2 - 0x24];
  } else {
    mCharacterSet = KDR7_CC608_DefaultCharacterSet;
  }
  Count(kCharacterSetCmds);
  return true;
}

bool CKDR7CaptionDecodeChannel608::Parse608AttributeCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) {
  ZUKAutoLock lock(mChannelLock);
  debugText.clear();
  // The pen, not a look to the left along the row, gives the attributes in
  // effect: CEA-608 has every PAC set colour and italics afresh (an indent PAC
  // white), so after a red mid-row code and an indent PAC a background code
  // gives white on that background, not red left over from the earlier cell.
  KDR7Line21Attributes a = mPenAttributes;
  const uint8_t b = byte1 & 0xF7;
  if (b == 0x10 && byte2 >= 0x20 && byte2 <= 0x2F) {
    static const char colorLetters[8] = {'W', 'G', 'B', 'C', 'R', 'Y', 'M', 'A'};
    // The colour is in the upper bits and the lowest bit asks for semi-transparent: 0x25 gives
    // colour 2, blue, semi-transparent, shown as "[BBS]".
    const uint8_t n = uint8_t((byte2 - 0x20) / 2);
    const bool semi = (byte2 & 1) != 0;
    a.SetBGColor(KDR7Line21Color(n));
    a.SetOpacity(semi ? KDR7_CC608_SemiTransparent : KDR7_CC608_Opaque);
    debugText = std::string("[B") + colorLetters[n] + (semi ? "S]" : "O]");
  } else if (byte2 == 0x2D) {
    // Only the opacity changes, so the pen's background colour is still there if a later code
    // makes it visible.
    a.SetOpacity(KDR7_CC608_Transparent);
    debugText = "[BT] ";
  } else if (byte2 == 0x2E) {
    // The black foreground has no place among the mid-row colours, so it has two codes of its own,
    // and each sets the underline one way or the other.
    a.SetFGColor(KDR7_CC608_Black);
    a.SetUnderline(false);
    debugText = "[FA] ";
  } else if (byte2 == 0x2F) {
    a.SetFGColor(KDR7_CC608_Black);
    a.SetUnderline(true);
    debugText = "[FAU]";
  }
  debugText += " " + KDR7Line21AttributesToStr(a);
  // Marks the cell under the cursor without writing a character or advancing, so empty cells to
  // the right pick up the new background through GetCharacterAttributes.
  SetAttributes(mRow, mColumn, a);
  SetPen(a);
  Count(kAttributeCmds);
  return true;
}

bool CKDR7CaptionDecodeChannel608::Parse608PACCommand(uint8_t byte1, uint8_t byte2, std::string& debugText) {
  ZUKAutoLock lock(mChannelLock);
  static const char* const colorTexts[8] = {"PAC: White", "PAC: Green", "PAC: Blue",    "PAC: Cyan",
                                            "PAC: Red",   "PAC: Yellow", "PAC: Magenta", "PAC: Italics"};
  // Starts from defaults, not from the pen, so flash, background and italics left over from
  // earlier codes end here.
  KDR7Line21Attributes p;
  uint16_t row = uint16_t(kPacRows[byte1 & 0x07] + (byte2 >= 0x60 ? 1 : 0));
  // Folds the codes for the second row onto those for the first, so one decoding serves both: 0x14
  // 0x70 is row 15 with k 0x50.
  const uint8_t k = byte2 >= 0x60 ? uint8_t(byte2 - 0x20) : byte2;
  uint16_t column = 1;
  bool indent = false;
  if (k < 0x50) {
    // Two codes per colour, plain and underlined: 0x48 gives 4, red, and 0x4E gives 7, which
    // stands for italics.
    const uint8_t index = uint8_t((k - 0x40) / 2);
    debugText = colorTexts[index];
    if (index == 7)
      p.SetItalic(true);
    else
      p.SetFGColor(KDR7Line21Color(index));
  } else {
    debugText = "PAC: Indent";
    // Indents go in steps of four columns: k 0x56 gives 1 + 4 * 3 = 13, and the highest, 0x5E,
    // gives 29.
    column = uint16_t(1 + 4 * ((k - 0x50) / 2));
    indent = true;
  }
  if (k & 1) p.SetUnderline(true);
  // Text channels take the column and the attributes but keep their own row, which carriage
  // returns control.
  if (!IsTextChannel()) {
    const bool rollUp = mCaptionMode >= KDR7_CC608_CapModeRollUp2 && mCaptionMode <= KDR7_CC608_CapModeRollUp4;
    if (rollUp) {
      const uint16_t height = uint16_t(mCaptionMode);
      // The window has to fit above its base: in three-row roll-up a PAC for row 1 is treated as
      // row 3.
      if (row < height) row = height;
      // Takes the text along to the new base before the cursor follows; a PAC for the present base
      // leaves the text in place.
      if (row != mRollUpBaseRow) MoveRollUpWindow(row);
    }
    // This may reset the pen, so the new pen is set after the cursor is placed.
    SetRow(row);
  }
  SetColumn(column);
  if (indent) SetAttributes(row, column, p);
  // The PAC's colour, italics and underline apply to the characters that follow.
  SetPen(p);
  Count(kPACCmds);
  return true;
}

bool CKDR7CaptionDecodeChannel608::Parse608MidRowCommand(uint8_t, uint8_t byte2, std::string& debugText) {
  ZUKAutoLock lock(mChannelLock);
  // From the pen, as for the attribute commands: what the last PAC or code set.
  KDR7Line21Attributes a = mPenAttributes;
  // A mid-row code ends flashing and returns the background to opaque black, whatever the pen had.
  a.SetFlash(false);
  a.SetBGColor(KDR7_CC608_Black);
  a.SetOpacity(KDR7_CC608_Opaque);
  if (byte2 <= 0x2D) {
    // 0x28 gives (0x28 - 0x20) / 2 = 4, red, and 0x29 the same colour underlined. A colour code
    // also turns italics off.
    a.SetFGColor(KDR7Line21Color((byte2 - 0x20) / 2));
    a.SetItalic(false);
    a.SetUnderline((byte2 & 1) != 0);
  } else {
    // The two italics codes say nothing about colour, so that of the pen stays in force.
    a.SetItalic(true);
    a.SetUnderline(byte2 == 0x2F);
  }
  debugText = "Attribute: " + KDR7Line21AttributesToStr(a);
  // The code itself occupies one cell, which appears as a space without underline.
  InsertCharacter(KDR7CCFont::GetInstance().GetNoUnderlineSpaceCharacterCode(), 0, a);
  SetPen(a);
  Count(kMidRowCmds);
  return true;
}

bool CKDR7CaptionDecodeChannel608::Parse608SpecialCharacter(uint8_t byte1, uint8_t byte2, std::string& debugText) {
  ZUKAutoLock lock(mChannelLock);
  debugText.clear();
  const uint8_t b = byte1 & 0xF7;
  // With a plain 'E' sent first into column 5, the cursor stands at 6; the extended pair then goes
  // back and overwrites column 5. Characters from the 0x11 group have no substitute and are
  // written at the cursor.
  if (b == 0x12 || b == 0x13) {
    // An extended character replaces the standard substitute sent before it, in that
    // substitute's own cell (also in column 32, where the cursor does not advance).
    if (mLastCharRow == mRow && (mLastCharColumn + 1 == mColumn || mLastCharColumn == mColumn))
      SetColumn(mLastCharColumn);
  }
  InsertCharacter(byte1, byte2);
  Count(kSpecialChars);
  return true;
}

bool CKDR7CaptionDecodeChannel608::Parse608TabOffsetCommand(uint8_t, uint8_t byte2, std::string& debugText) {
  debugText.clear();
  int n = 0;
  if (byte2 >= 0x21 && byte2 <= 0x23) {
    // 0x22 moves two columns right. The cells passed over keep their contents, and the cursor
    // stops at column 32.
    n = byte2 - 0x20;
    debugText = "[TO" + std::to_string(n) + "] Tab Offset " + std::to_string(n) + " Column";
    Count(kTabOffsetCmds);
  }
  return IncrementColumn(n);
}

bool CKDR7CaptionDecodeChannel608::Parse608MiscCommand(uint8_t, uint8_t byte2, std::string& debugText) {
  // The text is set whether or not the command succeeds, so a failure report still names it. byte1
  // plays no part: both first bytes accepted by Parse608Data lead to the same commands.
  bool ok = true;
  switch (byte2) {
    case 0x20: ok = DoResumeCaptionLoading(); debugText = "[RCL] Resume Caption Loading"; break;
    case 0x21: ok = DoBackspace(); debugText = "[BS]  Backspace"; break;
    // The alarm codes are recognised and counted but change nothing.
    case 0x22: debugText = "[AOF] Alarm Off"; break;
    case 0x23: debugText = "[AON] Alarm On"; break;
    case 0x24: ok = DoDeleteToEndOfRow(); debugText = "[DER] Delete to End of Row"; break;
    case 0x25: ok = DoRollUpCaption(2); debugText = "[RU2] Roll up Captions 2 Rows"; break;
    case 0x26: ok = DoRollUpCaption(3); debugText = "[RU3] Roll up Captions 3 Rows"; break;
    case 0x27: ok = DoRollUpCaption(4); debugText = "[RU4] Roll up Captions 4 Rows"; break;
    case 0x28: ok = DoFlashOn(); debugText = "[FON] Flash On"; break;
    case 0x29: ok = DoResumeDirectCaptioning(); debugText = "[RDC] Resume Direct Captioning"; break;
    case 0x2A: ok = DoTextRestart(); debugText = "[TR]  Text Restart"; break;
    case 0x2B: ok = DoResumeTextDisplay(); debugText = "[RTD] Resume Text Display"; break;
    case 0x2C: ok = DoEraseDisplayedMemory(); debugText = "[EDM] Erase Displayed Memory"; break;
    case 0x2D: ok = DoCarriageReturn(); debugText = "[CR]  Carriage Return"; break;
    case 0x2E: ok = DoEraseNonDisplayedMemory(); debugText = "[ENM] Erase Non-displayed Memory"; break;
    case 0x2F: ok = DoEndOfCaption(); debugText = "[EOC] End of Caption (flip memories)"; break;
    default: debugText.clear(); break;
  }
  // Counts failed commands too, such as a text restart on a caption channel.
  Count(kMiscCmds);
  return ok;
}

//---------------------------------------------------------------------------------------------
// Notifications

void CKDR7CaptionDecodeChannel608::Notify_ChannelChanged(KDR7Line21Channel oldChannel,
                                                         KDR7Line21Channel newChannel) const {
  // The callback runs at once on the thread that made the change, with mChannelLock held and the
  // new value already stored. Slow work in it holds up other users of the decoder.
  if (mCallback) mCallback(mCallbackUserData, KDR7Caption608ChangeInfo(oldChannel, newChannel));
  if (ZUKDebug::IsActive(kGroupChannel))
    ZUKDebug::Report(kGroupChannel, 6, kSrcFile, __LINE__,
                     GetLogLabel() + ": Notify_ChannelChanged: " + CursorTag() + "]  Channel changed:  " +
                         KDR7Line21ChannelToStr(oldChannel, true) + "  ==>  " + KDR7Line21ChannelToStr(newChannel, true));
}

void CKDR7CaptionDecodeChannel608::Notify_CurrentRowChanged(uint16_t oldRow, uint16_t newRow) const {
  if (mCallback)
    mCallback(mCallbackUserData, KDR7Caption608ChangeInfo(mChannel, KDR7Caption608ChangeInfo::kRowChanged, oldRow, newRow));
  if (ZUKDebug::IsActive(kGroupChannel))
    ZUKDebug::Report(kGroupChannel, 6, kSrcFile, __LINE__,
                     GetLogLabel() + ": Notify_CurrentRowChanged: " + CursorTag() + "]  Row changed:  " +
                         std::to_string(oldRow) + "  ==>  " + std::to_string(newRow));
}

void CKDR7CaptionDecodeChannel608::Notify_CurrentColumnChanged(uint16_t oldColumn, uint16_t newColumn) const {
  if (mCallback)
    mCallback(mCallbackUserData,
              KDR7Caption608ChangeInfo(mChannel, KDR7Caption608ChangeInfo::kColumnChanged, oldColumn, newColumn));
  if (ZUKDebug::IsActive(kGroupChannel))
    ZUKDebug::Report(kGroupChannel, 6, kSrcFile, __LINE__,
                     GetLogLabel() + ": Notify_CurrentColumnChanged: " + CursorTag() + "]  Column changed:  " +
                         std::to_string(oldColumn) + "  ==>  " + std::to_string(newColumn));
}

void CKDR7CaptionDecodeChannel608::Notify_CurrentScreenChanged(uint16_t oldScreen, uint16_t newScreen) const {
  if (mCallback)
    mCallback(mCallbackUserData,
              KDR7Caption608ChangeInfo(mChannel, KDR7Caption608ChangeInfo::kScreenChanged, oldScreen, newScreen));
  // A flip is reported in the screen group, not in the channel group used for row, column and
  // mode.
  if (ZUKDebug::IsActive(kGroupScreen))
    ZUKDebug::Report(kGroupScreen, 5, kSrcFile, __LINE__,
                     GetLogLabel() + ": Notify_CurrentScreenChanged: " + CursorTag() + "]  Screen changed:  " +
                         std::to_string(oldScreen) + "  ==>  " + std::to_string(newScreen));
}

void CKDR7CaptionDecodeChannel608::Notify_CaptionModeChanged(KDR7Line21Mode oldMode, KDR7Line21Mode newMode) const {
  if (mCallback)
    mCallback(mCallbackUserData, KDR7Caption608ChangeInfo(mChannel, KDR7Caption608ChangeInfo::kModeChanged,
                                                          uint16_t(oldMode), uint16_t(newMode)));
  if (ZUKDebug::IsActive(kGroupChannel))
    ZUKDebug::Report(kGroupChannel, 5, kSrcFile, __LINE__,
                     GetLogLabel() + ": Notify_CaptionModeChanged: " + CursorTag() + "]  Mode changed:  " +
                         KDR7Line21ModeToStr(oldMode) + "  ==>  " + KDR7Line21ModeToStr(newMode));
}

void CKDR7CaptionDecodeChannel608::Notify_ScreenCharChanged(uint16_t screen, uint16_t row, uint16_t column,
                                                            uint32_t oldCodePoint, uint32_t newCodePoint) const {
  if (mCallback)
    mCallback(mCallbackUserData,
              KDR7Caption608ChangeInfo(mChannel, mDisplayedScreen, row, column, oldCodePoint, newCodePoint));
  // Tested after the callback, so the debug group and the row and column filters limit only the
  // log, never what the subscriber receives.
  if (!ZUKDebug::IsActive(kGroupScreen)) return;
  // An empty set means no filter, so each row passes.
  if (!mDebugRows.empty() && !mDebugRows.count(row)) return;
  if (!mDebugColumns.empty() && !mDebugColumns.count(column)) return;
  auto cp = [](uint32_t v) { return Hex2(v >> 24) + Hex2(v >> 8) + Hex2(v) + CodePointText(v); };
  ZUKDebug::Report(kGroupScreen, 5, kSrcFile, __LINE__,
                   GetLogLabel() + ": Notify_ScreenCharChanged: " + CursorTag() + "]  Character changed at [S" +
                       std::to_string(screen) + "R" + Dec2(row) + "C" + Dec2(column) + "]:  0x" + cp(oldCodePoint) +
                       "  ==>  0x" + cp(newCodePoint));
}

void CKDR7CaptionDecodeChannel608::Notify_ScreenAttrChanged(uint16_t screen, uint16_t row, uint16_t column,
                                                            const KDR7Line21Attributes& oldAttributes,
                                                            const KDR7Line21Attributes& newAttributes) const {
  if (mCallback)
    mCallback(mCallbackUserData,
              KDR7Caption608ChangeInfo(mChannel, mDisplayedScreen, row, column, oldAttributes, newAttributes));
  if (!ZUKDebug::IsActive(kGroupScreen)) return;
  if (!mDebugRows.empty() && !mDebugRows.count(row)) return;
  if (!mDebugColumns.empty() && !mDebugColumns.count(column)) return;
  ZUKDebug::Report(kGroupScreen, 5, kSrcFile, __LINE__,
                   GetLogLabel() + ": Notify_ScreenAttrChanged: " + CursorTag() + "]  Screen " +
                       std::to_string(screen) + " Row " + Dec2(row) + " Col " + Dec2(column) +
                       " attribute changed to '" + KDR7Line21AttributesToStr(newAttributes) + "' (was '" +
                       KDR7Line21AttributesToStr(oldAttributes) + "')");
}

bool CKDR7CaptionDecodeChannel608::SubscribeChangeNotification(KDR7Caption608ChangeNotifier callback,
                                                               void* userData) {
  // There is room for one subscriber: a second subscription replaces the first without telling it.
  // userData is handed back unchanged with each notification.
  mCallback = callback;
  mCallbackUserData = userData;
  return true;
}

bool CKDR7CaptionDecodeChannel608::UnsubscribeChangeNotification(KDR7Caption608ChangeNotifier callback,
                                                                 void* userData) {
  // Both values have to match, so a former subscriber can't remove the one that replaced it.
  if (callback != mCallback || userData != mCallbackUserData) return false;
  mCallback = nullptr;
  mCallbackUserData = nullptr;
  return true;
}

//---------------------------------------------------------------------------------------------
// Debug views

namespace {
void FillInterestSet(std::set<int>& set, uint16_t first, uint16_t last, bool keep) {
  // Without keep the earlier choice is dropped first. Together with first above last, which adds
  // nothing, this is the way to turn filtering off.
  if (!keep) set.clear();
  if (first > last) return;
  // The counter is wider than the limits, so a last of 65535 ends the loop instead of wrapping
  // round to 0.
  for (uint32_t v = first; v <= last; ++v) set.insert(int(v));
}
}  // namespace

void CKDR7CaptionDecodeChannel608::SetDebugRowsOfInterest(uint16_t first, uint16_t last, bool keep) {
  FillInterestSet(mDebugRows, first, last, keep);
  if (ZUKDebug::IsActive(kGroupScreen))
    ZUKDebug::Report(kGroupScreen, 7, kSrcFile, __LINE__,
                     GetLogLabel() + ": SetDebugRowsOfInterest: " +
                         (mDebugRows.empty() ? std::string("Not filtering rows")
                                             : "Filtering rows " + Line21RowSetToString(mDebugRows)));
}

void CKDR7CaptionDecodeChannel608::SetDebugColumnsOfInterest(uint16_t first, uint16_t last, bool keep) {
  FillInterestSet(mDebugColumns, first, last, keep);
  if (ZUKDebug::IsActive(kGroupScreen))
    ZUKDebug::Report(kGroupScreen, 7, kSrcFile, __LINE__,
                     GetLogLabel() + ": SetDebugColumnsOfInterest: " +
                         (mDebugColumns.empty() ? std::string("Not filtering columns")
                                                : "Filtering columns " + Line21RowSetToString(mDebugColumns)));
}

std::string CKDR7CaptionDecodeChannel608::GetDebugPrintRow(uint16_t row, bool showCharacters) {
  ZUKAutoLock lock(mChannelLock);
  std::string text;
  // The attributes in effect so far in the row (see GetCharacterAttributes), carried along
  // rather than searched for again at every column. A cell that holds a character shows its
  // own attributes: characters are written with the pen, so theirs are the ones in force.
  KDR7Line21Attributes inEffect = gNoAttributes;
  for (uint16_t column = 1; column <= kColumns; ++column) {
    if (showCharacters) {
      const std::string utf8 =
          (row >= 1 && row <= kRows) ? KDR7CC608CodePointToUtf8String(CellCharacter(mDisplayedScreen, row, column))
                                     : std::string();
      // An empty or unprintable cell becomes a space, so the row keeps its 32 columns.
      text += utf8.empty() ? " " : utf8;
    } else if (row < 1 || row > kRows) {
      // Four characters per cell, to match the 128-column frame drawn by GetDebugPrintScreen.
      text += " xxx";
    } else if (mDisplayedScreen > 1) {
      text += ' ';
      text += gNoAttributes.GetHexString();
    } else {
      const KDR7Line21Attributes own = CellAttributes(mDisplayedScreen, row, column);
      if (!IsDefault(own)) inEffect = own;
      text += ' ';
      text += (CellCharacter(mDisplayedScreen, row, column) ? own : inEffect).GetHexString();
    }
  }
  return text;
}

std::string CKDR7CaptionDecodeChannel608::GetDebugPrintScreen(bool showCharacters) {
  ZUKAutoLock lock(mChannelLock);
  // Characters take one column per cell, attributes four: a space and the hexadecimal form.
  const int width = showCharacters ? 32 : 128;
  std::string line;
  for (int i = 0; i < width; ++i) line += gThinBox[5];
  std::string text = std::string(gThinBox[0]) + line + gThinBox[1] + "\n";
  for (uint16_t row = 1; row <= kRows; ++row)
    text += std::string(gThinBox[4]) + GetDebugPrintRow(row, showCharacters) + gThinBox[4] + "\n";
  text += std::string(gThinBox[2]) + line + gThinBox[3] + "\n";
  return text;
}

//---------------------------------------------------------------------------------------------
// On-air readers and screen content

std::string CKDR7CaptionDecodeChannel608::GetOnAirCharacter(uint16_t row, uint16_t column) {
  // An empty string means the position is off the grid, whereas an empty cell gives a space, so
  // callers can tell the two apart.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return std::string();
  ZUKAutoLock lock(mChannelLock);
  const std::string text = KDR7CC608CodePointToUtf8String(GetScreenCharacter(mDisplayedScreen, row, column));
  return text.empty() ? " " : text;
}

std::string CKDR7CaptionDecodeChannel608::GetOnAirCharacterWithAttributes(uint16_t row, uint16_t column,
                                                                          KDR7Line21Attributes& attributes) {
  attributes = gNoAttributes;
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return std::string();
  // Held over both reads, so the character and its attributes come from the same state of the
  // displayed memory.
  ZUKAutoLock lock(mChannelLock);
  GetCharacterAttributes(mDisplayedScreen, row, column, attributes);
  return GetOnAirCharacter(row, column);
}

uint16_t CKDR7CaptionDecodeChannel608::GetOnAirUTF16CharacterWithAttributes(uint16_t row, uint16_t column,
                                                                            KDR7Line21Attributes& attributes) {
  attributes = gNoAttributes;
  // Outside the grid the result is 0 and the attributes are the defaults set above.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0;
  ZUKAutoLock lock(mChannelLock);
  GetCharacterAttributes(mDisplayedScreen, row, column, attributes);
  return KDR7CC608CodePointToUtf16Char(GetScreenCharacter(mDisplayedScreen, row, column));
}

uint8_t CKDR7CaptionDecodeChannel608::GetOnAirCharacter(uint16_t row, uint16_t column,
                                                        KDR7Line21Attributes& attributes) {
  attributes = gNoAttributes;
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 0;
  ZUKAutoLock lock(mChannelLock);
  GetCharacterAttributes(mDisplayedScreen, row, column, attributes);
  // Returns the font's code for the cell, which need not be either of the bytes received.
  return KDR7CCFont::GetInstance().GetCCFontCharCode(GetScreenCharacter(mDisplayedScreen, row, column));
}

KDR7Line21CharacterSet CKDR7CaptionDecodeChannel608::GetOnAirCharacterSet(uint16_t row, uint16_t column) {
  // The number of sets is not itself a set, so it serves as the answer for a position off the
  // grid.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return KDR7_CC608_NumCharacterSets;
  ZUKAutoLock lock(mChannelLock);
  // Reads back the top byte that InsertCharacter stored. An empty cell gives 0, the default set.
  return KDR7Line21CharacterSet(GetScreenCharacter(mDisplayedScreen, row, column) >> 24);
}

KDR7Line21ScreenContent& CKDR7CaptionDecodeChannel608::GetScreenContent(KDR7Line21ScreenContent& content,
                                                                        uint16_t screen) {
  // Cleared before the screen check, so a bad screen number gives empty content, not what the
  // caller passed in.
  content = KDR7Line21ScreenContent();
  if (screen > 1) return content;
  ZUKAutoLock lock(mChannelLock);
  for (uint16_t row = 1; row <= kRows; ++row) {
    KDR7Line21Attributes runAttributes;
    KDR7Line21ScreenContent::CellTexts texts;
    uint16_t runStart = 0;
    bool open = false;
    // Hands over the collected cells as one run and gets ready for the next; the run's length is
    // the number of texts, one for each cell.
    auto closeRun = [&]() {
      content.insert(KDR7Line21CharRun(runStart, uint16_t(texts.size())), texts, runAttributes);
      texts.clear();
      open = false;
    };
    auto cellText = [&](uint16_t column) {
      return KDR7CC608CodePointToUtf8String(CellCharacter(screen, row, column));
    };
    for (uint16_t column = 1; column <= kColumns; ++column) {
      const uint32_t code = CellCharacter(screen, row, column);
      // Cells are numbered from 0 along the rows: row 2, column 1 is 32. SetScreenContent converts
      // the same numbering back.
      const uint16_t pos = uint16_t((row - 1) * kColumns + (column - 1));
      if (!open && code) {
        GetCharacterAttributes(screen, row, column, runAttributes);
        const std::string text = cellText(column);
        // A code without a text form still needs an entry, or the run would be one cell too short.
        texts.push_back(text.empty() ? " " : text);
        runStart = pos;
        open = true;
        // Names the cell to the left of the run, which is column 0 when the run starts in column
        // 1.
        content.addNonUnderlinedSpace(row, uint16_t(column - 1));
      } else if (open && code) {
        // A run goes on while the cell's own stored attributes are the run's: a plain character
        // after an attribute cell starts a run of its own, with the attributes in effect there.
        if (CellAttributes(screen, row, column).GetHashKey() == runAttributes.GetHashKey()) {
          texts.push_back(cellText(column));
        } else {
          // The attributes changed without a gap, so this cell closes one run and opens the next.
          closeRun();
          GetCharacterAttributes(screen, row, column, runAttributes);
          const std::string text = cellText(column);
          texts.push_back(text.empty() ? " " : text);
          runStart = pos;
          open = true;
        }
      } else if (open && !code) {
        closeRun();
        content.addNonUnderlinedSpace(row, column);
      }
    }
    // A run that reaches column 32 is still open here. It is closed at the end of its row, so no
    // run continues on the next one.
    if (!texts.empty()) {
      // Worked out before closeRun empties the texts. A run of 3 cells from position 61 covers
      // columns 30 to 32, so next is 29 + 1 + 3 = 33.
      const uint16_t next = uint16_t(runStart % kColumns + 1 + texts.size());
      closeRun();
      content.addNonUnderlinedSpace(row, next);
    }
  }
  return content;
}

// Writes straight into the chosen memory without moving the cursor or using the pen. A failure
// part of the way through leaves the cells already written in place.
bool CKDR7CaptionDecodeChannel608::SetScreenContent(const KDR7Line21CharRun& run, const std::string& utf8Text,
                                                    const KDR7Line21Attributes& attributes, uint16_t screen) {
  // An empty run has no last cell to stop at: writing would run on to the end of the screen.
  if (screen > 1 || run.empty()) return false;
  ZUKAutoLock lock(mChannelLock);
  uint32_t p = run.start;
  const uint32_t last = run.end();
  for (size_t i = 0;; ++i) {
    // Past the end of the text the last character repeats (Utf8GetCharacter gives it again).
    const std::string ch = CUtf8Helpers::Utf8GetCharacter(utf8Text, i);
    // An empty text fails here on the first pass, before any cell is changed.
    if (ch.empty()) return false;
    const std::string bytes = CUtf8Helpers::Utf8ToCEA608String(ch, KDR7_CC608_CC1);
    if (bytes.empty() || (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] == 0)) return false;
    // One byte: a basic character; two: a special character; three: a fallback byte and the
    // extended pair, of which the extended pair is the character itself.
    uint32_t codePoint;
    // Builds the layout used by InsertCharacter with a zero character set: "A" becomes 0x4100, and
    // of three bytes the first, the fallback, is skipped.
    if (bytes.size() == 1)
      codePoint = uint32_t(uint8_t(bytes[0])) << 8;
    else if (bytes.size() == 2)
      codePoint = (uint32_t(uint8_t(bytes[0])) << 8) | uint8_t(bytes[1]);
    else
      codePoint = (uint32_t(uint8_t(bytes[1])) << 8) | uint8_t(bytes[2]);
    // Position 479 gives row 14 + 1 = 15 and column 31 + 1 = 32, the last cell.
    const uint16_t row = uint16_t(p / kColumns + 1), column = uint16_t(p % kColumns + 1);
    if (!SetScreenCharacter(screen, row, column, codePoint) || !SetScreenAttributes(screen, row, column, attributes))
      return false;
    // The end of the run is inclusive, so the test follows the write. The second condition stops a
    // run that would go on past the bottom right cell.
    if (p == last || p == 479) return true;
    ++p;
  }
}
