// CEA-708 window and pen records.
#include "kdr7caption708window.h"

#include <ostream>

#include "system/zukatomic.h"

namespace {
// Unpacks the parameter bytes of CEA-708 window and pen commands into plain records, gives them
// defaults and text forms, and keeps one set of them per window. The byte constructors only split
// bits; range rules sit in the separate IsValid methods, which nothing here calls before storing a
// record. A window starts undefined with default records, DefineWindow opens it, and attribute,
// pen and colour changes are dropped until then. InitWindow takes it back to the undefined state.
// The tally below is shared by the windows to number their log labels.
volatile uint32_t gWindowTally = 0;
}

const CC708Color KDR7_CC708WhiteColor(3, 3, 3, 0);
const CC708Color KDR7_CC708GreenColor(0, 3, 0, 0);
const CC708Color KDR7_CC708BlueColor(0, 0, 3, 0);
const CC708Color KDR7_CC708CyanColor(0, 3, 3, 0);
const CC708Color KDR7_CC708RedColor(3, 0, 0, 0);
const CC708Color KDR7_CC708YellowColor(3, 3, 0, 0);
const CC708Color KDR7_CC708MagentaColor(3, 0, 3, 0);
const CC708Color KDR7_CC708BlackColor(0, 0, 0, 0);
const CC708Color KDR7_CC708DefaultFillColor(0, 0, 0, 0);
const CC708Color KDR7_CC708DefaultBorderColor(0, 0, 0, 0);

std::string KDR7_CC708OpacityToString(KDR7_CC708Opacity opacity, bool compact) {
  static const char* const kCompact[] = {"O", "F", "L", "P"};
  static const char* const kLong[] = {"opaq", "flsh", "tnsl", "tnsp"};
  // Keeps the table reads in bounds. The value may come from a CC708Color, whose opacity takes any
  // integer, and a negative one has become a large unsigned number that is caught here as well.
  if (uint32_t(opacity) > 3) return compact ? "?" : "????";
  return compact ? kCompact[opacity] : kLong[opacity];
}

uint8_t CC708Color::Encode(bool withOpacity) const {
  // Opacity 2, red 3, green 1, blue 0 give 0x80 | 0x30 | 0x04 = 0xB4. Each mask keeps a component
  // in its own two bits, so a red of 4 turns into 0 instead of spilling into the opacity.
  return uint8_t((withOpacity ? (opacity << 6) & 0xC0 : 0) | ((red << 4) & 0x30) | ((green << 2) & 0x0C) |
                 (blue & 0x03));
}

CC708Color CC708Color::Decode(uint8_t p, bool withOpacity) {
  // The reverse of Encode: 0xB4 gives red 3, green 1, blue 0, opacity 2. Without opacity the top
  // two bits are ignored and the colour is solid, which suits bytes that use those bits for
  // something else.
  return CC708Color((p >> 4) & 3, (p >> 2) & 3, p & 3, withOpacity ? (p >> 6) & 3 : 0);
}

// ---------------------------------------------------------------- window parameters

CC708WindowParms::CC708WindowParms(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t p5, uint8_t p6) {
  priority = p1 & 0x07;
  colLock = (p1 >> 3) & 1;
  rowLock = (p1 >> 4) & 1;
  visible = (p1 >> 5) & 1;
  relativePos = (p2 >> 7) & 1;
  anchorV = p2 & 0x7F;
  anchorH = p3;
  // Four bits can hold 0 to 15, but IsValid accepts no more than 8.
  anchorPt = p4 >> 4;
  // The command carries the counts minus one; the one is added back so that a one-row window
  // reads as one row (and passes IsValid) rather than as zero rows. The text form therefore
  // shows the real counts.
  rowCount = (p4 & 0x0F) + 1u;
  // A byte of 0x1F stands for 32 columns; the six bits reach 1 to 64.
  colCount = (p5 & 0x3F) + 1u;
  penStyleID = p6 & 0x07;
  windowStyleID = (p6 >> 3) & 0x07;
}

// The defaults pass IsValid: one row of 32 columns, both locks on, and hidden until something
// makes it visible.
void CC708WindowParms::Clear() {
  priority = 3;
  anchorPt = 0;
  relativePos = false;
  anchorV = 0;
  anchorH = 0;
  rowCount = 1;
  colCount = 32;
  rowLock = true;
  colLock = true;
  visible = false;
  windowStyleID = 2;
  penStyleID = 4;
}

// After the byte constructor only anchorPt can fail, as the masks already hold the other fields in
// range. The remaining tests matter for records filled in field by field.
bool CC708WindowParms::IsValid() const {
  return priority <= 7 && anchorPt <= 8 && anchorV <= 127 && anchorH <= 255 && rowCount >= 1 && rowCount <= 16 &&
         colCount >= 1 && colCount <= 64 && windowStyleID <= 7 && penStyleID <= 7;
}

// ---------------------------------------------------------------- window attributes

CC708WindowAttr::CC708WindowAttr(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4) {
  fillColor = CC708Color::Decode(p1, true);
  // Decoded without opacity because the top two bits of this byte belong to the border type.
  borderColor = CC708Color::Decode(p2, false);
  // The border type is split over two bytes: bit 7 of p3 is its high bit and the top two bits of
  // p2 are the low ones. With p3 0x80 and p2 0x40 it is 4 + 1 = 5, the highest that IsValid
  // accepts.
  borderType = ((p3 >> 7) & 1) * 4u + (p2 >> 6);
  wordWrap = (p3 >> 6) & 1;
  printDir = (p3 >> 4) & 3;
  scrollDir = (p3 >> 2) & 3;
  justify = p3 & 3;
  effectSpeed = p4 >> 4;
  effectDir = (p4 >> 2) & 3;
  displayEffect = p4 & 3;
}

void CC708WindowAttr::Clear() {
  justify = 0;
  printDir = 0;
  scrollDir = 3;
  wordWrap = false;
  displayEffect = 0;
  effectDir = 0;
  effectSpeed = 2;
  borderType = 0;
  fillColor = KDR7_CC708DefaultFillColor;
  borderColor = KDR7_CC708DefaultBorderColor;
}

bool CC708WindowAttr::IsValid() const {
  return justify <= 3 && printDir <= 1 && scrollDir <= 3 && displayEffect <= 2 && effectDir <= 3 &&
         effectSpeed <= 15 && borderType <= 5 && fillColor.IsValid() && borderColor.IsValid();
}

// ---------------------------------------------------------------- pen

CC708PenAttr::CC708PenAttr(uint8_t p1, uint8_t p2) {
  penSize = p1 & 3;
  offset = (p1 >> 2) & 3;
  textTag = p1 >> 4;
  fontStyle = p2 & 7;
  edgeType = (p2 >> 3) & 7;
  underline = (p2 >> 6) & 1;
  italics = (p2 >> 7) & 1;
}

// Size and offset default to 1 and the font style to 3, so a cleared pen is not the same as a
// zero-filled record.
void CC708PenAttr::Clear() {
  penSize = 1;
  fontStyle = 3;
  textTag = 0;
  offset = 1;
  italics = false;
  underline = false;
  edgeType = 0;
}

CC708PenColor::CC708PenColor(uint8_t p1, uint8_t p2, uint8_t p3)
    : fg(CC708Color::Decode(p1, true)), bg(CC708Color::Decode(p2, true)), edge(CC708Color::Decode(p3, false)) {}

void CC708PenColor::Clear() {
  fg = KDR7_CC708WhiteColor;
  bg = KDR7_CC708BlackColor;
  edge = KDR7_CC708WhiteColor;
}

// ---------------------------------------------------------------- text forms

std::ostream& operator<<(std::ostream& out, const CC708Color& c) {
  // White and solid prints as "R3G3B3Oopaq".
  return out << "R" << c.red << "G" << c.green << "B" << c.blue << "O"
             << KDR7_CC708OpacityToString(KDR7_CC708Opacity(c.opacity), false);
}

std::ostream& operator<<(std::ostream& out, const CC708PenLocation& l) {
  return out << "R" << l.row << "C" << l.column;
}

std::ostream& operator<<(std::ostream& out, const CC708WindowParms& p) {
  // The flags print as 0 or 1 unless the caller has set boolalpha on the stream.
  out << "     priority=" << p.priority << std::endl
      << "     anchorPt=" << p.anchorPt << std::endl
      << "  relativePos=" << p.relativePos << std::endl
      << "      anchorV=" << p.anchorV << std::endl
      << "      anchorH=" << p.anchorH << std::endl
      << "     rowCount=" << p.rowCount << std::endl
      << "     colCount=" << p.colCount << std::endl
      << "      rowLock=" << p.rowLock << std::endl
      << "      colLock=" << p.colLock << std::endl
      << "      visible=" << p.visible << std::endl
      << "windowStyleID=" << p.windowStyleID << std::endl
      << "   penStyleID=" << p.penStyleID << std::endl;
  return out;
}

std::ostream& operator<<(std::ostream& out, const CC708WindowAttr& a) {
  out << "    fillColor=" << a.fillColor << std::endl
      << "   borderType=" << a.borderType << std::endl
      << "  borderColor=" << a.borderColor << std::endl
      << "     wordWrap=" << a.wordWrap << std::endl
      << "     printDir=" << a.printDir << std::endl
      << "    scrollDir=" << a.scrollDir << std::endl
      << "      justify=" << a.justify << std::endl
      << "  effectSpeed=" << a.effectSpeed << std::endl
      << "    effectDir=" << a.effectDir << std::endl
      << "displayEffect=" << a.displayEffect << std::endl;
  return out;
}

std::ostream& operator<<(std::ostream& out, const CC708PenAttr& a) {
  out << "  textTag=" << a.textTag << std::endl
      << "   offset=" << a.offset << std::endl
      << "  penSize=" << a.penSize << std::endl
      << "  italics=" << a.italics << std::endl
      << "underline=" << a.underline << std::endl
      << " edgeType=" << a.edgeType << std::endl
      << "fontStyle=" << a.fontStyle << std::endl;
  return out;
}

std::ostream& operator<<(std::ostream& out, const CC708PenColor& c) {
  out << "  fg=" << c.fg << std::endl << "  bg=" << c.bg << std::endl << "edge=" << c.edge << std::endl;
  return out;
}

// ---------------------------------------------------------------- window

CKDR7Caption708Window::CKDR7Caption708Window() : CKDR7CaptionLogConfig(""), mWindowID(0), mDefined(false) {
  // Stored before InitWindow runs, since that appends the window ID in brackets to this base to
  // form the label.
  mBaseLabel = "Caption708Window-" + std::to_string(ZUKAtomic::Increment(&gWindowTally));
  InitWindow(0);
}

CKDR7Caption708Window::~CKDR7Caption708Window() = default;

void CKDR7Caption708Window::InitWindow(int windowID) {
  mWindowID = windowID;
  // From here until the next DefineWindow, the attribute and pen setters have no effect.
  mDefined = false;
  // The label names the window's current ID only: every delete and reset initialises the window
  // again, and a label that took another bracket group each time would grow without bound.
  SetLogLabel(mBaseLabel + "[" + std::to_string(windowID) + "]");
  mWindowParms.Clear();
  mWindowAttr.Clear();
  mPenAttr.Clear();
  mPenColor.Clear();
  mPenLocation = CC708PenLocation(0, 0);
  EraseWindowText();
}

void CKDR7Caption708Window::DefineWindow(const CC708WindowParms& parms) {
  // The whole record is replaced as given, with no IsValid check. Attributes, pen and location
  // keep their values, so defining a window again does not restore their defaults.
  mWindowParms = parms;
  mDefined = true;
}

void CKDR7Caption708Window::SetWindowAttributes(const CC708WindowAttr& attr) {
  // On an undefined window the command is dropped without a report, and it is not applied later
  // when the window becomes defined.
  if (mDefined) mWindowAttr = attr;
}
void CKDR7Caption708Window::SetPenAttributes(const CC708PenAttr& attr) {
  if (mDefined) mPenAttr = attr;
}
void CKDR7Caption708Window::SetPenLocation(const CC708PenLocation& location) {
  if (mDefined) mPenLocation = location;
}
void CKDR7Caption708Window::SetPenColor(const CC708PenColor& color) {
  if (mDefined) mPenColor = color;
}
