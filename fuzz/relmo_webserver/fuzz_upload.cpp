// The upload's multipart reader on arbitrary bodies fed in arbitrary pieces:
// it never writes more than it was fed, and what it writes is a prefix-free
// part of the body.
#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "relmomultipartupload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the piece size, and whether the body must open
    // with the boundary "----b" (as the service's Content-Type names one;
    // lines before it are a preamble).
    const int piece = 1 + (data[0] >> 1) * 37;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    RelmoMultipartUpload upload(&out);
    if (data[0] & 1)
        upload.expectBoundary("----b");
    for (int at = 0; at < body.size(); at += piece)
        if (!upload.feed(body.mid(at, piece)))
            break;
    const bool ok = upload.finish();
    if (out.data().size() > body.size() || upload.fileBytes() != out.data().size())
        std::abort();
    if (ok && !body.contains(out.data()))
        std::abort();
    return 0;
}
