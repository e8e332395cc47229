// Register-info printers: register records, register sets and value maps, and
// the batch-write and bank-select messages, with every register named through
// the register database.
//
// Numbers are formatted here rather than through the stream's own flags, so
// the text does not depend on the caller's stream state. After a hexadecimal
// number the stream is left in decimal (after the 8-digit form also with a
// space fill and lower-case letters), as callers of these printers expect.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "kdr7messages.h"
#include "kdr7publicinterface.h"
#include "kdr7registerdecodertext.h"
#include "kdr7registerexpert.h"
#include "system/zukstring.h"

namespace {

// Forwards to the decoder texts' formatter, so numbers here and there are written the same way.
std::string Dec(uint32_t value)
{
    return kdr7regtext::Dec(value);
}

// "0x" and 8 upper-case hexadecimal digits.
std::string Hex8(uint32_t value)
{
    return kdr7regtext::Hex(value, 8);
}

// Lower-case hexadecimal without leading zeros.
std::string PlainHex(uint32_t value)
{
    // At most 8 digits and the terminator are written, so 16 bytes are enough. Zero gives "0".
    char text[16];
    std::snprintf(text, sizeof text, "%" PRIx32, value);
    return text;
}

// Radix 2 gives dotted bytes, 8 and 10 give bare digits, and every other radix, 16 included, falls
// to the 8-digit hexadecimal form.
std::string InRadix(uint32_t value, int radix)
{
    // Sized for the longest case, binary: 32 digits, 3 dots and the terminator make 36 characters.
    char text[40];
    switch (radix) {
    case 2: {
        char* p = text;
        // Works from the highest byte down, and from bit 7 down inside each byte, so the text
        // reads most significant first: 5 ends in ".00000101" after three zero bytes.
        for (int byte = 3; byte >= 0; --byte) {
            const uint32_t bits = (value >> (8 * byte)) & 0xFF;
            for (int b = 7; b >= 0; --b)
                *p++ = ((bits >> b) & 1) ? '1' : '0';
            if (byte != 0)
                *p++ = '.';
        }
        *p = '\0';
        return text;
    }
    case 8:
        // No octal prefix is written: 8 appears as "10".
        std::snprintf(text, sizeof text, "%" PRIo32, value);
        return text;
    case 10:
        return Dec(value);
    default:
        return Hex8(value);
    }
}

// Reads record `index` of a buffer of 16-byte register records (no alignment needed).
KDR7RegInfo RecordAt(const KDR7Buffer& buffer, uint32_t index)
{
    KDR7RegInfo info;
    uint32_t words[4];
    // The index is not checked here: the caller must make sure that 16 * index + 16 bytes lie
    // inside a non-null buffer. The four words are number, value, mask and shift, in that order.
    std::memcpy(words, static_cast<const uint8_t*>(buffer.GetHostPointer()) + 16u * index, sizeof words);
    info.registerNumber = words[0];
    info.registerValue = words[1];
    info.registerMask = words[2];
    info.registerShift = words[3];
    return info;
}

// The stream state after an 8-digit hexadecimal number.
std::ostream& AfterHex8(std::ostream& os)
{
    // These settings stay on the caller's stream after the call; they are not restored.
    return os << std::dec << std::setfill(' ') << std::nouppercase;
}

// True when at least one whole record can be read. The null test comes first, so the size is asked
// only of a buffer that has memory.
bool HasRecords(const KDR7Buffer& buffer)
{
    return !buffer.IsNULL() && buffer.GetByteCount() >= 16;
}

}  // namespace

std::ostream& KDR7PrintRegInfo(std::ostream& os, const KDR7RegInfo& info, bool asCode)
{
    // The code form is fixed here to hexadecimal and to no particular device; callers wanting
    // another radix or device use the code printer directly.
    if (asCode)
        return KDR7PrintRegInfoCode(os, info, 16, DEVICE_ID_NOTFOUND);
    std::string text = "[" + CKDR7RegisterExpert::GetDisplayName(info.registerNumber) + "|" +
                       Dec(info.registerNumber) + ": val=" + Hex8(info.registerValue);
    // A mask of all ones covers the whole register and a shift of 0 moves nothing, so both are
    // left out as defaults and a plain record shows only its name, number and value.
    if (info.registerMask != 0xFFFFFFFF)
        text += " msk=" + Hex8(info.registerMask);
    if (info.registerShift != 0)
        text += " shf=" + Dec(info.registerShift);
    text += "]";
    return AfterHex8(os << text);
}

std::ostream& KDR7PrintRegInfoCode(std::ostream& os, const KDR7RegInfo& info, int radix, KDR7DeviceID deviceID)
{
    const std::string name = CKDR7RegisterExpert::GetDisplayName(info.registerNumber);
    // A display name with a space cannot stand as a C++ identifier. The register number then
    // becomes the argument and the name moves to the trailing comment; otherwise the name is the
    // argument and the number goes into the comment.
    const bool isIdentifier = name.find(' ') == std::string::npos;
    std::string text;
    // A write to a read-only register is emitted as a comment line, so the generated code can be
    // compiled without performing it.
    if (CKDR7RegisterExpert::IsRegisterInClass(info.registerNumber, "kRegClass_ReadOnly"))
        text = "//\t";
    text += "theDevice.WriteRegister (" + (isIdentifier ? name : Dec(info.registerNumber));
    text += ", " + InRadix(info.registerValue, radix);
    if (info.registerMask != 0xFFFFFFFF)
        text += ", " + InRadix(info.registerMask, radix);
    if (info.registerShift != 0)
        text += ", " + Dec(info.registerShift);
    text += ");\t// " + (isIdentifier ? "Reg " + Dec(info.registerNumber) : name);
    std::string decoded = CKDR7RegisterExpert::GetDisplayValue(info.registerNumber, info.registerValue, deviceID);
    // Decoded values can span several lines. The breaks become commas because a line break would
    // end the trailing comment and leave the rest of the text as code.
    if (!decoded.empty())
        text += "  // " + zuk::replace(decoded, "\n", ", ");
    os << text;
    // Mirrors the form that was printed: octal resets only the base, binary and decimal leave the
    // stream alone, and the hexadecimal form, which also serves unlisted radixes, resets base,
    // fill and letter case.
    if (radix == 8)
        os << std::dec;
    else if (radix != 2 && radix != 10)
        AfterHex8(os);
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7RegInfo& info)
{
    return KDR7PrintRegInfo(os, info, false);
}

std::ostream& operator<<(std::ostream& os, const std::vector<KDR7RegInfo>& infos)
{
    // An empty vector still prints its "0 regs:" line. Each record ends its own line.
    os << Dec(static_cast<uint32_t>(infos.size())) << " regs:" << std::endl;
    for (const KDR7RegInfo& info : infos)
        KDR7PrintRegInfo(os, info, false) << std::endl;
    return os;
}

std::ostream& KDR7PrintSetRegisters(std::ostream& os, const KDR7SetRegisters& message)
{
    // Both counts are taken as 16-bit numbers, and the cut value is used for the printed text as
    // well as for the limit on the failure list below.
    const uint16_t numRegs = static_cast<uint16_t>(message.mInNumRegisters);
    const uint16_t numFailures = static_cast<uint16_t>(message.mOutNumFailures);
    os << message.mHeader << ": numRegs=" << Dec(numRegs) << " inRegInfos=" << message.mInRegInfos
       << " numFailures=" << Dec(numFailures) << " outBadRegIndexes=" << message.mOutBadRegIndexes << ": "
       << message.mTrailer;

    const KDR7Buffer& indexes = message.mOutBadRegIndexes;
    const KDR7Buffer& records = message.mInRegInfos;
    // Bad indexes are 2 bytes each and records 16. The divisions drop a trailing partial entry, so
    // 40 bytes of records count as 2; a null buffer counts as none.
    const uint32_t indexCount = indexes.IsNULL() ? 0 : indexes.GetByteCount() / 2;
    const uint32_t recordCount = records.IsNULL() ? 0 : records.GetByteCount() / 16;
    // The summary is complete at this point. With nothing to list, the output ends without a line
    // break.
    if (indexCount == 0 || recordCount == 0 || numFailures == 0)
        return os;
    os << std::endl;
    // The driver fills the first numFailures entries; the rest stay zero.
    const uint32_t reported = std::min<uint32_t>(indexCount, numFailures);
    const uint8_t* base = static_cast<const uint8_t*>(indexes.GetHostPointer());
    for (uint32_t i = 0; i < reported; ++i) {
        uint16_t k = 0;
        // Copied byte by byte into a local, so the index buffer needs no 2-byte alignment.
        std::memcpy(&k, base + 2u * i, sizeof k);
        // This check is what keeps RecordAt inside the record buffer. A skipped entry leaves a gap
        // in the printed failure numbers, since i is the position in the index list.
        if (k >= recordCount)
            continue;
        os << "Failure " << Dec(i) << ":\t";
        KDR7PrintRegInfo(os, RecordAt(records, k), false) << std::endl;
    }
    return os;
}

std::ostream& KDR7PrintBankSelGetSetRegs(std::ostream& os, const KDR7BankSelGetSetRegs& message)
{
    os << message.mHeader << (message.mIsWriting ? " WRIT" : " READ") << " bankReg=";
    // Only the first record of each buffer is printed. A null buffer, or one shorter than a
    // record, shows "-" instead.
    if (HasRecords(message.mInBankInfos))
        KDR7PrintRegInfo(os, RecordAt(message.mInBankInfos, 0), false);
    else
        os << "-";
    os << " regInfos=";
    if (HasRecords(message.mInRegInfos))
        KDR7PrintRegInfo(os, RecordAt(message.mInRegInfos, 0), false);
    else
        os << "-";
    return os;
}

std::ostream& operator<<(std::ostream& os, const std::map<unsigned int, unsigned int>& regValues)
{
    std::string text = "RegValues:" + Dec(static_cast<uint32_t>(regValues.size())) + "[";
    bool first = true;
    // The map iterates in ascending register order, so equal contents give equal text. One entry
    // with value 255 ends in "=0xff", without padding.
    for (const auto& entry : regValues) {
        if (!first)
            text += ",";
        first = false;
        text += KDR7RegisterNumberToString(static_cast<KDR7RegisterNumber>(entry.first)) + "=0x" +
                PlainHex(entry.second);
    }
    text += "]";
    os << text;
    // Only a printed hexadecimal value calls for the decimal reset; an empty map leaves the
    // stream's base as it was.
    if (!regValues.empty())
        os << std::dec;
    return os;
}

std::ostream& operator<<(std::ostream& os, const std::set<unsigned int>& regNumbers)
{
    std::string text = "[" + Dec(static_cast<uint32_t>(regNumbers.size())) + " regs: ";
    bool first = true;
    // Names come out in ascending register number, not alphabetically. An empty set gives "[0
    // regs: ]".
    for (unsigned int reg : regNumbers) {
        if (!first)
            text += ", ";
        first = false;
        text += CKDR7RegisterExpert::GetDisplayName(reg);
    }
    text += "]";
    return os << text;
}

std::string KDR7RegNumSetToString(const std::set<unsigned int>& regNumbers)
{
    std::ostringstream oss;
    // Goes through the stream operator above, so the string and the streamed text cannot differ.
    oss << regNumbers;
    return oss.str();
}

std::string KDR7RegisterNumberToString(KDR7RegisterNumber registerNumber)
{
    return CKDR7RegisterExpert::GetDisplayName(static_cast<uint32_t>(registerNumber));
}

// The member printers only forward to the free functions, so a change to the text belongs there.
std::ostream& KDR7RegInfo::Print(std::ostream& os, bool asCode) const { return KDR7PrintRegInfo(os, *this, asCode); }

std::ostream& KDR7RegInfo::PrintCode(std::ostream& os, int radix, KDR7DeviceID deviceID) const {
    return KDR7PrintRegInfoCode(os, *this, radix, deviceID);
}

std::ostream& KDR7SetRegisters::Print(std::ostream& os) const { return KDR7PrintSetRegisters(os, *this); }

std::ostream& KDR7BankSelGetSetRegs::Print(std::ostream& os) const { return KDR7PrintBankSelGetSetRegs(os, *this); }
