/*
 * Wraps a C stream in a handle and adds static path and directory helpers over POSIX calls. The
 * stream in mStream, opened here or adopted, lives until Close or the destructor closes it;
 * without one the member operations fail or return 0. Wide-string forms convert their arguments
 * and call the narrow forms, so the logic exists once. The directory checks build on
 * ReadDirectory, whose wildcard rules decide which entries they see.
 */
#include "system/zukfileio.h"

#include <dirent.h>
#include <fnmatch.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system/zukstring.h"

namespace {

std::string Narrow(const std::wstring& w)
{
    std::string s;
    zuk::wstring_to_string(w, s);
    return s;
}

// Lets an exception from the conversion reach the caller, unlike ToWide, which turns it into
// false.
std::wstring Wide(const std::string& s)
{
    std::wstring w;
    zuk::string_to_wstring(s, w);
    return w;
}

// The wide form of a path; false (and out empty) where it cannot be converted.
bool ToWide(const std::string& narrow, std::wstring& out)
{
    try {
        zuk::string_to_wstring(narrow, out);
    } catch (...) {
        out.clear();
        return false;
    }
    return true;
}

// Reads a symbolic link of any length; false when it cannot be read.
bool ReadLink(const std::string& link, std::string& out)
{
    std::vector<char> buf(4096);
    for (;;) {
        const ssize_t n = readlink(link.c_str(), buf.data(), buf.size());
        if (n < 0)
            return false;
        // readlink cuts silently and adds no terminator, so a result that fills the buffer may be
        // incomplete and is read again with twice the room: 4096, 8192 and so on.
        if (static_cast<size_t>(n) < buf.size()) {
            out.assign(buf.data(), static_cast<size_t>(n));
            return true;
        }
        // The last attempt uses 1 MiB; a link that fills even that counts as unreadable.
        if (buf.size() >= (1u << 20))
            return false;
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

ZUKFileIO::~ZUKFileIO()
{
    // Also closes a stream adopted through SetHandle. The result of fclose is lost here, so a
    // caller that must know whether its last writes succeeded calls Close first.
    if (mStream)
        std::fclose(mStream);
}

ZUKStatus ZUKFileIO::Open(const std::string& path, int flags, ZUKFileProperties)
{
    // An open handle refuses a second Open, since replacing mStream would leak the first stream.
    if (mStream || path.empty())
        return ZUK_STATUS_FAIL;
    const char* mode = nullptr;
    // READ is tested first and wins over the other access bits: READ with WRITE (8 + 16 = 24)
    // opens with "r".
    if (flags & ZUK_FILE_READ) {
        mode = "r";
    } else if (flags & ZUK_FILE_WRITE) {
        mode = (flags & ZUK_FILE_TRUNCATE) ? "w" : "w+";
    } else if (flags & ZUK_FILE_READWRITE) {
        if (flags & ZUK_FILE_TRUNCATE)
            mode = "w+";
        else if (flags & ZUK_FILE_APPEND)
            mode = (flags & ZUK_FILE_CREATE) ? "w+" : "a+";
        else if (flags & ZUK_FILE_CREATE)
            mode = "w+";
    }
    // Flags without an access bit end here, and so does READWRITE alone (32), which needs
    // TRUNCATE, APPEND or CREATE to pick a mode.
    if (!mode)
        return ZUK_STATUS_BAD_PARAM;
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f)
        return ZUK_STATUS_FAIL;
    mStream = f;
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::Open(const std::wstring& path, int flags, ZUKFileProperties properties)
{
    return Open(Narrow(path), flags, properties);
}

ZUKStatus ZUKFileIO::Close()
{
    if (!mStream)
        return ZUK_STATUS_FAIL;
    const int rc = std::fclose(mStream);
    // Cleared even when fclose fails, because the stream may not be used again after either
    // outcome. A failure can mean that buffered bytes were not written.
    mStream = nullptr;
    return rc == 0 ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}

uint32_t ZUKFileIO::Read(uint8_t* buffer, uint32_t count)
{
    if (!mStream || !buffer)  // safer: a null buffer reads nothing instead of being written through
        return 0;
    // A short count means end of file or a read error; the result does not tell them apart.
    return static_cast<uint32_t>(std::fread(buffer, 1, count, mStream));
}

uint32_t ZUKFileIO::Read(std::string& out, uint32_t count)
{
    // The string is sized first so that the bytes land in it directly, then cut to what arrived:
    // asking for 100 with 30 left gives a string of 30. On a closed handle it ends up empty.
    out.resize(count);
    const uint32_t n = count ? Read(reinterpret_cast<uint8_t*>(&out[0]), count) : 0;
    out.resize(n);
    return n;
}

uint32_t ZUKFileIO::Write(const uint8_t* buffer, uint32_t count) const
{
    if (!mStream || !buffer)  // safer: a null buffer writes nothing instead of being read through
        return 0;
    return static_cast<uint32_t>(std::fwrite(buffer, 1, count, mStream));
}

uint32_t ZUKFileIO::Write(const std::string& data) const
{
    // The length is passed as 32 bits, so the string must be shorter than 4 GiB.
    return Write(reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()));
}

ZUKStatus ZUKFileIO::Sync()
{
    if (!mStream)
        return ZUK_STATUS_FAIL;
    // The stream's buffer goes to the file first: bytes still held in it
    // would otherwise not be on disk when Sync reports success.
    if (std::fflush(mStream) != 0)
        return ZUK_STATUS_FAIL;
    return fsync(fileno(mStream)) == 0 ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}

ZUKStatus ZUKFileIO::Truncate(int size)
{
    if (!mStream || size < 0)  // safer: a negative size is refused, not passed on as a huge length
        return ZUK_STATUS_FAIL;
    // Buffered bytes are written before the cut, never after it.
    std::fflush(mStream);
    // The stream position does not move. After a cut to 10 bytes at position 50, a write at that
    // position leaves bytes 10 to 49 as zeros. A size beyond the end lengthens the file with
    // zeros.
    return ftruncate(fileno(mStream), size) == 0 ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}

int64_t ZUKFileIO::Tell() const
{
    if (!mStream)
        return 0;
    // ftello counts bytes still waiting in the stream's buffer, so no flush is needed first.
    const off_t pos = ftello(mStream);
    // A position that cannot be read gives 0, as a closed handle does: callers take the
    // result as a byte count, and -1 would read as a huge one.
    return pos < 0 ? 0 : static_cast<int64_t>(pos);
}

ZUKStatus ZUKFileIO::Seek(int64_t offset, ZUKFileSetFlag origin) const
{
    if (!mStream)
        return ZUK_STATUS_FAIL;
    int whence;
    switch (origin) {
    case ZUK_FILE_SEEK_SET: whence = SEEK_SET; break;
    case ZUK_FILE_SEEK_CURRENT: whence = SEEK_CUR; break;
    case ZUK_FILE_SEEK_END: whence = SEEK_END; break;
    // Keeps whence from being used unset when origin holds an integer outside the three flags.
    default: return ZUK_STATUS_BAD_PARAM;
    }
    return fseeko(mStream, static_cast<off_t>(offset), whence) == 0 ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}

ZUKStatus ZUKFileIO::FileInfo(int64_t& createTime, int64_t& modTime, int64_t& size, std::string& path) const
{
    // Cleared before any check, so a failing call does not leave the caller's old values in place.
    createTime = modTime = size = 0;
    path.clear();
    if (!mStream)
        return ZUK_STATUS_FAIL;
    const int fd = fileno(mStream);
    struct stat st{};
    if (fstat(fd, &st) != 0)
        return ZUK_STATUS_FAIL;
    // On Linux st_ctime is the last change of the inode, which a write or chmod also moves.
    createTime = static_cast<int64_t>(st.st_ctime);
    modTime = static_cast<int64_t>(st.st_mtime);
    size = static_cast<int64_t>(st.st_size);
    // The descriptor's link gives a path for adopted streams too, where none was passed in. If it
    // fails, the times and size stay set, and the form without a path relies on that.
    if (!ReadLink("/proc/self/fd/" + std::to_string(fd), path)) {
        path.clear();
        return ZUK_STATUS_NOT_FOUND;
    }
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::FileInfo(int64_t& createTime, int64_t& modTime, int64_t& size) const
{
    std::string path;
    const ZUKStatus st = FileInfo(createTime, modTime, size, path);
    // The descriptor link only names the path, which this form does not give: its failure
    // does not fail times and size that were read.
    return st == ZUK_STATUS_NOT_FOUND ? ZUK_STATUS_SUCCESS : st;
}

bool ZUKFileIO::FileExists(const std::string& path)
{
    struct stat st{};
    // stat follows links and accepts every file type: a directory counts as existing, a link to a
    // missing target does not. TempDirectory depends on directories being accepted.
    return stat(path.c_str(), &st) == 0;
}

bool ZUKFileIO::FileExists(const std::wstring& path) { return FileExists(Narrow(path)); }

ZUKStatus ZUKFileIO::Delete(const std::string& path)
{
    // Removes the name itself, so for a symbolic link the target stays; a directory is refused.
    if (path.empty() || unlink(path.c_str()) != 0)
        return ZUK_STATUS_FAIL;
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::Delete(const std::wstring& path) { return Delete(Narrow(path)); }

ZUKStatus ZUKFileIO::DoesDirectoryExist(const std::string& path)
{
    if (path.empty())
        return ZUK_STATUS_FAIL;
    // Opening needs read permission, so a directory the process may not read is reported as FAIL
    // as well.
    DIR* d = opendir(path.c_str());
    if (!d)
        return ZUK_STATUS_FAIL;
    closedir(d);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::DoesDirectoryExist(const std::wstring& path) { return DoesDirectoryExist(Narrow(path)); }
bool ZUKFileIO::DirectoryExists(const std::string& path) { return DoesDirectoryExist(path) == ZUK_STATUS_SUCCESS; }
bool ZUKFileIO::DirectoryExists(const std::wstring& path) { return DirectoryExists(Narrow(path)); }

ZUKStatus ZUKFileIO::ReadDirectory(const std::string& directory, const std::string& filter,
                                   std::vector<std::string>& out)
{
    if (directory.empty() || filter.empty())
        return ZUK_STATUS_FAIL;
    std::string dir = directory;
    // Only this copy, used for the scan, gets forward slashes; the results carry the directory as
    // the caller wrote it.
    for (char& c : dir)
        if (c == '\\')
            c = '/';
    std::string pattern = filter;
    // Pattern and name are both put in upper case for the comparison, so "*.txt" finds "A.Txt";
    // the result keeps the name's own case.
    zuk::upper(pattern);
    char* resolved = realpath(dir.c_str(), nullptr);
    if (!resolved)
        return ZUK_STATUS_FAIL;
    struct dirent** entries = nullptr;
    const int n = scandir(resolved, &entries, nullptr, alphasort);
    std::free(resolved);
    // A failed scan gives -1. A readable directory normally lists at least "." and "..", so one
    // without files passes this check and succeeds with no matches.
    if (n < 1) {
        std::free(entries);
        return ZUK_STATUS_FAIL;
    }
    for (int i = 0; i < n; ++i) {
        std::string name = entries[i]->d_name;
        std::string upperName = name;
        zuk::upper(upperName);
        // FNM_PERIOD keeps "*" from matching names with a leading dot, which is why
        // IsDirectoryEmpty needs a second pass with ".*".
        if (fnmatch(pattern.c_str(), upperName.c_str(), FNM_PERIOD) == 0)
            out.push_back(directory + "/" + name);
        std::free(entries[i]);
    }
    std::free(entries);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::ReadDirectory(const std::wstring& directory, const std::wstring& filter,
                                   std::vector<std::wstring>& out)
{
    std::vector<std::string> narrow;
    const ZUKStatus st = ReadDirectory(Narrow(directory), Narrow(filter), narrow);
    // The narrow form fails before it adds anything, so on failure this loop adds nothing to out.
    for (const std::string& s : narrow)
        out.push_back(Wide(s));
    return st;
}

ZUKStatus ZUKFileIO::DoesDirectoryContain(const std::string& directory, const std::string& filter)
{
    if (directory.empty() || filter.empty())
        return ZUK_STATUS_FAIL;
    std::vector<std::string> matches;
    // A directory that cannot be read gives the same FAIL as one without a match.
    if (ReadDirectory(directory, filter, matches) != ZUK_STATUS_SUCCESS)
        return ZUK_STATUS_FAIL;
    // One match is enough: a directory holding a single matching file does
    // contain it, and a directory with one file in it is not empty (asking for
    // two would be a plain fault).
    return matches.empty() ? ZUK_STATUS_FAIL : ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::DoesDirectoryContain(const std::wstring& directory, const std::wstring& filter)
{
    return DoesDirectoryContain(Narrow(directory), Narrow(filter));
}

ZUKStatus ZUKFileIO::IsDirectoryEmpty(const std::string& directory)
{
    // Hidden entries count too: only "." and ".." may be present. Sounder: a directory holding
    // only hidden files is not empty, and a caller that removes it would lose them.
    if (DoesDirectoryContain(directory, "*") == ZUK_STATUS_SUCCESS)
        return ZUK_STATUS_FAIL;
    std::vector<std::string> hidden;
    if (ReadDirectory(directory, ".*", hidden) == ZUK_STATUS_SUCCESS) {
        for (const std::string& h : hidden) {
            // The slash belongs to the test: a hidden file named ".a." ends in a dot but not in
            // "/.", so it counts as content.
            if (!zuk::ends_with(h, "/.") && !zuk::ends_with(h, "/.."))
                return ZUK_STATUS_FAIL;
        }
    }
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::IsDirectoryEmpty(const std::wstring& directory) { return IsDirectoryEmpty(Narrow(directory)); }

ZUKStatus ZUKFileIO::GetWorkingDirectory(std::string& out)
{
    out.clear();
    std::vector<char> buf(4096, '\0');
    // ERANGE means the path did not fit, the one error a larger buffer can cure, so only then is
    // the size doubled.
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE || buf.size() >= (1u << 20))
            return ZUK_STATUS_SUCCESS;
        buf.assign(buf.size() * 2, '\0');
    }
    out = buf.data();
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::GetWorkingDirectory(std::wstring& out)
{
    out.clear();
    std::string narrow;
    GetWorkingDirectory(narrow);
    // ToWide is used so that a path that cannot be converted gives a status instead of an
    // exception.
    return ToWide(narrow, out) ? ZUK_STATUS_SUCCESS : ZUK_STATUS_FAIL;
}

ZUKStatus ZUKFileIO::GetExecutablePath(std::string& out)
{
    out.clear();
    // The kernel keeps this link to the running program, so the result depends neither on argv[0]
    // nor on the working directory.
    if (!ReadLink("/proc/self/exe", out) || out.empty()) {
        out.clear();
        return ZUK_STATUS_NOT_FOUND;
    }
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::GetExecutablePath(std::wstring& out)
{
    out.clear();
    std::string narrow;
    const ZUKStatus st = GetExecutablePath(narrow);
    if (st != ZUK_STATUS_SUCCESS)
        return st;
    return ToWide(narrow, out) ? ZUK_STATUS_SUCCESS : ZUK_STATUS_NOT_FOUND;
}

ZUKStatus ZUKFileIO::GetDirectoryName(const std::string& path, std::string& out)
{
    out.clear();
    // "/usr/lib/a.so" gives "/usr/lib". A file directly under the root, such as "/a", gives an
    // empty string with success, while "a" has no slash and gives NOT_FOUND.
    const size_t p = path.rfind('/');
    if (p == std::string::npos)
        return ZUK_STATUS_NOT_FOUND;
    out = path.substr(0, p);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::GetDirectoryName(const std::wstring& path, std::wstring& out)
{
    std::string narrow;
    const ZUKStatus st = GetDirectoryName(Narrow(path), narrow);
    out = Wide(narrow);
    return st;
}

ZUKStatus ZUKFileIO::GetFileName(const std::string& path, std::string& out)
{
    out.clear();
    const size_t p = path.rfind('/');
    if (p == std::string::npos)
        return ZUK_STATUS_NOT_FOUND;
    // "/usr/lib/a.so" gives "a.so"; a path ending in a slash gives an empty name with success.
    out = path.substr(p + 1);
    return ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKFileIO::GetFileName(const std::wstring& path, std::wstring& out)
{
    std::string narrow;
    const ZUKStatus st = GetFileName(Narrow(path), narrow);
    out = Wide(narrow);
    return st;
}

ZUKStatus ZUKFileIO::TempDirectory(std::string& out)
{
    out.clear();
    // The order sets the priority: the first variable that names an existing path wins, and unset,
    // empty or stale ones are passed over.
    for (const char* var : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
        const char* value = std::getenv(var);
        if (value && *value && FileExists(std::string(value))) {
            out = value;
            return ZUK_STATUS_SUCCESS;
        }
    }
    if (FileExists(std::string("/tmp"))) {
        out = "/tmp";
        return ZUK_STATUS_SUCCESS;
    }
    return ZUK_STATUS_NOT_FOUND;
}

ZUKStatus ZUKFileIO::TempDirectory(std::wstring& out)
{
    std::string narrow;
    const ZUKStatus st = TempDirectory(narrow);
    out = Wide(narrow);
    return st;
}
