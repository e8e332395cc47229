// Register value decoders: the ancillary-data extractors and inserters. Every
// extractor and inserter owns a block of registers starting at a multiple of
// 64; a decoder serving several registers of a block tells them apart by the
// register number modulo 32.
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"

using namespace kdr7regtext;

namespace {

const char* const kInvalidRegisterType = "Invalid register type";

uint32_t BlockPosition(uint32_t reg)
{
    // Blocks start at multiples of 64, which 32 divides, so the remainder is the offset within the
    // block: register 4101 is 4096 + 5 and gives 5. Offsets 32 to 63 would fold onto 0 to 31.
    return reg % 32;
}

}  // namespace

std::string RegisterExpert::DecodeAncExtControlReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    static const char* const kSync[4] = {"field", "frame", "immediate", "unknown"};
    Lines out;
    out.Add("HANC Y enable: ", YesNo(value, 0));
    out.Add("VANC Y enable: ", YesNo(value, 4));
    out.Add("HANC C enable: ", YesNo(value, 8));
    out.Add("VANC C enable: ", YesNo(value, 12));
    out.Add("Progressive video: ", YesNo(value, 16));
    // The two-bit field can only be 0 to 3 and the table has four entries, so no bounds check is
    // needed. Widening the field means extending the table. 0x02000000 gives index 2, "immediate".
    out.Add("Synchronize: ", kSync[Field(value, 24, 2)]);
    out.Add("Memory writes: ", DisabledEnabled(value, 28));
    out.Add("SD Y+C Demux: ", EnabledDisabled(value, 30));
    out.Add("Metadata from: ", Pick(value, 31, "LSBs", "MSBs"));
    return out.Text();
}

std::string RegisterExpert::DecodeAncExtFieldLinesReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    // Both labels are set together in each case, and the default returns early, so neither is null
    // when the lines are added.
    const char* first = nullptr;
    const char* second = nullptr;
    switch (BlockPosition(reg)) {
        case 5: first = "F1 cutoff line: "; second = "F2 cutoff line: "; break;
        case 9: first = "F1 VBL start line: "; second = "F2 VBL start line: "; break;
        case 11: first = "Field ID high on line: "; second = "Field ID low on line: "; break;
        case 17: first = "F1 analog start line: "; second = "F2 analog start line: "; break;
        default: return kInvalidRegisterType;
    }
    Lines out;
    // All four layouts share one form: an 11-bit line number from bit 0 and another from bit 16.
    // 0x02330014 gives 20 and 563; the bits between and above them are ignored.
    out.Add(first, Dec(Field(value, 0, 11)));
    out.Add(second, Dec(Field(value, 16, 11)));
    return out.Text();
}

std::string RegisterExpert::DecodeAncExtStatusReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    // A position other than 6, 7 or 8 does not end the decoding here, unlike in the neighbouring
    // decoders: the message takes the place of the label, and the count and overrun flag are still
    // printed.
    const char* label = kInvalidRegisterType;
    switch (BlockPosition(reg)) {
        case 6: label = "Total bytes: "; break;
        case 7: label = "Total F1 bytes: "; break;
        case 8: label = "Total F2 bytes: "; break;
        default: break;
    }
    Lines out;
    out.Add(label, Dec(Field(value, 0, 24)));
    out.Add("Overrun: ", YesNo(value, 28));
    return out.Text();
}

std::string RegisterExpert::DecodeAncExtIgnoreDIDReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // Four DIDs are packed one per byte and listed from the lowest byte up, as two hex digits
    // without "0x": 0x04030201 gives "01, 02, 03, 04". A zero byte is listed as "00", not skipped.
    return "Ignoring DIDs " + BareHex(Field(value, 0, 8), 2) + ", " + BareHex(Field(value, 8, 8), 2) + ", " +
           BareHex(Field(value, 16, 8), 2) + ", " + BareHex(Field(value, 24, 8), 2);
}

std::string RegisterExpert::DecodeAncExtAnalogFilterReg::operator()(uint32_t reg, uint32_t, KDR7DeviceID) const
{
    // Only the register number matters: it selects the field and the Y or C line. The value is a
    // bit mask that the text explains but does not print.
    const char* line = nullptr;
    switch (BlockPosition(reg)) {
        case 18: line = "F1 Y"; break;
        case 19: line = "F2 Y"; break;
        case 20: line = "F1 C"; break;
        case 21: line = "F2 C"; break;
        default: return kInvalidRegisterType;
    }
    return std::string("Each 1 bit specifies capturing ") + line + " line as analog, else digital";
}

std::string RegisterExpert::DecodeAncInsValuePairReg::operator()(uint32_t reg, uint32_t value, KDR7DeviceID) const
{
    // The registers differ only in their labels and field widths, so each case fills one row and
    // the code after the switch prints it. A new register needs just another case.
    struct Pair {
        const char* first;
        unsigned firstWidth;
        const char* second;
        unsigned secondWidth;
    };
    // Left unset until the switch fills it; the default case must keep returning before the fields
    // are read.
    Pair pair;
    switch (BlockPosition(reg)) {
        // Byte counts are spread over two registers, low halves here and high halves at position
        // 14. A decoder sees one register at a time, so each half prints as its own number and is
        // not joined to the other.
        case 0: pair = {"F1 byte count low: ", 16, "F2 byte count low: ", 16}; break;
        case 4: pair = {"HANC pixel delay: ", 10, "VANC pixel delay: ", 11}; break;
        case 5: pair = {"F1 first active line: ", 11, "F2 first active line: ", 11}; break;
        case 6: pair = {"Active line length: ", 11, "Total line length: ", 12}; break;
        case 8: pair = {"Field ID high on line: ", 11, "Field ID low on line: ", 11}; break;
        case 11: pair = {"F1 chroma blnk start line: ", 11, "F2 chroma blnk start line: ", 11}; break;
        case 14: pair = {"F1 byte count high: ", 16, "F2 byte count high: ", 16}; break;
        default: return kInvalidRegisterType;
    }
    Lines out;
    out.Add(pair.first, Dec(Field(value, 0, pair.firstWidth)));
    // The second field starts at bit 16 whatever the width of the first, so no first width may
    // exceed 16. At position 6, 0x08980780 gives an active length of 1920 and a total length of
    // 2200.
    out.Add(pair.second, Dec(Field(value, 16, pair.secondWidth)));
    return out.Text();
}

std::string RegisterExpert::DecodeAncInsControlReg::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    Lines out;
    out.Add("HANC Y enable: ", YesNo(value, 0));
    out.Add("VANC Y enable: ", YesNo(value, 4));
    out.Add("HANC C enable: ", YesNo(value, 8));
    out.Add("VANC C enable: ", YesNo(value, 12));
    out.Add("Payload Y insert: ", YesNo(value, 16));
    out.Add("Payload C insert: ", YesNo(value, 17));
    out.Add("Payload F1 insert: ", YesNo(value, 20));
    out.Add("Payload F2 insert: ", YesNo(value, 21));
    out.Add("Progressive video: ", YesNo(value, 24));
    out.Add("Memory reads: ", DisabledEnabled(value, 28));
    out.Add("SD Packet Split: ", EnabledDisabled(value, 31));
    return out.Text();
}

std::string RegisterExpert::DecodeAncInsChromaBlankReg::operator()(uint32_t reg, uint32_t, KDR7DeviceID) const
{
    const uint32_t position = BlockPosition(reg);
    // Any other position is rejected first, so the choice below needs to test only for 12: what
    // remains is 13, F2. As with the analog filter masks, the value itself is not printed.
    if (position != 12 && position != 13)
        return kInvalidRegisterType;
    return std::string("Each 1 bit specifies if chroma in ") + (position == 12 ? "F1" : "F2") +
           " should be blanked or passed thru";
}
