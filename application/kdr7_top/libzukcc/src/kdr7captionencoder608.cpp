// CEA-608 encoder.
#include "kdr7captionencoder608.h"

#include <cstring>
#include <new>
#include <sstream>
#include <vector>

#include "kdr7enumstrings.h"
#include "kdr7lineconvert.h"
#include "kdr7sdkutils.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"

namespace {
const char* const kSrcFile = "libzukcc/src/kdr7captionencoder608";
// Shared by all encoders in the process and raised atomically, so that each new encoder gets its
// own number for its log label.
volatile uint32_t gInstanceTally = 0;

// Caption-channel control codes: the CC1 value, with CC2, CC3 and CC4 replacing the first byte.
enum CaptionCode : uint16_t {
  // CaptionCommand keeps only the low byte of these values and looks the first byte up again for
  // every channel, CC1 included.
  kRCL = 0x1420,
  kRU2 = 0x1425,
  kRU3 = 0x1426,
  kRU4 = 0x1427,
  kRDC = 0x1429,
  kEDM = 0x142C,
  kCR = 0x142D,
  kEOC = 0x142F,
};

// The channel value is used as an index from CC1 to CC4, and anything above CC4 falls back to the
// CC1 first byte. CC3 with kEDM, for example, gives 0x152C.
uint16_t CaptionCommand(KDR7Line21Channel channel, CaptionCode code) {
  static const uint8_t kFirstByte[4] = {0x14, 0x1C, 0x15, 0x1D};  // CC1..CC4
  const uint8_t first = channel <= KDR7_CC608_CC4 ? kFirstByte[channel] : kFirstByte[0];
  return uint16_t((first << 8) | (code & 0xFF));
}

// Text-mode codes by channel: zero for the caption channels and XDS.
const uint16_t TR_commands[9] = {0, 0, 0, 0, 0x142A, 0x1C2A, 0x152A, 0x1D2A, 0};
// All three text tables are indexed directly by the channel value, so their nine slots must keep
// the order CC1 to CC4, Text1 to Text4, XDS.
const uint16_t RTD_commands[9] = {0, 0, 0, 0, 0x142B, 0x1C2B, 0x152B, 0x1D2B, 0};
const uint16_t CR_commands[9] = {0, 0, 0, 0, 0x142D, 0x1C2D, 0x152D, 0x1D2D, 0};

// Each field carries two data channels. The second one is marked by adding 0x08 to the first byte
// of a code, which is why CC2 and CC4 are treated alike here: the field itself already separates
// them.
bool IsDataChannel2(KDR7Line21Channel channel) {
  return channel == KDR7_CC608_CC2 || channel == KDR7_CC608_CC4 || channel == KDR7_CC608_Text2 ||
         channel == KDR7_CC608_Text4;
}

// Moves the cursor right without erasing the cells it passes. One code covers 1 to 3 columns, so
// callers split longer moves; two columns on CC1 give 0x1722.
uint16_t TabOffset(KDR7Line21Channel channel, uint16_t columns) {
  const uint8_t first = IsDataChannel2(channel) ? 0x1F : 0x17;
  return uint16_t((first << 8) | (0x20 + columns));
}

// Preamble address codes by row (1-15): first byte and second-byte base, data channel 1.
const uint8_t kPACFirstByte[15] = {0x11, 0x11, 0x12, 0x12, 0x15, 0x15, 0x16, 0x16,
                                   0x17, 0x17, 0x10, 0x13, 0x13, 0x14, 0x14};
// Two rows usually share a first byte, and the base 0x40 or 0x60 tells them apart: rows 14 and 15
// both use 0x14. Row 11 has 0x10 to itself. Both tables are indexed by row minus 1, so the row
// must be clamped first.
const uint8_t kPACBase[15] = {0x40, 0x60, 0x40, 0x60, 0x40, 0x60, 0x40, 0x60, 0x40, 0x60, 0x40, 0x40, 0x60, 0x40, 0x60};

// Keeps the row within 1 to 15, so that row minus 1 is a valid index into the PAC tables.
uint16_t ClampRow(uint16_t row) { return row < 1 ? 1 : (row > 15 ? 15 : row); }
uint16_t ClampColumn(uint16_t column) { return column < 1 ? 1 : (column > 32 ? 32 : column); }

// Colour value of a PAC or mid-row code: white 0, green 2, ... magenta 0x0C; black is sent as white.
uint8_t ColorValue(KDR7Line21Color color) { return (color >= KDR7_CC608_Black) ? 0 : uint8_t(2 * unsigned(color)); }

// One row of a caption, prepared: CEA-608 bytes and the screen cells they take.
struct PreparedRow {
  // Ready for Add608String: two-byte codes are already doubled and padded here, so the length of
  // this string is not the width of the row.
  std::string bytes;
  // Counted apart from the bytes because a doubled two-byte code occupies four bytes but at most
  // one screen cell.
  uint32_t cells = 0;
};

// Cuts the text into rows (at most four; a line feed ending the fourth row ignores the rest),
// pads a two-byte code to a whole byte pair and sends it twice. False with `error` set for a
// two-byte code missing its second byte or a row wider than 32 cells.
bool PrepareRows(const std::string& text, bool allowRows, std::vector<PreparedRow>& rows, std::string& error) {
  // There is at least one row from here on, even for empty text, so rows.back() and a caller's
  // rows[0] are valid.
  rows.assign(1, PreparedRow());
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = uint8_t(text[i]);
    PreparedRow& row = rows.back();
    if (b == 0x0A && allowRows) {
      // A line feed after the fourth row stops the whole scan, so nothing behind it is examined,
      // not even an incomplete two-byte code.
      if (rows.size() == CKDR7CaptionEncoder608::kMaxCaptionRows) break;
      // Growing the vector can move its elements and leave the reference `row` dangling; it is not
      // used again in this pass and is fetched anew in the next.
      rows.push_back(PreparedRow());
    } else if (b >= 0x20) {
      row.bytes += char(b);
      ++row.cells;
    } else {
      // Bytes below 0x20 open a two-byte code. When rows are not allowed this would include a line
      // feed, which is why EnqueueRollUpMessage refuses text containing one beforehand.
      if (i + 1 >= text.size()) {
        error = "Two-byte code 0x" + std::to_string(unsigned(b)) + " at the end of the text has no second byte";
        return false;
      }
      // The second byte is consumed here, so it is never taken for a character or a line feed of
      // its own.
      const uint8_t b2 = uint8_t(text[++i]);
      // A code must begin on the first byte of a pair, as pairs are sent whole. 'A' followed by
      // 0x11 0x37 becomes 41 80 11 37 11 37 and counts two cells. The filler is 0x80 rather than
      // 0, the null character with its parity bit set.
      if (row.bytes.size() & 1) row.bytes += char(0x80);
      const char code[4] = {char(b), char(b2), char(b), char(b2)};
      row.bytes.append(code, 4);
      // An extended character replaces the character before it; other codes take one cell.
      const bool extended = (b & 0x76) == 0x12 && b2 >= 0x20 && b2 <= 0x3F;
      // The mask ignores the data channel bit and the lowest bit, so first bytes 0x12, 0x13, 0x1A
      // and 0x1B match. Such a character overwrites the fallback character sent before it, which
      // has already been counted.
      if (!extended) ++row.cells;
    }
  }
  // Widths are checked only once all rows are complete, so a single row that is too wide refuses
  // the whole text before any message is created.
  for (const PreparedRow& row : rows) {
    if (row.cells > CKDR7CaptionEncoder608::kColumns) {
      error = "Row of " + std::to_string(row.cells) + " cells is wider than the 32-column caption screen";
      return false;
    }
  }
  return true;
}

// Column 0 asks for centring: half of the free cells becomes the start column, so a row of 10
// cells starts at column 11. A full row of 32 cells gives 0, which the clamp raises to 1.
uint16_t CenteredColumn(uint16_t column, const PreparedRow& row) {
  if (column != 0) return ClampColumn(column);
  return ClampColumn(uint16_t((CKDR7CaptionEncoder608::kColumns - row.cells) / 2));
}

// The first row of a block of rowCount rows: the given row, or (row 0) the block centred.
uint16_t TopRow(uint16_t row, size_t rowCount) {
  return ClampRow(row == 0 ? uint16_t((CKDR7CaptionEncoder608::kRows - rowCount) / 2) : row);
}

// Relies on the stream operator for the message pointer, which is also given null pointers when
// GetNextCaptionMessage finds nothing queued.
std::string MessageText(const CKDR7Caption608MessagePtr& message) {
  std::ostringstream oss;
  oss << message;
  return oss.str();
}
}  // namespace

//---------------------------------------------------------------------------------------------
// Construction

bool CKDR7CaptionEncoder608::Create(CKDR7CaptionEncoder608Ptr& holder) {
  holder = static_cast<CKDR7CaptionEncoder608*>(nullptr);
  // A failed allocation yields null instead of an exception, and the check below turns that into
  // the false result.
  holder = new (std::nothrow) CKDR7CaptionEncoder608();
  return holder.Get() != nullptr;
}

CKDR7CaptionEncoder608::CKDR7CaptionEncoder608() : CKDR7CaptionLogConfig("") {
  const uint32_t number = ZUKAtomic::Increment(&gInstanceTally);
  // The encoder's own label must be set before the queues are labelled, because theirs are built
  // from it.
  SetLogLabel("CaptionEncoder608-" + std::to_string(number));
  mQueueF1.SetLogLabel(GetLogLabel() + "-MsgQueF1");
  mQueueF2.SetLogLabel(GetLogLabel() + "-MsgQueF2");
}

CKDR7CaptionEncoder608::~CKDR7CaptionEncoder608() {
  mInProgressF2 = static_cast<CKDR7Caption608Message*>(nullptr);
  mInProgressF1 = static_cast<CKDR7Caption608Message*>(nullptr);
}

uint64_t CKDR7CaptionEncoder608::SetLogMask(uint64_t mask) {
  mCaptioner.SetLogMask(mask);
  mQueueF1.SetLogMask(mask);
  mQueueF2.SetLogMask(mask);
  // A message being sent has already left its queue, so it has to be given the mask directly.
  if (mInProgressF1.Get()) mInProgressF1->SetLogMask(mask);
  if (mInProgressF2.Get()) mInProgressF2->SetLogMask(mask);
  return CKDR7CaptionLogConfig::SetLogMask(mask);
}

// Any parity bit already present is dropped and worked out again, so input with or without parity
// gives the same result. 0x14 has two bits set and becomes 0x94, 0x2C has three and stays as it
// is, and 0 becomes 0x80.
uint8_t CKDR7CaptionEncoder608::CC608OddParity(uint8_t byte) {
  const uint8_t low = byte & 0x7F;
  return (__builtin_popcount(low) & 1) ? low : uint8_t(low | 0x80);
}

// CC1, CC2, Text1 and Text2 travel in field 1, the others and XDS in field 2. An unknown channel
// gives the invalid field, for which QueueFor returns null, and that is how the callers detect it.
KDR7Line21Field CKDR7CaptionEncoder608::ChannelToField(KDR7Line21Channel channel) {
  switch (channel) {
    case KDR7_CC608_CC1:
    case KDR7_CC608_CC2:
    case KDR7_CC608_Text1:
    case KDR7_CC608_Text2:
      return KDR7_CC608_Field1;
    case KDR7_CC608_CC3:
    case KDR7_CC608_CC4:
    case KDR7_CC608_Text3:
    case KDR7_CC608_Text4:
    case KDR7_CC608_XDS:
      return KDR7_CC608_Field2;
    default:
      return KDR7_CC608_Field_Invalid;
  }
}

CKDR7Caption608MessageQueue* CKDR7CaptionEncoder608::QueueFor(KDR7Line21Field field) {
  return field == KDR7_CC608_Field1 ? &mQueueF1 : (field == KDR7_CC608_Field2 ? &mQueueF2 : nullptr);
}
const CKDR7Caption608MessageQueue* CKDR7CaptionEncoder608::QueueFor(KDR7Line21Field field) const {
  return field == KDR7_CC608_Field1 ? &mQueueF1 : (field == KDR7_CC608_Field2 ? &mQueueF2 : nullptr);
}
// Returns the address of the slot so that callers can replace or clear the message in it. It is
// null for the same fields as QueueFor, so a caller that has checked the queue may dereference
// this result.
CKDR7Caption608MessagePtr* CKDR7CaptionEncoder608::InProgressFor(KDR7Line21Field field) {
  return field == KDR7_CC608_Field1 ? &mInProgressF1 : (field == KDR7_CC608_Field2 ? &mInProgressF2 : nullptr);
}
const CKDR7Caption608MessagePtr* CKDR7CaptionEncoder608::InProgressFor(KDR7Line21Field field) const {
  return field == KDR7_CC608_Field1 ? &mInProgressF1 : (field == KDR7_CC608_Field2 ? &mInProgressF2 : nullptr);
}

// Logs the reason and always returns false, so that a caller can refuse and return in one
// statement.
bool CKDR7CaptionEncoder608::Refuse(const char* operation, const std::string& why) {
  ZUKDebug::Report(ZUK_DebugUnit_CC608Encode, 3, kSrcFile, __LINE__, GetLogLabel() + ": " + operation + ": " + why);
  return false;
}

//---------------------------------------------------------------------------------------------
// Building blocks

uint16_t CKDR7CaptionEncoder608::GetWhitePACCommand(KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                                    const KDR7Line21Attributes& attributes, uint16_t& tabOffset) {
  const uint16_t r = ClampRow(row), c = ClampColumn(column);
  const uint8_t first = uint8_t(kPACFirstByte[r - 1] + (IsDataChannel2(channel) ? 0x08 : 0));
  // A white PAC can also indent, in steps of four columns. Row 15, column 10 on CC1: (10 - 1) / 4
  // is 2, so the second byte is 0x60 + 0x10 + 4 = 0x74 and the command is 0x1474.
  const uint8_t second = uint8_t(kPACBase[r - 1] + 0x10 + 2 * ((c - 1) / 4) + (attributes.IsUnderlined() ? 1 : 0));
  // What the four-column steps leave over, 0 to 3, is returned for the caller to send as a tab
  // offset. Column 10 leaves 1.
  tabOffset = uint16_t((c - 1) % 4);
  return uint16_t((first << 8) | second);
}

uint16_t CKDR7CaptionEncoder608::GetColorPACCommand(KDR7Line21Channel channel, uint16_t row,
                                                    const KDR7Line21Attributes& attributes) {
  const uint16_t r = ClampRow(row);
  const uint8_t first = uint8_t(kPACFirstByte[r - 1] + (IsDataChannel2(channel) ? 0x08 : 0));
  const KDR7Line21Color color = attributes.GetFGColor();
  // Italics take a slot of their own in the colour range, and that slot implies white. White
  // underlined italics on row 15 of CC1 give 0x60 + 0x0E + 1 = 0x6F, so the command is 0x146F.
  const uint8_t value = (color == KDR7_CC608_White && attributes.IsItalic()) ? 0x0E : ColorValue(color);
  const uint8_t second = uint8_t(kPACBase[r - 1] + value + (attributes.IsUnderlined() ? 1 : 0));
  return uint16_t((first << 8) | second);
}

uint16_t CKDR7CaptionEncoder608::GetMidRowCommand(KDR7Line21Channel channel, const KDR7Line21Attributes& attributes) {
  const KDR7Line21Color color = attributes.GetFGColor();
  // There is no mid-row code for black here; the result 0 means that there is nothing to send.
  if (color >= KDR7_CC608_Black) return 0;
  const uint8_t first = IsDataChannel2(channel) ? 0x19 : 0x11;
  const uint8_t value = (color == KDR7_CC608_White && attributes.IsItalic()) ? 0x0E : ColorValue(color);
  const uint8_t second = uint8_t(0x20 + value + (attributes.IsUnderlined() ? 1 : 0));
  return uint16_t((first << 8) | second);
}

bool CKDR7CaptionEncoder608::InsertPACAndPenModeCommands(KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                                         const KDR7Line21Attributes& attributes,
                                                         CKDR7Caption608MessagePtr message) {
  if (!message.Get()) return false;
  const uint16_t n = ClampColumn(column);
  bool ok = true;
  // A PAC holds either a colour or italics, or an indent, but not both. Styled text therefore
  // starts at column 1 and is moved by tab offsets alone, while plain white text can use the
  // shorter indenting PAC.
  if (attributes.GetFGColor() != KDR7_CC608_White || attributes.IsItalic()) {
    ok = message->Add608Command(GetColorPACCommand(channel, row, attributes));
    if (column > 1) {
      uint16_t remaining = uint16_t(n - 1);
      // A tab offset covers at most three columns. Column 12 needs 11 columns, sent as 3, 3, 3 and
      // 2.
      while (remaining >= 3) {
        ok = message->Add608Command(TabOffset(channel, 3));
        remaining = uint16_t(remaining - 3);
      }
      if (remaining) ok = message->Add608Command(TabOffset(channel, remaining));
    }
    if (attributes.IsItalic() && attributes.GetFGColor() != KDR7_CC608_White) {
      const uint16_t midRow = GetMidRowCommand(channel, attributes);
      if (midRow) ok = message->Add608Command(midRow);
    }
  } else {
    uint16_t tabOffset = 0;
    ok = message->Add608Command(GetWhitePACCommand(channel, row, column, attributes, tabOffset));
    // With no remainder the indent alone reaches the column, and no tab offset is sent.
    if (tabOffset) ok = message->Add608Command(TabOffset(channel, tabOffset));
  }
  return ok;
}

//---------------------------------------------------------------------------------------------
// Captions

bool CKDR7CaptionEncoder608::EnqueuePopOnMessage(const std::string& text, KDR7Line21Channel channel, uint16_t row,
                                                 uint16_t column, const KDR7Line21Attributes& attributes) {
  if (!IsLine21CaptionChannel(channel) || text.empty()) return false;
  std::vector<PreparedRow> rows;
  std::string error;
  if (!PrepareRows(text, true, rows, error)) return Refuse("EnqueuePopOnMessage", error);
  const uint16_t top = TopRow(row, rows.size());
  CKDR7Caption608MessagePtr message;
  if (!CKDR7Caption608Message::Create(message, channel)) return false;
  // Pop-on order matters: kRCL directs the following text to the hidden memory, kEDM clears the
  // screen, and kEOC swaps the two memories so that the finished caption appears at once.
  bool ok = message->Add608Command(CaptionCommand(channel, kRCL));
  for (size_t i = 0; ok && i < rows.size(); ++i) {
    // An empty row sends nothing but still counts in top + i, so a blank line in the text stays as
    // a gap on the screen.
    if (rows[i].bytes.empty()) continue;
    ok = InsertPACAndPenModeCommands(channel, uint16_t(top + i), CenteredColumn(column, rows[i]), attributes, message);
    if (ok) ok = message->Add608String(rows[i].bytes);
  }
  if (ok) ok = message->Add608Command(CaptionCommand(channel, kEDM));
  if (ok) ok = message->Add608Command(CaptionCommand(channel, kEOC));
  // The message is queued only when complete; a failure before this point leaves the queue as it
  // was.
  if (ok) ok = EnqueueCaptionMessage(ChannelToField(channel), message);
  return ok;
}

bool CKDR7CaptionEncoder608::EnqueuePaintOnMessage(const std::string& text, bool eraseFirst, KDR7Line21Channel channel,
                                                   uint16_t row, uint16_t column,
                                                   const KDR7Line21Attributes& attributes) {
  if (!IsLine21CaptionChannel(channel) || text.empty()) return false;
  std::vector<PreparedRow> rows;
  std::string error;
  if (!PrepareRows(text, true, rows, error)) return Refuse("EnqueuePaintOnMessage", error);
  const uint16_t top = TopRow(row, rows.size());
  CKDR7Caption608MessagePtr message;
  if (!CKDR7Caption608Message::Create(message, channel)) return false;
  bool ok = true;
  // The erase has to come before kRDC and the text: paint-on writes straight to the visible
  // memory, so a later erase would wipe the new caption.
  if (eraseFirst) ok = message->Add608Command(CaptionCommand(channel, kEDM));
  ok = message->Add608Command(CaptionCommand(channel, kRDC));
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].bytes.empty()) continue;
    InsertPACAndPenModeCommands(channel, uint16_t(top + i), CenteredColumn(column, rows[i]), attributes, message);
    ok = message->Add608String(rows[i].bytes);
  }
  return ok ? EnqueueCaptionMessage(ChannelToField(channel), message) : false;
}

bool CKDR7CaptionEncoder608::EnqueueRollUpMessage(const std::string& text, KDR7Line21Mode mode,
                                                  KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                                  const KDR7Line21Attributes& attributes) {
  // A roll-up message carries one row. A line feed has to be refused here, since PrepareRows would
  // otherwise read it as the start of a two-byte code.
  if (!IsLine21CaptionChannel(channel) || text.empty() || text.find('\n') != std::string::npos) return false;
  if (mode != KDR7_CC608_CapModeRollUp2 && mode != KDR7_CC608_CapModeRollUp3 && mode != KDR7_CC608_CapModeRollUp4)
    return false;
  std::vector<PreparedRow> rows;
  std::string error;
  if (!PrepareRows(text, false, rows, error)) return Refuse("EnqueueRollUpMessage", error);
  CKDR7Caption608MessagePtr message;
  if (!CKDR7Caption608Message::Create(message, channel)) return false;
  const CaptionCode rollUp =
      mode == KDR7_CC608_CapModeRollUp2 ? kRU2 : (mode == KDR7_CC608_CapModeRollUp3 ? kRU3 : kRU4);
  message->Add608Command(CaptionCommand(channel, rollUp));
  // The roll-up code sets the depth of the window and kCR scrolls it by one row, which frees the
  // base row before the new text is written.
  message->Add608Command(CaptionCommand(channel, kCR));
  // Row and column are passed on without centring, so 0 is clamped to 1 here, unlike in pop-on and
  // paint-on captions.
  InsertPACAndPenModeCommands(channel, row, column, attributes, message);
  if (!message->Add608String(rows[0].bytes)) return false;
  return EnqueueCaptionMessage(ChannelToField(channel), message);
}

// The three overloads taking a pointer accept null as a request for default attributes, then
// forward a reference to the overloads that do the work.
bool CKDR7CaptionEncoder608::EnqueuePopOnMessage(const std::string& text, KDR7Line21Channel channel, uint16_t row,
                                                 uint16_t column, const KDR7Line21Attributes* attributes) {
  const KDR7Line21Attributes defaults;
  return EnqueuePopOnMessage(text, channel, row, column, attributes ? *attributes : defaults);
}

bool CKDR7CaptionEncoder608::EnqueuePaintOnMessage(const std::string& text, bool eraseFirst, KDR7Line21Channel channel,
                                                   uint16_t row, uint16_t column,
                                                   const KDR7Line21Attributes* attributes) {
  const KDR7Line21Attributes defaults;
  return EnqueuePaintOnMessage(text, eraseFirst, channel, row, column, attributes ? *attributes : defaults);
}

bool CKDR7CaptionEncoder608::EnqueueRollUpMessage(const std::string& text, KDR7Line21Mode mode,
                                                  KDR7Line21Channel channel, uint16_t row, uint16_t column,
                                                  const KDR7Line21Attributes* attributes) {
  const KDR7Line21Attributes defaults;
  return EnqueueRollUpMessage(text, mode, channel, row, column, attributes ? *attributes : defaults);
}

bool CKDR7CaptionEncoder608::EnqueueTextMessage(const std::string& text, bool restart, KDR7Line21Channel channel) {
  if (!IsLine21TextChannel(channel)) return false;
  // Empty text counts as success, and no command is queued for it, not even with restart set.
  if (text.empty()) return true;
  for (char c : text) {
    const uint8_t b = uint8_t(c);
    // Text mode takes printable ASCII only, 0x20 to 0x7E. Two-byte codes are refused too, so the
    // text can be cut between any two characters below.
    if (b < 0x20 || b > 0x7E)
      return Refuse("EnqueueTextMessage",
                    "Message string contains 1 or more non-ISO-8859-1 characters or control codes");
  }
  const KDR7Line21Field field = ChannelToField(channel);
  CKDR7Caption608MessagePtr message;
  if (!CKDR7Caption608Message::Create(message, channel)) return false;
  // The restart code clears the text display and begins at its top. Otherwise text mode is resumed
  // and a carriage return puts the new text on a fresh line.
  bool ok = restart ? message->Add608Command(TR_commands[channel])
                    : (message->Add608Command(RTD_commands[channel]) && message->Add608Command(CR_commands[channel]));
  if (!ok) return false;
  size_t done = 0;
  // Long text is spread over several messages. The capacity is asked for after the commands are
  // added, so the space they take is already deducted.
  while (text.size() - done > message->GetRemainingByteCapacity()) {
    const size_t part = message->GetRemainingByteCapacity();
    if (!message->Add608String(text.substr(done, part))) return false;
    done += part;
    if (!EnqueueCaptionMessage(field, message)) return false;
    if (!CKDR7Caption608Message::Create(message, channel)) return false;
    // Continuation messages resume text mode without a carriage return, so the text runs on where
    // the last part ended. The resume code is repeated because other channels' messages may be
    // sent in between.
    if (!message->Add608Command(RTD_commands[channel])) return false;
  }
  if (done == text.size()) return true;  // the last message would hold RTD alone
  if (!message->Add608String(text.substr(done))) return false;
  return EnqueueCaptionMessage(field, message);
}

bool CKDR7CaptionEncoder608::EnqueueCaptionData(const CaptionData& data) {
  if (data.f1Present) {
    CKDR7Caption608MessagePtr message;
    if (!CKDR7Caption608Message::Create(message, KDR7_CC608_CC1)) return false;
    // The raw pair is filed under CC1, and that of field 2 under CC3, whatever channel its content
    // belongs to. FlushChannel and the per-channel counts will see it under that channel. Parity
    // is worked out again on output.
    message->AddBytePair(data.f1Byte1, data.f1Byte2);
    EnqueueCaptionMessage(KDR7_CC608_Field1, message);
  }
  if (data.f2Present) {
    CKDR7Caption608MessagePtr message;
    if (!CKDR7Caption608Message::Create(message, KDR7_CC608_CC3)) return false;
    message->AddBytePair(data.f2Byte1, data.f2Byte2);
    EnqueueCaptionMessage(KDR7_CC608_Field2, message);
  }
  return true;
}

bool CKDR7CaptionEncoder608::EnqueueDelay(uint32_t frames, KDR7Line21Channel channel) {
  if (frames == 0) return true;
  const KDR7Line21Field field = ChannelToField(channel);
  const CKDR7Caption608MessageQueue* queue = QueueFor(field);
  if (!queue) return false;
  // Rounds up, so kCapacity + 1 frames need two messages. The sum is made in 64 bits because a
  // frame count near the 32-bit limit would otherwise wrap around.
  const uint64_t messages =
      (uint64_t(frames) + CKDR7Caption608Message::kCapacity - 1) / CKDR7Caption608Message::kCapacity;
  // Checked before anything is queued, so a delay that could never fit does not leave part of
  // itself behind.
  if (messages > queue->GetMaximumDepth())
    return Refuse("EnqueueDelay", "Delay of " + std::to_string(frames) + " frames needs " + std::to_string(messages) +
                                      " messages, more than the queue holds");
  uint32_t left = frames;
  while (left) {
    CKDR7Caption608MessagePtr message;
    if (!CKDR7Caption608Message::Create(message, channel, KDR7_CC608_CaptionMessageType_Delay)) return false;
    const uint32_t part = left < CKDR7Caption608Message::kCapacity ? left : CKDR7Caption608Message::kCapacity;
    // Each stored byte stands for one frame of delay: the output skips one per call and sends a
    // null pair. The value of the byte is not used.
    message->Add608String(std::string(part, '\0'));
    left -= part;
    if (!EnqueueCaptionMessage(field, message)) return false;
  }
  return true;
}

bool CKDR7CaptionEncoder608::Erase(KDR7Line21Channel channel) {
  KDR7Line21Field field = KDR7_CC608_Field1;
  // A channel that is not a caption channel falls back to erasing CC1 in field 1.
  uint16_t command = CaptionCommand(KDR7_CC608_CC1, kEDM);
  if (IsLine21CaptionChannel(channel)) {
    field = ChannelToField(channel);
    command = CaptionCommand(channel, kEDM);
  }
  CKDR7Caption608MessagePtr message;
  if (!CKDR7Caption608Message::Create(message, channel)) return false;
  if (!message->Add608Command(command)) return false;
  return EnqueueCaptionMessage(field, message);
}

//---------------------------------------------------------------------------------------------
// Queues

bool CKDR7CaptionEncoder608::EnqueueCaptionMessage(KDR7Line21Field field, CKDR7Caption608MessagePtr message) {
  // The message text is built only when this debug unit is active, which spares the formatting
  // work on every message.
  if (ZUKDebug::IsActive(ZUK_DebugUnit_CC608Encode))
    ZUKDebug::Report(
        ZUK_DebugUnit_CC608Encode, 5, kSrcFile, __LINE__,
        GetLogLabel() + ": EnqueueCaptionMessage: " + KDR7Line21FieldToStr(field) + ",  " + MessageText(message));
  CKDR7Caption608MessageQueue* queue = QueueFor(field);
  return queue ? queue->EnqueueCaptionMessage(message) : false;
}

CKDR7Caption608MessagePtr CKDR7CaptionEncoder608::GetNextCaptionMessage(KDR7Line21Field field) {
  CKDR7Caption608MessageQueue* queue = QueueFor(field);
  if (!queue) return CKDR7Caption608MessagePtr();
  CKDR7Caption608MessagePtr message = queue->GetNextCaptionMessage();
  if (ZUKDebug::IsActive(ZUK_DebugUnit_CC608Encode))
    ZUKDebug::Report(
        ZUK_DebugUnit_CC608Encode, message.Get() ? 5 : 7, kSrcFile, __LINE__,
        GetLogLabel() + ": GetNextCaptionMessage: " + KDR7Line21FieldToStr(field) + ",  " + MessageText(message));
  return message;
}

size_t CKDR7CaptionEncoder608::GetQueuedMessageCount(KDR7Line21Field field) const {
  const CKDR7Caption608MessageQueue* queue = QueueFor(field);
  return queue ? queue->GetQueuedMessageCount() : 0;
}

size_t CKDR7CaptionEncoder608::GetQueuedByteCount(KDR7Line21Field field) const {
  const CKDR7Caption608MessageQueue* queue = QueueFor(field);
  if (!queue) return 0;
  const CKDR7Caption608MessagePtr& inProgress = *InProgressFor(field);
  // Includes what is left of the message being sent, whereas GetQueuedMessageCount does not count
  // that message. Bytes can therefore remain while the message count is 0.
  return queue->GetQueuedByteCount() + (inProgress.Get() ? inProgress->GetBytesRemaining() : 0);
}

void CKDR7CaptionEncoder608::Flush(KDR7Line21Field field, bool inProgressToo) {
  CKDR7Caption608MessageQueue* queue = QueueFor(field);
  if (queue) {
    queue->Flush();
    // Without this the message being sent runs to its end. Dropping it stops the output between
    // two pairs, possibly in the middle of a caption.
    if (inProgressToo) *InProgressFor(field) = static_cast<CKDR7Caption608Message*>(nullptr);
  }
  ZUKDebug::Report(ZUK_DebugUnit_CC608Encode, 5, kSrcFile, __LINE__,
                   GetLogLabel() + ": Flush: Flushed " + KDR7Line21FieldToStr(field) + " (" +
                       (inProgressToo ? "" : "not ") + "including in-progress)");
}

void CKDR7CaptionEncoder608::FlushChannel(KDR7Line21Channel channel, bool inProgressToo) {
  const KDR7Line21Field field = ChannelToField(channel);
  CKDR7Caption608MessageQueue* queue = QueueFor(field);
  if (queue) {
    queue->Flush(channel);
    CKDR7Caption608MessagePtr& inProgress = *InProgressFor(field);
    // The slot is shared by all channels of the field, so the message in it is dropped only if it
    // belongs to the channel being flushed.
    if (inProgressToo && inProgress.Get() && inProgress->GetChannel() == channel)
      inProgress = static_cast<CKDR7Caption608Message*>(nullptr);
  }
  ZUKDebug::Report(ZUK_DebugUnit_CC608Encode, 5, kSrcFile, __LINE__,
                   GetLogLabel() + ": FlushChannel: Flushed " + KDR7Line21FieldToStr(field) + " (" +
                       (inProgressToo ? "" : "not ") + "including in-progress)");
}

void CKDR7CaptionEncoder608::GetQueueInfoForChannel(KDR7Line21Channel channel, size_t& bytes, size_t& messages) const {
  bytes = 0;
  messages = 0;
  const KDR7Line21Field field = ChannelToField(channel);
  const CKDR7Caption608MessageQueue* queue = QueueFor(field);
  if (!queue) return;
  messages = queue->GetQueuedMessageCount(channel);
  bytes = queue->GetQueuedByteCount(channel);
  const CKDR7Caption608MessagePtr& inProgress = *InProgressFor(field);
  // As in GetQueuedByteCount, the message being sent adds to the bytes but not to the messages.
  if (inProgress.Get() && inProgress->GetChannel() == channel) bytes += inProgress->GetBytesRemaining();
}

uint64_t CKDR7CaptionEncoder608::GetEnqueueByteTally() const {
  return mQueueF1.GetEnqueueByteTally() + mQueueF2.GetEnqueueByteTally();
}
uint64_t CKDR7CaptionEncoder608::GetDequeueByteTally() const {
  return mQueueF1.GetDequeueByteTally() + mQueueF2.GetDequeueByteTally();
}
uint64_t CKDR7CaptionEncoder608::GetEnqueueMessageTally() const {
  return mQueueF1.GetEnqueueMessageTally() + mQueueF2.GetEnqueueMessageTally();
}
uint64_t CKDR7CaptionEncoder608::GetDequeueMessageTally() const {
  return mQueueF1.GetDequeueMessageTally() + mQueueF2.GetDequeueMessageTally();
}
// Adds the peaks of the two queues, which may have been reached at different times, so the sum can
// exceed the depth ever held at one moment.
uint64_t CKDR7CaptionEncoder608::GetHighestQueueDepth() const {
  return mQueueF1.GetHighestQueueDepth() + mQueueF2.GetHighestQueueDepth();
}

void CKDR7CaptionEncoder608::GetQueueStatsForChannel(KDR7Line21Channel channel, uint64_t& enqueuedBytes,
                                                     uint64_t& enqueuedMessages, uint64_t& dequeuedBytes,
                                                     uint64_t& dequeuedMessages) const {
  enqueuedBytes = enqueuedMessages = dequeuedBytes = dequeuedMessages = 0;
  const CKDR7Caption608MessageQueue* queue = QueueFor(ChannelToField(channel));
  if (!queue) return;
  enqueuedBytes = queue->GetEnqueueByteTally(channel);
  enqueuedMessages = queue->GetEnqueueMessageTally(channel);
  dequeuedBytes = queue->GetDequeueByteTally(channel);
  dequeuedMessages = queue->GetDequeueMessageTally(channel);
}

//---------------------------------------------------------------------------------------------
// Output

bool CKDR7CaptionEncoder608::GetNextTransmitCaptionBytes(KDR7Line21Field field, uint8_t& byte1, uint8_t& byte2) {
  byte1 = 0;
  byte2 = 0;
  CKDR7Caption608MessagePtr* inProgress = InProgressFor(field);
  if (inProgress) {
    // The next message is fetched only when the slot is empty, so messages of one field are never
    // interleaved.
    if (!inProgress->Get()) *inProgress = GetNextCaptionMessage(field);
    CKDR7Caption608Message* message = inProgress->Get();
    if (message) {
      if (message->IsData()) {
        byte1 = message->ReadNext();
        // A zero first byte leaves the second unread, and the frame carries a null pair. The
        // filler 0x80 is not zero, so it does not trigger this.
        if (byte1) byte2 = message->ReadNext();
      } else {
        // A delay message uses up one byte per call and leaves both output bytes 0, which makes
        // one idle frame.
        message->SkipNext();
      }
      // Must stay the last use of `message`: clearing the slot gives up the reference that keeps
      // it alive. The next call then fetches a new message.
      if (message->IsPastEnd()) *inProgress = static_cast<CKDR7Caption608Message*>(nullptr);
    }
  }
  byte1 = CC608OddParity(byte1);
  byte2 = CC608OddParity(byte2);
  // Two nulls with parity mean that there is nothing to send. An invalid field, an empty queue and
  // a delay all end here, with both bytes still set to 0x80.
  return !(byte1 == 0x80 && byte2 == 0x80);
}

bool CKDR7CaptionEncoder608::GetNextCaptionData(CaptionData& data) {
  // Both fields advance on every call, so this is meant to be called once per frame. A field with
  // nothing to send is marked absent and holds 0x80 0x80.
  data.f1Present = GetNextTransmitCaptionBytes(KDR7_CC608_Field1, data.f1Byte1, data.f1Byte2);
  data.f2Present = GetNextTransmitCaptionBytes(KDR7_CC608_Field2, data.f2Byte1, data.f2Byte2);
  data.f3024Present = false;
  data.f3024Byte1 = 0x80;
  data.f3024Byte2 = 0x80;
  return data.f1Present || data.f2Present;
}

const uint8_t* CKDR7CaptionEncoder608::GetNextLine21TransmitCaptions(KDR7Line21Field field) {
  uint8_t byte1 = 0x80, byte2 = 0x80;
  // The result is ignored on purpose of the signal: with nothing queued the bytes are 0x80 0x80,
  // and a line carrying that null pair is still encoded.
  GetNextTransmitCaptionBytes(field, byte1, byte2);
  return mCaptioner.EncodeLine(byte1, byte2);
}

bool CKDR7CaptionEncoder608::EncodeNextCaptionBytesIntoLine21(void* frameBuffer,
                                                              KDR7FrameBufferFormat frameBufferFormat,
                                                              KDR7VideoFormat videoFormat, KDR7Line21Field field) {
  static const char* const kName = "EncodeNextCaptionBytesIntoLine21";
  if (!frameBuffer) return Refuse(kName, "Called with NULL frame buffer");
  const bool sd = videoFormat == KDR7_FORMAT_525_5994 || videoFormat == KDR7_FORMAT_625_5000 ||
                  videoFormat == KDR7_FORMAT_525_2398 || videoFormat == KDR7_FORMAT_525_2400 ||
                  videoFormat == KDR7_FORMAT_525psf_2997 || videoFormat == KDR7_FORMAT_625psf_2500;
  if (!sd)
    return Refuse(kName, "Called with video format '" + KDR7VideoFormatToString(videoFormat, false) + "', expected '" +
                             KDR7VideoFormatToString(KDR7_FORMAT_525_5994, false) + "'");
  if (frameBufferFormat != KDR7_FBF_10BIT_YCBCR && frameBufferFormat != KDR7_FBF_8BIT_YCBCR)
    return Refuse(kName, "Called with FB format '" + KDR7FrameBufferFormatToString(frameBufferFormat, false) +
                             "', expected 8/10-bit YUV");
  if (!IsValidLine21Field(field))
    return Refuse(kName, "Called with field '" + KDR7Line21FieldToStr(field) + "', expected 'F1' or 'F2'");
  // This takes the next pair from the queue, so it comes after all the checks: a refused call
  // loses no caption data.
  const uint8_t* line = GetNextLine21TransmitCaptions(field);
  const uint32_t rowBytes = CalcRowBytesForFormat(frameBufferFormat, GetDisplayWidth(videoFormat));
  // Field 1 goes to the second row of the frame buffer and field 2 to the third, counted from the
  // start of the buffer.
  uint8_t* destination = static_cast<uint8_t*>(frameBuffer) + (field == KDR7_CC608_Field1 ? 1 : 2) * size_t(rowBytes);
  if (frameBufferFormat == KDR7_FBF_8BIT_YCBCR) {
    // The smaller of the two sizes is copied, so the copy stays within both the encoded line and
    // the row of the frame buffer.
    const uint32_t count =
        rowBytes < CKDR7Line21Captioner::kBytesPerLine ? rowBytes : CKDR7Line21Captioner::kBytesPerLine;
    std::memcpy(destination, line, count);
    return true;
  }
  // The captioner produces 8-bit samples, so a 10-bit frame buffer needs the line repacked instead
  // of copied.
  return ConvertLine_2vuy_to_v210(line, reinterpret_cast<uint32_t*>(destination), CKDR7Line21Captioner::kPixelsPerLine);
}
