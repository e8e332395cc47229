// Bitfile header parser and bitfile reader (see kdr7bitfile.h).
#include "kdr7bitfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "system/zukdebug.h"
#include "system/zukstring.h"

namespace {

// Parses the tagged header of a bitfile and reads byte ranges of the file behind it. Open, or
// ParseHeaderFromBuffer for bytes in memory, first resets the reader, then lets ParseHeader walk
// the tags in file order and pass each value to its setter. The parser writes problems as text to
// a stream; the reader keeps that text as its last error and derives mReady from the outcome. The
// two stream getters need that ready state and both end in ReadFileRange, which seeks, sizes the
// output buffer and reads.
const uint8_t kLeadIn[13] = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
// Compared as raw bytes in file order, so the host's byte order plays no part. The match may start
// at any byte offset, not just at a multiple of four.
const uint8_t kSync[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};

// Pads with zeros up to `digits`, which is a minimum width: Hex(0x65, 4) gives "0065", and a
// longer value is printed in full. A 64-bit value needs at most 16 digits, so the 24-byte array
// holds it with its terminator for the widths of 2, 4 and 8 used here.
std::string Hex(uint64_t value, int digits)
{
    char b[24];
    std::snprintf(b, sizeof b, "%0*llX", digits, static_cast<unsigned long long>(value));
    return b;
}

// Plain ASCII ranges keep the result independent of the locale. The ';' that ends the name in a
// design field is outside them, which is what stops DesignName().
bool IsDesignChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks a fixed-form text ("dddd/dd/dd", "dd:dd:dd"): 'd' a decimal digit,
// anything else that very character.
bool CheckForm(const std::string& text, const char* form, const char* kind, std::ostream& errors)
{
    const size_t n = std::strlen(form);
    // The size must match before the loop, since text[i] is indexed by the length of the form.
    // "2021/5/12" is refused here with 9 chars against 10.
    if (text.size() != n) {
        errors << n << "-byte " << kind << " expected, instead got " << text.size() << "-char '" << text << "'";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        // Only the form is checked, not the calendar or the clock: a month of 13 passes.
        if (form[i] == 'd' && !IsDigit(text[i])) {
            errors << "Expected digit at " << i << " in '" << text << "'";
            return false;
        }
        if (form[i] != 'd' && text[i] != form[i]) {
            errors << "Expected '" << form[i] << "' at " << i << " in '" << text << "'";
            return false;
        }
    }
    return true;
}

void ReportFirmware(const std::string& text)
{
    ZUKDebug::Report(ZUK_DebugUnit_Firmware, ZUK_DebugSeverity_Error, "kdr7bitfile", __LINE__, text);
}

}  // namespace

// ---------------------------------------------------------------- header parser

void KDR7BitfileHeaderParser::Clear()
{
    date.clear();
    time.clear();
    partName.clear();
    rawDesign.clear();
    userID = programOffset = programSize = 0;
    designID = designVersion = bitfileID = bitfileVersion = 0;
    // Becomes true again only in ParseHeader, once the sync word is found. The setters alone do
    // not make a header valid.
    valid = false;
}

// "mivo5_8k;UserID=0x1" gives "mivo5_8k". The result is empty when the first character is already
// outside the set, and ParseHeader refuses such a header.
std::string KDR7BitfileHeaderParser::DesignName() const
{
    size_t n = 0;
    while (n < rawDesign.size() && IsDesignChar(rawDesign[n]))
        ++n;
    return rawDesign.substr(0, n);
}

// Stores the text before checking it, so a refused design can still be seen in rawDesign. The five
// ID fields are written together at the end, after every check has passed; on refusal, or without
// a UserID parameter, they keep their former values, which are zero after Clear().
bool KDR7BitfileHeaderParser::SetRawDesign(const std::string& text, std::ostream& errors)
{
    rawDesign = text;
    // Measured before the trailing zero byte is dropped, so seven characters and a terminator are
    // enough.
    if (text.size() < 8) {
        errors << "Raw design '" << text << "' < 8 chars";
        return false;
    }
    if (!rawDesign.empty() && rawDesign.back() == '\0')
        rawDesign.pop_back();
    // Lowering a copy lets "UserID", "USERID" and hex digits of either case match. rawDesign
    // itself must keep its case, because IsTandem() and its siblings search it for upper-case
    // text.
    std::string lowered = rawDesign;
    zuk::lower(lowered);
    std::vector<std::string> found;
    // A piece counts only when it starts with "userid=". One shorter than that simply compares
    // unequal, and a blank before the name prevents the match.
    for (const std::string& piece : zuk::split(lowered, ';'))
        if (piece.compare(0, 7, "userid=") == 0)
            found.push_back(piece);
    if (found.size() > 1) {
        errors << "Raw design '" << rawDesign << "' has multiple 'UserID' params: ";
        for (size_t i = 0; i < found.size(); ++i)
            errors << (i ? ", '" : "'") << found[i] << "'";
        return false;
    }
    // The parameter is optional: without it the IDs stay as they were, and GetDeviceID() goes by
    // the design name when the user ID is zero.
    if (found.empty())
        return true;
    const std::string& piece = found.front();
    const std::vector<std::string> parts = zuk::split(piece, '=');
    if (parts.size() > 2) {
        errors << "UserID '" << piece << "' has " << std::count(piece.begin(), piece.end(), '=') << " '=' chars";
        return false;
    }
    // Covers "userid=" with nothing behind it, whether or not split returns a part for the empty
    // value. The length check then refuses it.
    const std::string value = parts.size() > 1 ? parts[1] : std::string();
    // With at least three characters, removing a "0x" prefix still leaves one digit, so the loop
    // below has something to convert.
    if (value.size() < 3) {
        errors << "UserID '" << value << "' length=" << value.size() << " is too small";
        return false;
    }
    const std::string digits = value.compare(0, 2, "0x") == 0 ? value.substr(2) : value;
    uint32_t id = 0;  // only the low 32 bits of a longer number are kept
    for (char c : digits) {
        uint32_t d;
        if (c >= '0' && c <= '9')
            d = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = uint32_t(c - 'a' + 10);
        else {
            // The cast to unsigned char stops sign extension: a byte 0xE9 in a signed char would
            // otherwise be printed with leading F digits.
            errors << "Bad hex digit '" << c << "' (0x" << Hex(static_cast<unsigned char>(c), 4) << ") in UserID '"
                   << value << "'";
            return false;
        }
        // Each digit pushes the earlier ones up by four bits, and those past bit 31 fall out:
        // "123456789" ends as 0x23456789.
        id = (id << 4) | d;
    }
    userID = id;
    // One byte for each ID, from the top: 0x01200504 gives design 1, design version 32, bitfile 5
    // and bitfile version 4. ConvertToDeviceID(1, 5) then yields model 0x10798405.
    designID = id >> 24;
    designVersion = (id >> 16) & 0xFF;
    bitfileID = (id >> 8) & 0xFF;
    bitfileVersion = id & 0xFF;
    return true;
}

// Date and time are stored only when their form is right; a refused text leaves the earlier value
// in place.
bool KDR7BitfileHeaderParser::SetDate(const std::string& text, std::ostream& errors)
{
    if (!CheckForm(text, "dddd/dd/dd", "date", errors))
        return false;
    date = text;
    return true;
}

bool KDR7BitfileHeaderParser::SetTime(const std::string& text, std::ostream& errors)
{
    if (!CheckForm(text, "dd:dd:dd", "time", errors))
        return false;
    time = text;
    return true;
}

bool KDR7BitfileHeaderParser::SetProgramOffsetBytes(uint32_t value, std::ostream& errors)
{
    // Offset zero is where the lead-in stands, so it cannot be the start of a program.
    if (value == 0) {
        errors << "Non-zero program offset expected";
        return false;
    }
    programOffset = value;
    return true;
}

bool KDR7BitfileHeaderParser::SetProgramSizeBytes(uint32_t value, std::ostream& errors)
{
    if (value == 0) {
        errors << "Non-zero program size expected";
        return false;
    }
    programSize = value;
    return true;
}

// Stops at the first problem. Fields taken before that point stay filled while `valid` remains
// false, so callers must go by the result and not by a non-empty field.
bool KDR7BitfileHeaderParser::ParseHeader(const KDR7Buffer& header, std::ostream& errors)
{
    Clear();
    std::ostringstream problems;
    // A null buffer counts as length 0, so the lead-in check fails on the length before `bytes` is
    // dereferenced.
    const uint64_t length = header.IsNULL() ? 0 : header.GetByteCount();
    const uint8_t* bytes = static_cast<const uint8_t*>(header.GetHostPointer());

    auto pastEnd = [&](uint64_t offset) {
        if (offset < length)
            return false;
        problems << "Failed, offset " << offset << " is past end, length=" << length;
        return true;
    };
    // A segment may end exactly at the end of the header. The sum is formed in 64 bits from
    // offsets inside the buffer and counts of at most 65535, so it does not wrap.
    auto fits = [&](uint64_t offset, uint64_t count) {
        if (offset + count <= length)
            return true;
        problems << "Failed fetching " << count << "-byte segment starting at offset " << offset << " from "
                 << length << "-byte header";
        return false;
    };
    // One of the fields 'a' to 'd' with its tag at t: the value's offset and
    // length, or false when the field is malformed.
    auto field = [&](uint64_t t, char tag, uint64_t& valueOffset, uint64_t& valueLength) {
        if (pastEnd(t))
            return false;
        if (bytes[t] != uint8_t(tag)) {
            problems << "Failed at byte offset " << t << ", expected 0x" << Hex(uint8_t(tag), 2) << ", instead got 0x"
                     << Hex(bytes[t], 2);
            return false;
        }
        // The two length bytes must be inside the header before they are read, and the value must
        // start inside it too.
        if (pastEnd(t + 1) || !fits(t + 1, 2) || pastEnd(t + 3))
            return false;
        // Big-endian: bytes 00 2B mean 43. For the design field, with its tag at 13, the value
        // starts at 16 and the next tag is expected at 16 + 43 = 59.
        valueLength = (uint64_t(bytes[t + 1]) << 8) | bytes[t + 2];
        valueOffset = t + 3;
        if (valueLength == 0) {  // an empty field is a segment that cannot be fetched
            problems << "Failed fetching 0-byte segment starting at offset " << valueOffset << " from " << length
                     << "-byte header";
            return false;
        }
        return fits(valueOffset, valueLength);
    };
    // Caps only the copy. The walk to the next tag goes on with the full length, so a design of
    // 200 bytes is cut to 128 without shifting the fields behind it.
    auto text = [&](uint64_t offset, uint64_t count, uint64_t limit) {
        return std::string(reinterpret_cast<const char*>(bytes + offset), size_t(count < limit ? count : limit));
    };

    bool ok = [&]() {
        // The length test has to come first, as memcmp reads all 13 bytes.
        if (length < sizeof kLeadIn || std::memcmp(bytes, kLeadIn, sizeof kLeadIn) != 0) {
            problems << "Failed, byte mismatch in first 13 bytes";
            return false;
        }
        uint64_t at = 0, n = 0;
        // 'a': design field.
        if (!field(13, 'a', at, n) || !SetRawDesign(text(at, n, kMaxDesignBytes), problems))
            return false;
        if (DesignName().empty()) {
            problems << "Bad design name in '" << rawDesign << "', offset=16, headerLength=" << length;
            return false;
        }
        // 'b': part name, up to its zero byte.
        if (!field(at + n, 'b', at, n))
            return false;
        partName = text(at, n, kMaxDesignBytes);
        const size_t zero = partName.find('\0');
        // A name without a zero byte is kept as copied, up to the 128-byte cap.
        if (zero != std::string::npos)
            partName.resize(zero);
        // 'c', 'd': date and time.
        if (!field(at + n, 'c', at, n) || !SetDate(text(at, n, 10), problems))
            return false;
        if (!field(at + n, 'd', at, n) || !SetTime(text(at, n, 8), problems))
            return false;
        // 'e': program length, then the program stream.
        const uint64_t e = at + n;
        if (pastEnd(e))
            return false;
        // The 'e' tag is checked like the others: a header without it is no bitfile.
        if (bytes[e] != 'e') {
            problems << "Failed at byte offset " << e << ", expected 0x65, instead got 0x" << Hex(bytes[e], 2);
            return false;
        }
        if (pastEnd(e + 1) || !fits(e + 1, 4))
            return false;
        // Each byte is widened to uint32_t before the shift, because shifting a promoted int by 24
        // could run into its sign bit.
        const uint32_t size = (uint32_t(bytes[e + 1]) << 24) | (uint32_t(bytes[e + 2]) << 16) |
                              (uint32_t(bytes[e + 3]) << 8) | uint32_t(bytes[e + 4]);
        // The size is not compared with `length`, since the program stream normally runs far
        // beyond the header copy. One byte of the stream must be present, though.
        if (!SetProgramSizeBytes(size, problems) || pastEnd(e + 5))
            return false;
        // Four fields of at most 65535 bytes keep this offset below 300000, so narrowing it to 32
        // bits loses nothing.
        if (!SetProgramOffsetBytes(uint32_t(e + 5), problems))
            return false;
        for (uint64_t i = 0;; ++i) {
            const uint64_t p = programOffset + i;
            // The length test keeps memcmp inside the buffer: in a 512-byte header the last
            // possible match starts at 504.
            if (p + sizeof kSync <= length && std::memcmp(bytes + p, kSync, sizeof kSync) == 0) {
                valid = true;
                return true;
            }
            // Ends after 1000 start positions or at the last header byte, whichever comes first.
            // With the 512-byte copy that Open reads, the header's end comes first.
            if (i + 1 == kSyncSearchLimit || p + 1 >= length) {
                problems << "Failed at byte offset " << (p + 1) << ", missing signature";
                return false;
            }
        }
    }();

    const std::string collected = problems.str();
    if (!collected.empty()) {
        ReportFirmware("ParseHeader: " + collected);
        errors << collected;
    }
    return ok && collected.empty();
}

// ---------------------------------------------------------------- reader

CKDR7Bitfile::CKDR7Bitfile() : mFileLength(0), mReady(false) {}

CKDR7Bitfile::~CKDR7Bitfile()
{
    if (mFileStream.is_open())
        mFileStream.close();
    mHeaderBuffer.Deallocate();
}

void CKDR7Bitfile::Close()
{
    if (mFileStream.is_open())
        mFileStream.close();
    // close() does not reset the stream's eof and fail bits, so they are cleared separately.
    mFileStream.clear();
    mHeaderBuffer.Deallocate();
    mParser.Clear();
    mLastError.clear();
    mFileLength = 0;
    mReady = false;
}

// Anything known from an earlier file is dropped first. When only the parsing fails, the file
// stays open but mReady is false, so the length getters return 0 and the stream getters refuse.
bool CKDR7Bitfile::Open(const std::string& path)
{
    Close();
    struct stat st;
    mFileLength = ::stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
    mFileStream.open(path, std::ios::in | std::ios::binary);
    if (!mFileStream.is_open()) {
        SetLastError("Unable to open bitfile '" + path + "'");
        return false;
    }
    if (!mHeaderBuffer.Allocate(KDR7BitfileHeaderParser::kHeaderBytes)) {
        SetLastError("Unable to allocate " + std::to_string(KDR7BitfileHeaderParser::kHeaderBytes) +
                     "-byte header buffer");
        return false;
    }
    mFileStream.read(static_cast<char*>(mHeaderBuffer.GetHostPointer()), KDR7BitfileHeaderParser::kHeaderBytes);
    // A file shorter than the 512-byte header copy fails here, even if its tagged fields would
    // have fitted.
    if (!mFileStream || mFileStream.gcount() != std::streamsize(KDR7BitfileHeaderParser::kHeaderBytes)) {
        mFileStream.clear();
        SetLastError("Read failure in bitfile '" + path + "'");
        return false;
    }
    std::ostringstream problems;
    mReady = mParser.ParseHeader(mHeaderBuffer, problems) && problems.str().empty();
    SetLastError(problems.str(), false);
    return mReady;
}

// The parser copies what it keeps into strings and integers, so the bytes need to last only for
// this call.
std::string CKDR7Bitfile::ParseHeaderFromBuffer(const uint8_t* bytes, size_t count)
{
    const KDR7Buffer borrowed(bytes, count);
    return ParseHeaderFromBuffer(borrowed);
}

// Also closes a file that was open. After success GetProgramStreamLength() returns the size from
// the header, but the file length is 0 and no stream is open, so neither stream getter can deliver
// bytes.
std::string CKDR7Bitfile::ParseHeaderFromBuffer(const KDR7Buffer& buffer)
{
    Close();
    std::ostringstream problems;
    mReady = mParser.ParseHeader(buffer, problems) && problems.str().empty();
    SetLastError(problems.str(), false);
    return mLastError;
}

// These four look for the exact upper-case text anywhere in the stored design, of which
// ParseHeader keeps at most 128 bytes.
bool CKDR7Bitfile::IsTandem() const { return mParser.rawDesign.find("TANDEM=TRUE") != std::string::npos; }
bool CKDR7Bitfile::IsPartial() const { return mParser.rawDesign.find("PARTIAL=TRUE") != std::string::npos; }
bool CKDR7Bitfile::IsClear() const { return mParser.rawDesign.find("CLEAR=TRUE") != std::string::npos; }
bool CKDR7Bitfile::IsCompress() const { return mParser.rawDesign.find("COMPRESS=TRUE") != std::string::npos; }

// Non-empty text is also sent to the debug report. Appending "B" to "A" gives two lines; without
// `append`, empty text clears the error silently.
void CKDR7Bitfile::SetLastError(const std::string& text, bool append)
{
    if (!text.empty())
        ReportFirmware(text);
    if (append && !text.empty())
        mLastError += (mLastError.empty() ? "" : "\n") + text;
    else
        mLastError = text;
}

// A buffer that is large enough is reused and only its first `count` bytes are written. A smaller
// one is reallocated if it is null or was allocated by the SDK; memory supplied by the caller is
// refused instead of being replaced.
bool CKDR7Bitfile::ReadFileRange(KDR7Buffer& out, uint64_t offset, uint64_t count, const std::string& what,
                                 bool programBytes)
{
    const std::string unit = programBytes ? " prog bytes" : " bytes";
    const std::string seekFailed = offset ? "Seek failed to offset 0x" + Hex(offset, 8) : "Seek failed to offset 0";
    const std::string eofText =
        "Unexpected EOF reading " + what + "0x" + Hex(count, 8) + " (" + std::to_string(count) + ") bytes";
    const bool tooSmall = out.IsNULL() || out.GetByteCount() < count;
    if (tooSmall && !out.IsNULL() && !out.IsAllocatedBySDK()) {
        SetLastError("Provided buffer size " + std::to_string(out.GetByteCount()) + " < " + std::to_string(count) +
                     unit);
        return false;
    }
    if (tooSmall) {
        // The sizes come from the header, which may lie: without a file, or when
        // the file is shorter than claimed, the read is refused as it would end
        // before anything is allocated for it.
        if (!mFileStream.is_open()) {
            SetLastError(seekFailed);
            return false;
        }
        // The program range comes from two 32-bit values and the whole-file range starts at 0, so
        // this 64-bit sum does not wrap.
        if (offset + count > mFileLength) {
            SetLastError(eofText);
            return false;
        }
        // The cast keeps the full count even where unsigned long has 32 bits: a program size is a
        // uint32_t, and GetFileByteStream refuses anything above 0xFFFFFFFF.
        if (!out.Allocate(static_cast<unsigned long>(count))) {
            SetLastError("Buffer reallocation failed, requested size = " + std::to_string(count) + unit);
            return false;
        }
    }
    // A fail bit left by an earlier read would make seekg fail without moving.
    mFileStream.clear();
    if (!mFileStream.is_open() || !mFileStream.seekg(std::streamoff(offset))) {
        SetLastError(seekFailed);
        return false;
    }
    mFileStream.read(static_cast<char*>(out.GetHostPointer()), std::streamsize(count));
    if (mFileStream.gcount() != std::streamsize(count)) {
        // The eof flag must be saved before clear() wipes it, as it decides between the two
        // messages.
        const bool eof = mFileStream.eof();
        mFileStream.clear();
        SetLastError(eof ? eofText
                         : "I/O error reading " + what + "0x" + Hex(count, 8) + " (" + std::to_string(count) +
                               ") bytes");
        return false;
    }
    return true;
}

bool CKDR7Bitfile::GetProgramByteStream(KDR7Buffer& out)
{
    if (!mParser.valid) {
        SetLastError("No header info");
        return false;
    }
    if (!mReady) {
        SetLastError("File not open/ready");
        return false;
    }
    // The header was parsed from the start of the file, so its program offset serves directly as
    // the file offset.
    return ReadFileRange(out, mParser.programOffset, mParser.programSize, "prog ", true);
}

bool CKDR7Bitfile::GetFileByteStream(KDR7Buffer& out)
{
    // Zero unless the reader is ready, so this one check also covers a file that was not opened or
    // did not parse.
    const uint64_t n = GetFileStreamLength();
    if (n == 0) {
        SetLastError("fileStreamLength is zero");
        return false;
    }
    if (n > 0xFFFFFFFFull) {  // a buffer holds at most 4 GiB
        SetLastError("Buffer reallocation failed, requested size = " + std::to_string(n) + " bytes");
        return false;
    }
    return ReadFileRange(out, 0, n, "", false);
}
