#include "relmorequestcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <cstring>

namespace RelmoRequestCheck {

namespace {

bool isDigits(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 18)  // 18 digits always fit a qint64
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The characters of a header name (a token of HTTP).
bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// True when the `length` bytes at `name` spell `lowerName` in any case.
bool sameNameAt(const char *name, int length, const char *lowerName)
{
    return length == int(std::strlen(lowerName)) && qstrnicmp(name, lowerName, uint(length)) == 0;
}

QByteArray trimmedSpaceTab(const QByteArray &text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && (text.at(begin) == ' ' || text.at(begin) == '\t'))
        ++begin;
    while (end > begin && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t' || text.at(end - 1) == '\r'))
        --end;
    return text.mid(begin, end - begin);
}

bool isResourceRoot(const QString &root)
{
    return root.startsWith(QLatin1Char(':'));
}

QString canonical(const QString &path, bool resource)
{
    if (!resource)
        return QFileInfo(path).canonicalFilePath();
    // Resources hold no symbolic links; a plain name only needs tidying.
    const QString clean = QDir::cleanPath(path);
    return QFileInfo::exists(clean) ? clean : QString();
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

HeadCheck checkHead(const QByteArray &head)
{
    // One pass over the head; every scan stays inside its line, so a head
    // costs the same whatever its shape (many short lines or one long one).
    HeadCheck result;
    const char *const bytes = head.constData();
    const int size = head.size();
    int lengths = 0;
    auto refuse = [&result](int status) {
        result.status = status;
        result.contentLength = -1;
        return result;
    };
    for (int start = 0, index = 0; start <= size; ++index) {
        const void *newline = std::memchr(bytes + start, '\n', size_t(size - start));
        const int next = newline ? int(static_cast<const char *>(newline) - bytes) : size;
        int end = next;
        if (newline) {
            // A line ends with CR LF; a bare LF is read as a line end by some
            // parsers and not by others (ours), so it is refused.
            if (end == start || bytes[end - 1] != '\r')
                return refuse(400);
            --end;
        }
        // A bare CR or a NUL inside a line: refused, never passed on.
        if (std::memchr(bytes + start, '\r', size_t(end - start)) ||
            std::memchr(bytes + start, '\0', size_t(end - start)))
            return refuse(400);
        if (index > kMaxHeaderLines)
            return refuse(431);
        if (index > 0) {
            // A header line is "name: value". A line that starts with a space
            // or a tab continues the previous one (obs-fold), which HTTP/1.1
            // refuses: taken as a header of its own it could smuggle one.
            if (end == start || bytes[start] == ' ' || bytes[start] == '\t')
                return refuse(400);
            const void *colonAt = std::memchr(bytes + start, ':', size_t(end - start));
            if (!colonAt)
                return refuse(400);
            const int colon = int(static_cast<const char *>(colonAt) - bytes);
            if (colon == start)
                return refuse(400);
            // The name is a token: no space before the colon, no other byte
            // outside the token characters.
            for (int i = start; i < colon; ++i)
                if (!isTokenChar(bytes[i]))
                    return refuse(400);
            const int nameLength = colon - start;
            if (sameNameAt(bytes + start, nameLength, "transfer-encoding"))
                return refuse(501);
            if (sameNameAt(bytes + start, nameLength, "content-length")) {
                const QByteArray value = trimmedSpaceTab(QByteArray(bytes + colon + 1, end - colon - 1));
                if (++lengths > 1 || !isDigits(value))
                    return refuse(400);
                result.contentLength = value.toLongLong();
            }
        }
        if (!newline)
            break;
        start = next + 1;
    }
    return result;
}

void canonicalizeHeaderNames(QByteArray &bytes, int headEnd)
{
    headEnd = qMax(0, qMin(headEnd, bytes.size()));
    char *const data = bytes.data();
    const void *first = std::memchr(data, '\n', size_t(headEnd));  // the request line holds no name
    int at = first ? int(static_cast<const char *>(first) - data) : -1;
    while (at >= 0 && at < headEnd) {
        const int start = at + 1;
        const void *newline = std::memchr(data + start, '\n', size_t(headEnd - start));
        const int end = newline ? int(static_cast<const char *>(newline) - data) : headEnd;
        // The colon is looked for inside this line only.
        const void *colonAt = std::memchr(data + start, ':', size_t(end - start));
        const int colon = colonAt ? int(static_cast<const char *>(colonAt) - data) : -1;
        if (colon > start) {
            bool wordStart = true;
            for (int i = start; i < colon; ++i) {
                const char c = data[i];
                if (c >= 'a' && c <= 'z' && wordStart)
                    data[i] = char(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z' && !wordStart)
                    data[i] = char(c - 'A' + 'a');
                wordStart = c == '-';
            }
        }
        if (!newline)
            break;
        at = end;
    }
}

bool isPlainRelativePath(const QString &path)
{
    if (path.contains(QChar(0)) || path.contains(QLatin1Char('\\')))
        return false;
    if (path.isEmpty())
        return true;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (int i = 0; i < segments.size(); ++i) {
        const QString &segment = segments.at(i);
        const bool last = i == segments.size() - 1;
        if (segment.isEmpty() && !(last && i > 0))
            return false;  // absolute, or "//" inside; only a trailing "/" may leave one empty
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

bool liesInside(const QString &canonicalRoot, const QString &filePath)
{
    if (canonicalRoot.isEmpty() || filePath.isEmpty())
        return false;
    if (filePath == canonicalRoot)
        return true;
    return filePath.startsWith(withSlash(canonicalRoot));
}

Resolved resolveInRoot(const QString &root, const QString &path)
{
    Resolved none;
    if (root.isEmpty() || !isPlainRelativePath(path))
        return none;
    const bool resource = isResourceRoot(root);
    const QString canonicalRoot = canonical(root, resource);
    if (canonicalRoot.isEmpty())
        return none;
    const bool wantsDir = path.endsWith(QLatin1Char('/'));
    const QString relative = wantsDir ? path.left(path.size() - 1) : path;
    const QString target = relative.isEmpty() ? canonicalRoot : canonical(withSlash(canonicalRoot) + relative, resource);
    if (!liesInside(canonicalRoot, target))
        return none;
    const QFileInfo info(target);
    if (!info.isDir() && !info.isFile())
        return none;
    if (wantsDir && !info.isDir())
        return none;
    Resolved resolved;
    resolved.filePath = target;
    resolved.isDir = info.isDir();
    return resolved;
}

}  // namespace RelmoRequestCheck
