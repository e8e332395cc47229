#include "relmomultipartupload.h"

#include <QRegularExpression>

namespace {
const QString kNotProperFormat = QStringLiteral("request not in proper format");

// The name parameter of a Content-Disposition line (not filename), without
// its quotes; empty when the line names none.
QString dispositionName(const QByteArray &line)
{
    static const QRegularExpression name(QStringLiteral("[;\\s]name\\s*=\\s*(\"([^\"]*)\"|([^;\\s]*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = name.match(QString::fromLatin1(line.trimmed()));
    if (!m.hasMatch())
        return QString();
    return m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3);
}
}  // namespace

QByteArray RelmoMultipartUpload::boundaryOf(const QByteArray &contentType)
{
    static const QRegularExpression parameter(QStringLiteral(";\\s*boundary\\s*=\\s*(\"([^\"]*)\"|([^;\\s]*))"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = parameter.match(QString::fromLatin1(contentType));
    if (!m.hasMatch())
        return QByteArray();
    return (m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3)).toLatin1();
}

bool RelmoMultipartUpload::fail(const QString &message)
{
    m_state = State::Failed;
    m_message = message;
    return false;
}

bool RelmoMultipartUpload::write(const char *data, qint64 size)
{
    if (size <= 0)
        return true;
    if (m_out->write(data, size) != size) {
        m_writeFailed = true;
        return fail(QStringLiteral("error writing uploaded file"));
    }
    m_written += size;
    return true;
}

bool RelmoMultipartUpload::headerLine(const QByteArray &line)
{
    if (m_delimiter.isEmpty()) {
        // Lines before the opening boundary line are a preamble (RFC 2046),
        // which belongs to no part: skipped, within the bounds of the part's
        // headers. With the boundary of the Content-Type known, only a line
        // of exactly that boundary opens the part.
        if (!line.startsWith("--"))
            return true;
        const QByteArray boundary = line.trimmed();
        if (m_expectBoundary && boundary != "--" + m_expected)
            return true;
        if (boundary.size() < 3)
            return fail(kNotProperFormat);
        m_delimiter = "\r\n" + boundary;
        return true;
    }
    if (line == "\r\n") {
        if (!m_disposition || !m_octetStream || m_delimiter.isEmpty())
            return fail(kNotProperFormat);
        m_state = State::Data;
        return true;
    }
    if (line.startsWith("Content-Disposition") && line.contains("form-data")) {
        // Kept: only the part the description names is the package; another is refused before a byte is stored.
        const QString name = dispositionName(line);
        if (name != QLatin1String(kFilePart))
            return fail(QStringLiteral("the upload's part is named \"%1\", not \"%2\"")
                            .arg(name.left(64), QLatin1String(kFilePart)));
        m_disposition = true;
    } else if (line.startsWith("Content-Type") && line.contains("application/octet-stream")) {
        m_octetStream = true;
    } else if (line.startsWith("--")) {
        // One opening boundary line, before the part's headers: a second one
        // would join into a delimiter that no body ends with.
        return fail(kNotProperFormat);
    }
    return true;
}

bool RelmoMultipartUpload::feed(const char *data, qint64 size)
{
    // Kept: a multipart body is read by the boundary its Content-Type names; without one it is no upload.
    if (m_expectBoundary && m_expected.isEmpty() && m_state != State::Failed)
        return fail(QStringLiteral("request not in proper format: its Content-Type names no boundary"));
    if (m_state == State::Closing) {
        m_hold.append(data, int(size));
        return closing();
    }
    if (m_state == State::Done)
        return true;  // the epilogue after the closing boundary
    qint64 at = 0;
    while (m_state == State::Headers && at < size) {
        const char c = data[at++];
        m_line.append(c);
        if (++m_headerBytes > kMaxHeaderBytes || m_line.size() > kMaxHeaderLine)
            return fail(kNotProperFormat);
        if (c == '\n') {
            const QByteArray line = m_line;
            m_line.clear();
            if (!headerLine(line))
                return false;
        }
    }
    if (m_state == State::Failed)
        return false;
    if (m_state != State::Data || at >= size)
        return true;
    // Search the held-back tail and the new bytes together, so that a
    // delimiter split between two pieces is found.
    m_hold.append(data + at, int(size - at));
    const int found = m_hold.indexOf(m_delimiter);
    if (found >= 0) {
        if (!write(m_hold.constData(), found))
            return false;
        m_hold.remove(0, found + m_delimiter.size());
        m_state = State::Closing;
        return closing();
    }
    const int keep = m_delimiter.size() - 1;
    if (m_hold.size() > keep) {
        const int out = m_hold.size() - keep;
        if (!write(m_hold.constData(), out))
            return false;
        m_hold.remove(0, out);
    }
    return true;
}

// Kept: only the one file part is the package; a second part after it (another "file" or any other) is refused.
bool RelmoMultipartUpload::closing()
{
    if (m_hold.size() < 2)
        return true;
    if (!m_hold.startsWith("--"))
        return fail(QStringLiteral("the upload holds more than its one part \"%1\"").arg(QLatin1String(kFilePart)));
    m_hold.clear();
    m_state = State::Done;
    return true;
}

bool RelmoMultipartUpload::finish()
{
    if (m_state == State::Failed)
        return false;
    // Kept: a body that ends before its closing boundary is refused, not
    // stored as if the file had arrived whole.
    if (m_state != State::Done)
        return fail(kNotProperFormat);
    // Kept: an empty file is no package, and would replace the one stored.
    if (m_written == 0)
        return fail(QStringLiteral("the uploaded file is empty"));
    return true;
}
