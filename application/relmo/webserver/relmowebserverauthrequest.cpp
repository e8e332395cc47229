/*
 * Checks the headers of a request and reads credentials and cookies out of them. The lookups take
 * the first header that matches, so checkSingleHeaders has to refuse repeated ones before their
 * values are relied on. checkCrossSite then judges origin and content type for methods other than
 * GET and HEAD. A refusal is returned as a value with status, reason and message, and a
 * default-constructed one lets the request go on. The functions keep no state between calls.
 */
#include "relmowebserverauthrequest.h"

#include <QUrl>

#include <cstring>

namespace RelmoRequestGuard {

namespace {

RelmoRequestRefusal refusal(int status, const char *reason, const char *message)
{
    RelmoRequestRefusal r;
    r.status = status;
    r.reason = reason;
    r.message = message;
    return r;
}

bool sameName(const QByteArray &a, const QByteArray &b)
{
    // The sizes are compared first, since the comparison after it covers only the length of a and
    // would accept a longer b that starts with it.
    return a.size() == b.size() && qstrnicmp(a.constData(), b.constData(), a.size()) == 0;
}

// The media type of a Content-Type value, lower case, without parameters.
QByteArray mediaType(const QByteArray &contentType)
{
    const int semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

int defaultPort(const QString &scheme)
{
    // Any scheme but https gets 80; originMatchesHost lets only http and https come this far.
    return scheme == QLatin1String("https") ? 443 : 80;
}

}  // namespace

int headerCount(const QByteArray &rawHeaderBlock, const QHttpHeaderMap &headers, const QByteArray &name)
{
    // The map and the raw block are both counted and the larger count wins: a map that keeps one
    // value per name would hide a repeat that the raw lines still show.
    int inMap = 0;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        if (sameName(it.key(), name))
            ++inMap;
    if (rawHeaderBlock.isEmpty())
        return inMap;
    int inBlock = 0;
    int at = rawHeaderBlock.indexOf('\n');  // the request line is no header
    // Here at stands on the line break before the next header. A last line without a line break
    // ends at the block's size, which also ends the loop.
    while (at >= 0 && at < rawHeaderBlock.size()) {
        const int start = at + 1;
        int end = rawHeaderBlock.indexOf('\n', start);
        if (end < 0)
            end = rawHeaderBlock.size();
        // The colon is looked for inside this line only: a search that ran
        // on into the next lines would make a head of many lines quadratic.
        const void *colonAt = std::memchr(rawHeaderBlock.constData() + start, ':', size_t(end - start));
        const int colon = colonAt ? int(static_cast<const char *>(colonAt) - rawHeaderBlock.constData()) : -1;
        // Skips lines without a colon (-1) and lines that begin with one, which have no name.
        if (colon > start) {
            // The name, without white space around it, compared in place.
            const char *from = rawHeaderBlock.constData() + start;
            const char *to = rawHeaderBlock.constData() + colon;
            // White space on either side is ignored, so "Host : a" and an indented " Host: a" both
            // count as Host.
            while (from < to && (*from == ' ' || *from == '\t'))
                ++from;
            while (to > from && (to[-1] == ' ' || to[-1] == '\t'))
                --to;
            if (to - from == name.size() && qstrnicmp(from, name.constData(), int(to - from)) == 0)
                ++inBlock;
        }
        at = end;
    }
    return qMax(inMap, inBlock);
}

QByteArray headerValue(const QHttpHeaderMap &headers, const QByteArray &name)
{
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        if (sameName(it.key(), name))
            return it.value();
    // An absent header and one with an empty value look the same here; headerCount tells them
    // apart.
    return QByteArray();
}

RelmoRequestRefusal checkSingleHeaders(const QByteArray &rawHeaderBlock, const QHttpHeaderMap &headers)
{
    static const char *const single[] = {"Authorization", "X-API-KEY", "Origin", "Host", "Content-Type"};
    for (const char *name : single) {
        if (headerCount(rawHeaderBlock, headers, QByteArray(name)) > 1) {
            // The message is filled in afterwards because it is put together from the header's
            // name at run time.
            RelmoRequestRefusal r = refusal(400, "BAD REQUEST", "");
            r.message = "The header " + QByteArray(name) + " may come only once.";
            return r;
        }
    }
    return RelmoRequestRefusal();
}

bool isJsonContentType(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    // split gives at least one part even for an empty value, so first() has something to return.
    // The whole type must match: "application/json-patch+json" is refused.
    if (parts.first().trimmed().toLower() != "application/json")
        return false;
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        // Only the last part may be empty: "application/json;" passes,
        // "application/json;;charset=utf-8" does not.
        if (parameter.isEmpty() && i == parts.size() - 1)
            continue;  // a trailing ';'
        const int equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            return false;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        // The size test keeps a single quote character from being taken as both the opening and
        // the closing one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        if (value.toLower() != "utf-8")
            return false;
    }
    return true;
}

bool originMatchesHost(const QByteArray &origin, const QByteArray &host)
{
    const QByteArray trimmedOrigin = origin.trimmed();
    const QByteArray trimmedHost = host.trimmed();
    // Browsers send "null" for an origin they will not name, such as a sandboxed frame, so it
    // matches no host.
    if (trimmedOrigin.isEmpty() || trimmedHost.isEmpty() || trimmedOrigin == "null")
        return false;
    const QUrl from(QString::fromLatin1(trimmedOrigin), QUrl::StrictMode);
    if (!from.isValid() || (from.scheme() != QLatin1String("http") && from.scheme() != QLatin1String("https")) ||
        from.host().isEmpty() || !from.userInfo().isEmpty() || !from.path().isEmpty() || from.hasQuery() ||
        from.hasFragment())
        return false;
    // Host carries no scheme: its port defaults to that of the origin's scheme,
    // so that a TLS proxy in front of the service keeps working.
    const QUrl to(QStringLiteral("http://") + QString::fromLatin1(trimmedHost), QUrl::StrictMode);
    // A Host such as "user@box" or "box/path" parses as a URL with extra parts and is refused
    // here.
    if (!to.isValid() || to.host().isEmpty() || !to.userInfo().isEmpty() || !to.path().isEmpty() || to.hasQuery() ||
        to.hasFragment())
        return false;
    const int fromPort = from.port(defaultPort(from.scheme()));
    const int toPort = to.port(defaultPort(from.scheme()));
    return from.host().compare(to.host(), Qt::CaseInsensitive) == 0 && fromPort == toPort;
}

RelmoRequestRefusal checkCrossSite(const QByteArray &method, const QHttpHeaderMap &headers, BodyKind body)
{
    const QByteArray upper = method.toUpper();
    // These skip every check below, so a handler reached by GET or HEAD must not change anything.
    if (upper == "GET" || upper == "HEAD")
        return RelmoRequestRefusal();
    // A request without an Origin, as many clients that are no browser send, passes this step and
    // meets the content type checks. An Origin that is present but empty is refused.
    if (headerCount(QByteArray(), headers, "Origin") > 0 &&
        !originMatchesHost(headerValue(headers, "Origin"), headerValue(headers, "Host")))
        return refusal(403, "FORBIDDEN", "Requests from another origin may not change the service.");
    const QByteArray contentType = headerValue(headers, "Content-Type");
    if (body == BodyKind::Upload) {
        if (mediaType(contentType) != "multipart/form-data")
            return refusal(415, "UNSUPPORTED MEDIA TYPE", "The upload must be sent as multipart/form-data.");
        // A plain HTML form on another site can send multipart/form-data, but it cannot set this
        // header, and a script there needs the browser's preflight to do so. Any value that is not
        // blank will do.
        if (headerValue(headers, "X-Requested-With").trimmed().isEmpty())
            return refusal(403, "FORBIDDEN", "The upload needs the header X-Requested-With.");
        return RelmoRequestRefusal();
    }
    bool lengthOk = false;
    // A missing or unreadable length leaves lengthOk false, and then only Transfer-Encoding marks
    // the request as carrying a body.
    const qint64 length = headerValue(headers, "Content-Length").trimmed().toLongLong(&lengthOk);
    const bool carriesBody = (lengthOk && length > 0) ||
                             headerCount(QByteArray(), headers, "Transfer-Encoding") > 0;
    // A Json request needs the type even without a body; for other kinds it matters only when a
    // body comes. A plain HTML form cannot send application/json.
    if ((body == BodyKind::Json || carriesBody) && !isJsonContentType(contentType))
        return refusal(415, "UNSUPPORTED MEDIA TYPE", "The body must be sent as Content-Type application/json.");
    return RelmoRequestRefusal();
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Covers the controls below the space, DEL and the range 0x80 to 0x9f. The space itself
        // passes, and so do surrogate halves, which lie far above.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return true;
    }
    return false;
}

BasicParse parseBasicCredentials(const QByteArray &authorization, QString *user, QString *password)
{
    const QList<QByteArray> parts = authorization.split(' ');
    // Exactly one space may separate scheme and token: two spaces split into three parts and are
    // refused.
    if (parts.size() != 2 || parts.at(0).toLower() != "basic")
        return BasicParse::Malformed;
    // Without the abort option, characters outside the alphabet would be skipped, and many
    // different headers would decode to the same credentials.
    const auto decoded = QByteArray::fromBase64Encoding(parts.at(1), QByteArray::Base64Encoding |
                                                                         QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return BasicParse::Malformed;
    const QByteArray &bytes = decoded.decoded;
    // The first colon divides them, so a password may contain colons and a name may not: "a:b:c"
    // is user "a" with password "b:c".
    const int colon = bytes.indexOf(':');
    if (colon < 0)
        return BasicParse::Malformed;
    // With their explicit lengths: the QByteArray overload would stop at a NUL.
    const QString name = QString::fromUtf8(bytes.constData(), colon);
    const QString secret = QString::fromUtf8(bytes.constData() + colon + 1, bytes.size() - colon - 1);
    // Bytes that are no UTF-8 come back as U+FFFD: such credentials match nothing.
    if (name.contains(QChar::ReplacementCharacter) != bytes.left(colon).contains("\xef\xbf\xbd") ||
        secret.contains(QChar::ReplacementCharacter) != bytes.mid(colon + 1).contains("\xef\xbf\xbd"))
        return BasicParse::Malformed;
    // Kept apart from Malformed because the login gate answers control characters with 400 and
    // counts no failure, while malformed credentials count as a failed login. The output arguments
    // are written only past this point.
    if (hasControlCharacter(name) || hasControlCharacter(secret))
        return BasicParse::ControlCharacters;
    *user = name;
    *password = secret;
    return BasicParse::Ok;
}

bool parseBasic(const QByteArray &authorization, QString *user, QString *password)
{
    return parseBasicCredentials(authorization, user, password) == BasicParse::Ok;
}

QByteArray cookieValue(const QByteArray &cookieHeader, const QByteArray &name)
{
    for (const QByteArray &pair : cookieHeader.split(';')) {
        const int equals = pair.indexOf('=');
        // Unlike header names, cookie names are compared with their case. Only the first equals
        // sign divides, so the value in "id=ab==" is "ab==". Of several cookies with the name, the
        // first wins.
        if (equals < 0 || pair.left(equals).trimmed() != name)
            continue;
        QByteArray value = pair.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return QByteArray();
}

}  // namespace RelmoRequestGuard
