// Compressed replies: a reply body of text (the interface's pages, scripts,
// styles, the API description, JSON) goes out gzip-encoded when the browser
// asks for it (Accept-Encoding). The interface's files are compressed once,
// when the server starts; a JSON reply when it is written. Pictures, and the
// previews' JSON of JPEG data URLs, are sent as they are: they are compressed
// already and would only cost processor time. The interface's files also
// carry a tag of their content, so that a browser's current copy is not sent
// again.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QString>

class QHttpSocket;

namespace RelmoGzip {

// A gzip member (RFC 1952) of the data, at the given zlib level; empty when
// zlib fails.
QByteArray compress(const QByteArray &data, int level = 6);
// The data of a gzip member, for tests; empty when it is none.
QByteArray decompress(const QByteArray &gzip);

// The request's Accept-Encoding takes gzip ("gzip" or "*" with a weight
// above 0).
bool accepted(const QHttpSocket *socket);
// Worth compressing: a text type, and a body above a packet's worth.
bool worthwhile(const QByteArray &contentType, qint64 size);

// What is kept of one file of a resource root.
struct StaticFile {
    QByteArray gzip;  // its compressed form; empty when none
    QByteArray tag;   // a digest of its content (the ETag); empty when none
};

// Sets Content-Type, Content-Length and, for a type worth compressing,
// Vary and (when the browser asks) Content-Encoding, then writes the body:
// the compressed form made ahead, when there is one and the browser asks,
// else the body as it is. With a content tag, also ETag and Cache-Control,
// and a current copy of the browser's gets 304 without the body. Does not
// close.
void writeBody(QHttpSocket *socket, const QByteArray &contentType, const QByteArray &body,
               const StaticFile &file = StaticFile());

// A JSON reply's body, as writeBody but compressed now when the browser
// asks; the previews' go out as they are.
void writeJsonBody(QHttpSocket *socket, const QByteArray &body);

// The compressed forms and content tags of the files of a Qt resource root,
// made once on a pool thread when the root is set; until they are ready,
// files go out uncompressed and untagged. Folders of the file system get
// neither: their files may change while the service runs.
class StaticCache {
public:
    StaticCache() = default;
    StaticCache(const StaticCache &) = delete;
    StaticCache &operator=(const StaticCache &) = delete;
    ~StaticCache();
    void warm(const QString &root);
    // What is kept of the file at `filePath` whose content is `body`;
    // nothing when there is none (yet, or the file differs).
    StaticFile find(const QString &filePath, const QByteArray &body) const;

private:
    struct Entry {
        qint64 size = 0;
        StaticFile file;
    };
    mutable QFuture<QHash<QString, Entry>> m_future;
    bool m_warming = false;  // m_future is a warm of a resource root
};

}  // namespace RelmoGzip
