// The service program and the files it keeps in its configuration folder:
// what it cannot read or understand is kept aside and reported, never
// erased; a write that fails is answered with its reason; a first start that
// cannot make its login files ends at once with an error.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <csignal>
#include <cstdlib>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "httpclient.h"
#include "smallfilesystem.h"
#include "servicelauncher.h"

namespace {

using servicelauncher::Service;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

// The files beside `name` in `dir` whose names start with name + suffix.
QStringList besides(const QString &dir, const QString &name, const QString &suffix)
{
    return QDir(dir).entryList({name + suffix + "*"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Without root no file system can be mounted; the CI runs as root, and a
// run under CTest must not pass over these cases.
bool mustNotSkip()
{
    return std::getenv("CI") || std::getenv("ZUK_TEST_STRICT");
}


#define REQUIRE_MOUNT(fs)                                                                                  \
    do {                                                                                                   \
        if (!(fs).mounted()) {                                                                             \
            if (mustNotSkip())                                                                             \
                FAIL() << "cannot mount a tmpfs (needs root)";                                             \
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";                                      \
        }                                                                                                  \
    } while (0)

class StoredFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        service.reset(new Service(configDir.path(), ndiDir.path(), home.path()));
    }
    QString file(const QString &name) const { return configDir.filePath(name); }
    HttpReply call(const QByteArray &method, const QByteArray &path, const QByteArray &body = QByteArray(),
                   const QByteArray &password = QByteArray(), const QByteArray &cookie = QByteArray())
    {
        const QByteArray secret = password.isEmpty() ? service->password() : password;
        return sendRaw(service->port(),
                       makeRequest(method, path, body, "admin:" + secret,
                                   cookie.isEmpty() ? QByteArray() : "Cookie: " + cookie + "\r\n"),
                       60000);
    }
    HttpReply callWithKey(const QByteArray &key, const QByteArray &path)
    {
        return sendRaw(service->port(), makeRequest("GET", path, QByteArray(), QByteArray(), "X-API-KEY: " + key + "\r\n"),
                       60000);
    }
    // Starts, and stops in order (the configuration saved).
    void startAndStop()
    {
        ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
        stop();
    }
    void stop()
    {
        service->terminate();
        ASSERT_EQ(service->waitForExit(120000), 0) << service->output().right(3000).constData();
    }
    QJsonObject savedRoot() const { return QJsonDocument::fromJson(readFile(file("ndirelmo.json"))).object(); }

    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    QTemporaryDir home;
    std::unique_ptr<Service> service;
};

}  // namespace

// Another version's record beside this one's is written back untouched by
// every save; a file with only another version's record is also copied
// aside before the first save.
TEST_F(StoredFiles, AnotherVersionsRecordSurvivesSaves)
{
    const QJsonObject future{{"settings", QJsonObject{{"systemLocation", "from v3"}}}, {"extra", QJsonArray{1, 2}}};
    const QByteArray original = QJsonDocument(QJsonObject{{"v3", future}}).toJson();
    writeFile(file("ndirelmo.json"), original);
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    EXPECT_TRUE(service->waitForOutput("holds values this version did not take as stored: v3"))
        << service->output().right(3000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    ASSERT_EQ(call("PUT", "/v2/settings", "{\"systemLocation\": \"studio\"}").status, 200);
    QJsonObject root = savedRoot();
    EXPECT_EQ(root.value("v3").toObject(), future);
    EXPECT_EQ(root.value("v2").toObject().value("settings").toObject().value("systemLocation").toString(), "studio");
    const QStringList copies = besides(configDir.path(), "ndirelmo.json", ".unread-");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(file(copies.first())), original);
    EXPECT_EQ(modeOf(file(copies.first())), 0600u);
    stop();

    // The next start reads its own record and carries the other on.
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    EXPECT_FALSE(service->output().contains("did not take as stored"));
    ASSERT_EQ(call("PUT", "/v2/settings", "{\"systemLocation\": \"studio 2\"}").status, 200);
    stop();
    root = savedRoot();
    EXPECT_EQ(root.value("v3").toObject(), future);
    EXPECT_EQ(root.value("v2").toObject().value("settings").toObject().value("systemLocation").toString(), "studio 2");
    EXPECT_EQ(besides(configDir.path(), "ndirelmo.json", ".unread-").size(), 1);
}

// Values of the wrong type: a warning names the fields and the copy, which
// holds the original bytes; the saved file then holds what the service
// uses, and a later start keeps no second copy.
TEST_F(StoredFiles, WrongTypesGiveAWarningAndAKeptCopy)
{
    startAndStop();
    QJsonObject root = savedRoot();
    QJsonObject tree = root.value("v2").toObject();
    QJsonObject settings = tree.value("settings").toObject();
    settings["systemLocation"] = 7;
    settings["engineRefreshRate"] = "fast";
    tree["settings"] = settings;
    QJsonObject debug = tree.value("debug").toObject();
    debug["statsLogging"] = "yes";
    tree["debug"] = debug;
    root["v2"] = tree;
    const QByteArray original = QJsonDocument(root).toJson();
    writeFile(file("ndirelmo.json"), original);

    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    const QByteArray output = service->output();
    EXPECT_TRUE(output.contains("holds values this version did not take as stored: debug/statsLogging, "
                                "settings/engineRefreshRate, settings/systemLocation - the original is kept as " +
                                file("ndirelmo.json.unread-").toUtf8()))
        << output.right(3000).constData();
    const QStringList copies = besides(configDir.path(), "ndirelmo.json", ".unread-");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(file(copies.first())), original);
    EXPECT_EQ(modeOf(file(copies.first())), 0600u);
    stop();
    const QJsonObject saved = savedRoot().value("v2").toObject();
    EXPECT_EQ(saved.value("settings").toObject().value("systemLocation"), QJsonValue("7"));
    EXPECT_EQ(saved.value("settings").toObject().value("engineRefreshRate"), QJsonValue(100));
    EXPECT_EQ(saved.value("debug").toObject().value("statsLogging"), QJsonValue(false));

    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    EXPECT_FALSE(service->output().contains("did not take as stored"));
    stop();
    EXPECT_EQ(besides(configDir.path(), "ndirelmo.json", ".unread-").size(), 1);
}

// A damaged login file is kept aside with an error and replaced as on a
// first start: the new initial password (or key) opens the unit again.
TEST_F(StoredFiles, DamagedLoginFilesAreKeptAsideAndReplaced)
{
    struct Case {
        const char *name;
        const char *file;
        QByteArray bytes;
        bool newPassword;  // else a new API key
    };
    const QByteArray argon2Cut = "$argon2id$v=19$m=19456,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$bm90IGEgd2hvbGUgaGFzaA";
    const Case cases[] = {
        {"a truncated password hash", "password", argon2Cut + "\n", true},
        {"a password file of garbage", "password", QByteArray("\x01\x02garbage\xff", 11), true},
        {"a legacy hash cut short", "password", QByteArray(100, 'a'), true},
        {"an api key of garbage bytes", "apikey", QByteArray("\x80\x81 key \x00\x7f", 10), false},
        {"an api key cut to 32 hex digits", "apikey", QByteArray(32, 'e') + "\n", false},
        {"an api key with junk after it", "apikey", QByteArray(64, 'e') + "junk\n", false},
        {"an api key of zero digits", "apikey", QByteArray(64, '0') + "\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        service.reset(new Service(dir.path(), ndiDir.path(), home.path()));
        ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
        service->terminate();
        ASSERT_EQ(service->waitForExit(120000), 0);
        const QByteArray oldInitial = readFile(dir.filePath("initial-password"));
        const QByteArray oldKey = readFile(dir.filePath("apikey")).trimmed();
        writeFile(dir.filePath(c.file), c.bytes);

        ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
        const QByteArray path = dir.filePath(c.file).toUtf8();
        EXPECT_TRUE(service->output().contains("(critical) error: the login file " + path)) << service->output().right(3000).constData();
        const QStringList kept = besides(dir.path(), c.file, ".damaged-");
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(readFile(dir.filePath(kept.first())), c.bytes);
        EXPECT_EQ(modeOf(dir.filePath(kept.first())), 0600u);
        EXPECT_TRUE(service->output().contains("kept aside as " + dir.filePath(kept.first()).toUtf8()));
        if (c.newPassword) {
            const QByteArray initial = service->initialPassword();
            ASSERT_EQ(initial.size(), 20);
            EXPECT_NE(initial, oldInitial.trimmed());
            EXPECT_TRUE(service->output().contains("a new initial password for admin is in " +
                                                   dir.filePath("initial-password").toUtf8()));
            EXPECT_EQ(call("GET", "/v2/buildInfo", QByteArray(), initial).status, 200);
            EXPECT_EQ(readFile(dir.filePath("apikey")).trimmed(), oldKey);
        } else {
            const QByteArray key = readFile(dir.filePath("apikey")).trimmed();
            EXPECT_EQ(key.size(), 64);
            // What was wrong with it, in lengths, never its bytes.
            EXPECT_TRUE(service->output().contains("(critical) error: the login file " + path + " holds "))
                << service->output().right(3000).constData();
            EXPECT_TRUE(service->output().contains("a new API key is in " + path));
            EXPECT_EQ(callWithKey(key, "/v2/settings").status, 200);
            EXPECT_EQ(service->initialPassword(), oldInitial.trimmed());  // the password is not touched
        }
        service->terminate();
        ASSERT_EQ(service->waitForExit(120000), 0);
    }
}

// A damaged initial password beside a stored password (here the one made
// with it, and then one the operator changed) is kept aside with a line;
// the stored password stays and opens the unit at every start. While the
// stored password is still the initial one, the forced first change holds
// (the settings stay refused to it) and a line says how to get a new one.
TEST_F(StoredFiles, ADamagedInitialPasswordLeavesTheStoredPasswordInForce)
{
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    const QByteArray initial = service->initialPassword();
    ASSERT_EQ(initial.size(), 20);
    stop();
    struct Case {
        const char *name;
        bool changed;  // the operator changed the password before the damage
        std::function<void(const QString &)> damage;
    };
    const Case cases[] = {
        {"garbage beside the initial password's own hash", false,
         [](const QString &path) { writeFile(path, QByteArray("\xfe\xfd#\n", 4)); }},
        {"emptied beside the initial password's own hash", false, [](const QString &path) { writeFile(path, ""); }},
        {"empty", true, [](const QString &path) { writeFile(path, ""); }},
        {"not of the service's form", true, [](const QString &path) { writeFile(path, "password1\n"); }},
    };
    bool changed = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.changed && !changed) {
            ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
            const QByteArray change = "{\"currentPassword\": \"" + initial + "\", \"newPassword\": \"operator-password\"}";
            ASSERT_EQ(call("PUT", "/v2/system/password", change, initial).status, 200);
            stop();
            changed = true;
        }
        const QByteArray stored = readFile(file("password"));
        const QByteArray secret = c.changed ? QByteArray("operator-password") : initial;
        const int keptBefore = besides(configDir.path(), "initial-password", ".damaged-").size();
        c.damage(file("initial-password"));
        ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
        EXPECT_TRUE(service->output().contains("(critical) error: the login file " + file("initial-password").toUtf8()))
            << service->output().right(3000).constData();
        EXPECT_TRUE(service->output().contains("(the stored password is kept)")) << service->output().right(3000).constData();
        EXPECT_FALSE(service->output().contains("a new initial password for admin is in")) << service->output().right(3000).constData();
        EXPECT_EQ(besides(configDir.path(), "initial-password", ".damaged-").size(), keptBefore + 1);
        EXPECT_TRUE(besides(configDir.path(), "password", ".damaged-").isEmpty());
        EXPECT_EQ(readFile(file("password")), stored);
        EXPECT_EQ(call("GET", "/v2/buildInfo", QByteArray(), secret).status, 200);
        const QByteArray how = "remove " + file("password").toUtf8() + " and restart the service for a new initial password";
        EXPECT_EQ(service->output().contains(how), !c.changed) << service->output().right(3000).constData();
        EXPECT_EQ(call("GET", "/v2/settings", QByteArray(), secret).status, c.changed ? 200 : 403);
        stop();
        // And at the next start, with nothing left to keep aside.
        ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
        EXPECT_EQ(call("GET", "/v2/buildInfo", QByteArray(), secret).status, 200);
        EXPECT_EQ(call("GET", "/v2/settings", QByteArray(), secret).status, c.changed ? 200 : 403);
        stop();
    }
}

// A login file that is a symbolic link, even to a valid file, stops the
// start (exit code 1) with a line saying it is a link; nothing is kept
// aside or made in its place, and once the file itself is back the unit
// opens with what it held.
TEST_F(StoredFiles, ALoginFileThatIsALinkStopsTheStartAndIsNotReplaced)
{
    startAndStop();
    const QByteArray initial = service->initialPassword();
    const QByteArray key = readFile(file("apikey")).trimmed();
    for (const char *name : {"apikey", "password", "device-key"}) {
        SCOPED_TRACE(name);
        const QString place = file(name);
        const QString elsewhere = home.filePath(QStringLiteral("elsewhere-%1").arg(name));
        ASSERT_TRUE(QFile::rename(place, elsewhere));
        const QByteArray bytes = readFile(elsewhere);
        ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(place).constData()), 0);
        ASSERT_FALSE(service->start());
        EXPECT_EQ(service->waitForExit(120000), 1);
        EXPECT_TRUE(service->output().contains("error: the login file " + place.toUtf8()) &&
                    service->output().contains("is a symbolic link to " + elsewhere.toUtf8()))
            << service->output().right(3000).constData();
        EXPECT_TRUE(QFileInfo(place).isSymLink());
        EXPECT_EQ(readFile(elsewhere), bytes);
        EXPECT_TRUE(besides(configDir.path(), name, ".damaged-").isEmpty());
        ASSERT_TRUE(QFile::remove(place));
        ASSERT_TRUE(QFile::rename(elsewhere, place));
        ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
        EXPECT_EQ(call("GET", "/v2/buildInfo", QByteArray(), initial).status, 200);
        EXPECT_EQ(callWithKey(key, "/v2/buildInfo").status, 200);
        stop();
    }
}

// A FIFO named "signed-in" in the configuration folder is not read: the
// service says so, listens, answers, and ends on SIGINT. A time in that
// file out of every range is left out with a line.
TEST_F(StoredFiles, AFifoForTheSignedInFileDoesNotHoldTheStart)
{
    startAndStop();
    writeFile(file("signed-in"), "127.0.0.1 -9223372036854775808\n");
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    EXPECT_TRUE(service->output().contains("the signed-in addresses in " + file("signed-in").toUtf8() +
                                           " had 1 line(s) left out"))
        << service->output().right(3000).constData();
    stop();
    QFile::remove(file("signed-in"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("signed-in")).constData(), 0600), 0);
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    EXPECT_TRUE(service->output().contains("error: the login file " + file("signed-in").toUtf8() +
                                           " is not a regular file"))
        << service->output().right(3000).constData();
    EXPECT_TRUE(service->output().contains("the signed-in addresses in " + file("signed-in").toUtf8() + " were not read"))
        << service->output().right(3000).constData();
    EXPECT_EQ(call("GET", "/v2/buildInfo").status, 200);
    ::kill(static_cast<pid_t>(service->processId()), SIGINT);
    EXPECT_EQ(service->waitForExit(120000), 0) << service->output().right(3000).constData();
}

// Login files readable by others are set to 0600 with a warning.
TEST_F(StoredFiles, LoginFilesOfAWiderModeAreSetTo0600)
{
    startAndStop();
    const QStringList names = {"password", "initial-password", "apikey"};
    for (const QString &name : names)
        ASSERT_EQ(::chmod(QFile::encodeName(file(name)).constData(), 0777), 0);
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    for (const QString &name : names) {
        EXPECT_EQ(modeOf(file(name)), 0600u) << name.toStdString();
        EXPECT_TRUE(service->output().contains("the login file " + file(name).toUtf8() + " had mode 0777; set to 0600"))
            << name.toStdString();
    }
    EXPECT_TRUE(besides(configDir.path(), "password", ".damaged-").isEmpty());
    EXPECT_EQ(call("GET", "/v2/buildInfo").status, 200);
    stop();
}

// A password change that cannot be written answers 507 (no space) or 500
// with the reason; the old password stays in force until one is stored.
TEST_F(StoredFiles, APasswordChangeThatCannotBeWrittenSaysWhy)
{
    QTemporaryDir mountPoint;
    SmallFileSystem fs(mountPoint.path(), false);
    REQUIRE_MOUNT(fs);
    service.reset(new Service(mountPoint.path(), ndiDir.path(), home.path()));
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    const QByteArray initial = service->initialPassword();
    ASSERT_FALSE(initial.isEmpty());
    const QByteArray change = "{\"currentPassword\": \"" + initial + "\", \"newPassword\": \"operator-password\"}";
    // The operator's browser, signed in before the folder fills: while the
    // login's counts cannot be stored only a device seen before signs in.
    const QByteArray setCookie = call("GET", "/v2/buildInfo", QByteArray(), initial).header("Set-Cookie");
    const QByteArray cookie = setCookie.left(setCookie.indexOf(';'));
    ASSERT_FALSE(cookie.isEmpty());

    struct Case {
        const char *name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        int status;
        const char *reason;
        const char *message;  // made but not written, or not made
    };
    const Case cases[] = {
        {"full", [&] { fs.fill(); }, [&] { fs.free(); }, 507, "No space left on device",
         "Error while writing new password to file, this is bad:"},
        {"read-only", [&] { ASSERT_TRUE(fs.remount(true)); }, [&] { ASSERT_TRUE(fs.remount(false)); }, 500,
         "Read-only file system", "Can not write new password to file, not updating password:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        const HttpReply reply = call("PUT", "/v2/system/password", change, initial, cookie);
        c.mendIt();
        EXPECT_EQ(reply.status, c.status) << reply.raw.left(600).constData();
        EXPECT_EQ(reply.header("Content-Type"), "application/json");
        const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
        EXPECT_EQ(body.value("successful"), QJsonValue(false)) << reply.body.constData();
        const QString message = body.value("message").toString();
        EXPECT_TRUE(message.startsWith(QLatin1String(c.message))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.reason)) << message.toStdString();
        EXPECT_TRUE(message.contains(mountPoint.filePath("password"))) << message.toStdString();
        // The initial password still opens the unit, the new one does not.
        EXPECT_EQ(call("GET", "/v2/buildInfo", QByteArray(), initial, cookie).status, 200);
        EXPECT_EQ(call("GET", "/v2/buildInfo", QByteArray(), "operator-password", cookie).status, 401);
        EXPECT_EQ(readFile(mountPoint.filePath("initial-password")).trimmed(), initial);
    }
    const HttpReply done = call("PUT", "/v2/system/password", change, initial, cookie);
    EXPECT_EQ(done.status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(done.body).object().value("successful"), QJsonValue(true));
    EXPECT_EQ(call("GET", "/v2/settings", QByteArray(), "operator-password", cookie).status, 200);
    service->terminate();
    EXPECT_EQ(service->waitForExit(120000), 0);
    service.reset();
}

// A first start that cannot make its login files (a read-only or a full
// folder) ends at once, with an error naming the file and the reason,
// before the configuration is loaded or a card is looked for: no card is
// claimed, no channel starts, no NDI source appears, and no line speaks of
// changes lost. It never listens.
TEST_F(StoredFiles, AFirstStartWithoutRoomForTheLoginFilesEndsWithAnError)
{
    struct Case {
        const char *name;
        bool readOnly;
        const char *reason;
    };
    const Case cases[] = {
        {"read-only", true, "Read-only file system"},
        {"full", false, "No space left on device"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir mountPoint;
        SmallFileSystem fs(mountPoint.path(), c.readOnly);
        REQUIRE_MOUNT(fs);
        if (!c.readOnly)
            fs.fill();
        service.reset(new Service(mountPoint.path(), ndiDir.path(), home.path()));
        EXPECT_FALSE(service->start());
        EXPECT_EQ(service->waitForExit(120000), 1);
        const QByteArray output = service->output();
        EXPECT_TRUE(output.contains("error: cannot start without the login files - the password could not be stored: " +
                                    mountPoint.filePath("initial-password").toUtf8() + ": " + c.reason))
            << output.right(3000).constData();
        EXPECT_FALSE(output.contains("webserver started at:"));
        EXPECT_FALSE(output.contains("-- Loading Config --")) << output.right(3000).constData();
        EXPECT_FALSE(output.contains("KDR7 card(s)")) << output.right(3000).constData();
        EXPECT_FALSE(output.contains("are lost")) << output.right(3000).constData();
        EXPECT_FALSE(QFile::exists(mountPoint.filePath("password")));
        service.reset();
    }
}

// Temporary files of an interrupted write of any file the service writes
// durably (the store, its unread copy, the EULA mark, the login's files and
// counts, an uploaded package) are removed at start; other files stay.
TEST_F(StoredFiles, LeftoverTemporaryFilesAreRemovedAtStart)
{
    startAndStop();
    const QStringList leftovers = {"ndirelmo.json.Ab12Cd", "password.x9Y8z7", "apikey.QQQQQQ",
                                   ".login-state.saving-Ab12Cd", ".signed-in.saving-abcdef",
                                   ".ndirelmo_eula_accepted.saving-201901", ".device-key.saving-x9Y8z7",
                                   ".ndirelmo.json.unread-20260101-000000-000.saving-Q1w2E3",
                                   "upload/.upload.pkg.saving-Ab12Cd", "upload/upload.pkg.x9Y8z7"};
    const QStringList others = {"ndirelmo.json.old", "notes.txt.Ab12Cd", "login-state.bak", "login-state.saving",
                                ".login-state.saving-abc", "upload/upload.pkg.old"};
    ASSERT_TRUE(QDir().mkpath(file("upload")));
    for (const QString &name : leftovers + others)
        writeFile(file(name), "{\"v2\": {\"half");
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFile::exists(file(name))) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFile::exists(file(name))) << name.toStdString();
    EXPECT_TRUE(service->output().contains("removed 1 temporary file(s) of an interrupted save of " +
                                           file("ndirelmo.json").toUtf8()));
    stop();
}

// A text that begins with U+FEFF (sent raw, or escaped) reads the same after
// a restart, wherever the mark stands: the file holds it raw, and the load
// reads it as the request did. Nothing is said or copied: the file holds
// what the service took.
TEST_F(StoredFiles, ATextBeginningWithAMarkReadsTheSameAfterARestart)
{
    // Read from the answers' bytes: a JSON parser on this side (Qt's) would drop the mark itself.
    const auto holds = [](const QByteArray &body, const QByteArray &text) {
        return body.contains("\"" + text + "\"") || body.contains("\"" + QByteArray(text).replace("\xEF\xBB\xBF", "\\ufeff") + "\"");
    };
    const QByteArray location = "\xEF\xBB\xBFStudio \xEF\xBB\xBF" "A\xEF\xBB\xBF";
    const QByteArray label = "\xEF\xBB\xBF" "CAM";
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    ASSERT_TRUE(service->replaceInitialPassword());
    const HttpReply settings =
        call("PUT", "/v2/settings", "{\"systemLocation\": \"\xEF\xBB\xBFStudio \xEF\xBB\xBF" "A\xEF\xBB\xBF\"}");
    ASSERT_EQ(settings.status, 200) << settings.raw.constData();
    const HttpReply tile = call("PUT", "/v2/video/device/0/bank/0/tile/0", "{\"ndiLabel\": \"\\ufeffCAM\"}");
    ASSERT_EQ(tile.status, 200) << tile.raw.constData();
    stop();
    ASSERT_TRUE(readFile(file("ndirelmo.json")).contains("\"\xEF\xBB\xBFStudio ")) << "stored raw";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
        const HttpReply read = call("GET", "/v2/settings");
        ASSERT_EQ(read.status, 200) << read.raw.constData();
        EXPECT_TRUE(holds(read.body, location)) << read.body.constData();
        const HttpReply readTile = call("GET", "/v2/video/device/0/bank/0/tile/0");
        ASSERT_EQ(readTile.status, 200) << readTile.raw.constData();
        EXPECT_TRUE(holds(readTile.body, label)) << readTile.body.constData();
        EXPECT_FALSE(service->output().contains("did not take as stored")) << service->output().right(3000).constData();
        stop();
    }
    EXPECT_EQ(besides(configDir.path(), "ndirelmo.json", ".unread"), QStringList());
}

// While the login's counts cannot be stored (the folder full or read-only), a device
// never seen before is not compared (a restart would give its candidate
// back): 503. The system status shows why in the row of a failed save; once
// there is room again the row goes and new devices are compared again.
TEST_F(StoredFiles, LoginCountsThatCannotBeStoredHoldNewDevicesAndSayWhy)
{
    QTemporaryDir mountPoint;
    SmallFileSystem fs(mountPoint.path(), false);
    REQUIRE_MOUNT(fs);
    service.reset(new Service(mountPoint.path(), ndiDir.path(), home.path()));
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    const QByteArray key = readFile(mountPoint.filePath("apikey")).trimmed();
    const auto loginRow = [&] {
        const HttpReply status = callWithKey(key, "/v2/system/status");
        EXPECT_EQ(status.status, 200);
        return QJsonDocument::fromJson(status.body).object().value("configSave").toObject();
    };
    struct Case {
        const char *name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char *reason;
    };
    const Case cases[] = {
        {"full", [&] { fs.fill(); }, [&] { fs.free(); }, "No space left on device"},
        {"read-only", [&] { ASSERT_TRUE(fs.remount(true)); }, [&] { ASSERT_TRUE(fs.remount(false)); },
         "Read-only file system"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        const HttpReply guess = call("GET", "/v2/settings", QByteArray(), "a-guess-" + QByteArray(c.name));
        EXPECT_EQ(guess.status, 503) << guess.raw.left(600).constData();
        EXPECT_TRUE(guess.body.contains("refuses sign-ins from devices that have not signed in before"))
            << guess.body.constData();
        const QJsonObject row = loginRow();
        EXPECT_TRUE(row.value("value").toString().contains("the login's counts could not be stored"))
            << QJsonDocument(row).toJson().constData();
        EXPECT_TRUE(row.value("value").toString().contains(c.reason)) << QJsonDocument(row).toJson().constData();
        EXPECT_EQ(callWithKey(key, "/v2/buildInfo").status, 200);
        c.mendIt();
        // Stored again at the next try (every few seconds).
        bool cleared = false;
        for (int i = 0; i < 120 && !cleared; ++i) {
            cleared = loginRow().isEmpty();
            if (!cleared)
                QThread::msleep(250);
        }
        EXPECT_TRUE(cleared) << service->output().right(3000).constData();
        EXPECT_EQ(call("GET", "/v2/settings", QByteArray(), "a-guess-later-" + QByteArray(c.name)).status, 401);
    }
    service->terminate();
    EXPECT_EQ(service->waitForExit(120000), 0);
    service.reset();
}

// The start reads the kept counts once: each line about them is said once,
// and a file with CR LF line ends loses none of its lines.
TEST_F(StoredFiles, TheKeptCountsAreReadOnceAndEachLineSaidOnce)
{
    startAndStop();
    const qint64 wall = QDateTime::currentMSecsSinceEpoch();
    writeFile(file("login-state"),
              "failure " + QByteArray::number(wall - 1000) + " 4:1\r\n" + "failure nonsense\r\n");
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    stop();
    const QByteArray out = service->output();
    EXPECT_EQ(out.count("had 1 line(s) left out"), 1) << out.right(3000).constData();
    writeFile(file("login-state"), QByteArray());
    ASSERT_TRUE(service->start()) << service->output().right(3000).constData();
    stop();
    EXPECT_EQ(service->output().count("were empty"), 1) << service->output().right(3000).constData();
}
