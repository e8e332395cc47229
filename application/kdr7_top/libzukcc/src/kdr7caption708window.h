// CEA-708 window and pen records: a window's definition (DefineWindow), its attributes
// (SetWindowAttributes), the pen's attributes, location and colours, each with defaults,
// range rules, a text form and a constructor from the command's parameter bytes; and
// CKDR7Caption708Window, which holds one window's records (it keeps no text).
#ifndef ZUKCC_KDR7CAPTION708WINDOW_H
#define ZUKCC_KDR7CAPTION708WINDOW_H

#include <cstdint>
#include <iosfwd>
#include <string>

#include "kdr7captionlogconfig.h"

enum KDR7_CC708Opacity : uint32_t {
  KDR7_CC708Opacity_Solid = 0,
  KDR7_CC708Opacity_Flash = 1,
  KDR7_CC708Opacity_Translucent = 2,
  KDR7_CC708Opacity_Transparent = 3,
};

// "O", "F", "L", "P" (compact) or "opaq", "flsh", "tnsl", "tnsp"; "?" / "????" otherwise.
std::string KDR7_CC708OpacityToString(KDR7_CC708Opacity opacity, bool compact = false);

// Code group of a character handed to a window.
enum CC708CodeGroup : uint32_t {
  CC708CodeGroup_C0 = 0,
  CC708CodeGroup_G0 = 1,
  CC708CodeGroup_C1 = 2,
  CC708CodeGroup_G1 = 3,
  CC708CodeGroup_C2 = 4,
  CC708CodeGroup_G2 = 5,
  CC708CodeGroup_C3 = 6,
  CC708CodeGroup_G3 = 7,
};

struct CC708Color {
  uint32_t red, green, blue;  // 0-3 each
  uint32_t opacity;           // KDR7_CC708Opacity
  CC708Color(int r = 3, int g = 3, int b = 3, int o = 0)
      : red(uint32_t(r)), green(uint32_t(g)), blue(uint32_t(b)), opacity(uint32_t(o)) {}
  bool IsValid() const { return red <= 3 && green <= 3 && blue <= 3 && opacity <= 3; }
  bool operator==(const CC708Color& o) const {
    return red == o.red && green == o.green && blue == o.blue && opacity == o.opacity;
  }
  bool operator!=(const CC708Color& o) const { return !(*this == o); }
  // The colour byte of the pen and window commands: opacity << 6 | r << 4 | g << 2 | b.
  uint8_t Encode(bool withOpacity = true) const;
  static CC708Color Decode(uint8_t byte, bool withOpacity = true);
};

extern const CC708Color KDR7_CC708WhiteColor;
extern const CC708Color KDR7_CC708GreenColor;
extern const CC708Color KDR7_CC708BlueColor;
extern const CC708Color KDR7_CC708CyanColor;
extern const CC708Color KDR7_CC708RedColor;
extern const CC708Color KDR7_CC708YellowColor;
extern const CC708Color KDR7_CC708MagentaColor;
extern const CC708Color KDR7_CC708BlackColor;
extern const CC708Color KDR7_CC708DefaultFillColor;
extern const CC708Color KDR7_CC708DefaultBorderColor;

// DefineWindow parameters. rowCount and colCount are the real counts (1-16, 1-64); the
// command carries them minus one, and the byte constructor adds the one back.
struct CC708WindowParms {
  uint32_t priority;
  uint32_t anchorPt;
  bool relativePos;
  uint32_t anchorV;
  uint32_t anchorH;
  uint32_t rowCount;
  uint32_t colCount;
  bool rowLock;
  bool colLock;
  bool visible;
  uint32_t windowStyleID;
  uint32_t penStyleID;

  CC708WindowParms() { Clear(); }
  CC708WindowParms(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4, uint8_t p5, uint8_t p6);
  void Clear();
  bool IsValid() const;
};

struct CC708WindowAttr {
  uint32_t justify;
  uint32_t printDir;
  uint32_t scrollDir;
  bool wordWrap;
  uint32_t displayEffect;
  uint32_t effectDir;
  uint32_t effectSpeed;
  uint32_t borderType;
  CC708Color fillColor;
  CC708Color borderColor;

  CC708WindowAttr() { Clear(); }
  CC708WindowAttr(uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4);
  void Clear();
  bool IsValid() const;
};

struct CC708PenAttr {
  uint32_t penSize;
  uint32_t fontStyle;
  uint32_t textTag;
  uint32_t offset;
  bool italics;
  bool underline;
  uint32_t edgeType;

  CC708PenAttr() { Clear(); }
  CC708PenAttr(uint8_t p1, uint8_t p2);
  void Clear();
};

struct CC708PenLocation {
  int32_t row;
  int32_t column;
  CC708PenLocation(int r = 0, int c = 0) : row(r), column(c) {}
};

struct CC708PenColor {
  CC708Color fg, bg, edge;
  CC708PenColor() { Clear(); }
  CC708PenColor(uint8_t p1, uint8_t p2, uint8_t p3);
  void Clear();
};

std::ostream& operator<<(std::ostream& out, const CC708Color& color);
std::ostream& operator<<(std::ostream& out, const CC708PenLocation& location);
std::ostream& operator<<(std::ostream& out, const CC708WindowParms& parms);
std::ostream& operator<<(std::ostream& out, const CC708WindowAttr& attr);
std::ostream& operator<<(std::ostream& out, const CC708PenAttr& attr);
std::ostream& operator<<(std::ostream& out, const CC708PenColor& color);

class CKDR7Caption708Window : public CKDR7CaptionLogConfig {
 public:
  CKDR7Caption708Window();
  ~CKDR7Caption708Window() override;

  void InitWindow(int windowID);
  void DefineWindow(const CC708WindowParms& parms);
  // These take effect only on a defined window.
  void SetWindowAttributes(const CC708WindowAttr& attr);
  void SetPenAttributes(const CC708PenAttr& attr);
  void SetPenLocation(const CC708PenLocation& location);
  void SetPenColor(const CC708PenColor& color);
  void SetVisible(bool visible) { mWindowParms.visible = visible; }
  bool GetVisible() const { return mWindowParms.visible; }

  // The window keeps no text: these do nothing.
  void EraseWindowText() {}
  void AddCharacter(uint8_t, CC708CodeGroup) {}
  void DoETX() {}
  void DoBS() {}
  void DoFF() {}
  void DoCR() {}
  void DoHCR() {}

  int GetWindowID() const { return mWindowID; }
  void SetWindowID(int windowID) { mWindowID = windowID; }
  bool IsDefined() const { return mDefined; }
  const CC708WindowParms& GetWindowParms() const { return mWindowParms; }
  const CC708WindowAttr& GetWindowAttr() const { return mWindowAttr; }
  const CC708PenAttr& GetPenAttr() const { return mPenAttr; }
  const CC708PenColor& GetPenColor() const { return mPenColor; }
  const CC708PenLocation& GetPenLocation() const { return mPenLocation; }

 private:
  std::string mBaseLabel;
  int32_t mWindowID;
  bool mDefined;
  CC708WindowParms mWindowParms;
  CC708WindowAttr mWindowAttr;
  CC708PenAttr mPenAttr;
  CC708PenColor mPenColor;
  CC708PenLocation mPenLocation;
};

#endif  // ZUKCC_KDR7CAPTION708WINDOW_H
