// The request checks on arbitrary bytes: the head check (line syntax,
// Content-Length, transfer coding) and the resolution of requested names inside a document
// root that holds a file, a folder, a link inside and links out of it.
// Whatever the name, what it resolves to lies inside the root.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "relmorequestcheck.h"

static void initWebUiResource()
{
    Q_INIT_RESOURCE(www);
}

namespace {

struct Tree {
    QTemporaryDir base;
    QString root;
    QString canonicalRoot;
    Tree()
    {
        initWebUiResource();
        root = base.filePath(QStringLiteral("www"));
        QDir().mkpath(root + QStringLiteral("/sub"));
        QFile(root + QStringLiteral("/index.html")).open(QIODevice::WriteOnly);
        QFile(root + QStringLiteral("/sub/a.js")).open(QIODevice::WriteOnly);
        QFile(base.filePath(QStringLiteral("secret"))).open(QIODevice::WriteOnly);
        QFile::link(root + QStringLiteral("/index.html"), root + QStringLiteral("/inside"));
        QFile::link(base.filePath(QStringLiteral("secret")), root + QStringLiteral("/out"));
        QFile::link(base.path(), root + QStringLiteral("/up"));
        canonicalRoot = QDir(root).canonicalPath();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Tree tree;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    const RelmoRequestCheck::HeadCheck head = RelmoRequestCheck::checkHead(bytes);
    if (head.status != 0 && head.status != 400 && head.status != 431 && head.status != 501)
        std::abort();
    if (head.status == 0 && head.contentLength < -1)
        std::abort();
    // A head that passes has only "name: value" lines after its request
    // line: none folded, none without a colon, every one ended by CR LF.
    if (head.status == 0) {
        const QList<QByteArray> lines = bytes.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray &line = lines.at(i);
            if (i + 1 < lines.size() && !line.endsWith('\r'))
                std::abort();
            if (i > 0 && (line.isEmpty() || line.at(0) == ' ' || line.at(0) == '\t' || line.indexOf(':') <= 0))
                std::abort();
        }
    }

    // Writing the header names in their usual capitals changes only letters
    // of names, keeps the length and what the head check finds.
    QByteArray canonical = bytes;
    const int headEnd = canonical.indexOf("\r\n\r\n");
    RelmoRequestCheck::canonicalizeHeaderNames(canonical, headEnd < 0 ? canonical.size() : headEnd);
    if (canonical.size() != bytes.size() || canonical.toLower() != bytes.toLower())
        std::abort();
    const RelmoRequestCheck::HeadCheck again = RelmoRequestCheck::checkHead(canonical);
    if (again.status != head.status || again.contentLength != head.contentLength)
        std::abort();

    const QString path = QString::fromUtf8(bytes);
    const bool plain = RelmoRequestCheck::isPlainRelativePath(path);
    const RelmoRequestCheck::Resolved resolved = RelmoRequestCheck::resolveInRoot(tree.root, path);
    if (!resolved.filePath.isEmpty()) {
        if (!plain || !RelmoRequestCheck::liesInside(tree.canonicalRoot, resolved.filePath))
            std::abort();
        if (resolved.filePath.contains(QStringLiteral("secret")))
            std::abort();
    }
    // The same name inside the compiled-in resources never leaves them.
    const RelmoRequestCheck::Resolved resource = RelmoRequestCheck::resolveInRoot(QStringLiteral(":/www"), path);
    if (!resource.filePath.isEmpty() && !resource.filePath.startsWith(QStringLiteral(":/www")))
        std::abort();
    return 0;
}
