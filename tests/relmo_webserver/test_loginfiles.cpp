// The login files' forms, modes and keeping aside, without the server.
#include "relmowebserverauth.h"
#include "relmowebserverloginfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Kind = RelmoLoginFiles::Kind;
using State = RelmoLoginFiles::State;

unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The login files of a first start in `dir`.
void makeLoginFiles(const QString &dir)
{
    RelmoWebServerAuth first("realm");
    first.setFilePath(dir, "password");
    QString error;
    ASSERT_TRUE(first.ensureLoginFiles(nullptr, &error)) << error.toStdString();
}

// The password file of a first start in `dir`, with its initial password in
// force.
void makeInitialPassword(const QString &dir)
{
    RelmoWebServerAuth first("realm");
    first.setFilePath(dir, "password");
    bool created = false;
    QString error;
    ASSERT_TRUE(first.ensurePasswordFile(&created, &error)) << error.toStdString();
    ASSERT_TRUE(created);
    ASSERT_TRUE(first.initialPasswordInForce());
}

TEST(RelmoLoginFiles, FormsTheServiceWrites)
{
    const QByteArray argon2 = RelmoWebServerAuth::hashPassword("a password").toLatin1();
    ASSERT_FALSE(argon2.isEmpty());
    struct Case {
        Kind kind;
        QByteArray text;
        bool wellFormed;
    };
    const Case cases[] = {
        {Kind::Password, argon2, true},
        {Kind::Password, RelmoWebServerAuth::legacyHashPassword("old").toLatin1(), true},
        {Kind::Password, argon2.left(argon2.size() - 1), false},            // cut short
        {Kind::Password, argon2.left(40), false},
        {Kind::Password, QByteArray(128, 'A'), false},                      // the legacy form is lower case
        {Kind::Password, QByteArray(127, 'a'), false},
        {Kind::Password, "$argon2id$v=19$m=0,t=0,p=0$c2FsdHNhbHRzYWx0c2FsdA$" + QByteArray(43, 'A'), false},
        {Kind::Password, "", false},
        {Kind::Password, "garbage", false},
        {Kind::InitialPassword, "abcdefghijkmnopqrstu", true},
        {Kind::InitialPassword, "abcdefghijkmnopqrst", false},             // 19
        {Kind::InitialPassword, "abcdefghijkmnopqrst0", false},            // 0 is not in the alphabet
        {Kind::InitialPassword, "abcdefghij mnopqrstu", false},
        {Kind::ApiKey, QByteArray(64, 'f'), true},
        {Kind::ApiKey, "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef", true},
        {Kind::ApiKey, QByteArray(32, 'a'), false},                          // cut to half
        {Kind::ApiKey, QByteArray(63, 'f'), false},
        {Kind::ApiKey, QByteArray(65, 'f'), false},
        {Kind::ApiKey, QByteArray(128, 'f'), false},
        {Kind::ApiKey, QByteArray(64, 'f') + "junk", false},
        {Kind::ApiKey, QByteArray(32, 'f') + "-" + QByteArray(31, 'f'), false},
        {Kind::ApiKey, QByteArray(64, 'g'), false},
        {Kind::ApiKey, QByteArray("\x80\x81key", 5), false},
        {Kind::ApiKey, QByteArray(64, '0'), false},                          // no key the service makes
        {Kind::DeviceKey, QByteArray(64, '0'), false},
        {Kind::DeviceKey, QByteArray(63, '0') + "1", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelmoLoginFiles::wellFormed(c.kind, c.text), c.wellFormed) << c.text.toStdString();
}

// check() trims a line end, stops at a NUL, sets a wide mode to 0600, and
// takes a link or a large file as damaged; keepAside moves without erasing.
TEST(RelmoLoginFiles, CheckAndKeepAside)
{
    QTemporaryDir dir;
    const RelmoLoginFiles files(dir.path());
    EXPECT_EQ(files.check(Kind::ApiKey), State::Missing);

    const QByteArray key(64, 'a');
    writeFile(files.path(Kind::ApiKey), key + "\n" + QByteArray(1, '\0') + "tail");
    ASSERT_EQ(::chmod(QFile::encodeName(files.path(Kind::ApiKey)).constData(), 0644), 0);
    QByteArray text;
    EXPECT_EQ(files.check(Kind::ApiKey, &text), State::Valid);
    EXPECT_EQ(text, key);
    EXPECT_EQ(modeOf(files.path(Kind::ApiKey)), 0600u);

    writeFile(files.path(Kind::InitialPassword), QByteArray(5000, 'a'));
    EXPECT_EQ(files.check(Kind::InitialPassword), State::Damaged);

    ASSERT_EQ(::symlink(QFile::encodeName(files.path(Kind::ApiKey)).constData(),
                        QFile::encodeName(files.path(Kind::Password)).constData()),
              0);
    EXPECT_EQ(files.check(Kind::Password), State::Link);
    QString error;
    ASSERT_TRUE(files.keepAside(Kind::Password, "is a link", &error)) << error.toStdString();
    EXPECT_EQ(files.check(Kind::Password), State::Missing);
    const QStringList kept = QDir(dir.path()).entryList({"password.damaged-*"}, QDir::System | QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(kept.first())).isSymLink());
    EXPECT_EQ(files.check(Kind::ApiKey), State::Valid);  // the link's target is untouched

    EXPECT_EQ(files.write(Kind::Password, "x\n", &error), 0);
    EXPECT_EQ(modeOf(files.path(Kind::Password)), 0600u);
}

// An API key file not of the service's form is kept aside with a line
// saying what is wrong, and a new key of that form is made in its place.
TEST(RelmoLoginFiles, AnApiKeyNotOfTheServicesFormIsKeptAsideAndReplaced)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *why;
    };
    const Case cases[] = {
        {"truncated to 32 hex digits", QByteArray(32, 'c') + "\n", "holds 32 hex digits where an API key the service writes has 64"},
        {"a key with junk after it", QByteArray(64, 'c') + " junk\n", "holds 69 bytes of which 5 are not hex digits"},
        {"junk alone", "not-a-key", "holds 9 bytes of which 7 are not hex digits"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const RelmoLoginFiles files(dir.path());
        writeFile(files.path(Kind::ApiKey), c.bytes);
        QStringList lines;
        static QStringList *sink = nullptr;
        sink = &lines;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            sink->append(text);
        });
        RelmoWebServerAuth auth("realm");
        auth.setFilePath(dir.path(), "password");
        QString error;
        const bool made = auth.ensureApiKey(&error);
        qInstallMessageHandler(previous);
        ASSERT_TRUE(made) << error.toStdString();
        const QString all = lines.join('\n');
        EXPECT_TRUE(all.contains(QStringLiteral("error: the login file %1 %2").arg(files.path(Kind::ApiKey), c.why)))
            << all.toStdString();
        const QStringList kept = QDir(dir.path()).entryList({"apikey.damaged-*"});
        ASSERT_EQ(kept.size(), 1);
        QFile aside(dir.filePath(kept.first()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes);
        QByteArray key;
        EXPECT_EQ(files.check(Kind::ApiKey, &key), State::Valid);
        EXPECT_EQ(key.size(), 64);
    }
}

// A damaged password file is replaced with a new initial password; a valid
// one with a wide mode is kept and set to 0600.
TEST(RelmoLoginFiles, EnsurePasswordFileReplacesADamagedOne)
{
    QTemporaryDir dir;
    RelmoWebServerAuth auth("realm");
    auth.setFilePath(dir.path(), "password");
    bool created = false;
    QString error;
    ASSERT_TRUE(auth.ensurePasswordFile(&created, &error)) << error.toStdString();
    EXPECT_TRUE(created);
    ASSERT_TRUE(QFile::exists(auth.passwordFilePath()));
    ASSERT_EQ(::chmod(QFile::encodeName(auth.passwordFilePath()).constData(), 0777), 0);
    ASSERT_TRUE(auth.ensurePasswordFile(&created, &error));
    EXPECT_FALSE(created);
    EXPECT_EQ(modeOf(auth.passwordFilePath()), 0600u);

    writeFile(auth.passwordFilePath(), "truncated");
    RelmoWebServerAuth again("realm");
    again.setFilePath(dir.path(), "password");
    ASSERT_TRUE(again.ensurePasswordFile(&created, &error)) << error.toStdString();
    EXPECT_TRUE(created);
    EXPECT_TRUE(again.initialPasswordInForce());
    EXPECT_EQ(QDir(dir.path()).entryList({"password.damaged-*"}).size(), 1);
    QFile initial(again.initialPasswordFilePath());
    ASSERT_TRUE(initial.open(QIODevice::ReadOnly));
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(again.hashedPasswordFromFile(), QString::fromUtf8(initial.readAll().trimmed())));
}

// A stop between storing a changed password and removing the initial one
// leaves an initial password the stored hash no longer takes: the next
// start moves it aside once (and says so), so that it is not announced as
// the login; the changed password stays.
TEST(RelmoLoginFiles, AStaleInitialPasswordIsMovedAsideOnce)
{
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(makeInitialPassword(dir.path()));
    const QByteArray changed = RelmoWebServerAuth::hashPassword("the changed one").toLatin1() + "\n";
    writeFile(dir.path() + "/password", changed);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        RelmoWebServerAuth auth("realm");
        auth.setFilePath(dir.path(), "password");
        bool created = true;
        QString error;
        ASSERT_TRUE(auth.ensurePasswordFile(&created, &error)) << error.toStdString();
        EXPECT_FALSE(created);
        EXPECT_FALSE(auth.initialPasswordInForce());
        EXPECT_FALSE(QFile::exists(auth.initialPasswordFilePath()));
        EXPECT_TRUE(RelmoWebServerAuth::verifyHash(auth.hashedPasswordFromFile(), "the changed one"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"initial-password.stale-*"}).size(), 1);
    QFile password(dir.path() + "/password");
    ASSERT_TRUE(password.open(QIODevice::ReadOnly));
    EXPECT_EQ(password.readAll(), changed);
}

// An initial password file damaged beside a changed password (empty, not
// of the service's form): it is kept aside with a line, and the
// changed password stays in force at every start.
TEST(RelmoLoginFiles, ADamagedInitialPasswordBesideAChangedOneKeepsTheChangedOne)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> damage;
    };
    const Case cases[] = {
        {"empty", [](const QString &path) { writeFile(path, ""); }},
        {"not of the service's form", [](const QString &path) { writeFile(path, "not an initial password\n"); }},
    };
    const QByteArray changed = RelmoWebServerAuth::hashPassword("the operator's own").toLatin1() + "\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        writeFile(dir.path() + "/password", changed);
        c.damage(dir.path() + "/initial-password");
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            QStringList lines;
            static QStringList *sink = nullptr;
            sink = &lines;
            const QtMessageHandler previous = qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext &, const QString &text) { sink->append(text); });
            RelmoWebServerAuth auth("realm");
            auth.setFilePath(dir.path(), "password");
            bool created = true;
            QString error;
            const bool ok = auth.ensurePasswordFile(&created, &error);
            qInstallMessageHandler(previous);
            ASSERT_TRUE(ok) << error.toStdString();
            EXPECT_FALSE(created);
            EXPECT_FALSE(auth.initialPasswordInForce());
            EXPECT_TRUE(RelmoWebServerAuth::verifyHash(auth.hashedPasswordFromFile(), "the operator's own"));
            EXPECT_FALSE(QFileInfo::exists(auth.initialPasswordFilePath()) || QFileInfo(auth.initialPasswordFilePath()).isSymLink());
            const QString all = lines.join('\n');
            if (start == 1) {
                EXPECT_TRUE(all.contains(QStringLiteral("error: the login file %1 is not an initial password the service wrote")
                                             .arg(auth.initialPasswordFilePath())) &&
                            all.contains("(the stored password is kept)"))
                    << all.toStdString();
            } else {
                EXPECT_TRUE(lines.isEmpty()) << all.toStdString();
            }
        }
        QFile password(dir.path() + "/password");
        ASSERT_TRUE(password.open(QIODevice::ReadOnly));
        EXPECT_EQ(password.readAll(), changed);
        EXPECT_EQ(QDir(dir.path()).entryList({"initial-password.damaged-*"}, QDir::System | QDir::Files).size(), 1);
        EXPECT_TRUE(QDir(dir.path()).entryList({"password.damaged-*"}, QDir::System | QDir::Files).isEmpty());
    }
}

// A FIFO in the place of any file the login reads at start never holds the
// start: it is refused with a line, whether it is there before the look at
// the file or put there between the look and the open.
TEST(RelmoLoginFiles, AFifoInTheConfigurationFolderNeverHoldsTheStart)
{
    for (const char *name : {"password", "initial-password", "apikey", "signed-in"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        ASSERT_NO_FATAL_FAILURE(makeLoginFiles(dir.path()));
        const QString fifo = dir.filePath(name);
        QFile::remove(fifo);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QStringList lines;
        static QStringList *sink = nullptr;
        sink = &lines;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { sink->append(text); });
        std::future<bool> started = std::async(std::launch::async, [&dir] {
            RelmoWebServerAuth auth("realm");
            auth.setFilePath(dir.path(), "password");
            QString error;
            return auth.ensureLoginFiles(nullptr, &error);
        });
        const bool held = started.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
        if (held) {
            // A writer lets a reader blocked in its open go on.
            const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        const bool ok = started.get();
        qInstallMessageHandler(previous);
        ASSERT_FALSE(held) << "the start was held in the open of the FIFO";
        EXPECT_TRUE(ok);
        EXPECT_TRUE(lines.join('\n').contains(QStringLiteral("the login file %1 is not a regular file").arg(fifo)))
            << lines.join('\n').toStdString();
        // The FIFO itself is read by nobody, and the folder is whole again.
        RelmoLoginFiles files(dir.path());
        EXPECT_EQ(files.check(Kind::Password), State::Valid);
        EXPECT_EQ(files.check(Kind::ApiKey), State::Valid);
    }
    // Put in place between the look and the open: the opened file is looked at again.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("apikey");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(RelmoLoginFiles::openRegularFile(fifo), -1);
    EXPECT_EQ(RelmoLoginFiles::openRegularFile(dir.filePath("none")), -2);
    writeFile(dir.filePath("plain"), "text");
    const int fd = RelmoLoginFiles::openRegularFile(dir.filePath("plain"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(RelmoLoginFiles::readAndClose(fd, 2), "tex");
}

// The lines of the login said while `run` runs.
QString linesOf(const std::function<void()> &run)
{
    static QStringList *sink = nullptr;
    QStringList lines;
    sink = &lines;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { sink->append(text); });
    run();
    qInstallMessageHandler(previous);
    sink = nullptr;
    return lines.join('\n');
}

// A login file that is a symbolic link, even to a valid file, is neither
// read nor replaced: the start stops with a line saying it is a link, and
// the link and the file it leads to stay as they were.
TEST(RelmoLoginFiles, ALinkInALoginFilesPlaceStopsTheStartAndIsLeftAlone)
{
    for (const char *name : {"password", "initial-password", "apikey", "device-key"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        ASSERT_NO_FATAL_FAILURE(makeLoginFiles(dir.path()));
        const QString place = dir.filePath(name);
        const QString kept = dir.filePath(QStringLiteral("kept-%1").arg(name));
        ASSERT_TRUE(QFile::rename(place, kept));
        const QByteArray bytes = [&] {
            QFile f(kept);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ASSERT_EQ(::symlink(QFile::encodeName(kept).constData(), QFile::encodeName(place).constData()), 0);
        for (int start = 1; start <= 2; ++start) {
            bool ok = true;
            QString error;
            const QString lines = linesOf([&] {
                RelmoWebServerAuth auth("realm");
                auth.setFilePath(dir.path(), "password");
                ok = auth.ensureLoginFiles(nullptr, &error);
            });
            EXPECT_FALSE(ok);
            EXPECT_TRUE(error.contains(QStringLiteral("the login file %1").arg(place)) && error.contains("is a symbolic link"))
                << error.toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("error: the login file %1").arg(place)) &&
                        lines.contains("is a symbolic link to " + kept))
                << lines.toStdString();
            EXPECT_FALSE(lines.contains("kept aside")) << lines.toStdString();
            EXPECT_TRUE(QFileInfo(place).isSymLink());
            QFile target(kept);
            ASSERT_TRUE(target.open(QIODevice::ReadOnly));
            EXPECT_EQ(target.readAll(), bytes);
            EXPECT_TRUE(QDir(dir.path()).entryList({"*.damaged-*", "*.stale-*"}, QDir::System | QDir::Files).isEmpty());
        }
    }
}

// A damaged key file is told as what it is: a device key's line names a
// device key, never an API key; a key of zero digits only is damaged; a
// key file made because it was missing says so (a new device key ends
// every cookie).
TEST(RelmoLoginFiles, KeyFileLinesNameTheirOwnKind)
{
    struct Case {
        const char *name;
        Kind kind;
        QByteArray bytes;  // empty: the file is removed
        QStringList said;
    };
    const Case cases[] = {
        {"a device key cut short", Kind::DeviceKey, QByteArray(32, 'c') + "\n",
         {"holds 32 hex digits where a device key the service writes has 64", "is not a device key the service wrote",
          "a new device key is in"}},
        {"a device key of zeros", Kind::DeviceKey, QByteArray(64, '0') + "\n",
         {"holds 64 zero digits: a device key the service writes is random", "a new device key is in"}},
        {"an API key of zeros", Kind::ApiKey, QByteArray(64, '0') + "\n",
         {"holds 64 zero digits: an API key the service writes is random", "is not an API key the service wrote",
          "a new API key is in"}},
        {"a missing device key", Kind::DeviceKey, QByteArray(),
         {"was missing: a new device key is in it - every device cookie given before (if any) has ended"}},
        {"a missing API key", Kind::ApiKey, QByteArray(), {"was missing: a new API key is in it"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_NO_FATAL_FAILURE(makeLoginFiles(dir.path()));
        const RelmoLoginFiles files(dir.path());
        if (c.bytes.isEmpty())
            ASSERT_TRUE(QFile::remove(files.path(c.kind)));
        else
            writeFile(files.path(c.kind), c.bytes);
        bool ok = false;
        QString error;
        const QString lines = linesOf([&] {
            RelmoWebServerAuth auth("realm");
            auth.setFilePath(dir.path(), "password");
            ok = auth.ensureLoginFiles(nullptr, &error);
        });
        ASSERT_TRUE(ok) << error.toStdString();
        for (const QString &text : c.said)
            EXPECT_TRUE(lines.contains(text)) << text.toStdString() << "\n" << lines.toStdString();
        const char *other = c.kind == Kind::DeviceKey ? "API key" : "device key";
        EXPECT_FALSE(lines.contains(QLatin1String(other))) << lines.toStdString();
        QByteArray key;
        EXPECT_EQ(files.check(c.kind, &key), State::Valid);
        EXPECT_NE(key, c.bytes.trimmed());
    }
}

// The forced first change holds while the stored password is the initial
// one, whatever became of the initial password's file (emptied, damaged,
// removed, another initial password in its place); where nobody may read
// it any more, a line says how to get a new one. A changed password lifts
// it; a stored password of an older start with its matching initial
// password keeps it.
TEST(RelmoLoginFiles, TheForcedChangeHoldsWhileTheStoredPasswordIsTheInitialOne)
{
    struct Case {
        const char *name;
        std::function<void(const QString &dir)> change;
        bool inForce;
        bool toldHow;
    };
    const Case cases[] = {
        {"untouched", [](const QString &) {}, true, false},
        {"emptied", [](const QString &d) { writeFile(d + "/initial-password", ""); }, true, true},
        {"damaged", [](const QString &d) { writeFile(d + "/initial-password", "\xfe\xfd#\n"); }, true, true},
        {"removed", [](const QString &d) { QFile::remove(d + "/initial-password"); }, true, true},
        {"another initial password", [](const QString &d) { writeFile(d + "/initial-password", "abcdefghijkmnopqrstu\n"); },
         true, true},
        {"changed", [](const QString &d) {
             writeFile(d + "/password", RelmoWebServerAuth::hashPassword("changed").toLatin1() + "\n");
             QFile::remove(d + "/initial-password");
         }, false, false},
        {"an older start's initial password", [](const QString &d) {
             QFile initial(d + "/initial-password");
             ASSERT_TRUE(initial.open(QIODevice::ReadOnly));
             const QString clear = QString::fromLatin1(initial.readAll().trimmed());
             writeFile(d + "/password", RelmoWebServerAuth::hashPassword(clear).toLatin1() + "\n");
         }, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_NO_FATAL_FAILURE(makeInitialPassword(dir.path()));
        c.change(dir.path());
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            bool inForce = !c.inForce;
            bool ok = false;
            QString error;
            QString password;
            const QString lines = linesOf([&] {
                RelmoWebServerAuth auth("realm");
                auth.setFilePath(dir.path(), "password");
                ok = auth.ensurePasswordFile(nullptr, &error);
                inForce = auth.initialPasswordInForce();
                password = auth.passwordFilePath();
            });
            ASSERT_TRUE(ok) << error.toStdString();
            EXPECT_EQ(inForce, c.inForce) << lines.toStdString();
            const QString how = QStringLiteral("remove %1 and restart the service for a new initial password").arg(password);
            EXPECT_EQ(lines.contains(how), c.toldHow) << lines.toStdString();
            EXPECT_FALSE(lines.contains("a new initial password for admin is in")) << lines.toStdString();
        }
    }
}

}  // namespace
