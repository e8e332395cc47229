// Login of the web server: HTTP Basic for the user "admin" against the hash in
// the password file, or the API key in the X-API-KEY header.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QObject>
#include <QString>

#include <QHttpEngine/QHttpSocket>

class RelmoWebServerAuth : public QObject {
    Q_OBJECT

public:
    static constexpr int kMinPasswordLength = 8;
    static constexpr int kInitialPasswordLength = 20;

    explicit RelmoWebServerAuth(const QString &realm, QObject *parent = nullptr);

    void setFilePath(const QString &dir, const QString &fileName);
    QString passwordFilePath() const;
    // The file that holds the initial password in clear while it is unchanged.
    QString initialPasswordFilePath() const;

    // Hex text of SHA3-512 over the raw SHA3-512 digest of the UTF-8 password.
    static QString hashPassword(const QString &password);
    // The stored hash: the file's text up to a NUL, trimmed; empty when the
    // file is missing or unreadable.
    QString hashedPasswordFromFile() const;

    // Makes sure a password is stored: without a usable password file a random
    // initial password is made, its hash stored in the password file and the
    // clear text in the initial-password file (both 0600). True when a
    // password is stored afterwards; `created` tells whether one was made now.
    bool ensurePasswordFile(bool *created = nullptr);

    // The API key: read from the file "apikey" in the password directory, made
    // there (32 random bytes as hex, mode 0600) when missing or empty.
    bool ensureApiKey();
    void setApiKey(const QString &key) { apiKey = key.toUtf8(); }
    bool apiKeyMatches(const QByteArray &presented) const;

    void add(const QString &user, const QString &hash);
    bool verify(const QString &user, const QString &password) const;

    // True lets the request go on; false means it has been answered (401, or
    // 403 for an API request signed in with the initial password).
    bool process(QHttpSocket *socket, const QString &path);

    // While the initial password is in force, a browser signed in with it may
    // load the user interface and change the password, and nothing else.
    bool initialPasswordInForce() const { return initialInForce; }

    bool updatePassword(const QString &user, const QString &currentPassword, const QString &newPassword,
                        QString &message);

    // Equal length and bytes, in time that does not depend on where they differ.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);
    // Writes bytes to a file through a private temporary file in the same
    // folder (mode 0600) that replaces the file whole.
    static bool writeFileAtomically(const QString &path, const QByteArray &bytes);

private:
    bool checkBasic(const QByteArray &authorization) const;

    QString realm;
    QDir passwordDir;
    QString passwordFileName;
    QMap<QString, QString> users;
    QByteArray apiKey;
    bool initialInForce = false;
};
