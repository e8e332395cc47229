// Stand-in NDI runtime: environment, announcements, wire format, pooled
// buffers, picture and audio conversions.
#include "standin.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ndistandin {

// ---- environment ------------------------------------------------------------

std::string runtimeDirectory(std::string* error)
{
    // The first variable that is set and not empty decides the place; the fallback in /tmp carries
    // the user id so that users do not share one directory. The result has no trailing slash, and
    // an empty string means failure, with the reason in error when that is given.
    std::string dir;
    if (const char* d = std::getenv("NDI_STANDIN_DIR"); d && *d)
        dir = d;
    else if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x)
        dir = std::string(x) + "/ndi-standin";
    else
        dir = "/tmp/ndi-standin-" + std::to_string(::getuid());
    // The size test keeps a plain "/" from being trimmed to nothing.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    // A directory that already exists is fine and is checked below. Only the last path component
    // is created, so a missing parent ends in the error.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = "cannot create " + dir + ": " + std::strerror(errno);
        return std::string();
    }
    struct stat st;
    // lstat looks at the entry itself, so a symbolic link is refused even when it points to a
    // directory.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error)
            *error = dir + " is not a directory";
        return std::string();
    }
    if (st.st_uid != ::getuid()) {
        if (error)
            *error = dir + " belongs to another user";
        return std::string();
    }
    // A directory that was already there may be open to others, for example 0755; mkdir's mode
    // applied only to a new one.
    if ((st.st_mode & 0077) != 0)
        ::chmod(dir.c_str(), 0700);
    return dir;
}

std::string hostName()
{
    if (const char* h = std::getenv("NDI_STANDIN_HOST"); h && *h)
        return h;
    // The zero fill and the size less one leave a terminating null even when the name is cut to
    // fit.
    char buffer[256] = {0};
    if (::gethostname(buffer, sizeof(buffer) - 1) != 0 || !buffer[0])
        return "localhost";
    return buffer;
}

int64_t utcNow100ns()
{
    using namespace std::chrono;
    // One second is 10,000,000 of these units. This clock follows the system time and can jump
    // when that is set.
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

int64_t steadyNow100ns()
{
    using namespace std::chrono;
    // Counts from an arbitrary start and never runs backwards, so it suits intervals; its values
    // cannot be compared with those of utcNow100ns.
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count() / 100;
}

bool faultEnabled(const char* fault)
{
    const char* list = std::getenv("NDI_STANDIN_FAULT");
    if (!list || !*list)
        return false;
    // Commas around both the list and the name make only whole entries match: looking for "b" in
    // "a,bc" searches ",a,bc," for ",b," and finds nothing. Spaces are not trimmed, so "a, b" does
    // not enable "b".
    const std::string text = std::string(",") + list + ",";
    return text.find(std::string(",") + fault + ",") != std::string::npos;
}

std::string jsonEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    // The unsigned type matters: as negative chars, the bytes of UTF-8 sequences would pass the c
    // < 0x20 test and be escaped; this way they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof(hex), "\\u%04x", c);
                out += hex;
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

void trace(const std::string& event, const std::string& fields)
{
    const char* path = std::getenv("NDI_STANDIN_TRACE");
    if (!path || !*path)
        return;
    // The event is escaped here but fields is inserted as it stands, so the caller passes finished
    // JSON members, without braces or a leading comma.
    std::string line = "{\"event\":\"" + jsonEscape(event) + "\",\"pid\":" + std::to_string(::getpid());
    if (!fields.empty())
        line += "," + fields;
    line += "}\n";
    // The file is opened for each event. With O_APPEND and the whole line in one write, processes
    // that trace to the same path add lines at its end instead of overwriting each other's.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
    ::close(fd);
}

// ---- announcements ----------------------------------------------------------

std::string formatAnnouncement(const Announcement& a)
{
    // The keys and the split into quoted strings and bare integers must stay in step with
    // parseAnnouncement, which rejects a text lacking name, url, pid or created.
    return "{\"name\":\"" + jsonEscape(a.name) + "\",\"url\":\"" + jsonEscape(a.url) + "\",\"host\":\""
        + jsonEscape(a.host) + "\",\"groups\":\"" + jsonEscape(a.groups) + "\",\"pid\":" + std::to_string(a.pid)
        + ",\"created\":" + std::to_string(a.created) + "}\n";
}

namespace {

// A cursor over a JSON text limited to what announcements need: strings, integers and single
// punctuation marks, with no nesting, fractions, true, false or null. Each reader moves i forward
// and returns false on a mismatch, after which i may stand in the middle of a token, so callers
// give up instead of trying again. The text is held by reference and must outlive the parser.
struct FlatParser
{
    const std::string& s;
    size_t i = 0;

    void ws()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
            ++i;
    }
    bool eat(char c)
    {
        // Leading blanks are consumed even when the character then does not match, which is
        // harmless since blanks mean nothing between tokens.
        ws();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    // Reads a quoted string and undoes its escapes. It succeeds only at the closing quote; raw
    // control characters, unknown escapes and a text that ends early all fail, with out left
    // partly filled.
    bool string(std::string& out)
    {
        out.clear();
        if (!eat('"'))
            return false;
        while (i < s.size()) {
            const char c = s[i++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i >= s.size())
                return false;
            const char e = s[i++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                // All four hex digits must be present before any is read.
                if (i + 4 > s.size())
                    return false;
                unsigned v = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hexValue(s[i + k]);
                    if (h < 0)
                        return false;
                    v = v * 16 + unsigned(h);
                }
                i += 4;
                if (v >= 0xD800 && v <= 0xDFFF)
                    return false; // surrogates are not used in announcements
                if (v < 0x80) {
                    out += char(v);
                } else if (v < 0x800) {
                    out += char(0xC0 | (v >> 6));
                    out += char(0x80 | (v & 0x3F));
                } else {
                    out += char(0xE0 | (v >> 12));
                    out += char(0x80 | ((v >> 6) & 0x3F));
                    out += char(0x80 | (v & 0x3F));
                }
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }
    bool integer(long long& out)
    {
        ws();
        bool negative = false;
        if (i < s.size() && s[i] == '-') {
            negative = true;
            ++i;
        }
        size_t digits = 0;
        unsigned long long v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Eighteen digits stay below the limit of long long, so neither the sum nor the
            // negation can overflow. Leading zeros count as digits too.
            if (++digits > 18)
                return false;
            v = v * 10 + unsigned(s[i++] - '0');
        }
        if (!digits)
            return false;
        out = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
        return true;
    }
};

} // namespace

// Accepts digits, one dash, digits, such as "1234-1", up to 40 characters. Ids become file names
// in the runtime directory, so this rule is also what keeps slashes and dots out of those paths.
bool validId(const std::string& id)
{
    if (id.empty() || id.size() > 40)
        return false;
    const size_t dash = id.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == id.size())
        return false;
    for (size_t k = 0; k < id.size(); ++k) {
        // Only the first dash is skipped; a second one fails the digit test.
        if (k == dash)
            continue;
        if (id[k] < '0' || id[k] > '9')
            return false;
    }
    return true;
}

bool parseAnnouncement(const std::string& text, Announcement& out)
{
    if (text.size() > 64 * 1024)
        return false;
    FlatParser p{text};
    // Everything is gathered in a local value and copied to out at the very end, so a rejected
    // text leaves the caller's announcement untouched.
    Announcement a;
    bool haveName = false, haveUrl = false, havePid = false, haveCreated = false;
    if (!p.eat('{'))
        return false;
    if (!p.eat('}')) {
        // A comma must be followed by another key, so a trailing comma is rejected. Unknown keys
        // are read and ignored, and of a repeated key the last value stays.
        do {
            std::string key;
            if (!p.string(key) || !p.eat(':'))
                return false;
            p.ws();
            // The first character of the value chooses the reader. A known key with the wrong type
            // is ignored like an unknown one: "pid":"12" leaves havePid false, and the text is
            // rejected below.
            if (p.i < text.size() && text[p.i] == '"') {
                std::string value;
                if (!p.string(value))
                    return false;
                if (key == "name") {
                    a.name = value;
                    haveName = true;
                } else if (key == "url") {
                    a.url = value;
                    haveUrl = true;
                } else if (key == "host") {
                    a.host = value;
                } else if (key == "groups") {
                    a.groups = value;
                }
            } else {
                long long value = 0;
                if (!p.integer(value))
                    return false;
                if (key == "pid") {
                    a.pid = value;
                    havePid = true;
                } else if (key == "created") {
                    a.created = value;
                    haveCreated = true;
                }
            }
        } while (p.eat(','));
        if (!p.eat('}'))
            return false;
    }
    // Only blanks may follow the closing brace, which admits the newline formatAnnouncement writes
    // but no second object.
    p.ws();
    if (p.i != text.size())
        return false;
    // An empty object gets this far and fails here. Host and groups are optional.
    if (!haveName || !haveUrl || !havePid || !haveCreated || a.pid <= 0 || a.name.empty())
        return false;
    // A url shorter than the prefix compares unequal, so substr(5) is reached only when at least
    // five characters exist.
    if (a.url.compare(0, 5, "unix:") != 0 || !validId(a.url.substr(5)))
        return false;
    a.id = a.url.substr(5);
    // No groups means the public one, the same default groupsIntersect applies to an empty list.
    if (a.groups.empty())
        a.groups = "public";
    out = a;
    return true;
}

std::string socketPathForUrl(const std::string& dir, const std::string& url)
{
    // An empty result means the url is not one of this runtime's. The id is checked again because
    // the url may come from somewhere other than parseAnnouncement, and it goes straight into a
    // path.
    if (url.compare(0, 5, "unix:") != 0)
        return std::string();
    const std::string id = url.substr(5);
    if (!validId(id))
        return std::string();
    return dir + "/" + id + ".sock";
}

static std::string lowerTrim(std::string s)
{
    // Only spaces are trimmed, not tabs or newlines.
    while (!s.empty() && s.front() == ' ')
        s.erase(s.begin());
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True when the two comma-separated lists share a group, ignoring case and surrounding spaces:
// "Studio, b" and "B" meet in "b".
bool groupsIntersect(const std::string& a, const std::string& b)
{
    auto split = [](const std::string& text) {
        std::vector<std::string> out;
        size_t start = 0;
        // The last piece has no comma and ends at the text's size; start then becomes size + 1 and
        // ends the loop. Empty text therefore gets one pass, with an empty piece that is not kept.
        while (start <= text.size()) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos)
                comma = text.size();
            std::string piece = lowerTrim(text.substr(start, comma - start));
            if (!piece.empty())
                out.push_back(piece);
            start = comma + 1;
        }
        // A list without any real name, such as "" or " , ", stands for public, so two senders or
        // receivers that name no group find each other.
        if (out.empty())
            out.push_back("public");
        return out;
    };
    const auto la = split(a), lb = split(b);
    for (const auto& x : la)
        for (const auto& y : lb)
            if (x == y)
                return true;
    return false;
}

static bool processAlive(long long pid)
{
    // Zero and negative ids would address process groups in kill, not a single process.
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and only checks that the process can be signalled. EPERM means
    // that it exists but belongs to someone else, so it counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::vector<Announcement> scanAnnouncements(const std::string& dir)
{
    std::vector<Announcement> list;
    DIR* d = ::opendir(dir.c_str());
    // A directory that cannot be opened gives an empty list, the same as one without senders.
    if (!d)
        return list;
    while (struct dirent* e = ::readdir(d)) {
        const std::string file = e->d_name;
        // Six characters are the shortest name with something before ".json"; the test also keeps
        // the subtraction below from wrapping around.
        if (file.empty() || file[0] == '.' || file.size() < 6 || file.compare(file.size() - 5, 5, ".json") != 0)
            continue;
        const std::string fileId = file.substr(0, file.size() - 5);
        if (!validId(fileId))
            continue;
        const std::string path = dir + "/" + file;
        // Never blocks (a FIFO of that name), never follows a link, and reads
        // only regular files of this user.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st;
        // The checks are made on the open descriptor, so they hold for the very file that is read
        // even if the name is replaced meanwhile.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        std::string text;
        char buffer[4096];
        ssize_t n;
        // Reading ends once 64 KiB are held, which bounds the memory an oversized file can take.
        while ((n = ::read(fd, buffer, sizeof(buffer))) > 0 && text.size() < 64 * 1024)
            text.append(buffer, size_t(n));
        ::close(fd);
        Announcement a;
        // An announcement speaks only for its own id: one naming another
        // sender's socket is ignored, and cleaning up after a dead process
        // removes only that process's own files.
        if (!parseAnnouncement(text, a) || a.id != fileId)
            continue;
        // The owner ended without removing its announcement, so the file and its socket are
        // deleted here; a scan thus also changes the directory.
        if (!processAlive(a.pid)) {
            ::unlink(path.c_str());
            ::unlink((dir + "/" + fileId + ".sock").c_str());
            continue;
        }
        list.push_back(a);
    }
    ::closedir(d);
    // readdir gives no fixed order. Oldest first, with equal times settled by comparing the ids as
    // text, gives each scan of the same files the same list.
    std::stable_sort(list.begin(), list.end(), [](const Announcement& x, const Announcement& y) {
        return x.created != y.created ? x.created < y.created : x.id < y.id;
    });
    return list;
}

// ---- wire format ------------------------------------------------------------

size_t packedVideoSize(uint32_t fourcc, int xres, int yres)
{
    // Refusing bad sizes first keeps a negative one from turning into a huge size_t below.
    if (xres <= 0 || yres <= 0 || xres > kMaxXres || yres > kMaxYres)
        return 0;
    const size_t x = size_t(xres), y = size_t(yres);
    switch (fourcc) {
    // In the 4:2:2 formats two neighbouring pixels share one Cb and Cr pair, so odd widths have no
    // valid layout and give 0. UYVY takes 2 bytes a pixel, 4,147,200 for 1920x1080; UYVA adds one
    // byte of alpha, and the 16-bit P216 and PA16 take double.
    case NDIlib_FourCC_video_type_UYVY: return (xres % 2) ? 0 : 2 * x * y;
    case NDIlib_FourCC_video_type_UYVA: return (xres % 2) ? 0 : 3 * x * y;
    case NDIlib_FourCC_video_type_P216: return (xres % 2) ? 0 : 4 * x * y;
    case NDIlib_FourCC_video_type_PA16: return (xres % 2) ? 0 : 6 * x * y;
    case NDIlib_FourCC_video_type_BGRA:
    case NDIlib_FourCC_video_type_BGRX:
    case NDIlib_FourCC_video_type_RGBA:
    case NDIlib_FourCC_video_type_RGBX: return 4 * x * y;
    case NDIlib_FourCC_video_type_NV12:
        // Chroma is halved in both directions here, so the height must be even too. A 4x2 picture
        // takes 8 bytes of luma and 4 of chroma, both in this layout and in the three-plane one
        // below.
        return (xres % 2 || yres % 2) ? 0 : x * y + x * (y / 2);
    case NDIlib_FourCC_video_type_I420:
    case NDIlib_FourCC_video_type_YV12:
        return (xres % 2 || yres % 2) ? 0 : x * y + 2 * (x / 2) * (y / 2);
    default: return 0;
    }
}

// Checks each length in a header against the others before the payload is relied on. The metadata
// length is tested for all kinds first, so the sums below add a value known to be within range.
bool validateHeader(const WireHeader& h, std::string* why)
{
    auto fail = [why](const char* text) {
        if (why)
            *why = text;
        return false;
    };
    if (h.magic != kWireMagic)
        return fail("bad magic");
    if (h.version != kWireVersion)
        return fail("bad version");
    // The sign is tested before the cast, which would turn a negative length into a very large
    // one.
    if (h.metadataLength < 0 || h.metadataLength > kMaxMetadata || uint64_t(h.metadataLength) > h.payload)
        return fail("bad metadata length");
    switch (h.kind) {
    case WireHello:
        if (h.nameLength < 0 || h.nameLength > kMaxName || h.payload != uint64_t(h.nameLength)
            || h.metadataLength != 0)
            return fail("bad hello");
        return true;
    case WireTally:
        if (h.payload != 0 || h.metadataLength != 0)
            return fail("bad tally");
        return true;
    case WireVideo: {
        const size_t size = packedVideoSize(h.fourcc, h.xres, h.yres);
        if (!size)
            return fail("bad picture format");
        if (h.frameFormat < 0 || h.frameFormat > 3)
            return fail("bad frame format");
        // Pictures travel without row padding, so the payload must be exactly the packed size plus
        // the metadata.
        if (h.payload != size + size_t(h.metadataLength))
            return fail("bad picture size");
        return true;
    }
    case WireAudio:
        // Zero samples are allowed, zero channels are not.
        if (h.channels <= 0 || h.channels > kMaxChannels || h.samples < 0 || h.samples > kMaxSamples
            || h.sampleRate <= 0 || h.sampleRate > 384000)
            return fail("bad audio format");
        // Each sample takes 4 bytes: 2 channels of 1024 samples without metadata make 8192.
        // Widening before the multiplication keeps the product from overflowing int.
        if (h.payload != uint64_t(h.channels) * uint64_t(h.samples) * 4 + uint64_t(h.metadataLength))
            return fail("bad audio size");
        return true;
    case WireMetadata:
        if (h.payload != uint64_t(h.metadataLength))
            return fail("bad metadata");
        return true;
    default:
        return fail("bad kind");
    }
}

bool validateMessage(const WireHeader& h, WireFrom from, std::string* why)
{
    if (!validateHeader(h, why))
        return false;
    // Hello and tally come from receivers, video, audio and metadata from senders. The one
    // comparison below covers both directions, so a well-formed message sent the wrong way is
    // refused too.
    const bool fromReceiver = h.kind == WireHello || h.kind == WireTally;
    if (fromReceiver != (from == WireFrom::Receiver)) {
        if (why)
            *why = "unexpected kind";
        return false;
    }
    return true;
}

int packedStride(uint32_t fourcc, int xres)
{
    // This is the row length of the first plane. P216 gives 2 * xres because its luma samples are
    // two bytes wide, UYVY because chroma sits between the luma bytes.
    switch (fourcc) {
    case NDIlib_FourCC_video_type_UYVY:
    case NDIlib_FourCC_video_type_UYVA: return 2 * xres;
    case NDIlib_FourCC_video_type_P216:
    case NDIlib_FourCC_video_type_PA16: return 2 * xres;
    case NDIlib_FourCC_video_type_NV12:
    case NDIlib_FourCC_video_type_I420:
    case NDIlib_FourCC_video_type_YV12: return xres;
    default: return 4 * xres;
    }
}

std::vector<Plane> videoPlanes(uint32_t fourcc, int xres, int yres, int stride)
{
    const size_t x = size_t(xres), y = size_t(yres);
    // Zero or a negative stride stands for rows without padding.
    const size_t s = stride > 0 ? size_t(stride) : size_t(packedStride(fourcc, xres));
    // The four numbers of a plane are its offset, its stride, the bytes used in a row and the
    // number of rows. The stride can exceed the bytes used, so copying goes row by row.
    switch (fourcc) {
    case NDIlib_FourCC_video_type_UYVY: return {{0, s, 2 * x, y}};
    // The alpha plane starts after the padded colour rows but is itself packed, with stride x
    // whatever the colour stride is.
    case NDIlib_FourCC_video_type_UYVA: return {{0, s, 2 * x, y}, {y * s, x, x, y}};
    case NDIlib_FourCC_video_type_P216: return {{0, s, 2 * x, y}, {y * s, s, 2 * x, y}};
    case NDIlib_FourCC_video_type_PA16: return {{0, s, 2 * x, y}, {y * s, s, 2 * x, y}, {2 * y * s, s, 2 * x, y}};
    case NDIlib_FourCC_video_type_NV12: return {{0, s, x, y}, {y * s, s, x, y / 2}};
    case NDIlib_FourCC_video_type_I420:
    case NDIlib_FourCC_video_type_YV12:
        // The chroma planes have half the luma stride. For 4x2 with stride 4 the planes start at
        // 0, 8 and 10.
        return {{0, s, x, y}, {y * s, s / 2, x / 2, y / 2}, {y * s + (y / 2) * (s / 2), s / 2, x / 2, y / 2}};
    default: return {{0, s, 4 * x, y}};
    }
}

// ---- pooled buffers ---------------------------------------------------------

namespace {

// Free blocks kept for reuse, so that frames of a steady size do not allocate each time. A block
// is either in the list or owned by a Bytes handle, never both, and freeBytes is the sum of the
// listed capacities; the lock guards both fields.
struct Pool
{
    std::mutex lock;
    std::vector<Block*> free;
    size_t freeBytes = 0;
    static constexpr size_t kKeep = 24;
    static constexpr size_t kKeepBytes = size_t(96) << 20;

    Block* take(size_t size)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (size_t k = 0; k < free.size(); ++k) {
            // Takes the first block that is large enough but not wastefully so: a request for 1000
            // bytes accepts capacities up to 6096. Without the upper limit small messages would
            // tie up picture buffers.
            if (free[k]->capacity >= size && free[k]->capacity <= size * 2 + 4096) {
                Block* b = free[k];
                free.erase(free.begin() + long(k));
                freeBytes -= b->capacity;
                return b;
            }
        }
        return nullptr;
    }
    void give(Block* b)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Both limits must hold, 24 blocks and 96 MiB; a block beyond either is freed at once.
        if (free.size() < kKeep && freeBytes + b->capacity <= kKeepBytes) {
            free.push_back(b);
            freeBytes += b->capacity;
            return;
        }
        delete[] b->data;
        delete b;
    }
};

Pool& pool()
{
    // Because the pool is never destroyed, a buffer released late, during static destruction,
    // still has a pool to go back to.
    static Pool* p = new Pool(); // lives until the process ends
    return *p;
}

} // namespace

// The contents are not cleared: a reused block still holds earlier data, so the caller must write
// all the bytes it goes on to read.
Bytes allocateBytes(size_t size)
{
    Block* b = pool().take(size);
    if (!b) {
        b = new Block();
        // The minimum gives even a request for 0 bytes real storage, and makes tiny blocks
        // reusable for other tiny requests.
        b->capacity = std::max<size_t>(size, 16);
        b->data = new uint8_t[b->capacity];
    }
    // The size is what was asked for; the capacity may be larger and is what the pool goes by.
    b->size = size;
    // The deleter hands the block back instead of freeing it, on whichever thread lets go of the
    // last reference.
    return Bytes(b, [](Block* x) { pool().give(x); });
}

// ---- conversions ------------------------------------------------------------

namespace {

bool isRgb(uint32_t f)
{
    return f == NDIlib_FourCC_video_type_BGRA || f == NDIlib_FourCC_video_type_BGRX
        || f == NDIlib_FourCC_video_type_RGBA || f == NDIlib_FourCC_video_type_RGBX;
}

bool isYuvAlpha(uint32_t f)
{
    return f == NDIlib_FourCC_video_type_UYVA || f == NDIlib_FourCC_video_type_PA16;
}

// Covers the 4:2:2 formats only. NV12, I420 and YV12 belong neither here nor to isRgb, which is
// how deliveredFourCC tells that they pass unconverted.
bool isYuv(uint32_t f)
{
    return f == NDIlib_FourCC_video_type_UYVY || f == NDIlib_FourCC_video_type_P216 || isYuvAlpha(f);
}

inline uint8_t clamp8(int v)
{
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// BT.709 studio-range YCbCr to full-range RGB.
inline void yuvToRgb(int y, int cb, int cr, uint8_t& r, uint8_t& g, uint8_t& b)
{
    // The factors are scaled by 256, and the 128 added below rounds. With neutral chroma, luma 16
    // gives 0 and 235 gives (298 * 219 + 128) >> 8 = 255. Values outside the studio range
    // overshoot and are clamped.
    const int c = 298 * (y - 16);
    const int d = cb - 128, e = cr - 128;
    r = clamp8((c + 459 * e + 128) >> 8);
    g = clamp8((c - 55 * d - 136 * e + 128) >> 8);
    b = clamp8((c + 541 * d + 128) >> 8);
}

} // namespace

// Picks the format a receiver gets for a source and its colour setting. Its answers must remain
// pairs that convertPicture can do: it never turns RGB into YCbCr, nor UYVY into UYVA.
uint32_t deliveredFourCC(uint32_t source, int colorFormat)
{
    if (!isYuv(source) && !isRgb(source))
        return source;
    const bool alpha = isYuvAlpha(source) || source == NDIlib_FourCC_video_type_BGRA
        || source == NDIlib_FourCC_video_type_RGBA;
    switch (colorFormat) {
    case NDIlib_recv_color_format_BGRX_BGRA:
        return alpha ? NDIlib_FourCC_video_type_BGRA : NDIlib_FourCC_video_type_BGRX;
    case NDIlib_recv_color_format_RGBX_RGBA:
        return alpha ? NDIlib_FourCC_video_type_RGBA : NDIlib_FourCC_video_type_RGBX;
    case NDIlib_recv_color_format_UYVY_BGRA:
        // YCbCr without alpha stays UYVY, P216 included, which loses its low bits. The rest
        // becomes BGRA, even a BGRX source, whose alpha is then filled with 255.
        if (isYuv(source) && !isYuvAlpha(source))
            return NDIlib_FourCC_video_type_UYVY;
        return NDIlib_FourCC_video_type_BGRA;
    case NDIlib_recv_color_format_UYVY_RGBA:
        if (isYuv(source) && !isYuvAlpha(source))
            return NDIlib_FourCC_video_type_UYVY;
        return NDIlib_FourCC_video_type_RGBA;
    default: // fastest, best and anything else
        if (isYuvAlpha(source))
            return NDIlib_FourCC_video_type_UYVA;
        if (isYuv(source))
            return NDIlib_FourCC_video_type_UYVY;
        return NDIlib_FourCC_video_type_BGRA;
    }
}

// Both pictures are packed, without row padding, and dst must hold packedVideoSize of the target
// format. False means that the pair is not supported.
bool convertPicture(uint32_t from, const uint8_t* src, uint32_t to, uint8_t* dst, int xres, int yres)
{
    const size_t x = size_t(xres), y = size_t(yres);
    if (from == to) {
        std::memcpy(dst, src, packedVideoSize(from, xres, yres));
        return true;
    }
    // Sample access for the YCbCr sources: 8-bit values of pixel pair p.
    const uint8_t* ySrc16 = src;                    // P216/PA16 luma plane (16-bit)
    // These offsets only mean something for the formats named beside them, so each pointer is read
    // only in the branches for its format.
    const uint8_t* cSrc16 = src + 2 * x * y;        // P216/PA16 chroma plane
    const uint8_t* aSrc16 = src + 4 * x * y;        // PA16 alpha plane
    const uint8_t* aSrc8 = src + 2 * x * y;         // UYVA alpha plane
    auto top = [](const uint8_t* p, size_t index) { return p[2 * index + 1]; }; // high byte of LE uint16

    if (to == NDIlib_FourCC_video_type_UYVY || to == NDIlib_FourCC_video_type_UYVA) {
        if (from == NDIlib_FourCC_video_type_UYVA && to == NDIlib_FourCC_video_type_UYVY) {
            // UYVA begins with a complete UYVY picture, so leaving out the alpha plane is a plain
            // copy.
            std::memcpy(dst, src, 2 * x * y);
            return true;
        }
        if (from != NDIlib_FourCC_video_type_P216 && from != NDIlib_FourCC_video_type_PA16)
            return false;
        for (size_t row = 0; row < y; ++row) {
            uint8_t* out = dst + row * 2 * x;
            for (size_t p = 0; p < x / 2; ++p) {
                // In the chroma plane Cb sits at even and Cr at odd positions, so the pair for
                // pixels i and i + 1 has the same two indices as their luma. This needs an even
                // width, which packedVideoSize demands.
                const size_t i = row * x + 2 * p;
                out[4 * p + 0] = top(cSrc16, i);
                out[4 * p + 1] = top(ySrc16, i);
                out[4 * p + 2] = top(cSrc16, i + 1);
                out[4 * p + 3] = top(ySrc16, i + 1);
            }
        }
        if (to == NDIlib_FourCC_video_type_UYVA) {
            uint8_t* alpha = dst + 2 * x * y;
            if (from == NDIlib_FourCC_video_type_PA16) {
                for (size_t i = 0; i < x * y; ++i)
                    alpha[i] = top(aSrc16, i);
            } else {
                // P216 has no alpha, so the picture is made opaque.
                std::memset(alpha, 255, x * y);
            }
        }
        return true;
    }
    if (!isRgb(to))
        return false;
    const bool swapRB = to == NDIlib_FourCC_video_type_RGBA || to == NDIlib_FourCC_video_type_RGBX;
    const bool forceOpaque = to == NDIlib_FourCC_video_type_BGRX || to == NDIlib_FourCC_video_type_RGBX;
    for (size_t row = 0; row < y; ++row) {
        uint8_t* out = dst + row * 4 * x;
        for (size_t px = 0; px < x; ++px) {
            const size_t i = row * x + px;
            uint8_t r = 0, g = 0, b = 0, a = 255;
            switch (from) {
            case NDIlib_FourCC_video_type_UYVY:
            case NDIlib_FourCC_video_type_UYVA: {
                // Clearing the lowest bit finds the four bytes the pixel shares with its
                // neighbour. Pixel 5 uses the group at byte 8, takes its luma from pair[3] and has
                // the same chroma as pixel 4.
                const uint8_t* pair = src + row * 2 * x + (px & ~size_t(1)) * 2;
                yuvToRgb(pair[(px & 1) ? 3 : 1], pair[0], pair[2], r, g, b);
                if (from == NDIlib_FourCC_video_type_UYVA)
                    a = aSrc8[i];
                break;
            }
            case NDIlib_FourCC_video_type_P216:
            case NDIlib_FourCC_video_type_PA16: {
                // The width is even, so each row starts at an even index and rounding i down
                // cannot reach into the row before.
                const size_t even = i & ~size_t(1);
                yuvToRgb(top(ySrc16, i), top(cSrc16, even), top(cSrc16, even + 1), r, g, b);
                if (from == NDIlib_FourCC_video_type_PA16)
                    a = top(aSrc16, i);
                break;
            }
            case NDIlib_FourCC_video_type_BGRA:
            case NDIlib_FourCC_video_type_BGRX: {
                const uint8_t* p = src + 4 * i;
                b = p[0], g = p[1], r = p[2];
                a = from == NDIlib_FourCC_video_type_BGRA ? p[3] : 255;
                break;
            }
            case NDIlib_FourCC_video_type_RGBA:
            case NDIlib_FourCC_video_type_RGBX: {
                const uint8_t* p = src + 4 * i;
                r = p[0], g = p[1], b = p[2];
                a = from == NDIlib_FourCC_video_type_RGBA ? p[3] : 255;
                break;
            }
            default:
                // The source format is the same for all pixels, so this is hit at the first one,
                // before anything has been written.
                return false;
            }
            // The X formats always get 255 in the fourth byte, even when the source has alpha.
            if (forceOpaque)
                a = 255;
            uint8_t* o = out + 4 * px;
            o[0] = swapRB ? r : b;
            o[1] = g;
            o[2] = swapRB ? b : r;
            o[3] = a;
        }
    }
    return true;
}

// Unpacks 10-bit v210 into P216. The caller provides dst with room for two planes of yres rows
// each, luma first and chroma right behind; only the pixel data is written, not the fields of dst.
void v210ToP216(const NDIlib_video_frame_v2_t* src, NDIlib_video_frame_v2_t* dst)
{
    if (!src || !dst || !src->p_data || !dst->p_data || src->xres <= 0 || src->yres <= 0)
        return;
    const int xres = src->xres, yres = src->yres;
    // v210 rows are padded to 128 bytes for each started 48 pixels: 1920 wide gives 40 * 128 =
    // 5120, and 1280 gives 27 * 128 = 3456.
    const size_t srcStride = src->line_stride_in_bytes > 0 ? size_t(src->line_stride_in_bytes)
                                                           : size_t((xres + 47) / 48) * 128;
    const size_t dstStride = dst->line_stride_in_bytes > 0 ? size_t(dst->line_stride_in_bytes) : size_t(2 * xres);
    uint8_t* lumaPlane = dst->p_data;
    uint8_t* chromaPlane = dst->p_data + dstStride * size_t(yres);
    auto word = [](const uint8_t* p) {
        // Building the word from bytes reads little-endian data correctly on any machine and needs
        // no alignment.
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    };
    for (int row = 0; row < yres; ++row) {
        const uint8_t* in = src->p_data + size_t(row) * srcStride;
        uint16_t* luma = reinterpret_cast<uint16_t*>(lumaPlane + size_t(row) * dstStride);
        uint16_t* chroma = reinterpret_cast<uint16_t*>(chromaPlane + size_t(row) * dstStride);
        for (int group = 0; group * 6 < xres; ++group) {
            const uint8_t* g = in + size_t(group) * 16;
            // Sixteen bytes hold six pixels: four words of three 10-bit values each, from the low
            // bits up Cb Y Cr, Y Cb Y, Cr Y Cb and Y Cr Y. The two arrays below sort them into
            // luma and chroma in pixel order.
            const uint32_t w0 = word(g), w1 = word(g + 4), w2 = word(g + 8), w3 = word(g + 12);
            const uint16_t ys[6] = {uint16_t((w0 >> 10) & 0x3ff), uint16_t(w1 & 0x3ff), uint16_t((w1 >> 20) & 0x3ff),
                                    uint16_t((w2 >> 10) & 0x3ff), uint16_t(w3 & 0x3ff), uint16_t((w3 >> 20) & 0x3ff)};
            const uint16_t cs[6] = {uint16_t(w0 & 0x3ff),         uint16_t((w0 >> 20) & 0x3ff),
                                    uint16_t((w1 >> 10) & 0x3ff), uint16_t(w2 & 0x3ff),
                                    uint16_t((w2 >> 20) & 0x3ff), uint16_t((w3 >> 10) & 0x3ff)};
            const int base = group * 6;
            // The last group may be partly used: 1280 is 213 * 6 + 2, so only two of its pixels
            // are written and the row is not overrun.
            const int count = std::min(6, xres - base);
            for (int k = 0; k < count; ++k) {
                // Ten bits move to the top of sixteen, so 940 becomes 60160, whose high byte is
                // the 8-bit 235 that convertPicture reads.
                luma[base + k] = uint16_t(ys[k] << 6);
                chroma[base + k] = uint16_t(cs[k] << 6); // Cb, Cr alternate like the pixels
            }
        }
    }
}

namespace {

// The limits are tested before rounding because lrint has no defined result for values that do not
// fit. Both limits are exact in a double.
inline int32_t saturate32(double v)
{
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return int32_t(std::lrint(v));
}

size_t channelStrideFloats(const NDIlib_audio_frame_v2_t* f)
{
    // The stride is given in bytes but used to step a float pointer. Without one, the channels
    // follow each other directly.
    return f->channel_stride_in_bytes > 0 ? size_t(f->channel_stride_in_bytes) / sizeof(float)
                                          : size_t(f->no_samples);
}

} // namespace

void audioToInterleaved32s(const NDIlib_audio_frame_v2_t* src, NDIlib_audio_frame_interleaved_32s_t* dst)
{
    if (!src || !dst)
        return;
    dst->sample_rate = src->sample_rate;
    dst->no_channels = src->no_channels;
    dst->no_samples = src->no_samples;
    dst->timecode = src->timecode;
    // With either data pointer null only the description is filled in, and no samples are touched.
    if (!src->p_data || !dst->p_data)
        return;
    // The reference level is in decibels and lowers the output. At 0 a sample of 1.0 reaches full
    // scale and saturates to INT32_MAX; at 20 it becomes a tenth of that, 214748365.
    const double gain = 2147483648.0 * std::pow(10.0, -double(dst->reference_level) / 20.0);
    const size_t stride = channelStrideFloats(src);
    for (int c = 0; c < src->no_channels; ++c) {
        const float* in = src->p_data + size_t(c) * stride;
        for (int s = 0; s < src->no_samples; ++s)
            dst->p_data[size_t(s) * size_t(src->no_channels) + size_t(c)] = saturate32(double(in[s]) * gain);
    }
}

// Reorders samples from one run per channel to one group per moment. There is no gain or clamping,
// so values beyond 1.0 survive.
void audioToInterleaved32f(const NDIlib_audio_frame_v2_t* src, NDIlib_audio_frame_interleaved_32f_t* dst)
{
    if (!src || !dst)
        return;
    dst->sample_rate = src->sample_rate;
    dst->no_channels = src->no_channels;
    dst->no_samples = src->no_samples;
    dst->timecode = src->timecode;
    if (!src->p_data || !dst->p_data)
        return;
    const size_t stride = channelStrideFloats(src);
    for (int c = 0; c < src->no_channels; ++c) {
        const float* in = src->p_data + size_t(c) * stride;
        for (int s = 0; s < src->no_samples; ++s)
            dst->p_data[size_t(s) * size_t(src->no_channels) + size_t(c)] = in[s];
    }
}

void audioFromInterleaved32f(const NDIlib_audio_frame_interleaved_32f_t* src, NDIlib_audio_frame_v2_t* dst)
{
    if (!src || !dst)
        return;
    dst->sample_rate = src->sample_rate;
    dst->no_channels = src->no_channels;
    dst->no_samples = src->no_samples;
    dst->timecode = src->timecode;
    // A stride set by the caller is kept, so padded buffers work; otherwise 1024 samples give 4096
    // bytes. This comes before the null check, so the caller gets the stride even without data.
    if (dst->channel_stride_in_bytes <= 0)
        dst->channel_stride_in_bytes = src->no_samples * int(sizeof(float));
    if (!src->p_data || !dst->p_data)
        return;
    const size_t stride = size_t(dst->channel_stride_in_bytes) / sizeof(float);
    for (int c = 0; c < src->no_channels; ++c) {
        float* out = dst->p_data + size_t(c) * stride;
        for (int s = 0; s < src->no_samples; ++s)
            out[s] = src->p_data[size_t(s) * size_t(src->no_channels) + size_t(c)];
    }
}

// Undoes the scaling of audioToInterleaved32s: at level 20 full scale becomes 10.0. The output is
// packed, channel c starting at c * samples, so dst needs room for channels * samples floats.
// Neither pointer is checked, so both must be valid unless a count is zero.
void interleaved32sToPlanar(const int32_t* src, int channels, int samples, int referenceLevel, float* dst)
{
    const double gain = std::pow(10.0, double(referenceLevel) / 20.0) / 2147483648.0;
    for (int c = 0; c < channels; ++c)
        for (int s = 0; s < samples; ++s)
            dst[size_t(c) * size_t(samples) + size_t(s)] =
                float(double(src[size_t(s) * size_t(channels) + size_t(c)]) * gain);
}

void interleaved16sToPlanar(const int16_t* src, int channels, int samples, int referenceLevel, float* dst)
{
    // Dividing by 32768 maps -32768 to exactly -1.0 and 16384 to 0.5 at level 0; at level 20 the
    // latter becomes 5.0.
    const double gain = std::pow(10.0, double(referenceLevel) / 20.0) / 32768.0;
    for (int c = 0; c < channels; ++c)
        for (int s = 0; s < samples; ++s)
            dst[size_t(c) * size_t(samples) + size_t(s)] =
                float(double(src[size_t(s) * size_t(channels) + size_t(c)]) * gain);
}

} // namespace ndistandin
