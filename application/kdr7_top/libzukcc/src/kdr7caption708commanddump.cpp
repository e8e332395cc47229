// Text form of one CEA-708 command: its code set, mnemonic and decoded parameters, for the
// debug log (CKDR7Caption708Service::DebugParse708Command).
#include <sstream>

#include "kdr7caption708service.h"
#include "kdr7cctextformat.h"

namespace {
using kdr7cctext::Hex2;

const char* G2Name(uint8_t code) {
  switch (code) {
    case 0x20: return "[TSP]";
    case 0x21: return "[NBTSP]";
    case 0x25: return "...";
    case 0x2A: return "S";
    case 0x2C: return "OE";
    case 0x30: return "[Block]";
    case 0x31: return "`";
    case 0x32: return "'";
    case 0x33:
    case 0x34: return "\"";
    case 0x35: return ".";
    case 0x39: return "TM";
    case 0x3A: return "s";
    case 0x3C: return "oe";
    case 0x3D: return "SM";
    case 0x3F: return "Y";
    case 0x76: return "1/8";
    case 0x77: return "3/8";
    case 0x78: return "5/8";
    case 0x79: return "7/8";
    case 0x7A: return "|";
    case 0x7B: return "-|";
    case 0x7C: return "|_";
    case 0x7D: return "_";
    case 0x7E: return "_|";
    case 0x7F: return "|-";
    default: return "???";
  }
}

// After the hex value come eight fixed columns, window 7 on the left and window 0 on the right,
// with a blank for each clear bit so that maps line up between log lines. Map 0x05 gives (     2
// 0).
std::string WindowMap(uint8_t map) {
  std::string text = Hex2(map) + " (";
  for (int bit = 7; bit >= 0; --bit) text += (map & (1u << bit)) ? char('0' + bit) : ' ';
  return text + ")";
}

// Two bits per component: red in bits 5-4, green in 3-2, blue in 1-0, so 0x2D prints as 2/3/1.
// Bits 7-6 are ignored here because they belong to another field, such as an opacity, that the
// caller prints itself.
std::string Rgb(uint8_t b) {
  return std::to_string((b >> 4) & 3) + "/" + std::to_string((b >> 2) & 3) + "/" + std::to_string(b & 3);
}

// One parameter line: a line feed, 34 spaces, the label and the value.
void Line(std::ostringstream& out, const char* label, const std::string& value) {
  out << "\n" << std::string(34, ' ') << label << value;
}
// Taking the value as unsigned makes a raw byte such as data[3] print as a decimal number and not
// as a character.
void Line(std::ostringstream& out, const char* label, unsigned value) { Line(out, label, std::to_string(value)); }
}  // namespace

// Follows the same code ranges as GetCommandSize and Parse708Command, so a range changed in one
// has to be changed in all three. The text is cleared first and assigned only at the end, so a
// return of 0 leaves it empty.
size_t CKDR7Caption708Service::Describe708Command(const uint8_t* data, size_t available, std::string& text) const {
  text.clear();
  if (!data || !available) return 0;
  // This size check covers every fixed index below, up to data[6] for DefineWindow. GetCommandSize
  // is virtual: an override that reports smaller sizes would break those reads.
  const size_t n = GetCommandSize(data, available);
  // Nothing past the bytes given is read: a command not all there has no text form.
  if (!n || n > available) return 0;
  std::ostringstream out;
  out << "         0x";
  // The first byte gets no prefix because "0x" is already in the stream. The count must not exceed
  // n, since the bytes are read without another check.
  auto list = [&](size_t count) {
    out << Hex2(data[0]);
    for (size_t i = 1; i < count; ++i) out << " 0x" << Hex2(data[i]);
  };
  const uint8_t c = data[0];
  // 0x10 is a prefix: the second byte selects the code set and the length. GetCommandSize returns
  // 0 when that byte is absent, so data[1] can be read here.
  if (c == 0x10) {
    const uint8_t e = data[1];
    const char* ext = "EXT1";
    if (e <= 0x07) {
      list(2);
      out << ": C2 Data - [" << ext << "], ???  (2-byte code)";
    } else if (e <= 0x0F) {
      list(3);
      out << ": C2 Data - [" << ext << "], ??? ???  (3-byte code)";
    } else if (e <= 0x17) {
      list(4);
      out << ": C2 Data - [" << ext << "], ??? ??? ??? (4-byte code)";
    } else if (e <= 0x1F) {
      list(5);
      out << ": C2 Data - [" << ext << "], ??? ??? ??? ??? (5-byte code)";
    } else if (e <= 0x7F) {
      list(2);
      out << ": G2 Data - [" << ext << "], " << G2Name(e) << "  (2-byte code)";
    } else if (e <= 0x87) {
      list(6);
      out << ": C3 Data - [" << ext << "], ??? ??? ??? ??? ??? (6-byte code)";
    } else if (e <= 0x8F) {
      list(7);
      out << ": C3 Data - [" << ext << "], ??? ??? ??? ??? ??? ??? (7-byte code)";
    } else if (e <= 0x9F) {
      // Three bytes is the least size in this range, so only those are listed, not the data that
      // follows. A third byte of 0x45 prints type 1 and 5 data bytes, and n is 8.
      list(3);
      out << ": C3 Data - [" << ext << "], ??? ??? variable length (type " << (data[2] >> 6) << ": "
          << (data[2] & 0x1F) << " data bytes) code";
    } else {
      list(2);
      out << ": G3 Data - [" << ext << "], " << (e == 0xA0 ? "CC" : "???") << "  (2-byte code)";
    }
    // Leaving here matters: 0x10 would otherwise match the c <= 0x17 branch below and be described
    // a second time.
    text = out.str();
    return n;
  }
  if (c <= 0x0F) {
    static const char* const kNames[16] = {"NUL", "???", "???", "ETX", "???", "???", "???", "???",
                                           "BS",  "???", "???", "???", "FF",  "CR",  "HCR", "???"};
    list(1);
    out << ": C0 Data - [" << kNames[c] << "]";
  } else if (c <= 0x17) {
    // Covers 0x11-0x17 only, as 0x10 has already returned.
    list(2);
    out << ": C0 Data - [???]  2-byte command";
  } else if (c <= 0x1F) {
    list(3);
    out << ": C0 Data - [" << (c == 0x18 ? "P16" : "???") << "]  3-byte command";
  } else if (c <= 0x7F) {
    list(1);
    out << ": G0 Data - '" << char(c) << "'";
  } else if (c <= 0x87) {
    // The low three bits are the window number, so 0x83 is window 3.
    list(1);
    out << ": C1 Data - [CW" << (c & 7) << "], Set Current Window = " << (c & 7);
  } else if (c >= 0xA0) {
    list(1);
    out << ": G1 Data";
  } else {
    // For 0x88-0x9F only the command byte is shown raw; its parameters follow in decoded form.
    list(1);
    // Indexed by c - 0x88, so the rows must stay in command code order, 0x88 to 0x8C, matching the
    // switch in Parse708Command.
    static const char* const kMapNames[5][2] = {{"CLW", "ClearWindows"},
                                                {"DSW", "DisplayWindows"},
                                                {"HDW", "HideWindows"},
                                                {"TGW", "ToggleWindows"},
                                                {"DLW", "DeleteWindows"}};
    if (c <= 0x8C) {
      out << ": C1 Data - [" << kMapNames[c - 0x88][0] << "], " << kMapNames[c - 0x88][1] << " 0x"
          << WindowMap(data[1]);
    } else if (c == 0x8D) {
      // Without the cast the stream would print the byte as a character. A parameter of 15 reads
      // 15/10 seconds.
      out << ": C1 Data - [DLY], Delay = " << unsigned(data[1]) << "/10 seconds";
    } else if (c == 0x8E) {
      out << ": C1 Data - [DLC], DelayCancel";
    } else if (c == 0x8F) {
      out << ": C1 Data - [RST], Reset";
    } else if (c == 0x90) {
      // Several small fields share each byte: data[1] = 0x05 gives text tag 0, offset 1 and pen
      // size 1.
      out << ": C1 Data - [SPA], SetPenAttributes";
      Line(out, "text tag   = ", data[1] >> 4);
      Line(out, "offset     = ", (data[1] >> 2) & 3);
      Line(out, "pen size   = ", data[1] & 3);
      Line(out, "italics    = ", data[2] >> 7);
      Line(out, "underline  = ", (data[2] >> 6) & 1);
      Line(out, "edge type  = ", (data[2] >> 3) & 7);
      Line(out, "font style = ", data[2] & 7);
    } else if (c == 0x91) {
      out << ": C1 Data - [SPC], SetPenColor";
      Line(out, "fg opacity = ", data[1] >> 6);
      Line(out, "fg r/g/b   = ", Rgb(data[1]));
      Line(out, "bg opacity = ", data[2] >> 6);
      Line(out, "bg r/g/b   = ", Rgb(data[2]));
      Line(out, "edge r/g/b = ", Rgb(data[3]));
    } else if (c == 0x92) {
      // The same masks as in Parse708Command, so the log shows the row (0-15) and column (0-63)
      // that are really applied.
      out << ": C1 Data - [SPL], SetPenLocation, row = " << (data[1] & 0x0F) << ", column = " << (data[2] & 0x3F);
    } else if (c <= 0x96) {
      out << ": C1 Data - [???]";
    } else if (c == 0x97) {
      out << ": C1 Data - [SWA], SetWindowAttributes";
      Line(out, "fill opacity = ", data[1] >> 6);
      Line(out, "fill r/g/b   = ", Rgb(data[1]));
      // The three-bit border type is split over two bytes: its high bit is the top bit of data[3],
      // its low two bits are the top of data[2]. data[3] = 0x80 with data[2] = 0x40 gives 4 + 1 =
      // 5.
      Line(out, "border type  = ", ((data[3] >> 7) << 2) + (data[2] >> 6));
      Line(out, "border r/g/b = ", Rgb(data[2]));
      Line(out, "word wrap    = ", (data[3] >> 6) & 1);
      Line(out, "print dir    = ", (data[3] >> 4) & 3);
      Line(out, "scroll dir   = ", (data[3] >> 2) & 3);
      Line(out, "justify      = ", data[3] & 3);
      Line(out, "effect speed = ", data[4] >> 4);
      Line(out, "effect dir   = ", (data[4] >> 2) & 3);
      Line(out, "disp effect  = ", data[4] & 3);
    } else {
      // Only 0x98-0x9F gets here, so the low three bits are the window number: 0x9B defines window
      // 3.
      const unsigned w = c & 7;
      out << ": C1 Data - [DF" << w << "], DefineWindow" << w;
      Line(out, "visible   = ", (data[1] >> 5) & 1);
      Line(out, "row lock  = ", (data[1] >> 4) & 1);
      Line(out, "col lock  = ", (data[1] >> 3) & 1);
      Line(out, "priority  = ", data[1] & 7);
      Line(out, "rel pos   = ", data[2] >> 7);
      Line(out, "anchor V  = ", data[2] & 0x7F);
      Line(out, "anchor H  = ", data[3]);
      Line(out, "anchor pt = ", data[4] >> 4);
      // Row and column counts are sent as one less than the real count. The raw field is printed
      // with a reminder, so 14 (+1) means 15 rows.
      Line(out, "row count = ", std::to_string(data[4] & 0x0F) + " (+1)");
      Line(out, "col count = ", std::to_string(data[5] & 0x3F) + " (+1)");
      Line(out, "wnd style = ", (data[6] >> 3) & 7);
      Line(out, "pen style = ", data[6] & 7);
    }
  }
  text = out.str();
  return n;
}
