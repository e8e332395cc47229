/*
 * Answers a request path with a file, a folder listing or 404, and builds the HTML shown to a
 * browser whose sign-in was turned down. For files, the path is resolved against the root first,
 * and a file's bytes then go to RelmoGzip together with what the static cache keeps of them. The
 * sign-in part is static and needs no handler object: wantsPage tells whether HTML suits the
 * client, and writeSignInPage sends what signInPage builds. Each path through process and
 * writeSignInPage sets its headers before the body and ends the exchange itself.
 */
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
    // An empty filePath is the resolver's only sign of failure, so it is tested before isDir or
    // the path is used.
    if (target.filePath.isEmpty()) {
        socket->writeError(QHttpSocket::NotFound);
        return;
    }
    if (target.isDir) {
        // The root goes through the same resolver as the target, so that liesInside compares two
        // resolved paths rather than the configured spelling with a canonical one.
        const QString root = RelmoRequestCheck::resolveInRoot(m_root, QString()).filePath;
        QString items;
        // A browser resolves relative links against the last slash of the address. For "docs/img"
        // the base is "img/", so the link "img/a.png" leads to docs/img/a.png; for "docs/img/" the
        // base is empty, since "a.png" is enough.
        const QString base = path.isEmpty() || path.endsWith(QLatin1Char('/')) ? QString() : path.section('/', -1) + '/';
        for (const QFileInfo &entry : QDir(target.filePath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
            // Entries that lead out of the root (links) are not shown.
            const QString resolved = m_root.startsWith(QLatin1Char(':')) ? entry.filePath() : entry.canonicalFilePath();
            // canonicalFilePath resolves links and is empty for a target that does not exist.
            // Resource paths, which start with ':', are compared as they are.
            if (!RelmoRequestCheck::liesInside(root, resolved))
                continue;
            const QString name = entry.fileName().toHtmlEscaped() + (entry.isDir() ? QStringLiteral("/") : QString());
            // Both values go in through one arg call, which replaces in a single pass: a file name
            // that contains "%1" keeps it as text.
            items += QStringLiteral("<li><a href=\"%1%2\">%2</a></li>").arg(base.toHtmlEscaped(), name);
        }
        const QByteArray body = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>/%1</title></head>"
                                               "<body><h1>/%1</h1><ul>%2</ul></body></html>")
                                    .arg(path.toHtmlEscaped(), items)
                                    .toUtf8();
        socket->setHeader("Content-Type", "text/html; charset=utf-8");
        // The size is taken after toUtf8, because the length counts bytes, not characters.
        socket->setHeader("Content-Length", QByteArray::number(body.size()));
        socket->write(body);
        socket->close();
        return;
    }
    QFile file(target.filePath);
    // The name did resolve, but the file may be unreadable or gone by now; that too is answered
    // with 404.
    if (!file.open(QIODevice::ReadOnly)) {
        socket->writeError(QHttpSocket::NotFound);
        return;
    }
    const QByteArray body = file.readAll();
    // The cache is asked with the body just read, as it compares sizes. While it is still warming,
    // or for a folder of the file system, find returns an empty StaticFile and the body goes out
    // uncompressed and without a tag.
    RelmoGzip::writeBody(socket, QMimeDatabase().mimeTypeForFile(QFileInfo(target.filePath)).name().toUtf8(), body,
                         m_gzip.find(target.filePath, body));
    socket->close();
}

bool RelmoFileHandler::wantsPage(QHttpSocket *socket)
{
    const QHttpHeaderMap headers = socket->headers();
    if (socket->method() != "GET" || headers.contains("X-Requested-With"))
        return false;
    return headers.value("Accept").contains("text/html");
}

namespace {

// Only 429 is told apart; any other status gives Refused. The two budget pages share 429 and so
// cannot be reached from a status: a caller that means them must pass the kind.
RelmoFileHandler::SignInPage pageOf(int status)
{
    return status == 429 ? RelmoFileHandler::SignInPage::AddressPaused : RelmoFileHandler::SignInPage::Refused;
}

}  // namespace

QByteArray RelmoFileHandler::signInPage(int status, const QString &message)
{
    return signInPage(pageOf(status), message);
}

QByteArray RelmoFileHandler::signInPage(SignInPage kind, const QString &message)
{
    QString title;
    QString body;
    // When a browser that signed in before is refused with the new devices:
    // its cookie is not taken (the login's device cookie rules).
    const QString notTaken = QStringLiteral(
        "<p>A browser that signed in before is refused here too, as a new device, when the unit no longer takes "
        "its cookie: five wrong passwords were sent with that cookie (from the browser or from a copy of its "
        "cookie); it has not signed in for 30 days; the unit's clock was set back by more than an hour since it "
        "last signed in; the file <code>device-key</code> of the configuration folder was removed or replaced, "
        "which ends every browser's cookie; its cookie was given by an earlier version of the service and the "
        "password has been changed since; or the browser no longer sends the cookie (its cookies were cleared, "
        "it is a private window or another browser or profile, or the unit was opened under another name or "
        "address).</p>");
    // The ways in while new devices are refused, on both budgets' pages.
    const QString waysIn = QStringLiteral(
        "<p>Ways in meanwhile: a browser that signed in to this unit before (within 30 days) still signs in with "
        "the password; on the host itself, the API key in the file <code>apikey</code> of the configuration "
        "folder, sent in the <code>X-API-KEY</code> header, is always taken.</p>");
    // There is no default case, and each kind must set both title and body; a kind added without a
    // case would give a page with an empty heading and text.
    switch (kind) {
    case SignInPage::AddressPaused:
        title = QStringLiteral("Sign-in paused");
        body = QStringLiteral("<p>%1</p>"
                              "<p>Too many wrong passwords came from this address, so the unit takes no sign-in "
                              "from it for a while. A browser window that still uses an old password (one "
                              "changed in another window) keeps trying: close it, wait, then try again.</p>")
                   .arg(message.toHtmlEscaped());
        break;
    case SignInPage::AccountBudget:
        title = QStringLiteral("Sign-ins from new devices refused");
        // The arg call binds to this literal alone, before the two shared paragraphs are appended,
        // so they are never searched for placeholders.
        body = QStringLiteral("<p>%1</p>"
                              "<p>Too many wrong passwords were tried on this unit's account, so it refuses "
                              "sign-ins from devices that have not signed in before, whatever password they "
                              "bring, until the time above has passed.</p>")
                   .arg(message.toHtmlEscaped()) +
               waysIn + notTaken;
        break;
    case SignInPage::NetworkBudget:
        title = QStringLiteral("Sign-ins from new devices of this network refused");
        body = QStringLiteral("<p>%1</p>"
                              "<p>Too many wrong passwords came from the network named above, so the unit refuses "
                              "sign-ins from its devices that have not signed in before, whatever password they "
                              "bring, until the time above has passed. Devices of other networks still sign in.</p>")
                   .arg(message.toHtmlEscaped()) +
               waysIn + notTaken;
        break;
    // The message is not shown on this page, unlike on the other three.
    case SignInPage::Refused:
        title = QStringLiteral("Not signed in");
        body = QStringLiteral("<p>This NDIRelmo unit needs its user name (admin) and password. The password given "
                              "was wrong, or it has been changed since this browser signed in.</p>"
                              "<p>Try again and enter the current password when the browser asks for it. If it "
                              "does not ask, close all of its windows of this unit and open the address anew.</p>");
        break;
    }
    // The title fills both places of %1. The body is inserted as HTML, so text from outside must
    // be escaped before it gets here, as the cases above do with the message.
    return QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<title>%1 - NDIRelmo</title></head><body><main><h1>%1</h1>%2"
                          "<p><a href=\"/\">Try again</a></p></main></body></html>")
        .arg(title, body)
        .toUtf8();
}

void RelmoFileHandler::writeSignInPage(QHttpSocket *socket, int status, const QByteArray &reason, const QString &message,
                                       const QList<QPair<QByteArray, QByteArray>> &extraHeaders)
{
    writeSignInPage(socket, status, reason, message, extraHeaders, pageOf(status));
}

// The other overload ends here too, with the kind taken from the status.
void RelmoFileHandler::writeSignInPage(QHttpSocket *socket, int status, const QByteArray &reason, const QString &message,
                                       const QList<QPair<QByteArray, QByteArray>> &extraHeaders, SignInPage kind)
{
    const QByteArray body = signInPage(kind, message);
    socket->setStatusCode(status, reason);
    for (const auto &header : extraHeaders)
        socket->setHeader(header.first, header.second);
    // These fields come after the extra ones, so a field of the same name in extraHeaders is
    // replaced by the page's own value.
    socket->setHeader("Content-Type", "text/html; charset=utf-8");
    socket->setHeader("Content-Length", QByteArray::number(body.size()));
    // The page describes a passing state, such as a wait, so a stored copy would soon be wrong.
    socket->setHeader("Cache-Control", "no-store");
    // Headers must all be set by now; one set later would not reach the client.
    socket->writeHeaders();
    socket->write(body);
    socket->close();
}
