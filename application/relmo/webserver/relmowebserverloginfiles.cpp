/*
 * Finds, checks, writes and sets aside the login's secret files in one folder, m_dir, which the
 * const methods share. A Kind selects the file name, the wording of messages and the form the
 * content must have. check() is the main path: it looks at the name, opens it through
 * openRegularFile(), reads through readAndClose() and judges the bytes with wellFormed(), handing
 * out text only for State::Valid. A damaged file is not replaced here on its own: keepAside()
 * renames it, and new content comes through a separate write(). Messages describe the damage by
 * counts, not by the secret itself.
 */
#include "relmowebserverloginfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <sodium.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "configjson.h"

Q_DECLARE_LOGGING_CATEGORY(lcRelmoLogin)

namespace {

// Takes the number as an argument, so a caller can pass a saved error; strerror() answers in the
// locale's encoding, hence fromLocal8Bit().
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The caller must have refused line ends first: `$` in the pattern also matches before a final
// newline. The hash part is 43 characters because 32 bytes are 256 bits, and 256 / 6 rounds up to
// 43 without padding.
bool argon2Form(const QByteArray &text)
{
    // libsodium's text: $argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<32-byte hash>,
    // both in unpadded base64.
    static const QRegularExpression form(QStringLiteral(
        "^\\$argon2(id|i)\\$v=19\\$m=[0-9]{1,10},t=[0-9]{1,10},p=[0-9]{1,3}\\$[A-Za-z0-9+/]{11,88}\\$[A-Za-z0-9+/]{43}$"));
    if (!form.match(QString::fromLatin1(text)).hasMatch())
        return false;
    // sodium_init() gives 1 when it was already done, so only a negative value is a failure. The
    // MIN limits below serve just as something to compare with: 0 (same) and 1 (differs) both mean
    // a readable hash, -1 an invalid one.
    if (sodium_init() < 0)
        return true;  // the form alone
    // Its parameters must be ones libsodium can check a password against.
    return crypto_pwhash_str_needs_rehash(text.constData(), crypto_pwhash_OPSLIMIT_MIN,
                                          crypto_pwhash_MEMLIMIT_MIN) != -1;
}

}  // namespace

// Returns a descriptor the caller must close, -2 when the file is missing (not logged, since
// callers treat that as a normal state), or -1 after logging any other failure. `opened`, when
// given, receives the data of the opened file.
int RelmoLoginFiles::openRegularFile(const QString &file, struct stat *opened)
{
    const QByteArray name = QFile::encodeName(file);
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link; O_CLOEXEC
    // keeps the descriptor out of programs started later.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return -2;
        qCCritical(lcRelmoLogin).noquote() << "error: cannot read the login file" << file << "-" << errnoText(errno);
        return -1;
    }
    struct stat own {};
    struct stat &info = opened ? *opened : own;
    // Asks the descriptor, not the name, so the answer holds for the very file that will be read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        qCCritical(lcRelmoLogin).noquote() << "error: the login file" << file << "is not a regular file";
        return -1;
    }
    // Reads of a regular file block as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Takes over `fd` and closes it. One byte more than `maxBytes` is read so that the caller can
// notice a larger file: with 4096, a file of 5000 bytes comes back as 4097, which is over the
// limit.
QByteArray RelmoLoginFiles::readAndClose(int fd, qint64 maxBytes)
{
    QByteArray bytes(int(maxBytes + 1), '\0');
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(int(got));
    return bytes;
}

// The names carry their article to fit into sentences. The switch has no default, so a compiler
// can warn when a new Kind is not handled; ApiKey leaves it for the last return.
QString RelmoLoginFiles::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Password:
        return QStringLiteral("a password hash");
    case Kind::InitialPassword:
        return QStringLiteral("an initial password");
    case Kind::DeviceKey:
        return QStringLiteral("a device key");
    case Kind::ApiKey:
        break;
    }
    return QStringLiteral("an API key");
}

// Explains a key that wellFormed() has refused. The zero case must come first, because '0' is a
// hex digit too: a zeroed key of the right length would otherwise be reported as having N digits
// where N are expected. An empty text falls to the second case, "holds 0 hex digits".
QString RelmoLoginFiles::keyDamage(Kind kind, const QByteArray &text)
{
    const QString what = kindName(kind);
    int hexDigits = 0;
    int zeros = 0;
    for (const char c : text) {
        // The cast matters: isxdigit() is undefined for the negative values that bytes from 0x80
        // up have where char is signed.
        if (std::isxdigit(static_cast<unsigned char>(c)))
            ++hexDigits;
        zeros += c == '0';
    }
    if (zeros == text.size() && text.size() > 0)
        return QStringLiteral("holds %1 zero digits: %2 the service writes is random, never all zero")
            .arg(text.size())
            .arg(what);
    if (hexDigits == text.size())
        return QStringLiteral("holds %1 hex digits where %2 the service writes has %3")
            .arg(text.size())
            .arg(what)
            .arg(kApiKeyHexDigits);
    return QStringLiteral("holds %1 bytes of which %2 are not hex digits; %3 the service writes is %4 hex digits")
        .arg(text.size())
        .arg(text.size() - hexDigits)
        .arg(what)
        .arg(kApiKeyHexDigits);
}

// These are the names on disk; after a change here, files already written under the old name would
// be reported as missing.
QString RelmoLoginFiles::fileName(Kind kind)
{
    switch (kind) {
    case Kind::Password:
        return QStringLiteral("password");
    case Kind::InitialPassword:
        return QStringLiteral("initial-password");
    case Kind::DeviceKey:
        return QStringLiteral("device-key");
    case Kind::ApiKey:
        break;
    }
    return QStringLiteral("apikey");
}

QString RelmoLoginFiles::path(Kind kind) const
{
    return QDir(m_dir).filePath(fileName(kind));
}

bool RelmoLoginFiles::wellFormed(Kind kind, const QByteArray &text)
{
    // Refuses blanks, control bytes and non-ASCII for every kind. The patterns below rely on it,
    // as no trailing newline can then slip past their `$`. An empty text passes this loop and is
    // refused by the patterns.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    switch (kind) {
    case Kind::Password: {
        static const QRegularExpression legacy(QStringLiteral("^[0-9a-f]{128}$"));
        return legacy.match(QString::fromLatin1(text)).hasMatch() || argon2Form(text);
    }
    case Kind::InitialPassword:
        if (text.size() != kInitialPasswordLength)
            return false;
        // strchr() also finds the closing NUL of the alphabet, but a zero byte has already been
        // refused above.
        for (const char c : text)
            if (!std::strchr(kInitialPasswordAlphabet, c))
                return false;
        return true;
    case Kind::ApiKey:
    case Kind::DeviceKey: {
        // Only the form the service writes: a key cut short or with bytes
        // added is damage, and taking it as the key would only answer the
        // operator's scripts 401 with nothing saying why.
        static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{%1}$").arg(kApiKeyHexDigits));
        // All zero is no key the service made (a file zeroed by a fault,
        // a placeholder): taking it would give a key anyone can guess.
        return hex.match(QString::fromLatin1(text)).hasMatch() && text.count('0') != text.size();
    }
    }
    return false;
}

// `text` may be null and is set only for State::Valid. Although const, this can change the file's
// mode on disk.
RelmoLoginFiles::State RelmoLoginFiles::check(Kind kind, QByteArray *text) const
{
    const QString file = path(kind);
    const QByteArray name = QFile::encodeName(file);
    struct stat info {};
    // lstat() does not follow links, so a link with no target counts as Link, not Missing. An
    // error other than ENOENT, such as a folder without access, is Damaged, so it is not mistaken
    // for an absent file.
    if (::lstat(name.constData(), &info) != 0)
        return errno == ENOENT ? State::Missing : State::Damaged;
    if (S_ISLNK(info.st_mode)) {
        qCCritical(lcRelmoLogin).noquote() << "error:" << linkRefusal(kind);
        return State::Link;
    }
    if (!S_ISREG(info.st_mode)) {
        qCCritical(lcRelmoLogin).noquote() << "error: the login file" << file << "is not a regular file";
        return State::Damaged;
    }
    // Without blocking: a FIFO put in its place between the look above and
    // the open would hold the start for ever. What was opened is looked at
    // again, and read only when it is a regular file.
    const int fd = openRegularFile(file, &info);
    // The file was removed between the lstat() and the open.
    if (fd == -2)
        return State::Missing;
    if (fd < 0)
        return State::Damaged;
    // Any bit beyond the owner's read and write counts: 0644 leaves 0044 and is tightened, 0400
    // leaves 0 and stays as it is. If the mode cannot be set, that is only a warning and the file
    // is still read.
    if ((info.st_mode & 07777 & ~mode_t(0600)) != 0) {
        // Secrets: for the service's user only.
        if (::fchmod(fd, 0600) == 0)
            qCWarning(lcRelmoLogin).noquote()
                << "the login file" << file
                << QStringLiteral("had mode %1; set to 0600").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
        else
            qCWarning(lcRelmoLogin).noquote()
                << "the login file" << file
                << QStringLiteral("has mode %1 and could not be set to 0600:").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'))
                << errnoText(errno);
    }
    // The files are tiny; a large one is not one of them.
    constexpr qint64 kLargest = 4096;
    QByteArray bytes = readAndClose(fd, kLargest);
    if (bytes.size() > kLargest)
        return State::Damaged;
    // A password file may carry a mark behind a NUL, see initialPasswordFile(). Cutting there and
    // trimming afterwards leaves just the hash, without its newline.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    bytes = bytes.trimmed();
    if (!wellFormed(kind, bytes)) {
        // What is wrong with it, without its content (a secret).
        if (kind == Kind::ApiKey || kind == Kind::DeviceKey)
            qCCritical(lcRelmoLogin).noquote() << "error: the login file" << file << keyDamage(kind, bytes);
        return State::Damaged;
    }
    if (text)
        *text = bytes;
    return State::Valid;
}

QString RelmoLoginFiles::linkRefusal(Kind kind) const
{
    const QString file = path(kind);
    const QString target = QFileInfo(file).symLinkTarget();
    // The three texts go into one arg() call, which fills the places in a single pass; chained
    // calls would also replace a "%2" that occurs in a path.
    return QStringLiteral("the login file %1 (%2) is a symbolic link%3: it is neither read nor replaced; "
                          "put the file itself in its place (or remove the link for a new one) and start again")
        .arg(file, kindName(kind), target.isEmpty() ? QString() : QStringLiteral(" to %1").arg(target));
}

// Goes through all the kinds before answering, so that the operator learns of every link at once.
// A failing lstat() is not a link and is left for check() to judge.
bool RelmoLoginFiles::refuseLinks(QString *error) const
{
    QStringList links;
    for (const Kind kind : {Kind::Password, Kind::InitialPassword, Kind::ApiKey, Kind::DeviceKey}) {
        struct stat info {};
        if (::lstat(QFile::encodeName(path(kind)).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
            links << linkRefusal(kind);
            qCCritical(lcRelmoLogin).noquote() << "error:" << links.last();
        }
    }
    if (links.isEmpty())
        return true;
    if (error)
        *error = links.join(QStringLiteral("; "));
    return false;
}

QByteArray RelmoLoginFiles::initialPasswordFile(const QByteArray &hash)
{
    // The NUL is added as a single char, since a string literal would end at it. check() reads
    // what stands before it, passwordIsInitial() what stands after.
    return hash + '\n' + '\0' + QByteArray(kInitialMark) + '\n';
}

bool RelmoLoginFiles::passwordIsInitial() const
{
    const int fd = openRegularFile(path(Kind::Password));
    if (fd < 0)
        return false;
    const QByteArray bytes = readAndClose(fd, 4096);
    const int nul = bytes.indexOf('\0');
    // A file with a hash alone has no NUL and is therefore not initial; a missing or unreadable
    // one gave false above.
    return nul >= 0 && bytes.mid(nul + 1).trimmed() == kInitialMark;
}

// Only renames the file; `after` merely ends the log message, so the replacement it announces is
// left to the caller.
bool RelmoLoginFiles::keepAside(Kind kind, const QString &why, QString *error, const QString &after) const
{
    return moveAside(kind, QStringLiteral("damaged"), why,
                     after.isEmpty() ? QStringLiteral("and replaced as on a first start") : after, error);
}

bool RelmoLoginFiles::keepStaleAside(Kind kind, const QString &why, QString *error) const
{
    return moveAside(kind, QStringLiteral("stale"), why, QStringLiteral("(it opens nothing)"), error);
}

bool RelmoLoginFiles::moveAside(Kind kind, const QString &tag, const QString &why, const QString &after,
                                QString *error) const
{
    const QString file = path(kind);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    const QString base = file + QLatin1Char('.') + tag + QLatin1Char('-') + stamp;
    QString aside = base;
    // rename() would silently overwrite an existing target, so a free name is sought: base, then
    // base-2, base-3. exists() follows links and is false for one without a target, hence the
    // second test.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QStringLiteral("-%1").arg(n);
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(aside).constData()) != 0) {
        const QString text = QStringLiteral("the login file %1 %2 and cannot be moved aside: %3")
                                 .arg(file, why, errnoText(errno));
        qCCritical(lcRelmoLogin).noquote() << "error:" << text;
        if (error)
            *error = text;
        return false;
    }
    // chmod() follows links, so the mode is changed only after lstat() shows a regular file;
    // otherwise a link's target would be altered.
    struct stat info {};
    if (::lstat(QFile::encodeName(aside).constData(), &info) == 0 && S_ISREG(info.st_mode))
        ::chmod(QFile::encodeName(aside).constData(), 0600);
    qCCritical(lcRelmoLogin).noquote() << "error: the login file" << file << why << "- kept aside as" << aside << after;
    return true;
}

// Returns 0 or an errno value. On success `error` stays untouched while `failedStep` is emptied;
// on failure both, when given, name the step that failed.
int RelmoLoginFiles::write(Kind kind, const QByteArray &bytes, QString *error, QString *failedStep) const
{
    const QString file = path(kind);
    QString step;
    const int failed = zuk::ConfigJson::writeFileDurably(file, bytes, step, 0600);
    if (failed != 0 && error)
        *error = QStringLiteral("%1: %2 (%3)").arg(file, errnoText(failed), step);
    if (failedStep)
        *failedStep = failed != 0 ? step : QString();
    return failed;
}

int RelmoLoginFiles::removeLeftovers() const
{
    int removed = 0;
    for (const Kind kind : {Kind::Password, Kind::InitialPassword, Kind::ApiKey, Kind::DeviceKey})
        removed += zuk::ConfigJson::removeLeftoverTempFiles(path(kind));
    // And those of every other file written durably beside them ("login-state", "signed-in", ...).
    removed += zuk::ConfigJson::removeLeftoverTempFilesIn(m_dir);
    if (removed > 0)
        qCInfo(lcRelmoLogin).noquote() << "removed" << removed << "temporary login file(s) of an interrupted write in"
                                       << m_dir;
    return removed;
}

bool RelmoLoginFiles::makeFolder(QString *error) const
{
    if (QDir(m_dir).exists())
        return true;
    // mkpath() reports only true or false. Clearing errno first keeps an older error out of the
    // message, and EIO stands in when the call leaves none.
    errno = 0;
    if (QDir().mkpath(m_dir))
        return true;
    if (error)
        *error = QStringLiteral("the folder %1 cannot be made: %2").arg(m_dir, errnoText(errno ? errno : EIO));
    return false;
}
