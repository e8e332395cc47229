// A request's header block as the login's checks read it: the HTTP library's
// header parser, then the repeated-header check, the cross-site rules for
// every kind of body, the Origin and Content-Type parsers and the Basic
// credentials parser with its refusal of control characters, and the
// Cookie header's reader.
#include <QHttpEngine/QHttpParser>

#include <cstddef>
#include <cstdint>

#include "relmowebserverauthrequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray block(reinterpret_cast<const char *>(data), int(size));
    QByteArray method;
    QByteArray path;
    QHttpHeaderMap headers;
    const int end = block.indexOf("\r\n\r\n");
    QHttpParser::parseRequestHeaders(end >= 0 ? block.left(end) : block, method, path, headers);

    using namespace RelmoRequestGuard;
    checkSingleHeaders(block, headers);
    for (BodyKind kind : {BodyKind::None, BodyKind::Json, BodyKind::Upload})
        checkCrossSite(method, headers, kind);
    for (const QByteArray &name : {QByteArray("Authorization"), QByteArray("X-API-KEY"), QByteArray("Origin")})
        headerCount(block, headers, name);
    isJsonContentType(headerValue(headers, "Content-Type"));
    originMatchesHost(headerValue(headers, "Origin"), headerValue(headers, "Host"));
    // A cookie's value is a part of the header it was found in.
    const QByteArray cookies = headerValue(headers, "Cookie");
    if (!cookies.contains(cookieValue(cookies, "relmo-device")) || !block.contains(cookieValue(block, "a")))
        __builtin_trap();
    QString user;
    QString password;
    if (parseBasic(headerValue(headers, "Authorization"), &user, &password) && user.isNull())
        __builtin_trap();  // a parsed user is never null
    // Credentials that pass never hold a control character; the raw block
    // read as an Authorization value gives the same answer twice.
    for (const QByteArray &value : {headerValue(headers, "Authorization"), block}) {
        QString u;
        QString p;
        const BasicParse parse = parseBasicCredentials(value, &u, &p);
        if (parse == BasicParse::Ok && (hasControlCharacter(u) || hasControlCharacter(p)))
            __builtin_trap();
        QString u2;
        QString p2;
        if (parseBasicCredentials(value, &u2, &p2) != parse || u2 != u || p2 != p)
            __builtin_trap();
    }
    return 0;
}
