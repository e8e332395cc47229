// A file carried by the REST API: a local file plus the names a client gave it.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QMetaType>
#include <QString>

namespace OpenAPI {

class OAIHttpFileElement {
public:
    QString variable_name;
    QString local_filename;
    QString request_filename;
    QString mime_type;

    void setMimeType(const QString &mime);
    void setFileName(const QString &name);
    void setVariableName(const QString &name);
    void setRequestFileName(const QString &name);

    // True when the local or the request file name is not empty.
    bool isSet() const;
    // Writes bytes into the local file, replacing it. False when the file
    // cannot be opened for writing (nothing is written then).
    bool fromStringValue(const QString &text);
    bool fromJsonValue(const QJsonValue &jval);
    bool fromByteArray(const QByteArray &bytes);
    bool saveToFile(const QString &variableName, const QString &localFileName, const QString &requestFileName,
                    const QString &mime, const QByteArray &bytes);
    // Content of the local file; empty when there is no such file.
    QByteArray asByteArray() const;
    QString asJson() const;
    QJsonValue asJsonValue() const;
    QByteArray loadFromFile(const QString &variableName, const QString &localFileName,
                            const QString &requestFileName, const QString &mime);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIHttpFileElement)
