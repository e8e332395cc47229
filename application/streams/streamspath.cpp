/*
 * Holds a path as one string, mText, and edits or dissects it purely as text, without asking the
 * file system whether anything exists. Most overloads funnel into a std::string form, and the
 * buffer forms end in ToBuffer. NameStart accepts both separators, while BaseName and DirName look
 * for '/' alone, so QueryFilename converts backslashes before using BaseName. Numbered names work
 * as a pair: QueryTrailingNumber yields the value and its digit count, and AppendTrailingNumber
 * writes a number back at that width.
 */
#include "streamspath.h"

#include <cstdarg>
#include <cstdio>
#include <ostream>

#include "system/zukstring.h"

namespace {

bool ToBuffer(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)  // safer: a negative size is refused, not taken as a huge one
        return false;
    return zuk::string_to_cstring(text, buffer, size_t(size));
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Where the file name starts (just after the last separator of either kind).
size_t NameStart(const std::string& t)
{
    const size_t s1 = t.rfind('/');
    const size_t s2 = t.rfind('\\');
    size_t sep = std::string::npos;
    if (s1 != std::string::npos)
        sep = s1;
    // The later of the two separators wins: in "a/b\c.txt" the slash is at 1 and the backslash at
    // 3, so the name starts at 4.
    if (s2 != std::string::npos && (sep == std::string::npos || s2 > sep))
        sep = s2;
    return sep == std::string::npos ? 0 : sep + 1;
}

// Characters before `from` are never removed, which lets a caller protect the folder part.
// "shot_0012" becomes "shot_", or "shot" when underscores go too; digits and underscores may then
// be mixed in any order.
void StripTrailingDigits(std::string& t, bool alsoUnderscores, size_t from = 0)
{
    size_t end = t.size();
    while (end > from && (StreamsPath::QueryNumber(t[end - 1]) || (alsoUnderscores && t[end - 1] == '_')))
        --end;
    t.erase(end);
}

// `end` moved back over the slashes just before it.
size_t BackOverSlashes(const std::string& t, size_t end)
{
    while (end > 0 && t[end - 1] == '/')
        --end;
    return end;
}

// Follows the POSIX basename rules: trailing slashes are ignored, empty text gives "." and text
// made of slashes alone gives "/". For "/a/b//", end is 4, the slash before the name is at 2, and
// the result is "b".
std::string BaseName(const std::string& t)
{
    if (t.empty())
        return ".";
    const size_t end = BackOverSlashes(t, t.size());
    if (end == 0)
        return "/";
    const size_t slash = t.rfind('/', end - 1);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    return t.substr(start, end - start);
}

// Counterpart of BaseName with the same special cases: "/a/b//" gives "/a", "/a" gives "/", and a
// bare "a" gives ".".
std::string DirName(const std::string& t)
{
    if (t.empty())
        return ".";
    const size_t end = BackOverSlashes(t, t.size());
    if (end == 0)
        return "/";
    const size_t slash = t.rfind('/', end - 1);
    if (slash == std::string::npos)
        return ".";
    // A run of slashes between folder and name is dropped whole, so "a//b" gives "a" and not "a/".
    const size_t dirEnd = BackOverSlashes(t, slash);
    if (dirEnd == 0)
        return "/";
    return t.substr(0, dirEnd);
}

}  // namespace

StreamsPath::StreamsPath(const char* text) { Set(text); }

StreamsPath::StreamsPath(const std::string& text) : mText(text) {}

bool StreamsPath::Set(const char* text)
{
    mText = text ? text : "";
    return true;
}

bool StreamsPath::Set(const std::string& text)
{
    mText = text;
    return true;
}

StreamsPath& StreamsPath::Printf(const char* format, ...)
{
    // Formatting goes to a local buffer and mText is assigned last, so an argument may point into
    // this path's own text, as in Printf("%s_x", QueryString()).
    char buffer[4097];
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buffer, 4096, format, args);
    va_end(args);
    // A negative result is a formatting error that leaves the buffer contents unreliable, so the
    // path becomes empty.
    if (n < 0)
        buffer[0] = '\0';
    buffer[4096] = '\0';
    mText = buffer;
    return *this;
}

void StreamsPath::Prepend(const std::string& text) { mText.insert(0, text); }

void StreamsPath::Prepend(const char* text)
{
    if (text)
        mText.insert(0, text);
}

void StreamsPath::PrependFolder(const StreamsPath& folder) { PrependFolder(folder.mText); }

void StreamsPath::PrependFolder(const char* folder) { PrependFolder(std::string(folder ? folder : "")); }

// Separators already at the start of the current text are kept: "/a" in front of "/b" gives
// "/a//b".
void StreamsPath::PrependFolder(const std::string& folder)
{
    if (folder.empty())
        return;
    std::string joined = folder;
    if (!IsSeparator(joined.back()))
        joined += folder.find('\\') != std::string::npos ? '\\' : '/';
    mText = joined + mText;
}

void StreamsPath::AppendFolder(const StreamsPath& sub) { AppendFolder(sub.mText); }

void StreamsPath::AppendFolder(const char* sub) { AppendFolder(std::string(sub ? sub : "")); }

// Built from PrependFolder with the roles swapped, so the current path decides the separator
// style. An empty current path yields `sub` alone; an empty `sub` turns "clips" into "clips/".
void StreamsPath::AppendFolder(const std::string& sub)
{
    StreamsPath joined(sub);
    joined.PrependFolder(mText);
    mText.swap(joined.mText);
}

StreamsPath& StreamsPath::operator+=(const StreamsPath& other)
{
    mText += other.mText;
    return *this;
}

// Changes the ASCII letters alone, independent of the locale, so the bytes of multi-byte UTF-8
// characters stay intact.
void StreamsPath::ToUpper()
{
    for (char& c : mText)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
}

void StreamsPath::ToLower()
{
    for (char& c : mText)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
}

void StreamsPath::ReplaceCharWithChar(char from, char to)
{
    if (from == to)
        return;
    for (char& c : mText)
        if (c == from)
            c = to;
}

// Text consisting entirely of spaces has no first other character and is left as it is;
// RemoveTrailingSpaces treats it the same way.
void StreamsPath::RemoveLeadingSpaces()
{
    const size_t first = mText.find_first_not_of(' ');
    if (first != std::string::npos)
        mText.erase(0, first);
}

void StreamsPath::RemoveTrailingSpaces()
{
    const size_t last = mText.find_last_not_of(' ');
    if (last != std::string::npos)
        mText.erase(last + 1);
}

void StreamsPath::RemoveLeadingAndTrailingSpaces()
{
    RemoveTrailingSpaces();
    RemoveLeadingSpaces();
}

// Cuts from the last dot on, so "a.tar.gz" becomes "a.tar". Text without a dot stays, and the
// answer is still true.
bool StreamsPath::RemoveExtension()
{
    const size_t dot = mText.rfind('.');
    if (dot != std::string::npos)
        mText.erase(dot);
    return true;
}

bool StreamsPath::ReplaceExtension(const StreamsPath& extension) { return ReplaceExtension(extension.mText); }

bool StreamsPath::ReplaceExtension(const char* extension) { return ReplaceExtension(std::string(extension ? extension : "")); }

// The extension is given without its dot: "a.dpx" with "exr" becomes "a.exr", and "a" gains the
// dot first. An empty extension leaves "a.".
bool StreamsPath::ReplaceExtension(const std::string& extension)
{
    const size_t dot = mText.rfind('.');
    if (dot != std::string::npos)
        mText.erase(dot + 1);
    else
        mText += '.';
    mText += extension;
    return true;
}

bool StreamsPath::AppendTrailingNumber(uint32_t number, uint32_t width, bool removeExisting)
{
    if (width > 11)
        return false;
    if (width == 0 && !removeExisting)
        return true;
    // The number must fit the width, and this is checked before the text changes. Width 3 gives a
    // limit of 1000, so 999 passes and 1000 is refused; width 0 shares the limit 10 of width 1.
    // From width 10 on, any 32-bit value fits.
    if (width <= 9) {
        uint64_t limit = 10;
        for (uint32_t i = 1; i < width; ++i)
            limit *= 10;
        if (number >= limit)
            return false;
    }
    char digits[32];
    snprintf(digits, sizeof digits, "%0*u", int(width), number);
    const size_t dot = mText.rfind('.');
    // A dot at position 0 does not start an extension here; the number then goes at the very end.
    if (dot != std::string::npos && dot > 0) {
        const std::string extension = mText.substr(dot + 1);
        mText.erase(dot);
        // The extension is already cut off, so the old digits are now last. "shot12.dpx" with 7 at
        // width 4 becomes "shot0007.dpx", or "shot120007.dpx" when the old digits are kept.
        if (removeExisting)
            StripTrailingDigits(mText, false);
        mText += digits;
        mText += '.';
        mText += extension;
    } else {
        if (removeExisting)
            StripTrailingDigits(mText, false);
        mText += digits;
    }
    return true;
}

// Keeps the digit count: "shot0099.dpx" plus 1 becomes "shot0100.dpx". "shot99" plus 1 needs a
// third digit, so AppendTrailingNumber refuses and the text stays.
bool StreamsPath::AddToTrailingNumber(uint32_t amount)
{
    uint32_t sum = 0, count = 0;
    if (!QueryTrailingNumber(sum, count))
        return false;
    return AppendTrailingNumber(sum + amount, count, true);
}

bool StreamsPath::SetTrailingNumber(uint32_t number)
{
    uint32_t sum = 0, count = 0;
    if (!QueryTrailingNumber(sum, count))
        return false;
    return AppendTrailingNumber(number, count, true);
}

bool StreamsPath::RemoveTrailingNumber(bool alsoUnderscores)
{
    const size_t nameStart = NameStart(mText);
    const size_t dot = mText.rfind('.');
    // A dot counts as the start of the extension only inside the file name. With nameStart as the
    // lower bound for stripping, "take01/0002" becomes "take01/" and the folder keeps its number.
    const size_t nameEnd = (dot != std::string::npos && dot >= nameStart) ? dot : mText.size();
    std::string name = mText.substr(0, nameEnd);
    StripTrailingDigits(name, alsoUnderscores, nameStart);
    mText = name + mText.substr(nameEnd);
    return true;
}

// Outputs must be objects other than this one, because their text grows while mText is still being
// read. "/clips/a.dpx" adds "/clips", "a" and "dpx"; the separators and the dot go to none of
// them.
bool StreamsPath::Split(StreamsPath* directory, StreamsPath* name, StreamsPath* extension) const
{
    if (mText.empty())  // nothing to split: no output changes, and the caller is told so
        return false;
    const size_t nameStart = NameStart(mText);
    if (nameStart > 1 && directory)
        directory->mText += mText.substr(0, nameStart - 1);
    const size_t dot = mText.rfind('.');
    // A dot before the name belongs to a folder: "v1.2/clip" has the name "clip" and no extension.
    if (dot == std::string::npos || dot < nameStart) {
        if (name)
            name->mText += mText.substr(nameStart);
        return true;
    }
    if (name && dot > nameStart)
        name->mText += mText.substr(nameStart, dot - nameStart);
    if (extension)
        extension->mText += mText.substr(dot + 1);
    return true;
}

bool StreamsPath::Query(std::string& out) const
{
    out = mText;
    return true;
}

bool StreamsPath::Query(char* buffer, int size) const { return ToBuffer(mText, buffer, size); }

bool StreamsPath::QueryLocal(std::string& out) const
{
    out = mText;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return true;
}

bool StreamsPath::QueryLocal(char* buffer, int size) const
{
    std::string local;
    QueryLocal(local);
    return ToBuffer(local, buffer, size);
}

void StreamsPath::Printf(bool newLine) const
{
    fputs(mText.c_str(), stdout);
    if (newLine) {
        fputc('\n', stdout);
        fflush(stdout);
    }
}

bool StreamsPath::Contains(char c) const { return mText.find(c) != std::string::npos; }

bool StreamsPath::Contains(const std::string& text) const { return mText.find(text) != std::string::npos; }

bool StreamsPath::Contains(const char* text) const { return text != nullptr && mText.find(text) != std::string::npos; }

// An offset of 0 can also mean a dot in first position, so the return value alone tells whether
// one was found.
bool StreamsPath::FindLastDotOffset(const std::string& text, uint32_t& offset)
{
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        offset = 0;
        return false;
    }
    offset = uint32_t(dot);
    return true;
}

// Without a dot, `out` keeps its old content. "a." has an extension, the empty one, and answers
// true.
bool StreamsPath::QueryExtension(std::string& out) const
{
    uint32_t dot = 0;
    if (mText.empty() || !FindLastDotOffset(mText, dot))
        return false;
    out = mText.substr(dot + 1);
    return true;
}

bool StreamsPath::QueryExtension(char* buffer, int size) const
{
    std::string ext;
    if (!QueryExtension(ext))
        return false;
    return ToBuffer(ext, buffer, size);
}

bool StreamsPath::QueryExtension(StreamsPath& out) const
{
    // Cleared first, so unlike the std::string form this one leaves an empty output on failure.
    out.mText.clear();
    std::string ext;
    if (!QueryExtension(ext))
        return false;
    out.mText = ext;
    return true;
}

bool StreamsPath::QueryExtensionIsSame(const StreamsPath& other) const
{
    std::string a, b;
    return QueryExtension(a) && other.QueryExtension(b) && a == b;
}

// The result of QueryExtension is ignored, so a path without a dot matches an empty `extension`.
// QueryIsExtension requires the dot and answers false there. Both compare case-sensitively.
bool StreamsPath::QueryExtensionIsSame(const std::string& extension) const
{
    std::string ext;
    QueryExtension(ext);
    return ext == extension;
}

bool StreamsPath::QueryExtensionIsSame(const char* extension) const
{
    return extension != nullptr && QueryExtensionIsSame(std::string(extension));
}

bool StreamsPath::QueryIsExtension(const StreamsPath& extension) const { return QueryIsExtension(extension.mText); }

bool StreamsPath::QueryIsExtension(const char* extension) const
{
    return extension != nullptr && QueryIsExtension(std::string(extension));
}

bool StreamsPath::QueryIsExtension(const std::string& extension) const
{
    std::string ext;
    return QueryExtension(ext) && ext == extension;
}

// True does not mean that digits were found: "shot.dpx" answers true with a count of 0. False
// means there is no text before the last dot, or none at all.
bool StreamsPath::QueryTrailingNumber(uint32_t& sum, uint32_t& count) const
{
    sum = 0;
    count = 0;
    const size_t dot = mText.rfind('.');
    const size_t end = dot == std::string::npos ? mText.size() : dot;
    if (end == 0)
        return false;
    uint32_t scale = 1;
    // Reads from the last digit backwards: "shot0120.dpx" gives 0 + 20 + 100 + 0 = 120 with count
    // 4. Leading zeros are counted so that the width can be restored later.
    for (size_t i = end; i > 0 && QueryNumber(mText[i - 1]); --i) {
        sum += uint32_t(mText[i - 1] - '0') * scale;
        scale *= 10;
        ++count;
    }
    return true;
}

bool StreamsPath::QueryFilename(std::string& out) const
{
    std::string local;
    QueryLocal(local);
    out = BaseName(local);
    return true;
}

bool StreamsPath::QueryFilename(char* buffer, int size) const
{
    std::string name;
    QueryFilename(name);
    return ToBuffer(name, buffer, size);
}

bool StreamsPath::QueryFilename(StreamsPath& out) const
{
    std::string name;
    QueryFilename(name);
    out.mText = name;
    return true;
}

bool StreamsPath::QueryDirname(std::string& out) const
{
    out = DirName(mText);
    return true;
}

bool StreamsPath::QueryDirname(char* buffer, int size) const { return ToBuffer(DirName(mText), buffer, size); }

bool StreamsPath::QueryDirname(StreamsPath& out) const
{
    out.mText = DirName(mText);
    return true;
}

std::ostream& operator<<(std::ostream& out, const StreamsPath& path) { return out << path.QueryString(); }
