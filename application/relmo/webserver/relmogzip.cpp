#include "relmogzip.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QHttpEngine/QHttpSocket>
#include <QMimeDatabase>
#include <QtConcurrent>

#include <zlib.h>

namespace RelmoGzip {

namespace {

// Below this a reply fits a packet or two either way; gzip's header and
// the time are not worth it.
constexpr qint64 kMinimumBytes = 1024;
// The resource files are compressed once: the best level.
constexpr int kStaticLevel = 9;
// Larger files of a resource root are not kept compressed twice in memory.
constexpr qint64 kMaximumStaticBytes = 16 * 1024 * 1024;

}  // namespace

QByteArray compress(const QByteArray &data, int level)
{
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer around the deflate data.
    if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    QByteArray out;
    out.resize(int(deflateBound(&stream, uLong(data.size()))));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return QByteArray();
    out.truncate(int(written));
    return out;
}

QByteArray decompress(const QByteArray &gzip)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + 15) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gzip.constData()));
    stream.avail_in = uInt(gzip.size());
    QByteArray out;
    char buffer[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, int(sizeof buffer - stream.avail_out));
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? out : QByteArray();
}

bool accepted(const QHttpSocket *socket)
{
    // "gzip;q=0.5, br" takes gzip; "gzip;q=0" refuses it; "*" stands for
    // any coding not named.
    double star = 0;
    for (const QByteArray &item : socket->headers().value("Accept-Encoding").split(',')) {
        const QList<QByteArray> parts = item.split(';');
        const QByteArray coding = parts.first().trimmed().toLower();
        double weight = 1;
        for (int i = 1; i < parts.size(); ++i) {
            const QByteArray parameter = parts.at(i).trimmed().toLower();
            if (parameter.startsWith("q="))
                weight = parameter.mid(2).toDouble();
        }
        if (coding == "gzip" || coding == "x-gzip")
            return weight > 0;
        if (coding == "*")
            star = weight;
    }
    return star > 0;
}

bool worthwhile(const QByteArray &contentType, qint64 size)
{
    if (size < kMinimumBytes)
        return false;
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type.startsWith("text/") || type == "application/json" || type == "application/javascript" ||
           type == "application/x-javascript" || type == "application/yaml" || type == "application/x-yaml" ||
           type == "application/xml" || type == "image/svg+xml";
}

namespace {

// The request's If-None-Match names one of the file's two tags (its own and
// its gzip form's), or "*": the copy the browser holds is current.
bool notModified(const QHttpSocket *socket, const QByteArray &tag)
{
    if (socket->method() != "GET" && socket->method() != "HEAD")
        return false;
    for (QByteArray item : socket->headers().value("If-None-Match").split(',')) {
        item = item.trimmed();
        if (item.startsWith("W/"))
            item = item.mid(2);
        if (item == "*" || item == '"' + tag + '"' || item == '"' + tag + "-gz\"")
            return true;
    }
    return false;
}

// `gzipped` is the compressed form made ahead; when there is none, the body
// is compressed now only if `compressNow`. With a content `tag` the reply
// carries it as its ETag (the gzip form its own) and is revalidated by the
// browser each time; a copy that is current gets 304 without the body.
void writeEncoded(QHttpSocket *socket, const QByteArray &contentType, const QByteArray &body, const QByteArray &gzipped,
                  bool compressNow, const QByteArray &tag = QByteArray())
{
    QByteArray out = body;
    bool encoded = false;
    const bool varies = worthwhile(contentType, body.size());
    if (varies) {
        // Caches must keep the two forms apart, whichever this one is.
        socket->setHeader("Vary", "Accept-Encoding");
        if (accepted(socket)) {
            const QByteArray compressed = !gzipped.isEmpty() ? gzipped : compressNow ? compress(body) : QByteArray();
            if (!compressed.isEmpty() && compressed.size() < body.size()) {
                encoded = true;
                out = compressed;
            }
        }
    }
    if (!tag.isEmpty()) {
        socket->setHeader("ETag", '"' + tag + (encoded ? "-gz\"" : "\""));
        // The names carry no version: the browser asks each time whether
        // its copy is still the one the service holds (after an upgrade it
        // is not).
        socket->setHeader("Cache-Control", "no-cache");
        if (notModified(socket, tag)) {
            socket->setStatusCode(304, "NOT MODIFIED");
            socket->writeHeaders();
            return;
        }
    }
    if (encoded)
        socket->setHeader("Content-Encoding", "gzip");
    socket->setHeader("Content-Type", contentType);
    socket->setHeader("Content-Length", QByteArray::number(out.size()));
    socket->write(out);
}

}  // namespace

void writeBody(QHttpSocket *socket, const QByteArray &contentType, const QByteArray &body, const StaticFile &file)
{
    writeEncoded(socket, contentType, body, file.gzip, false, file.tag);
}

void writeJsonBody(QHttpSocket *socket, const QByteArray &body)
{
    // The previews' JSON is JPEG pictures in base64: gzip gains little on
    // it, many times a second per window.
    if (socket->path().startsWith("/v2/video/previews")) {
        socket->setHeader("Content-Type", "application/json");
        socket->setHeader("Content-Length", QByteArray::number(body.size()));
        socket->write(body);
        return;
    }
    writeEncoded(socket, "application/json", body, QByteArray(), true);
}

StaticCache::~StaticCache()
{
    m_future.waitForFinished();
}

void StaticCache::warm(const QString &root)
{
    m_future.waitForFinished();
    m_warming = root.startsWith(QLatin1Char(':'));
    if (!m_warming)
        return;
    m_future = QtConcurrent::run([root] {
        QHash<QString, Entry> entries;
        const QMimeDatabase mime;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.size() > kMaximumStaticBytes || !file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray body = file.readAll();
            Entry entry;
            entry.size = body.size();
            entry.file.tag = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32);
            if (worthwhile(mime.mimeTypeForFile(path).name().toUtf8(), body.size()))
                entry.file.gzip = compress(body, kStaticLevel);
            entries.insert(QDir::cleanPath(path), entry);
        }
        return entries;
    });
}

StaticFile StaticCache::find(const QString &filePath, const QByteArray &body) const
{
    if (!m_warming || !m_future.isFinished())
        return StaticFile();
    const QHash<QString, Entry> entries = m_future.result();
    const auto it = entries.constFind(QDir::cleanPath(filePath));
    return it != entries.constEnd() && it->size == body.size() ? it->file : StaticFile();
}

}  // namespace RelmoGzip
