// Reads the body of a software upload ("multipart/form-data" with one file
// part) as it arrives and writes the file's bytes to a device. The part's
// headers must name form data called "file" of type application/octet-stream after an
// opening boundary line (a preamble before that line is skipped, within the
// bound of the headers); the file ends at the first CRLF + boundary, which
// must be the closing one (no second part), and may not be empty.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

class RelmoMultipartUpload {
public:
    // The part's headers (and a preamble) are a few short lines: longer ones are refused as
    // not in proper format instead of being buffered up to the body's size.
    static constexpr int kMaxHeaderLine = 8192;
    static constexpr int kMaxHeaderBytes = 65536;
    // The form field of the file part, as the API description names it.
    static constexpr const char *kFilePart = "file";

    explicit RelmoMultipartUpload(QIODevice *out) : m_out(out) {}

    // The boundary the request's Content-Type names (its boundary
    // parameter, quotes taken off); empty when it names none.
    static QByteArray boundaryOf(const QByteArray &contentType);
    // The body must open with this boundary; an empty one (a Content-Type
    // without it) fails the upload at its first byte.
    void expectBoundary(const QByteArray &boundary)
    {
        m_expected = boundary;
        m_expectBoundary = true;
    }

    // Takes the next bytes of the body; false once the upload has failed.
    bool feed(const char *data, qint64 size);
    bool feed(const QByteArray &bytes) { return feed(bytes.constData(), bytes.size()); }
    // The whole body has been fed: true when the file ended at its closing
    // boundary and every byte was written.
    bool finish();

    bool failed() const { return m_state == State::Failed; }
    // The failure was the device refusing a write, not the body's form.
    bool writeFailed() const { return m_writeFailed; }
    bool complete() const { return m_state == State::Done; }
    QString message() const { return m_message; }
    qint64 fileBytes() const { return m_written; }

private:
    // Closing: the file's delimiter was found; what follows must close the
    // body ("--"), not open another part.
    enum class State { Headers, Data, Closing, Done, Failed };
    bool fail(const QString &message);
    bool headerLine(const QByteArray &line);
    bool write(const char *data, qint64 size);
    bool closing();

    QIODevice *m_out;
    State m_state = State::Headers;
    QString m_message;
    QByteArray m_line;
    qint64 m_headerBytes = 0;
    bool m_disposition = false;
    bool m_octetStream = false;
    QByteArray m_delimiter;  // "\r\n--boundary"
    QByteArray m_hold;       // data that may be the start of the delimiter
    qint64 m_written = 0;
    bool m_writeFailed = false;
    QByteArray m_expected;
    bool m_expectBoundary = false;
};
