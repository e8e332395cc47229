// Serves the files of one document root (a folder or a Qt resource folder):
// a file with the media type Qt's MIME database gives it, a folder as an HTML
// listing of what lies inside the root. A name that is not a plain relative
// path, that names nothing, or that leads outside the root (also through a
// symbolic link) is 404. Every reply closes the connection.
#pragma once

#include <QByteArray>
#include <QHttpEngine/QHttpHandler>
#include <QList>
#include <QPair>
#include <QString>

#include "relmogzip.h"

class RelmoFileHandler : public QHttpHandler {
    Q_OBJECT

public:
    explicit RelmoFileHandler(QObject *parent = nullptr) : QHttpHandler(parent) {}
    void setDocumentRoot(const QString &root)
    {
        m_root = root;
        m_gzip.warm(root);
    }
    void process(QHttpSocket *socket, const QString &path) override;

    // A refused sign-in (401) or a paused one (429) seen by a person: a
    // browser loading a page (it asks for HTML and is no script of the
    // interface) gets a page that says what happened and what to do, not
    // the HTTP library's error page or JSON meant for programs.
    static bool wantsPage(QHttpSocket *socket);
    // What the page explains: a refused password (401), a pause of the
    // address after its wrong passwords (429), or the account's budget of
    // failed sign-ins spent (429: devices not signed in before are refused
    // for a while; the ways in that are left), or the fifth of it that one
    // network (IPv4 /24, IPv6 /48) may spend (429: its devices not signed in
    // before are refused for a while).
    enum class SignInPage { Refused, AddressPaused, AccountBudget, NetworkBudget };
    // The reply for such a browser: status, reason phrase, the service's
    // message (for 429 the wait), extra headers; closes the connection.
    // Without a kind, the status picks it (401 Refused, 429 AddressPaused).
    static void writeSignInPage(QHttpSocket *socket, int status, const QByteArray &reason, const QString &message,
                                const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {});
    static void writeSignInPage(QHttpSocket *socket, int status, const QByteArray &reason, const QString &message,
                                const QList<QPair<QByteArray, QByteArray>> &extraHeaders, SignInPage kind);
    // The page's HTML.
    static QByteArray signInPage(int status, const QString &message);
    static QByteArray signInPage(SignInPage kind, const QString &message);

private:
    QString m_root;
    RelmoGzip::StaticCache m_gzip;  // the root's files compressed once
};
