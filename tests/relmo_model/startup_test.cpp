// Start-up: the command line turned into the options map, the port check,
// the log kinds, the private folders; the support log's redaction.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

#include "recordingengines.h"
#include "relmostartup.h"
#include "relmosupportlogparse.h"

TEST(StartupPort, OnlyNumbersFrom1To65535)
{
    struct Case {
        const char* text;
        int port;  // 0: refused
    };
    // Both bounds are tested from each side: 1 and 65535 pass, 0 and 65536 do not. "+80" and " 80"
    // hold a number in range but are refused too, so the text has to consist of digits alone.
    const Case cases[] = {{"8080", 8080}, {"1", 1}, {"65535", 65535}, {"0", 0}, {"65536", 0}, {"70000", 0},
                          {"abc", 0}, {"", 0}, {"-1", 0}, {"+80", 0}, {" 80", 0}, {"80x", 0}, {"0x50", 0}};
    for (const Case& c : cases) {
        // Starts at a value that no accepted text yields, so a success that forgets to write the
        // port is noticed.
        int port = -1;
        QString error;
        const bool ok = relmo::parsePort(c.text, port, error);
        EXPECT_EQ(ok, c.port != 0) << c.text;
        // The port is compared only on success. After a refusal the test relies on the error text,
        // which has to name the allowed range, and says nothing about the port.
        if (ok)
            EXPECT_EQ(port, c.port) << c.text;
        else
            EXPECT_TRUE(error.contains("1 to 65535")) << c.text;
    }
}

TEST(StartupCommandLine, OptionsMap)
{
    testApplication();
    // Each row brings its own check, since the rows look at different keys and one of them at a
    // failure instead of the options.
    struct Case {
        QStringList arguments;
        std::function<void(const relmo::CommandLine&)> check;
    };
    const Case cases[] = {
        {{"ndirelmo"},
         [](const relmo::CommandLine& c) {
             EXPECT_TRUE(c.ok);
             EXPECT_EQ(c.port, 8080);
             EXPECT_EQ(c.options.value("address").toString(), "");
             // A path that starts with ":/" is a Qt resource, so by default the web pages come
             // from inside the program and not from a folder on disk.
             EXPECT_EQ(c.options.value("www").toString(), ":/www");
             EXPECT_EQ(c.options.value("configDir").toString(), relmo::defaultConfigDir());
             EXPECT_EQ(c.options.value("logDir").toString(), relmo::defaultLogDir());
             // Discovery is on unless -n is given, and the reset is off unless -r is given. The
             // next row checks both the other way round.
             EXPECT_TRUE(c.options.value("ndiDiscovery").toBool());
             EXPECT_FALSE(c.options.value("configReset").toBool());
             EXPECT_EQ(c.options.value("configFileName").toString(), "ndirelmo");
             EXPECT_EQ(c.options.value("configFileExtension").toString(), "json");
             EXPECT_EQ(c.options.value("crashLogRootName").toString(), "ndirelmo_crash");
             EXPECT_EQ(c.options.value("supportLogRootName").toString(), "ndirelmo_supportlog");
             EXPECT_EQ(c.options.value("dbLogRootName").toString(), "ndirelmo_dblog");
         }},
        {{"ndirelmo", "-a", "192.0.2.10", "--port", "", "-n", "-r", "-c", "/tmp/c", "-l", "/tmp/l"},  // scratch-name: not a file
         [](const relmo::CommandLine& c) {
             EXPECT_TRUE(c.ok);
             // An empty value is treated as if the option were absent, unlike parsePort, which
             // refuses an empty text.
             EXPECT_EQ(c.port, 8080) << "an empty port takes the default";
             EXPECT_EQ(c.options.value("address").toString(), "192.0.2.10");
             EXPECT_FALSE(c.options.value("ndiDiscovery").toBool());
             EXPECT_TRUE(c.options.value("configReset").toBool());
             EXPECT_EQ(c.options.value("configDir").toString(), "/tmp/c");  // scratch-name: not a file
             EXPECT_EQ(c.options.value("logDir").toString(), "/tmp/l");  // scratch-name: not a file
         }},
        {{"ndirelmo", "-w", "@cwd/web"},
         [](const relmo::CommandLine& c) { EXPECT_EQ(c.options.value("www").toString(), "/opt/x/bin/web"); }},
        {{"ndirelmo", "-p", "abc"},
         [](const relmo::CommandLine& c) {
             EXPECT_FALSE(c.ok);
             // A bad port yields a result with ok false, an exit code and a message that quotes
             // the rejected text.
             EXPECT_EQ(c.exitCode, 1);
             EXPECT_TRUE(c.message.contains("\"abc\""));
         }},
    };
    for (const Case& c : cases) {
        // The checks run inside lambdas shared by one loop, so the trace adds the command line to
        // a failure message and shows which row it belongs to.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // The second argument is the folder that replaces "@cwd": with "/opt/x/bin", the value
        // "@cwd/web" becomes "/opt/x/bin/web".
        c.check(relmo::parseCommandLine(c.arguments, "/opt/x/bin"));
    }
}

TEST(StartupLogKinds, CrashAndSupportLogsKeepTen)
{
    // Only the folder and the two root names are supplied, the keys whose values are compared
    // below.
    QMap<QString, QVariant> options;
    options["logDir"] = "/var/log/zuk";
    options["crashLogRootName"] = "ndirelmo_crash";
    options["supportLogRootName"] = "ndirelmo_supportlog";
    const QList<zuk::LogType> kinds = relmo::logKinds(options);
    // The size is asserted because the lines below index both entries, and it fixes the order too:
    // crash log first, support log second.
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].label(), "crash log");
    EXPECT_EQ(kinds[0].rootName(), "ndirelmo_crash");
    EXPECT_EQ(kinds[0].suffix(), ".log");
    EXPECT_EQ(kinds[1].suffix(), ".json");
    for (const zuk::LogType& kind : kinds) {
        // Both kinds share one folder, so only the root name and the suffix tell their files
        // apart.
        EXPECT_EQ(kind.directory(), "/var/log/zuk");
        EXPECT_EQ(kind.maxCount(), 10);
        EXPECT_TRUE(kind.sortOldestFirst());
    }
}

// The configuration and log folders: made 0700, set to 0700 when they are
// open to others, their parents made as usual.
TEST(StartupFolders, MadeAndKeptPrivate)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Returns just the permission bits. When stat fails it gives 07777, which no value masked with
    // 0777 can equal, so a missing folder cannot pass as a match.
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(07777);
    };
    // Neither "a" nor "a/b" exists yet, so the parents have to be made along the way.
    const QString fresh = root.filePath("a/b/config");
    // Starts as true so that the check for false proves that the function wrote it.
    bool changed = true;
    QString why;
    ASSERT_TRUE(relmo::makePrivateFolder(fresh, &why, &changed)) << why.toStdString();
    // Changed reports that an existing folder had its mode tightened. A folder that was just made
    // does not count.
    EXPECT_FALSE(changed);
    EXPECT_EQ(mode(fresh), mode_t(0700));

    const QString open = root.filePath("open");
    // The mode given to mkdir is reduced by the process's umask, so the chmod that follows sets
    // exactly 0755 and the folder is surely open to others.
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0755), 0);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    ASSERT_TRUE(relmo::makePrivateFolder(open, &why, &changed)) << why.toStdString();
    EXPECT_TRUE(changed);
    EXPECT_EQ(mode(open), mode_t(0700));
    // A second call finds 0700 already in place, so it succeeds and reports no change.
    ASSERT_TRUE(relmo::makePrivateFolder(open, &why, &changed));
    EXPECT_FALSE(changed);

    // An ordinary file at the wanted path must lead to a refusal with a reason. The calls from
    // here on also leave out the third argument, which is optional.
    const QString file = root.filePath("file");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(relmo::makePrivateFolder(file, &why));
    EXPECT_TRUE(why.contains("not a folder")) << why.toStdString();
    // An empty path is refused as well, and here only the result is checked.
    EXPECT_FALSE(relmo::makePrivateFolder(QString(), &why));
}

// The support log shows no secret of the login, in whatever form a crash log
// or a journal line carries it.
TEST(SupportLogRedaction, SecretsInEveryForm)
{
    // Given in lower case. The upper-case row below shows that a secret is found whatever the case
    // of its letters.
    const QString key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    // The argon2 text form joins its fields with "$": the kind, the version, the costs, the salt
    // and the digest. Salt and digest have to be found on their own too, while short fields such
    // as "v=19" must not be, or ordinary text would be torn up.
    const QString hash =
        "$argon2id$v=19$m=19456,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk";
    const QString initial = "Rk7pQw2mZx9TbV4nHs8c";
    const QStringList secrets{key, hash, initial};
    // HTTP Basic sends user and password joined by a colon in base64. This text is not in the
    // secrets list, so it has to be recognised by the word "basic" before it.
    const QByteArray basic = QByteArray("admin:some password").toBase64();
    // The first six rows depend on the secrets list. The header, Basic and "admin:" rows carry
    // values that are not listed and are found by their shape. A header loses its value up to the
    // line end, with "\r\n" kept and the gap after the colon made one space: "x-api-key:  anything
    // here" becomes "x-api-key: [removed]".
    struct Case {
        const char* what;
        QString in;
        QString out;
    } cases[] = {
        {"the key", "key=" + key + " end", "key=[removed] end"},
        {"the key in upper case", "KEY " + key.toUpper(), "KEY [removed]"},
        {"the whole hash", "hash " + hash, "hash [removed]"},
        {"the hash's digest alone", "d=ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGlnZXN0ZGk.", "d=[removed]."},
        {"the hash's salt alone", "salt c2FsdHNhbHRzYWx0c2FsdA", "salt [removed]"},
        {"the initial password", "pw " + initial, "pw [removed]"},
        {"an Authorization line", "GET /v2 HTTP/1.1\r\nAuthorization: Basic abc\r\nHost: h",
         "GET /v2 HTTP/1.1\r\nAuthorization: [removed]\r\nHost: h"},
        {"an X-API-KEY line in lower case", "x-api-key:  anything here\nnext", "x-api-key: [removed]\nnext"},
        {"Basic credentials in prose", "sent basic " + QString::fromLatin1(basic) + " twice",
         "sent basic [removed] twice"},
        {"the clear form", "curl -u admin:hunter2hunter2 http://x", "curl -u admin:[removed] http://x"},
        {"ordinary text stays", "a basic check of the admin page: fine", "a basic check of the admin page: fine"},
        {"short secrets are no parts", "v=19 m=19456 argon2id", "v=19 m=19456 argon2id"},
    };
    // Whole texts are compared, so the check covers what has to stay as well as what has to go.
    for (const Case& c : cases)
        EXPECT_EQ(relmo_supportlog::redactSecrets(c.in, secrets), c.out) << c.what;
}

// The value of every shape in which programs print a credential is
// replaced; its name and the rest of the line stay. Ordinary words that
// hold "pass" stay.
TEST(SupportLogRedaction, CredentialShapes)
{
    // What ends a value depends on its shape: a blank for options, ";" after pwd=, "&" in an
    // encoded query, the closing quote for quoted values. So "hunter 2" goes as a whole with its
    // blank. A value on the next line keeps its indentation.
    struct Case {
        const char* what;
        QString in;
        QString out;
    } cases[] = {
        {"--password X", "ndirelmo --password hunter2 --port 80", "ndirelmo --password [removed] --port 80"},
        {"--password=X", "tool --password=hunter2 -v", "tool --password=[removed] -v"},
        {"--db-pass X", "db --db-pass hunter2", "db --db-pass [removed]"},
        {"-p X after -u", "mysql -u admin -p hunter2 db", "mysql -u admin -p [removed] db"},
        {"-pX after --user", "mysql --user=admin -phunter2", "mysql --user=admin -p[removed]"},
        {"-p alone is a port", "ssh -p 2222 host", "ssh -p 2222 host"},
        {"pwd=X", "connect pwd=hunter2;", "connect pwd=[removed];"},
        {"pass: X", "auth pass: hunter2", "auth pass: [removed]"},
        {"PASSWORD = X in capitals", "PASSWORD = hunter2", "PASSWORD = [removed]"},
        {"password%3DX", "GET /login?user=admin&password%3Dhunter2&x=1", "GET /login?user=admin&password%3D[removed]&x=1"},
        {"password%3dX in lower case", "body=password%3dhunter2", "body=password%3d[removed]"},
        {"\"passwd\": \"X\"", "{\"passwd\": \"hunter 2\", \"user\": \"a\"}", "{\"passwd\": \"[removed]\", \"user\": \"a\"}"},
        {"'pwd': 'X'", "{'pwd': 'hunter2'}", "{'pwd': '[removed]'}"},
        {"\"newPassword\":\"X\"", "{\"newPassword\":\"hunter2\"}", "{\"newPassword\":\"[removed]\"}"},
        {"YAML value on the next line", "db:\n  password:\n    hunter2\n  user: a", "db:\n  password:\n    [removed]\n  user: a"},
        {"bypass and compass stay", "bypass: on, compass: north", "bypass: on, compass: north"},
        {"prose stays", "failed login (password) from 10.0.0.1", "failed login (password) from 10.0.0.1"},
    };
    // The secrets list is empty, so each replacement here comes from the shape alone. That is why
    // "-p" needs a user option earlier on the line: "mysql -u admin -p hunter2" loses its value,
    // "ssh -p 2222" keeps it.
    for (const Case& c : cases)
        EXPECT_EQ(relmo_supportlog::redactSecrets(c.in, {}), c.out) << c.what;
}

// Lines that assign a password go whole, in every shape a program prints
// one; lines that only speak of passwords stay.
TEST(SupportLogRedaction, CredentialLinesByShape)
{
    // Unlike redactSecrets, this drops the text before and after the password too: "DB
    // password=hunter2 ok" leaves just the marker. The line break and the neighbouring lines stay,
    // and a line with two password members still gives one marker. Without "=" or ":" after the
    // word, the line is kept.
    struct Case {
        const char* what;
        QString in;
        QString out;
    } cases[] = {
        {"password=", "a\nDB password=hunter2 ok\nb", "a\n[removed]\nb"},
        {"password = with spaces", "x\npassword = hunter2\n", "x\n[removed]\n"},
        {"passwd:", "sshd[1]: passwd: hunter2", "[removed]"},
        {"PASSWD= in capitals", "PASSWD=hunter2", "[removed]"},
        {"a JSON member", "body {\"password\": \"hunter2\"}\r\nnext", "[removed]\r\nnext"},
        {"a JSON member inside a longer name", "{\"currentPassword\":\"a\",\"newPassword\":\"b\"}", "[removed]"},
        {"a single-quoted key", "{'password': 'hunter2'}", "[removed]"},
        {"a passphrase", "wpa passphrase: correct horse", "[removed]"},
        {"the line end stays", "password=x\r\n", "[removed]\r\n"},
        {"prose about a password stays", "failed login (password) from 10.0.0.1, failure 1",
         "failed login (password) from 10.0.0.1, failure 1"},
        {"a password change message stays", "Incorrect password, please try again.",
         "Incorrect password, please try again."},
        {"no assignment after the word", "password file rewritten in the current form",
         "password file rewritten in the current form"},
    };
    // No list of secrets is passed in; the decision rests on the form of the line.
    for (const Case& c : cases)
        EXPECT_EQ(relmo_supportlog::removeCredentialLines(c.in), c.out) << c.what;
}
