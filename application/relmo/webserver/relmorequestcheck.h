// Checks of what a client sends before anything acts on it: the request head
// (one well-formed Content-Length at most, no transfer coding) and the names
// of files requested below a document root.
#pragma once

#include <QByteArray>
#include <QString>

namespace RelmoRequestCheck {

// No JSON reply is sent larger than this: one that would be is answered 500
// (the largest real one, the support log, stays far below).
constexpr qint64 kMaxJsonReplyBytes = 64LL * 1024 * 1024;

// Header lines a request head may carry; more are refused with 431 before
// they are parsed. Browsers send about twenty; the HTTP socket's parse of a
// head costs per line, so this bound keeps every 16 KiB head as cheap as one
// long header.
constexpr int kMaxHeaderLines = 48;

// The outcome of the head check: 0 when the head may be parsed and routed,
// else the HTTP status to refuse it with.
struct HeadCheck {
    int status = 0;
    qint64 contentLength = -1;  // -1: no Content-Length header
};

// `head` is the request line and the header lines, without the empty line
// that ends them. Strict line syntax, checked before anything else reads the
// head: 400 for a header line without a colon, one that starts with a space
// or a tab (a folded line), a name that is not a token (a space before the
// colon), a bare CR or LF, or a NUL; 431 for more than kMaxHeaderLines
// header lines. Two Content-Length headers, or one whose value is not plain
// decimal digits, give 400; a Transfer-Encoding header gives 501. Linear in
// the head's size whatever its shape.
HeadCheck checkHead(const QByteArray &head);

// Writes the header names of a request head in their usual capitals
// ("content-length" becomes "Content-Length"), in place: `bytes` holds the
// request line and the header lines up to `headEnd`, where the empty line
// begins (bytes after it are left alone). Names are case-insensitive in HTTP,
// but the HTTP socket looks a body's length up by its usual spelling, so a
// client that writes names in lower case would have its body cut off. Only
// letters of names change; the length stays the same.
void canonicalizeHeaderNames(QByteArray &bytes, int headEnd);

// True when `path` (percent-decoded once, without the leading "/" of the
// request) is a plain relative name: no absolute path, no empty, "." or ".."
// segment (one trailing "/" is allowed), no backslash, no NUL.
bool isPlainRelativePath(const QString &path);

// What a path names inside a document root.
struct Resolved {
    QString filePath;  // canonical path of the file or folder; empty: nothing to serve
    bool isDir = false;
};

// Resolves `path` inside `root` (a folder, or a Qt resource folder starting
// with ":"). Only plain relative names resolve; the result, with every
// symbolic link followed, must lie inside the root's own canonical path, so
// a link out of the root resolves to nothing. A trailing "/" must name a
// folder.
Resolved resolveInRoot(const QString &root, const QString &path);

// True when `filePath`, canonical, lies inside the canonical root (or is it).
bool liesInside(const QString &canonicalRoot, const QString &filePath);

}  // namespace RelmoRequestCheck
