// The web server: redirects, web root and html directory, bodies that arrive
// in pieces, the limits on headers, bodies, idle connections and the
// number of connections, and the pace of the drain after a refusal.
#include <QDir>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "webfixture.h"

class Server : public WebServerTest {};

TEST_F(Server, RedirectsAndFiles)
{
    startServer();
    const struct {
        QByteArray path;
        int status;
        QByteArray location;
        QByteArray body;
    } cases[] = {
        {"/", 302, "/index.html", ""},
        {"/index.html", 200, "", "<html>entry</html>"},
        {"/api", 302, "/api/index.html", ""},
        {"/api/", 302, "/api/index.html", ""},
        {"/api/index.html", 200, "", "<html>api</html>"},
        {"/relmo-ndi_upnp_ssdp_1.xml", 302, "/files/relmo-ndi_upnp_ssdp_1.xml", ""},
        {"/files/relmo-ndi_upnp_ssdp_1.xml", 200, "", "<root>upnp</root>"},
        {"/files/nothing", 404, "", ""},
        {"/nothing-here", 404, "", ""},
        {"/files/../index.html", 404, "", ""},
        {"/files/%2e%2e/index.html", 404, "", ""},
        {"/V2/settings", 404, "", ""},
    };
    for (const auto &c : cases) {
        const HttpReply reply = get(c.path);
        EXPECT_EQ(reply.status, c.status) << c.path.constData();
        if (!c.location.isEmpty()) {
            EXPECT_EQ(reply.header("Location"), c.location) << c.path.constData();
        }
        if (!c.body.isEmpty()) {
            EXPECT_EQ(reply.body, c.body) << c.path.constData();
        }
    }
    const HttpReply listing = get("/files/");
    EXPECT_EQ(listing.status, 200);
    EXPECT_TRUE(listing.body.contains("relmo-ndi_upnp_ssdp_1.xml"));
}

TEST_F(Server, EmbeddedWebRootServesTheApiDescription)
{
    ensureCoreApplication();
    RelmoWebServer embedded(configDir.path(), QSharedPointer<OpenAPI::OAIDefaultApiHandler>(new OpenAPI::OAIDefaultApiHandler),
                            QHostAddress::LocalHost, 0, ":/www");
    ASSERT_TRUE(embedded.start());
    const QByteArray pass = readFile(configDir.filePath("initial-password")).trimmed();
    const HttpReply reply = sendRaw(embedded.serverPort(), makeRequest("GET", "/api/openapi.yaml", {}, "admin:" + pass));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body.contains("openapi: \"3.0.1\""));
    for (const char *page : {"/index.html", "/api/index.html", "/api/api-browser.js", "/api/swagger-ui/swagger-ui-bundle.js",
                             "/js/app.js", "/css/relmo.css", "/img/relmo.svg"}) {
        const HttpReply ui = sendRaw(embedded.serverPort(), makeRequest("GET", page, {}, "admin:" + pass));
        EXPECT_EQ(ui.status, 200) << page;
        EXPECT_FALSE(ui.body.isEmpty()) << page;
    }
}

TEST_F(Server, BodyInPiecesIsRoutedOnceComplete)
{
    startServer();
    QByteArray request = makeRequest("PUT", "/v2/debug", "{\"statsLogging\": true}", adminAuth());
    const int cut = request.indexOf("\r\n\r\n") + 4;
    const HttpReply reply =
        sendRaw(port, QList<QByteArray>{request.left(cut - 2), request.mid(cut - 2, 6), request.mid(cut + 4)});
    EXPECT_EQ(reply.status, 200);
    // Content-Length 0 is routed at once.
    EXPECT_EQ(put("/v2/video/previews", "").status, 400);
}

TEST_F(Server, OversizedHeadersAre431)
{
    startServer();
    const QByteArray filler = "X-Filler: " + QByteArray(17 * 1024, 'a') + "\r\n";
    const HttpReply reply = sendRaw(port, makeRequest("GET", "/v2/settings", {}, adminAuth(), filler));
    EXPECT_EQ(reply.status, 431);
    // Also when the header block never ends.
    const HttpReply endless = sendRaw(port, QByteArray("GET /v2/settings HTTP/1.1\r\n") + QByteArray(20000, 'b'));
    EXPECT_EQ(endless.status, 431);
    // Headers just under the limit pass.
    const QByteArray fits = "X-Filler: " + QByteArray(15 * 1024, 'a') + "\r\n";
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, adminAuth(), fits)).status, 200);
}

TEST_F(Server, IdleAndUnfinishedRequestsAreClosed)
{
    RelmoHttpLimits limits;
    limits.idleTimeoutMs = 200;
    startServer({}, &limits);
    // Headers never finished, and a body shorter than declared: both closed
    // without a reply, and nothing routed.
    const HttpReply headers = sendRaw(port, QByteArray("GET /v2/settings HTTP/1.1\r\n"), 10000);
    EXPECT_TRUE(headers.complete);
    EXPECT_TRUE(headers.raw.isEmpty());
    QByteArray partial = makeRequest("PUT", "/v2/debug", "{\"statsLogging\": true}", adminAuth());
    partial.chop(5);
    const HttpReply body = sendRaw(port, partial, 10000);
    EXPECT_TRUE(body.complete);
    EXPECT_TRUE(body.raw.isEmpty());
}

// At the cap, a connection that has sent no request yet makes room for a
// newcomer; connections whose request is under way are never cut, and
// beyond them a newcomer is answered 503.
TEST_F(Server, ConnectionCountIsBounded)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 2;
    limits.reservedConnections = 0;
    startServer({}, &limits);
    QTcpSocket a, b;
    ASSERT_NO_FATAL_FAILURE(openTwoConnections(a, b));
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, adminAuth()), 5000).status, 200);
    EXPECT_EQ(server->httpServer()->evictedConnections(), 1);
    waitForOpenConnectionsAtMost(1);
    a.abort();
    b.abort();
    waitForOpenConnectionsAtMost(0);

    // Two requests whose bodies are still to come.
    QByteArray partial = makeRequest("PUT", "/v2/debug", "{\"statsLogging\": true}", adminAuth());
    partial.chop(5);
    QTcpSocket c, d;
    for (QTcpSocket *s : {&c, &d}) {
        s->connectToHost("127.0.0.1", port);
        ASSERT_TRUE(s->waitForConnected(5000));
        s->write(partial);
    }
    // Both heads are in and their logins passed: nothing left to cut.
    while (server->httpServer()->openConnections() < 2 || server->httpServer()->waitingConnections() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const HttpReply refused = sendRaw(port, makeRequest("GET", "/v2/settings", {}, adminAuth()), 5000);
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.complete);
    EXPECT_EQ(c.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(d.state(), QAbstractSocket::ConnectedState);
    c.abort();
    waitForOpenConnectionsAtMost(1);
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2/settings", {}, adminAuth())).status, 200);
}

// Clients that connect and send their whole request while the server is busy
// elsewhere are all accepted in one go: a newcomer beyond the cap cuts none
// of those whose request is already there; it is answered 503 at worst, and
// every request gets a reply.
TEST_F(Server, RequestsAlreadySentAreNotCutForNewcomers)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 4;
    limits.maxConnectionsPerAddress = 16;
    limits.reservedConnections = 0;
    startServer({}, &limits);
    const QByteArray request = makeRequest("GET", "/v2/settings", {}, adminAuth());
    // The server's event loop does not run while the clients connect and
    // send: the kernel completes the connections and holds their requests.
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < 7; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket &client = *clients.back();
        client.connectToHost("127.0.0.1", port);
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(request);
        ASSERT_TRUE(client.waitForBytesWritten(5000));
    }
    QVector<QByteArray> replies(int(clients.size()));
    QElapsedTimer clock;
    clock.start();
    auto allDone = [&] {
        for (const auto &client : clients)
            if (client->state() == QAbstractSocket::ConnectedState)
                return false;
        return true;
    };
    while (!allDone() && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (size_t i = 0; i < clients.size(); ++i)
            replies[int(i)] += clients[i]->readAll();
    }
    for (size_t i = 0; i < clients.size(); ++i) {
        replies[int(i)] += clients[i]->readAll();
        // A connection cut for a newcomer ends without a byte of reply.
        const QByteArray status = replies[int(i)].mid(9, 3);
        EXPECT_TRUE(replies[int(i)].startsWith("HTTP/1.") && (status == "200" || status == "503"))
            << i << ": " << replies[int(i)].left(40).constData();
    }
    // The first four were in before any newcomer.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(replies[i].mid(9, 3), "200") << i;
    EXPECT_EQ(server->httpServer()->evictedConnections(), 0);
}

// A connection that sends nothing, or its head a byte now and then, is cut
// once the head deadline has passed since it was accepted.
TEST_F(Server, SilentConnectionsEndAtTheHeadDeadline)
{
    RelmoHttpLimits limits;
    limits.headDeadlineMs = 300;
    startServer({}, &limits);
    QTcpSocket silent;
    silent.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(silent.waitForConnected(5000));
    QElapsedTimer clock;
    clock.start();
    while (silent.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        silent.waitForReadyRead(10);
    }
    EXPECT_NE(silent.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(silent.readAll(), QByteArray());
}

// HEAD is answered with the headers of GET and no body.
TEST_F(Server, HeadRepliesCarryNoBody)
{
    startServer();
    writeFile(webRoot.filePath("page.html"), QByteArray(5000, 'p'));
    const HttpReply full = sendRaw(port, makeRequest("GET", "/page.html", {}, adminAuth()));
    const HttpReply head = sendRaw(port, makeRequest("HEAD", "/page.html", {}, adminAuth()));
    ASSERT_EQ(full.status, 200);
    EXPECT_EQ(full.body.size(), 5000);
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.isEmpty()) << head.body.left(40).constData();
    EXPECT_EQ(head.header("Content-Length"), "5000");
    EXPECT_TRUE(head.complete);
    // On the REST API too, answers and refusals alike: HEAD of a GET path
    // is that GET without its body, a HEAD without login is challenged, a
    // path without a GET is 405.
    const struct {
        QByteArray path;
        QByteArray auth;
        int status;
    } cases[] = {{"/v2/settings", adminAuth(), 200}, {"/v2/settings", QByteArray(), 401}, {"/v2/acceptEula", adminAuth(), 405}};
    for (const auto &c : cases) {
        const HttpReply reply = sendRaw(port, makeRequest("HEAD", c.path, {}, c.auth));
        EXPECT_EQ(reply.status, c.status) << c.path.constData();
        EXPECT_TRUE(reply.body.isEmpty()) << reply.status << ": " << reply.body.left(40).constData();
        EXPECT_TRUE(reply.complete);
    }
}

TEST_F(Server, StartTwiceListensAgain)
{
    startServer();
    ASSERT_TRUE(server->start());
    port = server->serverPort();  // port 0 picks a new free port
    EXPECT_EQ(get("/v2/settings").status, 200);
}

// The drain's budget on a clock of its own: a second's worth at once, then
// no more than its rate, however often and however much a reader asks.
TEST(DrainBudget, GivesNoMoreThanItsRate)
{
    const struct {
        qint64 rate;
        qint64 askEveryMs;
        qint64 askBytes;
    } cases[] = {
        {1000, 1, 1 << 20},       // a greedy reader asking every millisecond
        {1000, 7, 3},             // small pieces
        {64 * 1024, 3, 65536},
        {8 << 20, 10, 64 * 1024},
        {8 << 20, 2500, 1 << 30},  // rare asks: no more than a second's worth saved up
        {1, 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        RelmoDrainBudget budget(c.rate, 5000);
        qint64 taken = 0;
        for (qint64 now = 5000; now <= 5000 + 20000; now += c.askEveryMs) {
            const qint64 got = qMin(c.askBytes, budget.available(now));
            ASSERT_GE(got, 0);
            budget.take(got);
            taken += got;
            // Over any time from the start: a second's worth and the rate.
            ASSERT_LE(taken, c.rate + c.rate * (now - 5000) / 1000) << now;
        }
        // And it gives its rate, not less, to a reader that keeps asking.
        if (c.askBytes >= c.rate / 100 && c.askEveryMs <= 1000) {
            EXPECT_GE(taken, c.rate * 20 * 9 / 10);
        }
    }
    // The time until a piece is there, and a clock that goes back.
    RelmoDrainBudget budget(1000, 0);
    budget.take(budget.available(0));
    EXPECT_EQ(budget.msUntil(100), 100);
    EXPECT_EQ(budget.msUntil(5000), 1000);  // at most a second's worth is waited for
    EXPECT_EQ(budget.available(50), 50);
    EXPECT_EQ(budget.available(10), 50);
    EXPECT_EQ(budget.msUntil(50), 0);
}

// After a refusal before the body (413 for a declared gigabyte), the rest of
// the request is read no faster than the drain's budget, while the client
// that keeps sending still reads its answer.
TEST_F(Server, ADrainReadsNoFasterThanItsBudget)
{
    RelmoHttpLimits limits;
    limits.drainBytesPerSecond = 256 * 1024;
    limits.drainTotalBytesPerSecond = 384 * 1024;
    limits.maxDiscardBytes = 1LL << 40;  // only the rate bounds it here
    limits.lingerMs = 2500;
    startServer({}, &limits);
    const int senders = 3;
    std::atomic<int> done{0};
    std::vector<QByteArray> replies(senders);
    std::vector<std::thread> clients;
    QElapsedTimer clock;
    clock.start();
    const qint64 drainedBefore = server->httpServer()->drainedBytes();
    for (int i = 0; i < senders; ++i)
        clients.emplace_back([&, i] {
            const int fd = connectLoopback(port, 20000);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            const QByteArray head = "PUT /v2/debug HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                                    "Content-Length: 1000000000\r\n\r\n";
            QByteArray out = head;
            const QByteArray filler(256 * 1024, 'x');
            QElapsedTimer sending;
            sending.start();
            // Sends as fast as the server takes it until the connection ends,
            // reading whatever comes back (the server's side ends after its
            // answer; it reads on until it has drained enough).
            bool answered = false;
            for (;;) {
                pollfd p{fd, short((answered ? 0 : POLLIN) | POLLOUT), 0};
                if (::poll(&p, 1, 100) < 0 || sending.elapsed() > 20000)
                    break;
                if (p.revents & POLLIN) {
                    char buffer[4096];
                    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                    if (got < 0 && errno != EAGAIN)
                        break;
                    if (got == 0)
                        answered = true;
                    if (got > 0)
                        replies[size_t(i)].append(buffer, int(got));
                }
                if (p.revents & POLLOUT) {
                    if (out.isEmpty())
                        out = filler;
                    const ssize_t sent = ::send(fd, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
                    if (sent < 0 && errno != EAGAIN && errno != EINPROGRESS)
                        break;
                    if (sent > 0)
                        out.remove(0, int(sent));
                }
                if (p.revents & (POLLERR | POLLHUP))
                    break;
            }
            ::close(fd);
            ++done;
        });
    ASSERT_TRUE(serveUntil([&] { return done == senders; }, 60000));
    for (std::thread &client : clients)
        client.join();
    const double seconds = double(clock.elapsed()) / 1000.0;
    const qint64 drained = server->httpServer()->drainedBytes() - drainedBefore;
    // The budget of all drains: a second's worth, then its rate; and what
    // was read before each refusal (at most the head's piece each). Twice
    // that as slack. The old unbounded drain read gigabytes here.
    const double bound = 2.0 * (double(limits.drainTotalBytesPerSecond) * (1.0 + seconds) + senders * 64.0 * 1024);
    EXPECT_LE(double(drained), bound) << drained << " bytes in " << seconds << " s";
    EXPECT_GT(drained, 0);
    for (const QByteArray &reply : replies)
        EXPECT_TRUE(reply.startsWith("HTTP/1.0 413")) << reply.left(200).constData();
}

// 200 senders at once, each from an address of its own, each refused (413
// for a declared gigabyte at the head, 401 for a declared megabyte without a
// login once the request is routed) and sending as fast as it can once it
// has its answer: what the drains read from the kernel stays within the
// budget of all drains (a second's worth, then its rate) and the heads read
// before the refusals, counted over the test's own time (a loaded machine
// drains less, never more). A drain whose socket took a piece from the
// kernel before asking the budget read 64 KiB more per sender (12.5 MiB
// here, beside a budget of 8); one that left the socket's read buffer
// unbounded read its sender at the loopback's pace (2.6 GB in 3 s).
TEST_F(Server, TwoHundredRefusedSendersAreReadWithinTheBudgetOfAllDrains)
{
    const struct {
        const char *what;
        QByteArray head;
        QByteArray status;
    } cases[] = {
        {"refused at the head", "PUT /v2/debug HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                                "Content-Length: 1000000000\r\n\r\n", "HTTP/1.0 413"},
        {"refused by the login", "PUT /v2/debug HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                                 "Content-Length: 1000000\r\n\r\n", "HTTP/1.0 401"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RelmoHttpLimits limits;
        limits.drainBytesPerSecond = 1024 * 1024;
        limits.drainTotalBytesPerSecond = 2 * 1024 * 1024;
        limits.maxDiscardBytes = 1LL << 40;  // only the rate bounds it here
        limits.lingerMs = 60000;             // no drain ends before the count is taken
        startServer({}, &limits);
        const int senders = 200;
        const int sendingMs = 3000;
        std::atomic<bool> stop{false};
        std::atomic<int> answered{0};
        std::atomic<int> opened{0};
        std::atomic<qint64> sent{0};
        // Senders from addresses of their own: none is refused a place.
        QElapsedTimer clock;
        clock.start();
        const qint64 drainedBefore = server->httpServer()->drainedBytes();
        std::thread client([&] {
            struct Sender {
                int fd = -1;
                QByteArray out;
                QByteArray reply;
                bool ended = false;  // our side's end came (the answer is whole)
            };
            std::vector<Sender> all(senders);
            for (int i = 0; i < senders; ++i) {
                all[size_t(i)].fd = connectLoopback(port, 20000, QStringLiteral("127.0.%1.%2").arg(20 + i / 100).arg(1 + i % 100));
                if (all[size_t(i)].fd < 0)
                    continue;
                ++opened;
                ::fcntl(all[size_t(i)].fd, F_SETFL, O_NONBLOCK);
                all[size_t(i)].out = c.head;
            }
            const QByteArray filler(64 * 1024, 'x');
            std::vector<pollfd> polls;
            while (!stop) {
                polls.clear();
                for (const Sender &s : all) {
                    // The head, then the body only once the answer's status line is in.
                    const bool sending = s.out.size() > 0 || s.reply.contains("\r\n");
                    polls.push_back(pollfd{s.fd, short(s.fd < 0 ? 0 : (s.ended ? 0 : POLLIN) | (sending ? POLLOUT : 0)), 0});
                }
                if (::poll(polls.data(), polls.size(), 50) < 0)
                    break;
                for (size_t i = 0; i < all.size(); ++i) {
                    Sender &s = all[i];
                    if (s.fd < 0)
                        continue;
                    if (polls[i].revents & POLLIN) {
                        char buffer[4096];
                        const ssize_t got = ::recv(s.fd, buffer, sizeof buffer, 0);
                        if (got > 0)
                            s.reply.append(buffer, int(got));
                        s.ended = got == 0;
                    }
                    if (polls[i].revents & POLLOUT) {
                        if (s.out.isEmpty())
                            s.out = filler;
                        const ssize_t n = ::send(s.fd, s.out.constData(), size_t(s.out.size()), MSG_NOSIGNAL);
                        if (n > 0) {
                            s.out.remove(0, int(n));
                            sent += n;
                        }
                    }
                    if (polls[i].revents & (POLLERR | POLLHUP)) {
                        ::close(s.fd);
                        s.fd = -1;
                    }
                }
            }
            for (Sender &s : all) {
                if (s.reply.startsWith(c.status))
                    ++answered;
                if (s.fd >= 0)
                    ::close(s.fd);
            }
        });
        serveUntil([&] { return clock.elapsed() >= sendingMs; }, sendingMs + 1000);
        const qint64 drained = server->httpServer()->drainedBytes() - drainedBefore;
        const double seconds = double(clock.elapsed()) / 1000.0;
        stop = true;
        // The client thread ends once it is told to; the loop serves meanwhile.
        std::atomic<bool> joined{false};
        std::thread joiner([&] {
            client.join();
            joined = true;
        });
        serveUntil([&] { return bool(joined); }, 60000);
        joiner.join();
        // The budget of all drains over the test's time (its bucket was full
        // at most when the clock started), and per sender its head, read
        // before the refusal, and the one byte a drain may be granted past
        // the budget as it starts.
        const double bound = double(limits.drainTotalBytesPerSecond) * (1.0 + seconds) +
                             double(opened) * double(c.head.size() + 1);
        EXPECT_LE(double(drained), bound) << drained << " bytes in " << seconds << " s from " << opened << " senders";
        EXPECT_GT(drained, 0) << sent << " sent";
        EXPECT_GE(answered * 10, opened * 9) << answered << " of " << opened << " saw " << c.status.constData();
        server.reset();
    }
}

// 300 connections queue in the kernel while the event loop is busy: the
// server takes no more of them at once than its places, drains and backlog
// hold (and a batch of refusals), so that at a low limit of open files the
// descriptors kept for saves and engines stay free. (Qt accepts every
// pending connection in one go unless told its own queue is full; the
// server once held all 300.)
TEST_F(Server, ABurstOfQueuedConnectionsTakesNoMoreDescriptorsThanTheCaps)
{
    RelmoHttpLimits limits;
    limits.maxConnections = 32;
    limits.reservedConnections = 8;
    limits.maxDraining = 8;
    limits.maxBacklog = 16;
    startServer({}, &limits);
    auto openFiles = [] {
        return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
    };
    const int before = openFiles();
    const int clients = 300;
    std::vector<int> fds;
    // Connected while this thread serves nothing: the kernel completes them
    // all into the listening socket's queue.
    std::thread connecting([&] {
        for (int i = 0; i < clients; ++i) {
            const int fd = connectLoopback(port, 20000, QStringLiteral("127.0.%1.%2").arg(30 + i / 100).arg(1 + i % 100));
            if (fd >= 0)
                fds.push_back(fd);
        }
    });
    connecting.join();
    ASSERT_GE(int(fds.size()), clients * 9 / 10);
    const int withClients = openFiles();
    int peak = 0;
    serveUntil([&] {
        peak = qMax(peak, openFiles() - withClients);
        return false;
    }, 2500);
    for (const int fd : fds)
        ::close(fd);
    // The server's own: its places, drains and backlog, a batch of refusals
    // on their way out, the reply sender's queue and the one in hand.
    const RelmoHttpLimits &in = server->httpServer()->limits();
    const int bound = in.maxConnections + in.maxDraining + in.maxBacklog + RelmoHttpServer::kAdmitBatch +
                      RelmoHttpServer::kReplySenderDescriptors;
    EXPECT_LE(peak, bound) << "descriptors taken by the server at most: " << peak << " (" << before << " before the clients)";
    EXPECT_GT(peak, 0);
}
