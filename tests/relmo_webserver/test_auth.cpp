// The login: initial password, Basic credentials, the API key, exemptions,
// the password hash and password changes.
#include <QCryptographicHash>
#include <QFileInfo>

#include "relmofilehandler.h"
#include "relmowebserverloginfiles.h"
#include "webfixture.h"
#include "zukleftovers.h"

TEST(PasswordHash, LegacyKnownAnswer)
{
    // SHA3-512 of the raw SHA3-512 digest of "admin", computed independently.
    EXPECT_EQ(RelmoWebServerAuth::legacyHashPassword("admin"),
              "65446b518834600eccd506e9c7979b7d9266ce41d4fdcabe6bed0499391fb2ef"
              "c10bf5b8db376686ed308de3969ebc73cb736fd30c5d37a70fd9066d0c9d8e4d");
}

TEST(PasswordHash, LegacyForm)
{
    const QString hash = RelmoWebServerAuth::legacyHashPassword(QString::fromUtf8("p\xc3\xa4ss:word"));
    // SHA3-512 gives 64 bytes, which are 128 hexadecimal digits.
    EXPECT_EQ(hash.size(), 128);
    EXPECT_EQ(hash, hash.toLower());
    // The two passwords differ only in the ä, so a hash that dropped its accent would make them
    // equal.
    EXPECT_NE(hash, RelmoWebServerAuth::legacyHashPassword("pass:word"));
}

// The pairs cover a difference in the last character, a text that is the start of the other, and
// empty input on one side and on both. Only the results are checked here, not the time taken.
TEST(ConstantTimeEquals, Cases)
{
    EXPECT_TRUE(RelmoWebServerAuth::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(RelmoWebServerAuth::constantTimeEquals("abc", "abd"));
    EXPECT_FALSE(RelmoWebServerAuth::constantTimeEquals("abc", "abcd"));
    EXPECT_FALSE(RelmoWebServerAuth::constantTimeEquals("", "a"));
    EXPECT_TRUE(RelmoWebServerAuth::constantTimeEquals("", ""));
}

class Login : public WebServerTest {
protected:
    // The key is read from the file the server writes, so call this after startServer(). The line
    // end is trimmed because the key goes into a header line.
    QByteArray apiKey() const { return readFile(configDir.filePath("apikey")).trimmed(); }
};

TEST_F(Login, FirstStartMakesAnInitialPasswordAndAnApiKey)
{
    // After this start `password` holds the initial password in plain text, as the check against
    // the stored hash below confirms.
    startServer({}, nullptr, true);
    EXPECT_GE(password.size(), 16);
    EXPECT_EQ(fileMode(configDir.filePath("initial-password")), mode_t(0600));
    EXPECT_EQ(fileMode(configDir.filePath("password")), mode_t(0600));
    EXPECT_EQ(fileMode(configDir.filePath("apikey")), mode_t(0600));
    EXPECT_EQ(fileMode(configDir.filePath("device-key")), mode_t(0600));
    EXPECT_EQ(readFile(configDir.filePath("device-key")).trimmed().size(), 64);
    // Read as the login reads it: up to the mark of an initial password after a NUL.
    const QByteArray file = readFile(configDir.filePath("password"));
    // The file is the hash, a NUL, the mark and a line end. The NUL is built as an array of one
    // byte because a string literal would end at it.
    EXPECT_TRUE(file.endsWith(QByteArray(1, '\0') + RelmoLoginFiles::kInitialMark + "\n"));
    const QString stored = QString::fromUtf8(file.left(file.indexOf('\0')).trimmed());
    EXPECT_TRUE(stored.startsWith("$argon2id$")) << stored.toStdString();
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(stored, QString::fromUtf8(password)));
    EXPECT_EQ(apiKey().size(), 64);
    EXPECT_EQ(server->initialPasswordHint(), configDir.filePath("initial-password"));
    // No temporary files are left beside them (hidden ones included).
    EXPECT_EQ(zuktest::leftoverTemporaries(configDir.path()), "");
    // The four are password, initial-password, apikey and device-key. This listing leaves hidden
    // files out, which is why the check for leftovers is made separately.
    EXPECT_EQ(QDir(configDir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(Login, AStoredPasswordIsKeptAndItsLineEndIgnored)
{
    // The line end is added on purpose: the login below succeeds only if it is not taken as part
    // of the hash.
    writeFile(configDir.filePath("password"), RelmoWebServerAuth::hashPassword("s3cret-pass").toUtf8() + "\n");
    startServer();
    EXPECT_FALSE(QFile::exists(configDir.filePath("initial-password")));
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, "admin:s3cret-pass")).status, 200);
    EXPECT_TRUE(server->initialPasswordHint().isEmpty());
}

TEST_F(Login, Matrix)
{
    writeFile(configDir.filePath("password"), RelmoWebServerAuth::hashPassword("pa:ss:word").toUtf8());
    startServer();
    // The cases are answered each on its own: the back-off (tested by
    // itself) gives them all free failures here.
    RelmoLoginBackoff::Policy lenient;
    // Many cases below fail on purpose and come from the same client. With 1000 free failures, an
    // earlier case cannot change the answer to a later one.
    lenient.freeFailures = 1000;
    server->auth()->backoff() = RelmoLoginBackoff(lenient);
    const QByteArray key = apiKey();
    // A case sets either auth, which makeRequest encodes as a Basic header, or extra for a header
    // written by hand; one sets both, to show that a wrong key does not spoil a right password. In
    // "admin:pa:ss:word" the user name ends at the first colon and the rest is the password. The
    // header name and the scheme ignore case, but the key does not. The UPnP description is open
    // at its two exact paths, and the same file name elsewhere still needs a login.
    struct Case {
        const char *what;
        QByteArray path;
        QByteArray auth;   // user:password
        QByteArray extra;  // header lines
        int status;
    } cases[] = {
        {"no credentials", "/v2/settings", "", "", 401},
        {"right password with ':'", "/v2/settings", "admin:pa:ss:word", "", 200},
        {"wrong password", "/v2/settings", "admin:pa:ss:wor", "", 401},
        {"other user", "/v2/settings", "root:pa:ss:word", "", 401},
        {"lower-case scheme", "/v2/settings", "", "Authorization: basic " + QByteArray("admin:pa:ss:word").toBase64() + "\r\n", 200},
        {"scheme without token", "/v2/settings", "", "Authorization: Basic\r\n", 401},
        {"bad base64", "/v2/settings", "", "Authorization: Basic !!!\r\n", 401},
        {"no colon", "/v2/settings", "", "Authorization: Basic " + QByteArray("admin").toBase64() + "\r\n", 401},
        {"api key", "/v2/settings", "", "X-API-KEY: " + key + "\r\n", 200},
        {"api key, lower-case name", "/v2/settings", "", "x-api-key: " + key + "\r\n", 200},
        {"api key in other case", "/v2/settings", "", "X-API-KEY: " + key.toUpper() + "\r\n", 401},
        {"wrong key", "/v2/settings", "", "X-API-KEY: nope\r\n", 401},
        {"wrong key, right password", "/v2/settings", "admin:pa:ss:word", "X-API-KEY: nope\r\n", 200},
        {"401 before the redirect", "/", "", "", 401},
        {"redirect after login", "/", "admin:pa:ss:word", "", 302},
        {"upnp description", "/relmo-ndi_upnp_ssdp_1.xml", "", "", 302},
        {"upnp description file", "/files/relmo-ndi_upnp_ssdp_1.xml", "", "", 200},
        {"upnp name elsewhere", "/v2/video/device/relmo-ndi_upnp_ssdp_1.xml", "", "", 401},
        {"other files", "/files/", "", "", 401},
    };
    for (const Case &c : cases) {
        const HttpReply reply = sendRaw(port, makeRequest("GET", c.path, {}, c.auth, c.extra));
        EXPECT_EQ(reply.status, c.status) << c.what;
        // A 401 has to carry this challenge, since it is what makes a browser ask for credentials.
        if (c.status == 401) {
            EXPECT_EQ(reply.header("WWW-Authenticate"), "Basic realm=\"ZUK Relmo|NDI 3G\"") << c.what;
        }
    }
}

// The steps build on each other on one server: refused changes, the limits of the initial
// password, an accepted change, and a change after the file is gone. Moving a step changes what
// the later ones find.
TEST_F(Login, PasswordChange)
{
    startServer({}, nullptr, true);
    RelmoWebServerAuth *auth = server->auth();
    QString message;
    // Each refused change has one thing wrong, so its message shows which check stopped it: here
    // the user name, then the current password, then a new password of 5 characters where 8 are
    // needed.
    EXPECT_FALSE(auth->updatePassword("root", QString::fromUtf8(password), "new-password", message));
    EXPECT_EQ(message, "Username 'root' is not recognized.");
    EXPECT_FALSE(auth->updatePassword("admin", "wrong", "new-password", message));
    EXPECT_EQ(message, "Incorrect password, please try again.");
    EXPECT_FALSE(auth->updatePassword("admin", QString::fromUtf8(password), "short", message));
    EXPECT_EQ(message, "The new password must have at least 8 characters.");
    // The refused attempts must leave the initial password in force, and its file in place.
    EXPECT_TRUE(QFile::exists(configDir.filePath("initial-password")));
    // While the initial password is in force it opens the user interface and
    // the password change, and no other operation.
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, adminAuth())).status, 403);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/buildInfo", {}, adminAuth())).status, 200);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/index.html", {}, adminAuth())).status, 200);
    // The initial password has at least 16 characters, so it passes the length check and what
    // stops it here is being equal to the current one.
    EXPECT_FALSE(auth->updatePassword("admin", QString::fromUtf8(password), QString::fromUtf8(password), message));
    EXPECT_EQ(message, "The new password must differ from the current one.");

    ASSERT_TRUE(auth->updatePassword("admin", QString::fromUtf8(password), "longer password", message));
    EXPECT_EQ(message, "Password successfully updated.");
    // The file is replaced whole: the new hash and its line end, nothing of the old.
    const QByteArray stored = readFile(configDir.filePath("password"));
    // One line end in the whole file, at its very end, means that a single line is stored.
    EXPECT_TRUE(stored.startsWith("$argon2id$") && stored.endsWith("\n") && stored.count('\n') == 1);
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(QString::fromUtf8(stored.trimmed()), "longer password"));
    EXPECT_EQ(fileMode(configDir.filePath("password")), mode_t(0600));
    EXPECT_FALSE(QFile::exists(configDir.filePath("initial-password")));
    // adminAuth() still sends the initial password. The answer moves from 403 to 401 because that
    // password is no longer accepted at all.
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, adminAuth())).status, 401);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, "admin:longer password")).status, 200);

    // After the file was deleted (its folder still there) a change creates it.
    QFile::remove(configDir.filePath("password"));
    // The current password is accepted although its file is gone, so the check must not depend on
    // reading the file at this moment.
    ASSERT_TRUE(auth->updatePassword("admin", "longer password", "third password", message));
    EXPECT_TRUE(RelmoWebServerAuth::verifyHash(QString::fromUtf8(readFile(configDir.filePath("password")).trimmed()),
                                               "third password"));
}

TEST_F(Login, AnEmptyPasswordFileGetsAnInitialPassword)
{
    // Spaces and a line end count as empty. Taken as a stored hash, they would leave no password
    // that could sign in.
    writeFile(configDir.filePath("password"), "  \n");
    startServer({}, nullptr, true);
    EXPECT_GE(password.size(), 16);
    // Without credentials the answer is 401. The same path through get() below gives 403, the sign
    // that it was signed in with the initial password.
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings")).status, 401);
    EXPECT_EQ(get("/v2/buildInfo").status, 200);
    EXPECT_EQ(get("/v2/settings").status, 403);
}

TEST_F(Login, APersonAtABrowserGetsPagesProgramsGetTheirReplies)
{
    writeFile(configDir.filePath("password"), RelmoWebServerAuth::hashPassword("s3cret-pass").toUtf8() + "\n");
    startServer();
    const QByteArray page = "Accept: text/html,application/xhtml+xml\r\n";
    // The script sends the same Accept line as the page load, so X-Requested-With alone has to
    // make the difference between the first two cases.
    struct Case {
        const char* what;
        QByteArray extra;
        bool wantsPage;
    };
    const Case cases[] = {
        {"a page load", page, true},
        {"a script of the interface", page + "X-Requested-With: XMLHttpRequest\r\n", false},
        {"a program", "Accept: application/json\r\n", false},
    };
    for (const Case& c : cases) {
        const HttpReply reply = sendRaw(port, makeRequest("GET", "/index.html", {}, "admin:wrong-pass", c.extra));
        // The back-off is not loosened in this test, so these three failed sign-ins have to fit
        // within its free failures for each to be answered with 401.
        EXPECT_EQ(reply.status, 401) << c.what;
        EXPECT_TRUE(reply.header("WWW-Authenticate").startsWith("Basic realm=")) << c.what;
        // Comparing with wantsPage checks both directions: the page is there for a browser and
        // absent for the other two.
        EXPECT_EQ(reply.body.contains("<h1>Not signed in</h1>"), c.wantsPage) << c.what;
        // This constrains page loads only; for the other cases the condition is false whatever the
        // body holds.
        EXPECT_FALSE(c.wantsPage && reply.body.contains("QHttpEngine")) << c.what;
    }
    // The page quotes the service's message as text.
    const QByteArray paused = RelmoFileHandler::signInPage(429, "try again in <b>5</b> s.");
    EXPECT_TRUE(paused.contains("<h1>Sign-in paused</h1>"));
    EXPECT_TRUE(paused.contains("try again in &lt;b&gt;5&lt;/b&gt; s."));
    // The whole page is searched, so its own markup must not use this tag either.
    EXPECT_FALSE(paused.contains("<b>"));
}
