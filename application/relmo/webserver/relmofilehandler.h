// Serves the files of one document root (a folder or a Qt resource folder):
// a file with the media type Qt's MIME database gives it, a folder as an HTML
// listing of what lies inside the root. A name that is not a plain relative
// path, that names nothing, or that leads outside the root (also through a
// symbolic link) is 404. Every reply closes the connection.
#pragma once

#include <QHttpEngine/QHttpHandler>
#include <QString>

class RelmoFileHandler : public QHttpHandler {
    Q_OBJECT

public:
    explicit RelmoFileHandler(QObject *parent = nullptr) : QHttpHandler(parent) {}
    void setDocumentRoot(const QString &root) { m_root = root; }
    void process(QHttpSocket *socket, const QString &path) override;

private:
    QString m_root;
};
