// Text forms of the ancillary data library: enumeration texts, locations,
// DID/SDID names, packet texts, dumps and difference reports.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "ancillarydata.h"

namespace {

// Builds readable text for packets, their locations, identifiers and enumeration values, for logs
// and comparisons. Enumeration texts come from constant tables indexed by the numeric value, each
// row holding a short and a full form. The location and packet printers are layered on these
// lookups and on the hex formatter, and the stream operators use the short forms. The two
// comparison methods return an empty string when they find no difference, and the packet one
// embeds the location one's result.
const std::string& EmptyString() {
  static const std::string empty;
  return empty;
}

// One table row: the short text for packet summaries and the full enumerator name.
struct TextPair {
  const char* compact;
  const char* full;
};

// A table of texts built once (thread-safe static initialisation).
template <size_t N>
class TextTable {
 public:
  // Taking the array by reference lets N come from the row list, so adding a row resizes the table
  // with no separate count to maintain.
  explicit TextTable(const TextPair (&pairs)[N]) {
    for (size_t i = 0; i < N; ++i) {
      m_compact[i] = pairs[i].compact;
      m_full[i] = pairs[i].full;
    }
  }
  // The value is the row index itself. Both ends are checked first, so a negative or too large
  // value yields the shared empty string instead of reading outside the arrays.
  const std::string& Get(long long value, bool compact) const {
    if (value < 0 || value >= (long long)N) return EmptyString();
    return compact ? m_compact[value] : m_full[value];
  }

 private:
  std::string m_compact[N];
  std::string m_full[N];
};

// Deduces N from the array, so that callers can declare their table with auto.
template <size_t N>
TextTable<N> MakeTable(const TextPair (&pairs)[N]) {
  return TextTable<N>(pairs);
}

// The width is a minimum, not a limit: Hex(10, 2) gives "0A", while Hex(0x1234, 2) gives all four
// digits. No "0x" prefix is added; callers write their own.
std::string Hex(u32 value, int width) {
  std::ostringstream oss;
  oss << std::hex << std::uppercase << std::setw(width) << std::setfill('0') << value;
  return oss.str();
}

}  // namespace

//---------------------------------------------------------------------------------------------
// Enumeration texts

const std::string& ZUKAncDataLinkToString(ZUKAncDataLink value, bool compact) {
  // Rows are found by position, so their order must follow the enumerator values; value 0 gives
  // "A". The same holds for the tables below.
  static const TextPair pairs[] = {{"A", "ZUKAncDataLink_A"}, {"B", "ZUKAncDataLink_B"}};
  static const auto table = MakeTable(pairs);
  static const std::string unknown("?");
  const std::string& text = table.Get(value, compact);
  // Unlike the lookups below, which return an empty string for a value outside their table, this
  // one substitutes "?". Both strings are static, so the returned reference stays valid after the
  // call.
  return text.empty() ? unknown : text;
}

const std::string& ZUKAncDataStreamToString(ZUKAncDataStream value, bool compact) {
  // Text numbers start at one but rows at zero: value 0 gives "DS1" and value 3 gives "DS4".
  static const TextPair pairs[] = {{"DS1", "ZUKAncDataStream_1"},
                                   {"DS2", "ZUKAncDataStream_2"},
                                   {"DS3", "ZUKAncDataStream_3"},
                                   {"DS4", "ZUKAncDataStream_4"}};
  static const auto table = MakeTable(pairs);
  return table.Get(value, compact);
}

const std::string& ZUKAncDataChannelToString(ZUKAncDataChannel value, bool compact) {
  static const TextPair pairs[] = {{"C", "ZUKAncDataChannel_C"}, {"Y", "ZUKAncDataChannel_Y"}};
  static const auto table = MakeTable(pairs);
  return table.Get(value, compact);
}

const std::string& ZUKAncDataSpaceToString(ZUKAncDataSpace value, bool compact) {
  static const TextPair pairs[] = {{"VANC", "ZUKAncDataSpace_VANC"}, {"HANC", "ZUKAncDataSpace_HANC"}};
  static const auto table = MakeTable(pairs);
  return table.Get(value, compact);
}

const std::string& ZUKAncDataCodingToString(ZUKAncDataCoding value, bool compact) {
  static const TextPair pairs[] = {{"Dig", "ZUKAncDataCoding_Digital"},
                                   {"Ana", "ZUKAncDataCoding_Raw"},
                                   {"???", "ZUKAncDataCoding_Unknown"}};
  static const auto table = MakeTable(pairs);
  return table.Get(value, compact);
}

const std::string& ZUKAncBufferFormatToString(ZUKAncBufferFormat value, bool compact) {
  static const TextPair pairs[] = {{"UNK", "ZUKAncBufferFormat_Unknown"},
                                   {"FBVANC", "ZUKAncBufferFormat_FBVANC"},
                                   {"SDI", "ZUKAncBufferFormat_SDI"},
                                   {"RTP", "ZUKAncBufferFormat_RTP"}};
  static const auto table = MakeTable(pairs);
  return table.Get(value, compact);
}

const std::string& ZUKAncDataTypeToString(ZUKAncDataType value, bool compact) {
  // A kind inserted in the middle of the enumeration needs its row at the same position, or every
  // later kind gets its neighbour's text. Value 4, for example, selects "SMPTE 334 CEA708".
  static const TextPair pairs[] = {
      {"Unknown", "ZUKAncDataType_Unknown"},
      {"SMPTE 2016-3 AFD", "ZUKAncDataType_Smpte2016_3"},
      {"SMPTE 12-M RP188", "ZUKAncDataType_Timecode_ATC"},
      {"SMPTE 12-M VITC", "ZUKAncDataType_Timecode_VITC"},
      {"SMPTE 334 CEA708", "ZUKAncDataType_Cea708"},
      {"SMPTE 334 CEA608", "ZUKAncDataType_Cea608_Vanc"},
      {"CEA608 Line21", "ZUKAncDataType_Cea608_Line21"},
      {"SMPTE 352 VPID", "ZUKAncDataType_Smpte352"},
      {"SMPTE 2051 2 Frame Marker", "ZUKAncDataType_Smpte2051"},
      {"524D Frame Status", "ZUKAncDataType_FrameStatusInfo524D"},
      {"5251 Frame Status", "ZUKAncDataType_FrameStatusInfo5251"},
      {"HDR SDR", "ZUKAncDataType_HDR_SDR"},
      {"HDR10", "ZUKAncDataType_HDR_HDR10"},
      {"HDR HLG", "ZUKAncDataType_HDR_HLG"},
  };
  static const auto table = MakeTable(pairs);
  // Going through int32_t makes a value with the top bit set negative, so 0xFFFFFFFF becomes -1
  // and Get answers with the empty string.
  return table.Get((long long)(int32_t)value, compact);
}

std::string AncChannelSearchSelectToString(AncChannelSearchSelect value, bool compact) {
  switch (value) {
    case AncChannelSearch_Y:
      return compact ? "Y" : "AncChannelSearch_Y";
    case AncChannelSearch_C:
      return compact ? "C" : "AncChannelSearch_C";
    case AncChannelSearch_Both:
      return compact ? "Y+C" : "AncChannelSearch_Both";
  }
  // Reached only by a value outside the three enumerators, for instance one cast from an integer.
  return std::string();
}

std::string ZUKAncLineNumberToString(u16 lineNum) {
  switch (lineNum) {
    case ZUKAncLineNumber_Unknown:
      return "UNKN";
    case ZUKAncLineNumber_Overflow:
      return "OVFL";
    case ZUKAncLineNumber_AnyVanc:
      return "VANC";
    case ZUKAncLineNumber_Unspecified:
      return "UNSP";
    default:
      return "L" + std::to_string(lineNum);
  }
}

// Works like the line number text, but with one more reserved value for HANC and a plus sign
// before ordinary offsets, so 12 gives "+12".
std::string ZUKAncHorizOffsetToString(u16 offset) {
  switch (offset) {
    case ZUKAncHorizOffset_Unknown:
      return "UNKN";
    case ZUKAncHorizOffset_Overflow:
      return "OVFL";
    case ZUKAncHorizOffset_AnyVanc:
      return "VANC";
    case ZUKAncHorizOffset_AnyHanc:
      return "HANC";
    case ZUKAncHorizOffset_Unspecified:
      return "UNSP";
    default:
      return "+" + std::to_string(offset);
  }
}

//---------------------------------------------------------------------------------------------
// Locations

std::ostream& ZUKAncDataLoc::Print(std::ostream& out, bool compact) const {
  // Only the low 12 bits of the offset are shown, so 0x1005 prints as "+5". The compact flag
  // changes the link, stream and channel texts; line and offset read the same either way. A
  // compact result looks like "A|DS1|Y|L9|+12".
  out << ZUKAncDataLinkToString(link, compact) << "|" << ZUKAncDataStreamToString(stream, compact) << "|"
      << ZUKAncDataChannelToString(channel, compact) << "|" << ZUKAncLineNumberToString(lineNum) << "|"
      << ZUKAncHorizOffsetToString(u16(horizOffset & 0xFFF));
  return out;
}

std::ostream& operator<<(std::ostream& out, const ZUKAncDataLoc& loc) { return loc.Print(out, true); }

std::string ZUKAncDataLocToString(const ZUKAncDataLoc& loc, bool compact) {
  std::ostringstream oss;
  loc.Print(oss, compact);
  return oss.str();
}

// Every difference is written with a leading ", " so that no test needs to know whether an earlier
// one wrote something; the first separator is cut off at the end.
std::string ZUKAncDataLoc::CompareWithInfo(const ZUKAncDataLoc& other) const {
  std::ostringstream oss;
  if (link != other.link)
    oss << ", Link " << ZUKAncDataLinkToString(link, true) << " != " << ZUKAncDataLinkToString(other.link, true);
  if (stream != other.stream)
    oss << ", " << ZUKAncDataStreamToString(stream, true) << " != " << ZUKAncDataStreamToString(other.stream, true);
  if (channel != other.channel)
    oss << ", Data Channel " << ZUKAncDataChannelToString(channel, true) << " != "
        << ZUKAncDataChannelToString(other.channel, true);
  // Line numbers are compared and printed as plain numbers, so reserved values appear here as
  // digits and not as words.
  if (lineNum != other.lineNum) oss << ", " << "Line " << lineNum << " != " << other.lineNum;
  // Bits above the low 12 are ignored, and a zero on either side counts as no information. Offsets
  // 0 and 12 therefore do not differ, while 10 and 12 do.
  const u16 mine = horizOffset & 0xFFF, theirs = other.horizOffset & 0xFFF;
  if (mine && theirs && mine != theirs) oss << ", " << "HOffset " << mine << " != " << theirs;
  const std::string text = oss.str();
  // Drops the two characters of the first separator; with no differences the text is empty and
  // stays so.
  return text.size() > 2 ? text.substr(2) : std::string();
}

std::ostream& operator<<(std::ostream& out, const ZUKAncDIDSIDPair& didSid) {
  // The pair 0x61, 0x01 prints as "x61x01".
  out << "x" << Hex(didSid.first, 2) << "x" << Hex(didSid.second, 2);
  return out;
}

//---------------------------------------------------------------------------------------------
// DID/SDID names

std::string ZUKAncillaryData::DIDSIDToString(u8 did, u8 sid) {
  // Cases that break without a match go on to the DID range tests after the switch. Those start at
  // 0xA0, so a listed lower DID with an unlisted SDID ends with the empty string, which callers
  // take as having no name.
  switch (did) {
    case 0x00:
      return "SMPTE-291 Control Packet";
    case 0x08:
      return sid == 0x08 ? "SMPTE-291 Control Packet" : "";
    case 0x40:
      switch (sid) {
        case 0x01: return "RP-305 SDTI Header Data";
        case 0x02: return "RP-348 HD-SDTI Header Data";
        case 0x04: return "SMPTE-427 Link Encryp Key Msg 1";
        case 0x05: return "SMPTE-427 Link Encryp Key Msg 2";
        case 0x06: return "SMPTE-427 Link Encryp MetaD";
      }
      break;
    case 0x41:
      switch (sid) {
        case 0x01: return "SMPTE-352M Payload ID";
        case 0x05: return "SMPTE-2016-3 ADF/Bar Data";
        case 0x06: return "SMPTE-2016-4 Pan & Scan Data";
        case 0x07: return "SMPTE-2010 ANSI/SCTE 104 Msgs";
        case 0x08: return "SMPTE-2031 DVB/SCTE VBI Data";
      }
      break;
    case 0x43:
      switch (sid) {
        case 0x01: return "BT.1685 Inter-Station Ctrl Data";
        case 0x02: return "RDD08/OP-47 Teletext Subtitling";
        case 0x03: return "RDD08/OP-47 VANC Multipacket";
        case 0x04: return "ARIB TR-B29 AV Sig Error Mon MetaD";
        case 0x05: return "RDD18 Camera Params";
      }
      break;
    case 0x44:
      if (sid == 0x04 || sid == 0x14) return "RP-214 KLV Encoded MetaD & Essence";
      if (sid == 0x44) return "RP-223 UMID & Prog ID Label Data";
      break;
    case 0x45:
      if (sid >= 0x01 && sid <= 0x09) return "RP-2020 Compr/Dolby Aud MetaD";
      break;
    case 0x50:
      if (sid == 0x01) return "RDD08 WSS Data";
      if (sid == 0x51) return "CineLink-2 Link Encryp MetaD";
      break;
    case 0x51:
      if (sid == 0x01) return "RP-215 Film Transfer Info";
      if (sid == 0x02) return "RDD-18 Cam Param MetaD Set Acq";
      break;
    case 0x5F:
      switch (sid) {
        case 0xDF: return "ARIB STD-B37 HD Captions";
        case 0xDE: return "ARIB STD-B37 SD Captions";
        case 0xDD: return "ARIB STD-B37 Analog Captions";
        case 0xDC: return "ARIB STD-B37 Mobile Captions";
      }
      // The four named SDIDs have already returned, so this catches the rest of the range: 0xD5
      // gets the unnamed captions text, and 0x10 falls to the line below.
      if (sid >= 0xD0 && sid <= 0xDF) return "ARIB STD-B37 ??? Captions";
      return "ARIB STD-B37 ???";
    case 0x60:
      if (sid == 0x60) return "SMPTE-12M ATC Timecode";
      break;
    case 0x61:
      if (sid == 0x01) return "SMPTE-334 HD CEA-708 CC";
      if (sid == 0x02) return "SMPTE-334 SD CEA-608 CC";
      break;
    case 0x62:
      if (sid == 0x01) return "RP-207 DTV Program Desc";
      if (sid == 0x02) return "SMPTE-334 Data Broadcast";
      if (sid == 0x03) return "RP-208 VBI Data";
      break;
    case 0x64:
      if (sid == 0x64) return "RP-196 LTC in HANC (Obs)";
      if (sid == 0x7F) return "RP-196 VITC in HANC (Obs)";
      break;
    case 0x80:
      return "SMPTE-291 Ctrl Pkt 'Marked for Deletion'";
    case 0x84:
      return "SMPTE-291 Ctrl Pkt 'End Marker'";
    case 0x88:
      return "SMPTE-291 Ctrl Pkt 'Start Marker'";
    case 0xD1:
    case 0xD2:
      return "ZUK QA F1 Test Packet";
    case 0xD3:
      return "ZUK QA F2 Test Packet";
    case 0xF0:
      return "SMPTE-315 Camera Position";
    case 0xF4:
      return "RP-165 Error Detect/Checkwords";
    default:
      break;
  }
  // Numbers count down as the DID rises: 0xA0 gives 8 and 0xA3 gives 5. The data packets in the
  // next range follow the same pattern.
  if (did >= 0xA0 && did <= 0xA3) return "SMPTE-299M 3G HD Aud Ctrl " + std::to_string(8 - (did - 0xA0));
  if (did >= 0xA4 && did <= 0xA7) return "SMPTE-299M 3G HD Aud Data " + std::to_string(8 - (did - 0xA4));
  // Here the count runs from 4 for 0xE0 down to 1 for 0xE3.
  if (did >= 0xE0 && did <= 0xE3) return "SMPTE-299M HD Aud Ctrl " + std::to_string(4 - (did - 0xE0));
  if (did >= 0xE4 && did <= 0xE7) return "SMPTE-299M HD Aud Data " + std::to_string(4 - (did - 0xE4));
  if (did >= 0xEC && did <= 0xEF) return "SMPTE-272M SD Aud Ctrl " + std::to_string(4 - (did - 0xEC));
  // From 0xF8 up, even and odd DIDs interleave two packet kinds, so halving the distance gives the
  // number: 0xF8 gives 4, 0xFA gives 3 and 0xFE gives 1.
  if (did >= 0xF8 && !(did & 1)) return "SMPTE-272M SD Aud Ext Data " + std::to_string(4 - (did - 0xF8) / 2);
  // The odd DIDs are measured from 0xF9, so 0xF9 gives 4 and 0xFF gives 1.
  if (did >= 0xF9 && (did & 1)) return "SMPTE-272M SD Aud Data " + std::to_string(4 - (did - 0xF9) / 2);
  return std::string();
}

std::string ZUKAncillaryData::IDAsString() const { return DIDSIDToString(GetDID(), GetSID()); }

//---------------------------------------------------------------------------------------------
// Packet texts

std::string ZUKAncillaryData::AsString(u16 maxBytes) const {
  std::ostringstream oss;
  oss << "[" << ZUKAncDataCodingToString(GetDataCoding(), true) << "|" << ZUKAncDataLocToString(GetDataLocation(), true)
      << "|" << GetDIDSIDPair() << "|CS" << Hex(GetChecksum(), 2) << "|DC=" << GetDC();
  // A zero frame ID is treated as not set and left out.
  if (GetFrameID()) oss << "|FRx" << Hex(GetFrameID(), 8);
  const ZUKAncBufferFormat format = GetBufferFormat();
  // Only the three known formats are shown; an unknown one would add no information to the line.
  if (format == ZUKAncBufferFormat_FBVANC || format == ZUKAncBufferFormat_SDI || format == ZUKAncBufferFormat_RTP)
    oss << "|" << ZUKAncBufferFormatToString(format, true);
  const std::string name = DIDSIDToString(GetDID(), GetSID());
  if (!name.empty()) oss << "|" << name;
  oss << "]";
  const u8* data = GetPayloadData();
  if (maxBytes && data && GetDC()) {
    // The limit is the smaller of the data count and maxBytes, and the loop also stops at the
    // stored byte count, so a larger data count cannot cause a read past the payload.
    const u32 count = GetDC() < maxBytes ? GetDC() : maxBytes;
    const u32 available = GetPayloadByteCount();
    oss << ": ";
    for (u32 i = 0; i < count && i < available; ++i) oss << Hex(data[i], 2);
    // Marks a cut made by maxBytes: with a data count of 40 and a limit of 32, the dots stand for
    // the last 8 bytes.
    if (count < GetDC()) oss << "...";
  }
  return oss.str();
}

// Writes one labelled field per line. The last line has no line end, so the caller must add one
// unless dumpPayload is set.
std::ostream& ZUKAncillaryData::Print(std::ostream& out, bool dumpPayload) const {
  out << "Type:\t\t" << DIDSIDToString(GetDID(), GetSID()) << std::endl
      << "DID:\t\t0x" << Hex(GetDID(), 2) << std::endl
      << "SID:\t\t0x" << Hex(GetSID(), 2) << std::endl
      << "DC:\t\t" << GetDC() << std::endl
      << "CS:\t\t0x" << Hex(GetChecksum(), 2) << std::endl
      << "Loc:\t\t" << GetDataLocation() << std::endl
      << "Coding:\t\t" << ZUKAncDataCodingToString(GetDataCoding(), true) << std::endl
      << "Frame:\t\t0x" << Hex(GetFrameID(), 8) << std::endl
      << "Format:\t\t" << ZUKAncBufferFormatToString(GetBufferFormat(), true) << std::endl
      << "Valid:\t\t" << (GotValidReceiveData() ? "Yes" : "No");
  if (dumpPayload) {
    // Ends the "Valid" line, which was left open above, before the dump starts.
    out << std::endl;
    DumpPayload(out);
  }
  return out;
}

std::ostream& ZUKAncillaryData::DumpPayload(std::ostream& out) const {
  const u8* data = GetPayloadData();
  const u32 count = GetPayloadByteCount();
  if (!data || !count) {
    out << "(NULL payload)" << std::endl;
    return out;
  }
  // Each output line covers 32 bytes; later lines are indented instead of repeating the label. A
  // payload of 40 bytes gives one line of 32 and one of 8.
  for (u32 lineStart = 0; lineStart < count; lineStart += 32) {
    out << (lineStart == 0 ? "Payload:\t" : "\t\t   ");
    for (u32 i = lineStart; i < count && i < lineStart + 32; ++i) {
      out << " " << Hex(data[i], 2);
      // Adds a second space after every fourth byte of a line, which sets the bytes in groups of
      // four.
      if ((i - lineStart) % 4 == 3) out << " ";
    }
    out << std::endl;
  }
  return out;
}

// Collects one text per difference and joins them at the end. Header fields, location, coding and
// payload are tested independently, so one mismatch does not hide another.
std::string ZUKAncillaryData::CompareWithInfo(const ZUKAncillaryData& other, bool ignoreLocation,
                                              bool ignoreChecksum) const {
  std::vector<std::string> lines;
  if (GetDID() != other.GetDID())
    lines.push_back("DID mismatch: 0x" + Hex(GetDID(), 2) + " != 0x" + Hex(other.GetDID(), 2));
  if (GetSID() != other.GetSID())
    lines.push_back("SID mismatch: 0x" + Hex(GetSID(), 2) + " != 0x" + Hex(other.GetSID(), 2));
  if (GetDC() != other.GetDC())
    lines.push_back("DC mismatch: 0x" + Hex(GetDC(), 4) + " != 0x" + Hex(other.GetDC(), 4));
  if (!ignoreChecksum && GetChecksum() != other.GetChecksum())
    lines.push_back("CS mismatch: 0x" + Hex(GetChecksum(), 2) + " != 0x" + Hex(other.GetChecksum(), 2));
  if (!ignoreLocation) {
    const std::string locInfo = GetDataLocation().CompareWithInfo(other.GetDataLocation());
    if (!locInfo.empty()) lines.push_back("Location mismatch: " + locInfo);
  }
  if (GetDataCoding() != other.GetDataCoding())
    lines.push_back("DataCoding mismatch: " + ZUKAncDataCodingToString(GetDataCoding(), true) + " != " +
                    ZUKAncDataCodingToString(other.GetDataCoding(), true));
  // Only this packet's bytes are walked. Extra bytes in the other packet add no payload mismatch
  // and show up through the data count test instead, so swapping the two packets can change the
  // report.
  if (!IsEmpty()) {
    const u8* mine = GetPayloadData();
    const u8* theirs = other.GetPayloadData();
    const u32 myCount = GetPayloadByteCount();
    // A null payload on the other side counts as zero bytes, so the loop never reads through the
    // null pointer.
    const u32 theirCount = theirs ? other.GetPayloadByteCount() : 0;
    // Offsets past the end of the other payload count as mismatched.
    u32 mismatches = 0, firstMismatch = 0;
    for (u32 i = 0; mine && i < myCount; ++i) {
      if (i >= theirCount || mine[i] != theirs[i]) {
        // The count is still zero only at the first mismatch, so later ones leave this offset
        // alone.
        if (!mismatches) firstMismatch = i;
        ++mismatches;
      }
    }
    if (mismatches) {
      std::ostringstream oss;
      // The share is taken of this packet's data count, with a guard against dividing by zero: 3
      // mismatches in 8 bytes give 37.50.
      const double percent = GetDC() ? double(mismatches) * 100.0 / double(GetDC()) : 0.0;
      oss << mismatches << " of " << GetDC() << " (" << std::fixed << std::setprecision(2) << std::setw(5) << percent
          << "%) mismatched payload bytes, starting at offset " << firstMismatch;
      lines.push_back(oss.str());
    }
  }
  std::string result;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Line breaks go between entries only, so a single difference has none and the result has no
    // trailing one.
    if (i) result += "\n";
    result += lines[i];
  }
  return result;
}

// Shows at most 32 payload bytes, which keeps a streamed packet on one line.
std::ostream& operator<<(std::ostream& out, const ZUKAncillaryData& pkt) { return out << pkt.AsString(32); }
