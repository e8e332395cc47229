/*
 * String helpers for searching, splitting, joining, trimming, number conversion, UTF-8 conversion
 * and JSON escaping. The narrow and wide overloads share templates in the unnamed namespace, so a
 * change there affects both character types. The number parsers all run through Parse(), which
 * reports progress through an index and throws nothing itself, whereas the UTF-8 converters throw
 * on bad input. Many editing functions change their argument in place and return it, which allows
 * calls to be chained.
 */
#include "system/zukstring.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace zuk {

namespace {

template <typename S>
bool StartsWith(const S& text, const S& prefix)
{
    // The length test comes first, and an empty prefix matches every text.
    return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

template <typename S>
bool EndsWith(const S& text, const S& suffix)
{
    // Without the length test the unsigned subtraction would wrap around for a suffix longer than
    // the text.
    return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

template <typename T>
std::string Decimal(T value)
{
    // A new stream takes the global C++ locale, so digit grouping set there would appear in the
    // result.
    std::ostringstream os;
    os << value;
    return os.str();
}

template <typename T>
std::string Fixed(T value)
{
    std::ostringstream os;
    // Six decimals are written whatever the size: 0.5 becomes "0.500000" and 0.0000001 becomes
    // "0.000000".
    os << std::fixed << std::setprecision(6) << value;
    return os.str();
}

template <typename S>
void SplitChar(const S& text, typename S::value_type sep, std::vector<S>& out)
{
    // Clearing comes before text is read, so text must not be an element of out. Empty text leaves
    // out empty.
    out.clear();
    if (text.empty())
        return;
    size_t start = 0;
    for (;;) {
        const size_t p = text.find(sep, start);
        if (p == S::npos) {
            if (start < text.size())
                out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    // The loop adds nothing after a final separator, so the empty last part is added here: "a,,b,"
    // gives "a", "", "b" and "".
    if (text.back() == sep)
        out.push_back(S());
}

template <typename S>
std::vector<S> SplitString(const S& text, const S& sep)
{
    std::vector<S> out;
    // An empty separator would be found at the same offset forever, so the whole text is returned
    // as one part.
    if (sep.empty()) {
        out.push_back(text);
        return out;
    }
    size_t offset = 0;
    size_t p;
    while ((p = text.find(sep, offset)) != S::npos) {
        out.push_back(text.substr(offset, p - offset));
        offset = p + sep.size();
    }
    // Empty text ends up in the else branch and gives one empty part, whereas SplitChar() gives
    // none. A trailing separator likewise gives an empty last part.
    if (offset < text.size())
        out.push_back(text.substr(offset));
    else
        out.push_back(S());
    return out;
}

template <typename Container>
std::string Join(const Container& parts, const std::string& separator)
{
    std::string out;
    // A flag is needed because out may still be empty after the first part: "" and "a" joined with
    // "," must give ",a".
    bool first = true;
    for (const std::string& p : parts) {
        if (!first)
            out += separator;
        out += p;
        first = false;
    }
    return out;
}

template <typename T, typename Fn>
T Parse(const std::string& text, std::size_t* index, Fn fn)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // The C parsers set errno on overflow. Restoring it hides that from the caller, who sees just
    // the clamped value.
    const int savedErrno = errno;
    const T value = fn(begin, &end);
    errno = savedErrno;
    // When no number is found, end equals begin, so an index of 0 tells failure apart from a
    // parsed zero. For "12ab" in base 10 the index is 2.
    if (index)
        *index = end ? static_cast<std::size_t>(end - begin) : 0;
    return value;
}

}  // namespace

bool starts_with(const std::string& text, const std::string& prefix) { return StartsWith(text, prefix); }
bool starts_with(const std::string& text, char c) { return !text.empty() && text.front() == c; }
bool starts_with(const std::wstring& text, const std::wstring& prefix) { return StartsWith(text, prefix); }
bool starts_with(const std::wstring& text, wchar_t c) { return !text.empty() && text.front() == c; }
bool ends_with(const std::string& text, const std::string& suffix) { return EndsWith(text, suffix); }
bool ends_with(const std::string& text, char c) { return !text.empty() && text.back() == c; }
bool ends_with(const std::wstring& text, const std::wstring& suffix) { return EndsWith(text, suffix); }
bool ends_with(const std::wstring& text, wchar_t c) { return !text.empty() && text.back() == c; }

std::string& replace(std::string& text, const std::string& search, const std::string& replacement)
{
    // An empty search text matches at every position and would keep the loop below from ending.
    if (search.empty())
        return text;
    size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // Skipping the inserted text prevents it from being searched again; replacing "a" by "aa"
        // would otherwise never finish.
        pos += replacement.size();
    }
    return text;
}

long stol(const std::string& text, std::size_t* index, int base)
{
    return Parse<long>(text, index, [base](const char* b, char** e) { return std::strtol(b, e, base); });
}

int stoi(const std::string& text, std::size_t* index, int base)
{
    return static_cast<int>(zuk::stol(text, index, base));
}

unsigned long stoul(const std::string& text, std::size_t* index, int base)
{
    return Parse<unsigned long>(text, index, [base](const char* b, char** e) { return std::strtoul(b, e, base); });
}

unsigned long long stoull(const std::string& text, std::size_t* index, int base)
{
    return zuk::stoul(text, index, base);
}

double stod(const std::string& text, std::size_t* index)
{
    // strtod follows the C locale's decimal point and also accepts hexadecimal, infinity and NaN
    // spellings.
    return Parse<double>(text, index, [](const char* b, char** e) { return std::strtod(b, e); });
}

float stof(const std::string& text, std::size_t* index)
{
    return static_cast<float>(zuk::stod(text, index));
}

long double stold(const std::string& text, std::size_t* index)
{
    return static_cast<long double>(zuk::stod(text, index));
}

std::string to_string(bool value) { return value ? "true" : "false"; }
std::string to_string(int value) { return Decimal(value); }
std::string to_string(long value) { return Decimal(value); }
std::string to_string(long long value) { return Decimal(value); }
std::string to_string(unsigned int value) { return Decimal(value); }
std::string to_string(unsigned long value) { return Decimal(value); }
std::string to_string(unsigned long long value) { return Decimal(value); }
std::string to_string(float value) { return Fixed(value); }
std::string to_string(double value) { return Fixed(value); }
std::string to_string(long double value) { return Fixed(value); }

bool wstring_to_string(const std::wstring& in, std::string& out)
{
    // Built aside and swapped in at the end, so out keeps its old content if a character throws.
    std::string result;
    result.reserve(in.size());
    for (wchar_t wc : in) {
        const uint32_t c = static_cast<uint32_t>(wc);
        // Surrogates are refused too: UTF-8 cannot carry them, and a reader would reject the bytes.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw std::range_error("wstring_to_string: character cannot be encoded");
        if (c < 0x80) {
            result += static_cast<char>(c);
        } else if (c < 0x800) {
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three-byte form: 0x20AC splits into 2, 0x02 and 0x2C, giving the bytes E2 82 AC.
            result += static_cast<char>(0xE0 | (c >> 12));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (c >> 18));
            result += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.swap(result);
    return true;
}

bool string_to_wstring(const std::string& in, std::wstring& out)
{
    std::wstring result;
    result.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b0 = static_cast<uint8_t>(in[i]);
        uint32_t c;
        size_t len;
        // Smallest code point that needs this sequence length. The check after decoding uses it to
        // refuse overlong forms: C0 80 decodes to 0, below 0x80.
        uint32_t min;
        if (b0 < 0x80) {
            c = b0;
            len = 1;
            min = 0;
        } else if ((b0 & 0xE0) == 0xC0) {
            c = b0 & 0x1F;
            len = 2;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            c = b0 & 0x0F;
            len = 3;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            c = b0 & 0x07;
            len = 4;
            min = 0x10000;
        } else {
            // Reached by a stray continuation byte (80 to BF) or by F8 to FF, none of which can
            // start a sequence.
            throw std::range_error("string_to_wstring: invalid UTF-8");
        }
        // Checked before the continuation bytes are read, so the loop below stays inside the
        // input.
        if (i + len > n)
            throw std::range_error("string_to_wstring: truncated UTF-8");
        for (size_t k = 1; k < len; ++k) {
            const uint8_t b = static_cast<uint8_t>(in[i + k]);
            if ((b & 0xC0) != 0x80)
                throw std::range_error("string_to_wstring: invalid UTF-8");
            // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 0x82, then
            // 0x20AC.
            c = (c << 6) | (b & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw std::range_error("string_to_wstring: invalid UTF-8");
        result += static_cast<wchar_t>(c);
        i += len;
    }
    out.swap(result);
    return true;
}

bool string_to_cstring(const std::string& text, char* dest, std::size_t size)
{
    if (!dest || size == 0)
        return false;
    // One byte is kept for the terminator: "hello" into size 4 becomes "hel". Truncation still
    // returns true and counts bytes, so it can split a UTF-8 character.
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
    return true;
}

char* safer_strncpy(char* dest, const char* source, std::size_t sourceLength, std::size_t destSize)
{
    // The signed cast also catches a negative int passed as the size; dest is then left untouched,
    // without a terminator.
    if (!dest || static_cast<int32_t>(destSize) < 1)
        return dest;
    // The source length precedes the destination size in the parameters. The smaller of
    // sourceLength and destSize - 1 limits the copy, and strncpy stops reading earlier at a
    // terminator and pads with zeros.
    const size_t n = sourceLength < destSize - 1 ? sourceLength : destSize - 1;
    if (source)
        std::strncpy(dest, source, n);
    else  // safer: a null source gives an empty text instead of being read through
        std::memset(dest, 0, n);
    dest[n] = '\0';
    return dest;
}

std::string& lower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string& upper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string& lstrip(std::string& text, const std::string& chars)
{
    // chars is a set of characters, not a prefix: stripping "ab" from "baxab" leaves "xab". Text
    // made up entirely of such characters becomes empty.
    const size_t p = text.find_first_not_of(chars);
    if (p == std::string::npos)
        text.clear();
    else
        text.erase(0, p);
    return text;
}

std::string& rstrip(std::string& text, const std::string& chars)
{
    if (text.empty())
        return text;
    const size_t p = text.find_last_not_of(chars);
    if (p == std::string::npos)
        text.clear();
    else
        text.erase(p + 1);
    return text;
}

std::string& strip(std::string& text, const std::string& chars)
{
    return rstrip(lstrip(text, chars), chars);
}

std::string join(const std::vector<std::string>& parts, const std::string& separator) { return Join(parts, separator); }
std::string join(const std::set<std::string>& parts, const std::string& separator) { return Join(parts, separator); }

void split(const std::string& text, char separator, std::vector<std::string>& out) { SplitChar(text, separator, out); }

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    SplitChar(text, separator, out);
    return out;
}

// A literal such as "," selects this overload, not the character one, so empty text then gives one
// empty part instead of none.
std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    return SplitString(text, separator);
}

void split(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& out)
{
    SplitChar(text, separator, out);
}

std::vector<std::wstring> split(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> out;
    SplitChar(text, separator, out);
    return out;
}

std::vector<std::wstring> split(const std::wstring& text, const std::wstring& separator)
{
    return SplitString(text, separator);
}

bool json_escape_byte_order_marks(const char* utf8, std::size_t size, std::string& out)
{
    // The bound on i + 2 makes a mark cut off by the end of the buffer count as ordinary bytes.
    const auto isMark = [utf8, size](std::size_t i) {
        return i + 2 < size && static_cast<unsigned char>(utf8[i]) == 0xEF &&
               static_cast<unsigned char>(utf8[i + 1]) == 0xBB && static_cast<unsigned char>(utf8[i + 2]) == 0xBF;
    };
    std::string escaped;
    bool found = false;
    // Tracks whether the scan is between quotes; a mark outside a string is left as it is, since
    // an escape has no meaning there.
    bool inString = false;
    std::size_t copied = 0;  // utf8[copied, i) still to be appended
    for (std::size_t i = 0; i < size; ++i) {
        const char c = utf8[i];
        if (inString && c == '\\') {
            // Skipping the next character keeps an escaped quote from ending the string and the
            // second of two backslashes from starting a new escape.
            ++i;  // the escaped character, whatever it is, stays
            continue;
        }
        if (c == '"') {
            inString = !inString;
            continue;
        }
        if (inString && isMark(i)) {
            if (!found)
                escaped.reserve(size + 16);
            found = true;
            escaped.append(utf8 + copied, i - copied);
            escaped.append("\\ufeff");
            // With a mark at 5, i moves to 7 and copied to 8; the loop's own increment then
            // resumes the scan at 8.
            i += 2;
            copied = i + 1;
        }
    }
    // False means nothing needed escaping and out was not written, so the caller goes on with its
    // original bytes.
    if (!found)
        return false;
    escaped.append(utf8 + copied, size - copied);
    out = std::move(escaped);
    return true;
}

}  // namespace zuk
