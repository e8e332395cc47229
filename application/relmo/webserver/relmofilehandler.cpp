#include "relmofilehandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include "relmorequestcheck.h"

void RelmoFileHandler::process(QHttpSocket *socket, const QString &path)
{
    // The path is decoded once already; it is resolved, links and all, and
    // must stay inside the root.
    const RelmoRequestCheck::Resolved target = RelmoRequestCheck::resolveInRoot(m_root, path);
    if (target.filePath.isEmpty()) {
        socket->writeError(QHttpSocket::NotFound);
        return;
    }
    if (target.isDir) {
        const QString root = RelmoRequestCheck::resolveInRoot(m_root, QString()).filePath;
        QString items;
        const QString base = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? QString() : path.section('/', -1) + '/';
        for (const QFileInfo &entry : QDir(target.filePath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
            // Entries that lead out of the root (links) are not shown.
            const QString resolved = m_root.startsWith(QLatin1Char(':')) ? entry.filePath() : entry.canonicalFilePath();
            if (!RelmoRequestCheck::liesInside(root, resolved))
                continue;
            const QString name = entry.fileName().toHtmlEscaped() + (entry.isDir() ? QStringLiteral("/") : QString());
            items += QStringLiteral("<li><a href=\"%1%2\">%2</a></li>").arg(base.toHtmlEscaped(), name);
        }
        const QByteArray body = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>/%1</title></head>"
                                               "<body><h1>/%1</h1><ul>%2</ul></body></html>")
                                    .arg(path.toHtmlEscaped(), items)
                                    .toUtf8();
        socket->setHeader("Content-Type", "text/html; charset=utf-8");
        socket->setHeader("Content-Length", QByteArray::number(body.size()));
        socket->write(body);
        socket->close();
        return;
    }
    QFile file(target.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        socket->writeError(QHttpSocket::NotFound);
        return;
    }
    const QByteArray body = file.readAll();
    socket->setHeader("Content-Type", QMimeDatabase().mimeTypeForFile(QFileInfo(target.filePath)).name().toUtf8());
    socket->setHeader("Content-Length", QByteArray::number(body.size()));
    socket->write(body);
    socket->close();
}
