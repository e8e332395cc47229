/*
 * Moves content between memory and the disk file named by local_filename; the object itself keeps
 * only names, never the content. Writes from text, JSON or raw bytes all end in fromByteArray, and
 * reads all start in asByteArray. The local name therefore has to be set first, which saveToFile
 * and loadFromFile do themselves. JSON is stored in Qt's binary form, so plain JSON text in the
 * file does not read back as an object.
 */
#include "OAIHttpFileElement.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace OpenAPI {

namespace {

// The text of bytes decoded as UTF-8, up to the first NUL byte.
QString utf8UpToNul(const QByteArray &bytes)
{
    // The bytes "ab\0cd" give "ab"; without a NUL, indexOf returns -1 and the whole array is
    // decoded.
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes);
}

}  // namespace

void OAIHttpFileElement::setMimeType(const QString &mime) { mime_type = mime; }
void OAIHttpFileElement::setFileName(const QString &name) { local_filename = name; }
void OAIHttpFileElement::setVariableName(const QString &name) { variable_name = name; }
void OAIHttpFileElement::setRequestFileName(const QString &name) { request_filename = name; }

bool OAIHttpFileElement::isSet() const
{
    // A variable name or MIME type alone does not make the element set.
    return !local_filename.isEmpty() || !request_filename.isEmpty();
}

QString OAIHttpFileElement::asJson() const
{
    return utf8UpToNul(asByteArray());
}

QJsonValue OAIHttpFileElement::asJsonValue() const
{
    const QByteArray bytes = asByteArray();
    // A missing, unreadable or empty file ends here; content that fails the validation below gives
    // the same empty object.
    if (bytes.isEmpty())
        return QJsonObject();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QJsonDocument doc = QJsonDocument::fromBinaryData(bytes, QJsonDocument::Validate);
    QT_WARNING_POP
    return doc.isObject() ? doc.object() : QJsonObject();
}

bool OAIHttpFileElement::fromStringValue(const QString &text)
{
    return fromByteArray(text.toUtf8());
}

bool OAIHttpFileElement::fromJsonValue(const QJsonValue &jval)
{
    // A value that is no object is not refused here: an empty object is passed on in its place.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QByteArray bytes = QJsonDocument(jval.isObject() ? jval.toObject() : QJsonObject()).toBinaryData();
    QT_WARNING_POP
    return fromByteArray(bytes);
}

bool OAIHttpFileElement::fromByteArray(const QByteArray &bytes)
{
    if (local_filename.isEmpty())
        return false;
    QFile file(local_filename);
    if (file.exists())
        file.remove();
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    file.close();
    return true;
}

bool OAIHttpFileElement::saveToFile(const QString &variableName, const QString &localFileName,
                                    const QString &requestFileName, const QString &mime, const QByteArray &bytes)
{
    // The names must be stored before fromByteArray, which reads local_filename; they stay changed
    // even when it returns false.
    setMimeType(mime);
    setFileName(localFileName);
    setVariableName(variableName);
    setRequestFileName(requestFileName);
    return fromByteArray(bytes);
}

QByteArray OAIHttpFileElement::asByteArray() const
{
    if (local_filename.isEmpty())
        return QByteArray();
    QFile file(local_filename);
    // isFile turns away directories. Callers cannot tell a missing file from an empty one, since
    // both give an empty array.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    file.close();
    return bytes;
}

QByteArray OAIHttpFileElement::loadFromFile(const QString &variableName, const QString &localFileName,
                                            const QString &requestFileName, const QString &mime)
{
    setMimeType(mime);
    setFileName(localFileName);
    setVariableName(variableName);
    setRequestFileName(requestFileName);
    return asByteArray();
}

}  // namespace OpenAPI
