#include "relmorequestcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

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
    HeadCheck result;
    const QList<QByteArray> lines = head.split('\n');
    int lengths = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;  // the HTTP parser refuses what is no header line
        const QByteArray name = trimmedSpaceTab(line.left(colon)).toLower();
        if (name == "transfer-encoding") {
            result.status = 501;
            return result;
        }
        if (name != "content-length")
            continue;
        const QByteArray value = trimmedSpaceTab(line.mid(colon + 1));
        if (++lengths > 1 || !isDigits(value)) {
            result.status = 400;
            return result;
        }
        result.contentLength = value.toLongLong();
    }
    return result;
}

void canonicalizeHeaderNames(QByteArray &bytes, int headEnd)
{
    headEnd = qMin(headEnd, bytes.size());
    int at = bytes.indexOf('\n');  // the request line holds no name
    while (at >= 0 && at < headEnd) {
        const int start = at + 1;
        int end = bytes.indexOf('\n', start);
        if (end < 0 || end > headEnd)
            end = headEnd;
        const int colon = bytes.indexOf(':', start);
        if (colon > start && colon < end) {
            bool wordStart = true;
            for (int i = start; i < colon; ++i) {
                const char c = bytes.at(i);
                if (c >= 'a' && c <= 'z' && wordStart)
                    bytes[i] = char(c - 'a' + 'A');
                else if (c >= 'A' && c <= 'Z' && !wordStart)
                    bytes[i] = char(c - 'A' + 'a');
                wordStart = c == '-';
            }
        }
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
