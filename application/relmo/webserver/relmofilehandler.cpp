#include "relmofilehandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

void RelmoFileHandler::process(QHttpSocket *socket, const QString &path)
{
    // No segment may climb out of the root; the path is already decoded.
    const QStringList segments = path.split(QLatin1Char('/'));
    if (segments.contains(QStringLiteral("..")) || m_root.isEmpty()) {
        socket->writeError(QHttpSocket::NotFound);
        return;
    }
    const QDir root(m_root);
    const QString target = root.filePath(path);
    const QFileInfo info(target);
    if (info.isDir()) {
        QString items;
        const QString base = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? QString() : path.section('/', -1) + '/';
        for (const QFileInfo &entry : QDir(target).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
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
    QFile file(target);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        socket->writeError(QHttpSocket::NotFound);
        return;
    }
    const QByteArray body = file.readAll();
    socket->setHeader("Content-Type", QMimeDatabase().mimeTypeForFile(info).name().toUtf8());
    socket->setHeader("Content-Length", QByteArray::number(body.size()));
    socket->write(body);
    socket->close();
}
