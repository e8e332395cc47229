// What a client cannot make the server do: read files outside its roots,
// smuggle a second body length, hold every connection with slow requests,
// miss a refusal because it sent its body first, or frame the pages.
#include <QDir>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <memory>
#include <vector>

#include "relmorequestcheck.h"
#include "webfixture.h"

namespace {

// Sends `request` on `count` connections at once; the replies in order.
QList<HttpReply> sendTogether(quint16 port, const QByteArray &request, int count)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    QList<QByteArray> raw;
    for (int i = 0; i < count; ++i) {
        sockets.emplace_back(new QTcpSocket);
        raw.append(QByteArray());
        QTcpSocket *socket = sockets.back().get();
        QObject::connect(socket, &QTcpSocket::connected, [socket, request] { socket->write(request); });
        QObject::connect(socket, &QTcpSocket::readyRead, [socket, &raw, i] { raw[i] += socket->readAll(); });
        socket->connectToHost("127.0.0.1", port);
    }
    QElapsedTimer clock;
    clock.start();
    auto open = [&] {
        for (const auto &socket : sockets)
            if (socket->state() != QAbstractSocket::UnconnectedState)
                return true;
        return false;
    };
    while (open() && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QList<HttpReply> replies;
    for (int i = 0; i < count; ++i) {
        HttpReply reply;
        reply.raw = raw[i];
        const int line = raw[i].indexOf(' ');
        reply.status = line > 0 ? raw[i].mid(line + 1, 3).toInt() : 0;
        replies.append(reply);
    }
    return replies;
}

// Sends `head`, then one byte of `trickle` every 50 ms until the server
// closes the connection (true) or `ms` have passed (false); `seen` gets
// what the server sent.
bool trickleUntilClosed(quint16 port, const QByteArray &head, const QByteArray &trickle, int ms, QByteArray *seen)
{
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    if (!socket.waitForConnected(10000))
        return false;
    socket.write(head);
    QElapsedTimer clock;
    clock.start();
    int at = 0;
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < ms) {
        socket.write(trickle.mid(at++ % trickle.size(), 1));
        socket.flush();
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < 50 && socket.state() == QAbstractSocket::ConnectedState)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        *seen += socket.readAll();
    }
    *seen += socket.readAll();
    return socket.state() != QAbstractSocket::ConnectedState;
}

}  // namespace

TEST(RequestCheck, PlainRelativePaths)
{
    const struct {
        const char *path;
        bool plain;
    } cases[] = {
        {"", true},           {"index.html", true},    {"js/app.js", true},   {"js/", true},
        {"/etc/passwd", false}, {"a//b", false},       {"//", false},         {"a/./b", false},
        {"a/../b", false},    {"..", false},           {".", false},          {"a\\b", false},
        {"a/b/", true},       {"a/b//", false},        {"/", false},          {"...", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RelmoRequestCheck::isPlainRelativePath(QString::fromUtf8(c.path)), c.plain) << c.path;
    EXPECT_FALSE(RelmoRequestCheck::isPlainRelativePath(QStringLiteral("index.html") + QChar(0)));
}

TEST(RequestCheck, ContentLengthAndTransferCoding)
{
    const struct {
        const char *head;
        int status;
        qint64 length;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: a", 0, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: 12", 0, 12},
        {"PUT / HTTP/1.1\r\ncontent-length:\t7 ", 0, 7},
        {"PUT / HTTP/1.1\r\nContent-Length: 0", 0, 0},
        {"PUT / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 5", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: 5\r\ncontent-LENGTH: 6", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length : 5\r\nContent-Length: 6", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: +2", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: -1", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: 0x10", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: 1 2", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: ", 400, -1},
        {"PUT / HTTP/1.1\r\nContent-Length: 9999999999999999999", 400, -1},
        {"PUT / HTTP/1.1\r\nTransfer-Encoding: chunked", 501, -1},
    };
    for (const auto &c : cases) {
        const RelmoRequestCheck::HeadCheck check = RelmoRequestCheck::checkHead(c.head);
        EXPECT_EQ(check.status, c.status) << c.head;
        if (c.status == 0) {
            EXPECT_EQ(check.contentLength, c.length) << c.head;
        }
    }
}

// Header lines are "name: value" and nothing else: a folded line, a line
// without a colon, a name that is no token, a bare CR or LF and a NUL are
// refused before anything parses the head (a folded "content-length" taken
// as a header of its own would give the request a body).
TEST(RequestCheck, StrictHeaderLineSyntax)
{
    const struct {
        QByteArray head;
        int status;
    } cases[] = {
        {"PUT / HTTP/1.1\r\nX-A: 1\r\n content-length: 22", 400},
        {"PUT / HTTP/1.1\r\nX-A: 1\r\n\tcontent-length: 22", 400},
        {"GET / HTTP/1.1\r\n Host: a", 400},
        {"GET / HTTP/1.1\r\nHost: a\r\nno colon here", 400},
        {"GET / HTTP/1.1\r\n: empty name", 400},
        {"GET / HTTP/1.1\r\nHost : a", 400},
        {"GET / HTTP/1.1\r\nHo st: a", 400},
        {"GET / HTTP/1.1\r\nHost: a\nX-B: 2", 400},
        {"GET / HTTP/1.1\nHost: a", 400},
        {"GET / HTTP/1.1\r\nHost: a\rX-B: 2", 400},
        {QByteArray("GET / HTTP/1.1\r\nHost: a\0b", 25), 400},
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\nX: 1", 400},
        // Well-formed lines pass: a value may hold colons, spaces and tabs,
        // names any token character.
        {"GET / HTTP/1.1\r\nHost: a:8080\r\nX-Odd!#$%&'*+.^_`|~: v\t w", 0},
        {"GET / HTTP/1.1\r\nX-Empty:", 0},
        {"GET / HTTP/1.1", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RelmoRequestCheck::checkHead(c.head).status, c.status) << c.head.toStdString();
    // Header lines are bounded in number (each costs the parser): 431 beyond.
    QByteArray many = "GET / HTTP/1.1";
    for (int i = 0; i < RelmoRequestCheck::kMaxHeaderLines; ++i)
        many += "\r\nX-" + QByteArray::number(i) + ": v";
    EXPECT_EQ(RelmoRequestCheck::checkHead(many).status, 0);
    EXPECT_EQ(RelmoRequestCheck::checkHead(many + "\r\nX-Last: v").status, 431);
}

// Header names are written in their usual capitals, in place and only up to
// the head's end: values, the request line and a body are left as they are.
TEST(RequestCheck, HeaderNamesGetTheirUsualCapitals)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"PUT /v2/a HTTP/1.1\r\ncontent-length: 5\r\nhost: x", "PUT /v2/a HTTP/1.1\r\nContent-Length: 5\r\nHost: x"},
        {"PUT /x HTTP/1.1\r\nCONTENT-LENGTH: 5\r\nx-api-key: AbC", "PUT /x HTTP/1.1\r\nContent-Length: 5\r\nX-Api-Key: AbC"},
        {"get /lower HTTP/1.1\r\nx-requested-with: XMLHttpRequest", "get /lower HTTP/1.1\r\nX-Requested-With: XMLHttpRequest"},
        {"GET / HTTP/1.1\r\nnot a header line\r\naccept: text/html", "GET / HTTP/1.1\r\nnot a header line\r\nAccept: text/html"},
        {"GET / HTTP/1.1", "GET / HTTP/1.1"},
    };
    for (const auto &c : cases) {
        QByteArray bytes(c.in);
        RelmoRequestCheck::canonicalizeHeaderNames(bytes, bytes.size());
        EXPECT_EQ(bytes, QByteArray(c.out)) << c.in;
    }
    // The body after the empty line keeps its bytes.
    QByteArray request("PUT / HTTP/1.1\r\ncontent-length: 9\r\n\r\nbody: abc");
    const int headEnd = request.indexOf("\r\n\r\n");
    RelmoRequestCheck::canonicalizeHeaderNames(request, headEnd);
    EXPECT_EQ(request, QByteArray("PUT / HTTP/1.1\r\nContent-Length: 9\r\n\r\nbody: abc"));
}

class Security : public WebServerTest {};

// Absolute, doubled, encoded and climbing names, and links out of a root,
// are 404 in both roots; links inside a root are served.
TEST_F(Security, NamesStayInsideTheirRoot)
{
    startServer();
    writeFile(htmlDir.filePath("sub/inner.txt"), "inner");
    writeFile(configDir.filePath("apikey"), "secret-key");
    ASSERT_TRUE(QFile::link(configDir.filePath("apikey"), htmlDir.filePath("out")));
    ASSERT_TRUE(QFile::link("/etc", htmlDir.filePath("up")));
    ASSERT_TRUE(QFile::link(htmlDir.filePath("relmo-ndi_upnp_ssdp_1.xml"), htmlDir.filePath("inside")));
    ASSERT_TRUE(QFile::link(configDir.filePath("apikey"), webRoot.filePath("leak")));
    ASSERT_TRUE(QFile::link("/tmp", webRoot.filePath("tmp")));
    const QByteArray config = QFile::encodeName(configDir.path());
    const QList<QByteArray> refused = {
        "//etc/passwd", "/%2fetc/passwd", "/%2Fetc/shadow", "/files//etc/passwd", "/files/%2fetc/passwd", "//tmp/",
        "/%2ftmp/", "//" + config + "/apikey", "/files/" + config + "/apikey", "/files/out", "/files/up/passwd",
        "/files/up/", "/leak", "/tmp/", "/files/sub/./inner.txt", "/files/sub//inner.txt", "/files/sub%5cinner.txt",
        "/index.html%00", "/index.html/", "/files/..", "/%2e%2e/%2e%2e/etc/passwd", "/files/sub/%2e%2e/out",
        "/files/%2e%2e/" + QFile::encodeName(QFileInfo(htmlDir.path()).fileName()) + "/inside"};
    for (const QByteArray &path : refused) {
        const HttpReply reply = get(path);
        EXPECT_EQ(reply.status, 404) << path.constData();
        EXPECT_FALSE(reply.body.contains("root:")) << path.constData();
        EXPECT_FALSE(reply.body.contains("secret-key")) << path.constData();
    }
    EXPECT_EQ(get("/files/sub/inner.txt").body, "inner");
    EXPECT_EQ(get("/files/inside").body, "<root>upnp</root>");
    const HttpReply listing = get("/files/");
    EXPECT_EQ(listing.status, 200);
    EXPECT_TRUE(listing.body.contains("inside")) << listing.body.constData();
    EXPECT_TRUE(listing.body.contains("sub/")) << listing.body.constData();
    EXPECT_FALSE(listing.body.contains("\"out\"")) << listing.body.constData();
    EXPECT_FALSE(listing.body.contains("up/")) << listing.body.constData();
    EXPECT_EQ(get("/files/sub/").status, 200);
}

TEST_F(Security, BodyLengthMustBeOneNumber)
{
    startServer();
    const QByteArray body = "{\"statsLogging\": true}";
    const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    const QByteArray head = "PUT /v2/debug HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\nAuthorization: Basic "
                            + adminAuth().toBase64() + "\r\n";
    QByteArray manyLines;
    for (int i = 0; i < RelmoRequestCheck::kMaxHeaderLines; ++i)
        manyLines += "X-Line-" + QByteArray::number(i) + ": v\r\n";
    const struct {
        const char *what;
        QByteArray headers;
        int status;
    } cases[] = {
        {"one length", length, 200},
        {"too many header lines", manyLines + length, 431},
        {"two equal lengths", length + length, 400},
        {"two lengths", length + "Content-Length: 2\r\n", 400},
        {"a sign", "Content-Length: +" + QByteArray::number(body.size()) + "\r\n", 400},
        {"not a number", "Content-Length: twenty\r\n", 400},
        {"chunked", "Transfer-Encoding: chunked\r\n" + length, 501},
    };
    for (const auto &c : cases) {
        const HttpReply reply = sendRaw(port, head + c.headers + "\r\n" + body);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_TRUE(reply.complete) << c.what;
    }
}

// A client that writes its whole request before it reads still gets the
// refusal, not a reset connection.
TEST_F(Security, RefusalsReachClientsThatSendTheirBodyFirst)
{
    startServer();
    const QByteArray json = "{\"statsLogging\": \"" + QByteArray(12 * 1024 * 1024, 'x') + "\"}";
    for (int round = 0; round < 3; ++round) {
        const HttpReply tooLarge = sendBodyFirst(port, makeRequest("PUT", "/v2/debug", json, adminAuth()));
        EXPECT_EQ(tooLarge.status, 413) << round;
        EXPECT_TRUE(tooLarge.complete) << round;
        const QByteArray filler = "X-Filler: " + QByteArray(17 * 1024, 'a') + "\r\n";
        const HttpReply headers =
            sendBodyFirst(port, makeRequest("PUT", "/v2/debug", QByteArray(512 * 1024, 'y'), adminAuth(), filler));
        EXPECT_EQ(headers.status, 431) << round;
        EXPECT_TRUE(headers.complete) << round;
    }
}

// A reply given before the request has arrived whole (here the login's)
// reaches a client that sends its whole body before it reads.
TEST_F(Security, EarlyRepliesReachClientsStillSending)
{
    startServer();
    const QByteArray json = "{\"statsLogging\": \"" + QByteArray(900 * 1024, 'x') + "\"}";
    for (int round = 0; round < 3; ++round) {
        const HttpReply reply = sendBodyFirst(port, makeRequest("PUT", "/v2/debug", json));
        EXPECT_EQ(reply.status, 401) << round;
        EXPECT_TRUE(reply.complete) << round;
    }
    EXPECT_EQ(put("/v2/debug", "{\"statsLogging\": true}").status, 200);
}

// Header names in lower case, as some HTTP clients write them, with the body
// arriving after the head: the body is read whole, as with the usual names.
TEST_F(Security, LowerCaseHeaderNamesKeepTheBody)
{
    startServer();
    for (const bool lower : {false, true}) {
        QByteArray request = makeRequest("PUT", "/v2/debug", "{\"statsLogging\": true}", adminAuth());
        if (lower)
            request.replace("Content-Length:", "content-length:").replace("Content-Type:", "content-type:");
        const int headEnd = request.indexOf("\r\n\r\n") + 4;
        const HttpReply whole = sendRaw(port, request);
        EXPECT_EQ(whole.status, 200) << lower;
        // The head in two pieces, then the body on its own.
        const HttpReply pieces = sendRaw(port, {request.left(12), request.mid(12, headEnd - 12), request.mid(headEnd)});
        EXPECT_EQ(pieces.status, 200) << lower << " " << pieces.raw.constData();
    }
}

TEST_F(Security, EveryReplyForbidsFramingAndForeignContent)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 1;
    startServer({}, &limits);
    const QList<HttpReply> replies = {
        get("/index.html"),
        get("/api/index.html"),
        get("/nothing-here"),
        get("/"),
        sendRaw(port, makeRequest("GET", "/v2/settings")),
        get("/v2/settings"),
        put("/v2/debug", "{}"),
        put("/v2/debug", "[1"),
        sendRaw(port, makeRequest("PUT", "/v2/debug", "{}", adminAuth(), "Content-Length: 2\r\n")),
    };
    for (const HttpReply &reply : replies) {
        EXPECT_EQ(reply.header("X-Frame-Options"), "DENY") << reply.statusLine.constData();
        EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff") << reply.statusLine.constData();
        EXPECT_EQ(reply.header("Content-Security-Policy"), RelmoHttpTcpSocket::kContentSecurityPolicy)
            << reply.statusLine.constData();
    }
    const HttpReply api = get("/api/index.html");
    EXPECT_EQ(api.status, 200);
    EXPECT_EQ(api.header("Content-Security-Policy"), RelmoHttpTcpSocket::kContentSecurityPolicy);
    // The refusal beyond the connection limit as well (the one connection
    // is under way: its body is still to come).
    QTcpSocket held;
    held.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(held.waitForConnected(5000));
    QByteArray partial = makeRequest("PUT", "/v2/debug", "{\"statsLogging\": true}", adminAuth());
    partial.chop(5);
    held.write(partial);
    while (server->httpServer()->openConnections() < 1)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const HttpReply busy = get("/index.html");
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.header("X-Frame-Options"), "DENY");
}

// A head that never ends and a body that crawls are cut off by their own
// limits, although a byte arrives well within the idle time.
TEST_F(Security, SlowHeadsAndBodiesAreCutOff)
{
    RelmoHttpLimits limits;
    limits.headDeadlineMs = 300;
    limits.minBodyBytesPerSecond = 10000;
    limits.bodyRateWindowMs = 300;
    startServer({}, &limits);
    QByteArray seen;
    EXPECT_TRUE(trickleUntilClosed(port, "GET /v2/settings HTTP/1.1\r\n", "X-Slow: 1\r\n", 30000, &seen));
    EXPECT_TRUE(seen.isEmpty()) << seen.constData();
    seen.clear();
    const QByteArray head = "PUT /v2/debug HTTP/1.1\r\nContent-Type: application/json\r\nAuthorization: Basic "
                            + adminAuth().toBase64() + "\r\nContent-Length: 100000\r\n\r\n";
    EXPECT_TRUE(trickleUntilClosed(port, head, " ", 30000, &seen));
    EXPECT_TRUE(seen.isEmpty()) << seen.constData();
    // A request that arrives at once is untouched by both.
    EXPECT_EQ(put("/v2/debug", "{\"statsLogging\": true}").status, 200);
}

TEST_F(Security, OneAddressCannotTakeEveryConnection)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 10;
    limits.maxConnectionsPerAddress = 2;
    limits.reservedConnections = 0;  // the address bound decides
    startServer({}, &limits);
    // Two requests of one address under way (their bodies still to come):
    // a third from there is refused, another address is served.
    QByteArray partial = makeRequest("PUT", "/v2/debug", "{\"statsLogging\": true}", adminAuth());
    partial.chop(5);
    QTcpSocket a, b;
    for (QTcpSocket *s : {&a, &b}) {
        s->connectToHost("127.0.0.1", port);
        ASSERT_TRUE(s->waitForConnected(5000));
        s->write(partial);
    }
    ASSERT_TRUE(serveUntil([&] {
        return server->httpServer()->openConnections() == 2 && server->httpServer()->waitingConnections() == 0;
    }));
    EXPECT_EQ(get("/v2/settings").status, 503);
    const HttpReply other = sendRawFrom("127.0.0.2", port, makeRequest("GET", "/v2/settings", {}, adminAuth()));
    EXPECT_EQ(other.status, 200);
    a.abort();
    waitForOpenConnectionsAtMost(1);
    EXPECT_EQ(get("/v2/settings").status, 200);
    b.abort();
    waitForOpenConnectionsAtMost(0);
    // Silent connections of an address make room for its newcomer: the
    // address's own oldest one is closed.
    QTcpSocket c, d;
    ASSERT_NO_FATAL_FAILURE(openTwoConnections(c, d));
    EXPECT_EQ(get("/v2/settings").status, 200);
    EXPECT_EQ(server->httpServer()->evictedConnections(), 1);
    EXPECT_EQ(RelmoConnectionManager::clientKey(QHostAddress("::ffff:127.0.0.2")), "127.0.0.2");
    EXPECT_EQ(RelmoConnectionManager::clientKey(QHostAddress("2001:db8:1:2:3:4:5:6")),
              RelmoConnectionManager::clientKey(QHostAddress("2001:db8:1:2:ffff::1")));
}

// Full rounds of as many requests as the limit allows: none is refused,
// since a connection stops counting the moment its socket closes.
TEST_F(Security, ConnectionsStopCountingWhenClosed)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 8;
    limits.maxConnectionsPerAddress = 8;
    limits.reservedConnections = 0;
    startServer({}, &limits);
    const QByteArray request = makeRequest("GET", "/v2/settings", {}, adminAuth());
    for (int round = 0; round < 10; ++round) {
        const QList<HttpReply> replies = sendTogether(port, request, limits.maxConnections);
        for (const HttpReply &reply : replies)
            EXPECT_EQ(reply.status, 200) << round << ' ' << reply.raw.left(40).constData();
        EXPECT_EQ(server->httpServer()->openConnections(), 0) << round;
    }
}

// A client that asks for a large file and reads none of it does not keep
// its connection: the reply stops leaving and the idle time ends it.
TEST_F(Security, UnreadRepliesEndAfterTheIdleTime)
{
    RelmoHttpLimits limits;
    limits.idleTimeoutMs = 300;
    startServer({}, &limits);
    writeFile(webRoot.filePath("big.bin"), QByteArray(48 * 1024 * 1024, 'z'));
    QTcpSocket reader;
    reader.setReadBufferSize(1024);
    reader.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(reader.waitForConnected(5000));
    reader.write(makeRequest("GET", "/big.bin", {}, adminAuth()));
    QElapsedTimer clock;
    clock.start();
    while (server->httpServer()->openConnections() == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    while (server->httpServer()->openConnections() > 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(server->httpServer()->openConnections(), 0);
}
