#include "relmowebserverauth.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include "OAIApiRouter.h"

namespace {

const QString kInitialPasswordFile = QStringLiteral("initial-password");
const QString kApiKeyFile = QStringLiteral("apikey");

QByteArray readTrimmed(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return QByteArray();
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes.trimmed();
}

}  // namespace

RelmoWebServerAuth::RelmoWebServerAuth(const QString &r, QObject *parent) : QObject(parent), realm(r) {}

void RelmoWebServerAuth::setFilePath(const QString &dir, const QString &fileName)
{
    passwordDir.setPath(dir);
    passwordFileName = fileName;
}

QString RelmoWebServerAuth::passwordFilePath() const
{
    return passwordDir.filePath(passwordFileName);
}

QString RelmoWebServerAuth::initialPasswordFilePath() const
{
    return passwordDir.filePath(kInitialPasswordFile);
}

QString RelmoWebServerAuth::hashPassword(const QString &password)
{
    const QByteArray inner = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha3_512);
    return QString::fromLatin1(QCryptographicHash::hash(inner, QCryptographicHash::Sha3_512).toHex());
}

QString RelmoWebServerAuth::hashedPasswordFromFile() const
{
    if (passwordFileName.isEmpty() || !passwordDir.exists())
        return QString();
    bool ok = false;
    return QString::fromUtf8(readTrimmed(passwordFilePath(), &ok));
}

bool RelmoWebServerAuth::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    // The length is not secret (hashes and keys have a fixed length).
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool RelmoWebServerAuth::writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));  // created with mode 0600
    if (!temp.open())
        return false;
    if (temp.write(bytes) != bytes.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        return false;
    temp.close();
    // rename(2) replaces the target in one step; QFile::rename refuses to.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}

bool RelmoWebServerAuth::ensurePasswordFile(bool *created)
{
    if (created)
        *created = false;
    const QString stored = hashedPasswordFromFile();
    if (!stored.isEmpty()) {
        // An initial password that was never changed is still in force.
        bool ok = false;
        const QByteArray initial = readTrimmed(initialPasswordFilePath(), &ok);
        initialInForce = ok && !initial.isEmpty() &&
                         constantTimeEquals(hashPassword(QString::fromUtf8(initial)).toLatin1(), stored.toUtf8());
        return true;
    }
    if (!passwordDir.exists() && !passwordDir.mkpath(QStringLiteral(".")))
        return false;
    // Letters and digits without the look-alikes 0/O, 1/l/I.
    static const char alphabet[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const int alphabetSize = int(sizeof(alphabet)) - 1;
    QString password;
    for (int i = 0; i < kInitialPasswordLength; ++i)
        password.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(alphabetSize)]));
    if (!writeFileAtomically(initialPasswordFilePath(), password.toUtf8() + '\n'))
        return false;
    if (!writeFileAtomically(passwordFilePath(), hashPassword(password).toUtf8() + '\n')) {
        QFile::remove(initialPasswordFilePath());
        return false;
    }
    initialInForce = true;
    if (created)
        *created = true;
    return true;
}

bool RelmoWebServerAuth::ensureApiKey()
{
    const QString path = passwordDir.filePath(kApiKeyFile);
    bool ok = false;
    QByteArray key = readTrimmed(path, &ok);
    if (key.isEmpty()) {
        QByteArray random(32, '\0');
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        key = random.toHex();
        if (!writeFileAtomically(path, key + '\n'))
            return false;
    }
    apiKey = key;
    return true;
}

bool RelmoWebServerAuth::apiKeyMatches(const QByteArray &presented) const
{
    return !apiKey.isEmpty() && constantTimeEquals(presented, apiKey);
}

void RelmoWebServerAuth::add(const QString &user, const QString &hash)
{
    users.insert(user, hash);
}

bool RelmoWebServerAuth::verify(const QString &user, const QString &password) const
{
    if (!users.contains(user))
        return false;
    return constantTimeEquals(hashPassword(password).toLatin1(), users.value(user).toUtf8());
}

bool RelmoWebServerAuth::checkBasic(const QByteArray &authorization) const
{
    const QList<QByteArray> parts = authorization.split(' ');
    if (parts.size() != 2 || parts.at(0).toLower() != "basic")
        return false;
    const auto decoded =
        QByteArray::fromBase64Encoding(parts.at(1), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const int colon = decoded.decoded.indexOf(':');
    if (colon < 0)
        return false;
    return verify(QString::fromUtf8(decoded.decoded.left(colon)), QString::fromUtf8(decoded.decoded.mid(colon + 1)));
}

bool RelmoWebServerAuth::process(QHttpSocket *socket, const QString &)
{
    const QHttpHeaderMap headers = socket->headers();
    if (!apiKey.isEmpty()) {
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (it.key().toLower() == "x-api-key" && apiKeyMatches(it.value()))
                return true;
    }
    const QString path = OpenAPI::OAIApiRouter::requestPath(socket);
    if (path == QLatin1String("/relmo-ndi_upnp_ssdp_1.xml") || path == QLatin1String("/files/relmo-ndi_upnp_ssdp_1.xml"))
        return true;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().toLower() != "authorization" || !checkBasic(it.value()))
            continue;
        if (!initialInForce || !path.startsWith(QLatin1String("/v2")) || path == QLatin1String("/v2/system/password") ||
            path == QLatin1String("/v2/buildInfo"))
            return true;
        const QByteArray body = "{\"message\": \"The initial password must be changed before the service can be used.\"}";
        socket->setStatusCode(403, "FORBIDDEN");
        socket->setHeader("Content-Type", "application/json");
        socket->setHeader("Content-Length", QByteArray::number(body.size()));
        socket->writeHeaders();
        socket->write(body);
        socket->close();
        return false;
    }
    socket->setHeader("WWW-Authenticate", "Basic realm=\"" + realm.toUtf8() + "\"");
    socket->writeError(401, "UNAUTHORIZED");
    return false;
}

bool RelmoWebServerAuth::updatePassword(const QString &user, const QString &currentPassword,
                                        const QString &newPassword, QString &message)
{
    if (!users.contains(user)) {
        message = QStringLiteral("Username '%1' is not recognized.").arg(user);
        return false;
    }
    if (!verify(user, currentPassword)) {
        message = QStringLiteral("Incorrect password, please try again.");
        return false;
    }
    if (newPassword.size() < kMinPasswordLength) {
        message = QStringLiteral("The new password must have at least %1 characters.").arg(kMinPasswordLength);
        return false;
    }
    if (newPassword == currentPassword) {
        message = QStringLiteral("The new password must differ from the current one.");
        return false;
    }
    const QString newHash = hashPassword(newPassword);
    if (!passwordDir.exists()) {
        message = QStringLiteral("Can not find password file, not updating password.");
        return false;
    }
    if (!writeFileAtomically(passwordFilePath(), newHash.toUtf8() + '\n')) {
        message = QStringLiteral("Can not write new password to file, not updating password.");
        return false;
    }
    users.insert(user, newHash);
    QFile::remove(initialPasswordFilePath());
    initialInForce = false;
    message = QStringLiteral("Password successfully updated.");
    return true;
}
