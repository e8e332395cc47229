// Checks of a request before its login: headers that may come only once, and
// the rules that keep another web site from writing through an operator's
// browser (same origin, JSON content type, the upload's non-simple header).
// Pure functions of the request's method, path and headers, so that they can
// be tested and fuzzed without a socket.
#pragma once

#include <QByteArray>
#include <QString>

#include <QHttpEngine/QHttpParser>

struct RelmoRequestRefusal {
    int status = 0;        // 0: the request may go on
    QByteArray reason;     // status reason phrase
    QByteArray message;    // for the JSON body {"message": ...}

    bool refused() const { return status != 0; }
};

namespace RelmoRequestGuard {

// What the operation a request reaches takes as its body.
enum class BodyKind {
    None,    // no operation, or an operation without a body
    Json,    // a JSON record or list
    Upload,  // the software upload (multipart/form-data)
};

// How often the header `name` occurs (name compared without regard to case):
// counted in the raw header block when there is one, else in the parsed map
// (which keeps one entry per spelling of a name).
int headerCount(const QByteArray &rawHeaderBlock, const QHttpHeaderMap &headers, const QByteArray &name);
// The value of the header `name` (any case), empty when missing.
QByteArray headerValue(const QHttpHeaderMap &headers, const QByteArray &name);

// 400 when a header that decides about the login or the origin
// (Authorization, X-API-KEY, Origin, Host, Content-Type) comes more than once.
RelmoRequestRefusal checkSingleHeaders(const QByteArray &rawHeaderBlock, const QHttpHeaderMap &headers);

// The cross-site rules, for every method but GET, HEAD:
// - an Origin header must name the scheme-less host and port of the Host
//   header (403);
// - the upload needs Content-Type multipart/form-data (415) and a non-empty
//   X-Requested-With header (403), which no simple cross-site request can carry;
// - any other request whose operation takes JSON, or that carries a body,
//   needs Content-Type application/json, optionally with charset=utf-8 (415).
RelmoRequestRefusal checkCrossSite(const QByteArray &method, const QHttpHeaderMap &headers, BodyKind body);

// True for "application/json" with no parameter or only charset=utf-8
// (media type and charset without regard to case, the charset may be quoted).
bool isJsonContentType(const QByteArray &contentType);
// True when the Origin header's host and port are those of the Host header.
// "null", a scheme other than http/https, a path or user info never match.
bool originMatchesHost(const QByteArray &origin, const QByteArray &host);

// The user and password of an HTTP Basic Authorization value: the scheme word
// "Basic" (any case), one space, strict base64 of "user:password" split at the
// first ':', each part decoded as UTF-8 with its whole length.
enum class BasicParse {
    Ok,
    Malformed,          // another form, or not UTF-8
    ControlCharacters,  // a NUL or another control character (below U+0020, U+007F)
};
BasicParse parseBasicCredentials(const QByteArray &authorization, QString *user, QString *password);
// True for BasicParse::Ok.
bool parseBasic(const QByteArray &authorization, QString *user, QString *password);
// True when the text holds a control character (C0, DEL or C1).
bool hasControlCharacter(const QString &text);

// The value of the cookie `name` in a Cookie header ("a=1; b=2"): the first
// pair of that exact name, its value without surrounding spaces or quotes;
// empty when there is none.
QByteArray cookieValue(const QByteArray &cookieHeader, const QByteArray &name);

}  // namespace RelmoRequestGuard
