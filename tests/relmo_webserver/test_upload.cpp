// Software upload and statistics archive.
#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QHttpEngine/QHttpSocket>
#include <QProcess>
#include <QSemaphore>
#include <QTcpSocket>

#include "relmomultipartupload.h"
#include "storefixture.h"

namespace {

// In a body each delimiter line puts two more hyphens in front of this, so it begins with six.
const QByteArray kBoundary = "----relmoBoundary7MA4YWxkTrZu0gW";

// File bytes that are not all alike and hold CR LF and "--" now and then.
QByteArray fileBytes(qint64 size)
{
    QByteArray bytes(int(size), '\0');
    // A xorshift generator with a fixed seed: the same size gives the same bytes on every run. The
    // seed must not be zero, or every step would yield zero again.
    quint32 x = 2463534242u;
    for (int i = 0; i < bytes.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x & 0xff);
        // Offsets 0 to 3 of every 997 bytes become CR LF "--", the start of a delimiter. A parser
        // has to hold these back and then hand them on as file data when the boundary does not
        // follow. A file of one byte is a lone CR.
        if (i % 997 == 0)
            bytes[i] = '\r';
        if (i % 997 == 1)
            bytes[i] = '\n';
        if (i % 997 == 2 || i % 997 == 3)
            bytes[i] = '-';
    }
    return bytes;
}

// Builds a body with one part. With closing false it stops right after the last file byte, so a
// caller can leave it cut short or append another part. The part argument replaces the name
// parameter of the disposition.
QByteArray multipartBody(const QByteArray &file, const QByteArray &type = "application/octet-stream",
                         bool closing = true, const QByteArray &part = "name=\"file\"")
{
    // The CR LF in front of the closing delimiter belongs to the delimiter, not to the file. With
    // the default arguments the framing adds 186 bytes: 146 before the file and 40 after it.
    QByteArray body = "--" + kBoundary + "\r\n"
                      "Content-Disposition: form-data; " + part + "; filename=\"update.pkg\"\r\n"
                      "Content-Type: " + type + "\r\n\r\n" + file;
    if (closing)
        body += "\r\n--" + kBoundary + "--\r\n";
    return body;
}

// Takes the plain credentials and encodes them itself. Leaving out the length or giving another
// content type yields the malformed requests of the failure cases.
QByteArray uploadRequest(const QByteArray &body, const QByteArray &auth, bool withLength = true,
                         const QByteArray &contentType = "multipart/form-data; boundary=" + kBoundary)
{
    QByteArray r = "POST /v2/upload HTTP/1.1\r\nHost: localhost\r\nAuthorization: Basic " + auth.toBase64() +
                   "\r\nContent-Type: " + contentType + "\r\nX-Requested-With: XMLHttpRequest\r\n";
    if (withLength)
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

}  // namespace

TEST(MultipartUpload, DelimiterSplitAcrossPiecesAndBoundarySizes)
{
    for (qint64 size : {1, 3999, 4000, 4001, 100000}) {
        const QByteArray file = fileBytes(size);
        const QByteArray body = multipartBody(file);
        // Pieces of one byte split the delimiter at every position, while 1 << 20 is larger than
        // the biggest body here and delivers it in a single feed.
        for (int piece : {1, 7, 4096, 1 << 20}) {
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            RelmoMultipartUpload upload(&out);
            // The last piece may be shorter, since mid() stops at the end of the array.
            for (int at = 0; at < body.size(); at += piece)
                upload.feed(body.mid(at, piece));
            EXPECT_TRUE(upload.finish()) << size << ' ' << piece << ' ' << upload.message().toStdString();
            EXPECT_EQ(out.data(), file) << size << ' ' << piece;
        }
    }
}

TEST(MultipartUpload, RefusedForms)
{
    const QByteArray file = fileBytes(5000);
    // "no boundary line" cuts off 36 bytes, the two hyphens, the 32 of the boundary and CR LF, so
    // the body starts with the disposition header. "header line without end" sends 70000 bytes
    // without a line break, which the parser must give up on.
    const struct {
        const char *what;
        QByteArray body;
    } cases[] = {
        {"missing closing boundary", multipartBody(file, "application/octet-stream", false)},
        {"text part", multipartBody(file, "text/plain")},
        {"no boundary line", multipartBody(file).mid(kBoundary.size() + 4)},
        {"no disposition", "--" + kBoundary + "\r\nContent-Type: application/octet-stream\r\n\r\nabc\r\n--" + kBoundary + "--"},
        {"header line without end", "--" + kBoundary + "\r\n" + QByteArray(70000, 'h')},
        {"empty body", ""},
    };
    for (const auto &c : cases) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        RelmoMultipartUpload upload(&out);
        upload.feed(c.body);
        EXPECT_FALSE(upload.finish()) << c.what;
        EXPECT_EQ(upload.message(), "request not in proper format") << c.what;
    }
}

// One file part, not empty, opened by the boundary the Content-Type names; a
// second part after it, in any piece size, is refused before the body ends.
TEST(MultipartUpload, OnePartOfItsBoundaryAndNotEmpty)
{
    const QByteArray file = fileBytes(5000);
    // Starts with CR LF and a delimiter, so that appended to a body without its closing line it
    // ends the first part and opens another.
    const QByteArray second = "\r\n--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"file\"; "
                              "filename=\"b.pkg\"\r\nContent-Type: application/octet-stream\r\n\r\nxyz\r\n--" + kBoundary + "--\r\n";
    const QByteArray twoParts = multipartBody(file, "application/octet-stream", false) + second;
    // The preamble cases hold lines that resemble a delimiter, such as the boundary with an "x"
    // after it, and must not open a part. The oversized preamble is 101 lines of a hundredth of
    // kMaxHeaderBytes plus CR LF: together they exceed the bound although no single line does.
    const struct {
        const char *what;
        QByteArray boundary;  // as the Content-Type names it
        QByteArray body;
        QString message;  // empty: taken
    } cases[] = {
        {"one part", kBoundary, multipartBody(file), ""},
        {"epilogue after the closing boundary", kBoundary, multipartBody(file) + "trailing words\r\n", ""},
        // A preamble (RFC 2046) belongs to no part, whatever its lines look like.
        {"a preamble before the opening boundary", kBoundary,
         "This is a message in MIME format.\r\n--" + kBoundary + "x\r\n--other\r\n"
         "Content-Disposition: form-data; name=\"x\"\r\n\r\n" + multipartBody(file), ""},
        {"an empty preamble line", kBoundary, "\r\n" + multipartBody(file), ""},
        {"a preamble past the bound of the headers", kBoundary,
         (QByteArray(RelmoMultipartUpload::kMaxHeaderBytes / 100, 'p') + "\r\n").repeated(101) + multipartBody(file),
         "request not in proper format"},
        {"a second file part", kBoundary, twoParts, "the upload holds more than its one part \"file\""},
        {"a second part of another name", kBoundary, QByteArray(twoParts).replace("name=\"file\"; filename=\"b", "name=\"x\"; filename=\"b"),
         "the upload holds more than its one part \"file\""},
        {"an empty file", kBoundary, multipartBody(QByteArray()), "the uploaded file is empty"},
        {"no boundary in the Content-Type", QByteArray(), multipartBody(file),
         "request not in proper format: its Content-Type names no boundary"},
        {"another boundary than the Content-Type's", "other" + kBoundary, multipartBody(file), "request not in proper format"},
    };
    for (const auto &c : cases) {
        // The verdict and the message must not depend on how the body is cut, so each case runs
        // with all four piece sizes.
        for (int piece : {1, 3, 4096, 1 << 20}) {
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            RelmoMultipartUpload upload(&out);
            // Set before the first feed, as the opening line is already judged by it. The empty
            // boundary of one case stands for a Content-Type that names none.
            upload.expectBoundary(c.boundary);
            for (int at = 0; at < c.body.size(); at += piece)
                upload.feed(c.body.mid(at, piece));
            EXPECT_EQ(upload.finish(), c.message.isEmpty()) << c.what << ' ' << piece;
            EXPECT_EQ(upload.message(), c.message) << c.what << ' ' << piece;
            // The output is compared for accepted bodies only; a refused one may have passed on
            // file bytes before the fault showed.
            if (c.message.isEmpty()) {
                EXPECT_EQ(out.data(), file) << c.what << ' ' << piece;
            }
        }
    }
    // The parameter name is matched in any case, and quotes are dropped while the blank inside
    // them stays. A missing and an empty boundary both give an empty result, which the parser
    // refuses as shown above.
    EXPECT_EQ(RelmoMultipartUpload::boundaryOf("multipart/form-data; boundary=abc"), "abc");
    EXPECT_EQ(RelmoMultipartUpload::boundaryOf("multipart/form-data;BOUNDARY=\"a b\"; charset=x"), "a b");
    EXPECT_EQ(RelmoMultipartUpload::boundaryOf("multipart/form-data"), "");
    EXPECT_EQ(RelmoMultipartUpload::boundaryOf("multipart/form-data; boundary="), "");
}

// Points the handler at temporary folders of its own, so the tests can list exactly what an upload
// or an archive leaves behind. The folders are removed with the fixture.
class Upload : public StoreServerTest {
protected:
    void configure(RelmoWebServerApiHandler &h) override
    {
        uploadPath = uploadDir.filePath("upload.pkg");
        h.setUploadPath(uploadPath);
        h.setStatsDirectory(statsDir.path());
        // A subfolder that is not created here. archiveFolder() gives an empty list while it does
        // not exist.
        h.setArchiveDirectory(archiveDir.path() + "/stats-archive");
    }
    // Hidden files are listed as well, so a leftover whose name starts with a dot is found too.
    QStringList archiveFolder() const
    {
        return QDir(archiveDir.path() + "/stats-archive").entryList(QDir::Files | QDir::Hidden);
    }
    // The newest message comes first: after a good upload index 0 is "Upload complete" and index 1
    // "Upload started".
    QStringList messages() const { return config->systemStatus().getUpdateMsg(); }
    QStringList uploadFolder() const { return QDir(uploadDir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir uploadDir;
    QTemporaryDir statsDir;
    QTemporaryDir archiveDir;
    QString uploadPath;
};

TEST_F(Upload, FilesOfTheBoundarySizesArriveExactly)
{
    // Sizes one below, at and one above 4000 and 10000000, then a larger one. The LL suffixes give
    // the list a single element type, which the loop needs.
    for (qint64 size : {3999LL, 4000LL, 4001LL, 9999999LL, 10000000LL, 10000001LL, 25000000LL}) {
        const QByteArray file = fileBytes(size);
        const HttpReply reply = sendRaw(port, uploadRequest(multipartBody(file), adminAuth()), 120000);
        ASSERT_EQ(reply.status, 200) << size << reply.raw.left(200).constData();
        EXPECT_EQ(withoutDeviceCookie(reply.raw), bareReply("HTTP/1.0 200 OK")) << size;
        EXPECT_EQ(readFile(uploadPath), file) << size;
        // The exact listing also shows that no partial file lies beside the package. Each round
        // replaces the package of the round before.
        EXPECT_EQ(uploadFolder(), QStringList{"upload.pkg"}) << size;
        EXPECT_EQ(messages().mid(0, 2), (QStringList{"Upload complete", "Upload started"})) << size;
        EXPECT_TRUE(config->systemConfig().isUpdateRequest());
    }
}

TEST_F(Upload, FailuresLeaveNoFileAndNoFlag)
{
    const QByteArray file = fileBytes(6000);
    // "part without a name" carries x=1 in place of the name, so the message quotes an empty one.
    // "a second file part" joins an unclosed body and a complete one with CR LF, which makes the
    // second body's first line a delimiter.
    const struct {
        const char *what;
        QByteArray request;
        QString message;
    } cases[] = {
        {"missing closing boundary", uploadRequest(multipartBody(file, "application/octet-stream", false), adminAuth()),
         "request not in proper format"},
        {"text part", uploadRequest(multipartBody(file, "text/plain"), adminAuth()), "request not in proper format"},
        {"no Content-Length", uploadRequest(multipartBody(file), adminAuth(), false), "Content-Length not set"},
        // Only the part the description names is the package.
        {"part named other", uploadRequest(multipartBody(file, "application/octet-stream", true, "name=\"other\""), adminAuth()),
         "the upload's part is named \"other\", not \"file\""},
        {"part without a name", uploadRequest(multipartBody(file, "application/octet-stream", true, "x=1"), adminAuth()),
         "the upload's part is named \"\", not \"file\""},
        {"part named files", uploadRequest(multipartBody(file, "application/octet-stream", true, "name=files"), adminAuth()),
         "the upload's part is named \"files\", not \"file\""},
        // One non-empty file part, read by the boundary the Content-Type names.
        {"no boundary", uploadRequest(multipartBody(file), adminAuth(), true, "multipart/form-data"),
         "request not in proper format: its Content-Type names no boundary"},
        {"a second file part", uploadRequest(multipartBody(file, "application/octet-stream", false) + multipartBody("xyz").prepend("\r\n"), adminAuth()),
         "the upload holds more than its one part \"file\""},
        {"an empty file", uploadRequest(multipartBody(QByteArray()), adminAuth()), "the uploaded file is empty"},
    };
    // All cases run against one server and no upload succeeds in between, so the folder must stay
    // empty and the flag unset throughout. The messages pile up, hence only the newest two are
    // compared.
    for (const auto &c : cases) {
        const HttpReply reply = sendRaw(port, c.request);
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_EQ(reply.header("Content-Type"), "application/json") << c.what;
        // The same text has to reach the client in the JSON reply and the operator in the status
        // messages, with "Error: " in front in both places.
        EXPECT_EQ(QJsonDocument::fromJson(reply.body).object().value("message").toString(), "Error: " + c.message) << c.what;
        EXPECT_EQ(reply.header("Content-Length").toInt(), reply.body.size()) << c.what;
        EXPECT_EQ(messages().mid(0, 2), (QStringList{"Error: " + c.message, "Upload started"})) << c.what;
        EXPECT_TRUE(uploadFolder().isEmpty()) << c.what;
        EXPECT_FALSE(config->systemConfig().isUpdateRequest()) << c.what;
    }
}

// Refused at its first bytes while the client is still sending the rest:
// the client sees the reply once it reads.
TEST_F(Upload, EarlyRefusalReachesAClientThatSendsItsBodyFirst)
{
    // The type that causes the refusal stands in the part's header, ahead of the 12000000 file
    // bytes, so the server can decide long before the client has finished sending.
    const HttpReply reply = sendBodyFirst(port, uploadRequest(multipartBody(fileBytes(12000000), "text/plain"), adminAuth()));
    EXPECT_EQ(reply.status, 400) << reply.raw.left(200).constData();
    EXPECT_TRUE(reply.complete);
    EXPECT_EQ(QJsonDocument::fromJson(reply.body).object().value("message").toString(),
              "Error: request not in proper format");
    EXPECT_TRUE(uploadFolder().isEmpty());
}

// A declared length above the largest package is refused at its head: an
// upload that keeps to the floor then holds the one upload place no longer
// than the largest package takes at the floor (1 GiB at 64 KiB/s, 4.6 h;
// a declared 4 GiB once held it 18 h while 12 of 12 other uploads got 409).
TEST_F(Upload, ADeclaredLengthAboveTheLargestPackageIsRefusedAtItsHead)
{
    const RelmoHttpLimits &limits = server->httpServer()->limits();
    // The quotient is the longest time in seconds an upload at the floor can take: 1 GiB at 64
    // KiB/s gives 16384, below the 18000 of five hours.
    EXPECT_LE(limits.maxStreamedBodyBytes / limits.minStreamedBytesPerSecond, 5 * 3600);
    // The first value is a single byte over the limit. The shifts are done in 64 bits because 2 <<
    // 30 does not fit an int.
    for (const qint64 declared : {(1LL << 30) + 1, 2LL << 30, 4LL << 30}) {
        SCOPED_TRACE(declared);
        QTcpSocket client;
        client.connectToHost("127.0.0.1", port);
        ASSERT_TRUE(client.waitForConnected(5000));
        QByteArray head = uploadRequest(multipartBody(fileBytes(1000)), adminAuth());
        // Keeps the blank line that ends the head and drops the body. The refusal must therefore
        // come from the declared length alone, with no body byte sent.
        head = head.left(head.indexOf("\r\n\r\n") + 4);
        // 16 is the length of "Content-Length: ", so this is the first digit. The old number up to
        // the line end is then replaced by the declared one.
        const int at = head.indexOf("Content-Length: ") + 16;
        head.replace(at, head.indexOf("\r\n", at) - at, QByteArray::number(declared));
        client.write(head);
        QByteArray reply;
        serveUntil([&] {
            reply += client.readAll();
            return reply.contains("\r\n\r\n");
        }, 20000);
        EXPECT_TRUE(reply.startsWith("HTTP/1.0 413")) << reply.left(200).constData();
        client.abort();
    }
    EXPECT_TRUE(uploadFolder().isEmpty());
}

TEST_F(Upload, UploadAboveTheLimitIs413)
{
    EXPECT_EQ(server->httpServer()->limits().maxStreamedBodyBytes, 1LL << 30);
    // The limit comes from the environment when the server is built.
    qputenv("ZUK_RELMO_MAX_UPLOAD_BYTES", "1000");
    // The new server has its own login object, so the handler has to be given that one before any
    // request is sent.
    startServer(handler);
    handler->setAuth(server->auth());
    // Removed as soon as the server has been built, or servers of later tests in this process
    // would take the small limit too.
    qunsetenv("ZUK_RELMO_MAX_UPLOAD_BYTES");
    EXPECT_EQ(server->httpServer()->limits().maxStreamedBodyBytes, 1000);
    // The limit covers the whole body, not just the file: 2000 bytes make a body of 2186, which is
    // refused. The 500 bytes further down make 686 and pass.
    EXPECT_EQ(sendRaw(port, uploadRequest(multipartBody(fileBytes(2000)), adminAuth())).status, 413);
    EXPECT_TRUE(uploadFolder().isEmpty());
    EXPECT_EQ(sendRaw(port, uploadRequest(multipartBody(fileBytes(500)), adminAuth())).status, 200);
}

// While an upload's login is checked its body stays with the client (TCP
// flow control): the service holds no more of it than a bounded read, and
// reads it whole once the login has passed.
TEST_F(Upload, ABodyWaitsUnreadWhileItsLoginIsChecked)
{
    QSemaphore entered;
    QSemaphore proceed;
    // The gate signals that a check has begun and then blocks it. It has to run on a worker
    // thread; on this one, acquire() would stop the event loop that the test itself drives.
    server->auth()->setWorkerGate([&] {
        entered.release();
        proceed.acquire();
    });
    const QByteArray file = fileBytes(64 * 1024 * 1024);  // more than the kernel buffers of a connection
    const QByteArray request = uploadRequest(multipartBody(file), adminAuth());
    QTcpSocket client;
    client.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(request);
    // What the server holds of requests: in its HTTP sockets and their TCP sockets.
    const auto held = [this] {
        qint64 bytes = 0;
        for (QHttpSocket *http : server->httpServer()->findChildren<QHttpSocket *>()) {
            bytes += http->bytesAvailable();
            for (QTcpSocket *tcp : http->findChildren<QTcpSocket *>())
                bytes += tcp->bytesAvailable();
        }
        return bytes;
    };
    // Twice the body share because held() counts two layers of sockets, plus room for the
    // request's head.
    const qint64 bound = 2 * RelmoHttpLimits::kHeldBodyBytes + server->httpServer()->limits().maxHeaderBytes;
    ASSERT_TRUE(serveUntil([&] { return entered.tryAcquire(); })) << "the login check never started";
    // Until the sender stands still (the kernel's buffers full) or a while
    // has passed: what the server holds stays within the bound.
    qint64 maxHeld = 0;
    qint64 lastToWrite = -1;
    int still = 0;
    QElapsedTimer waited;
    waited.start();
    // Ends after 20 rounds in a row in which the client's unsent amount stayed the same, or after
    // 3 seconds. Any progress sets the count back to 0, and the peak is sampled in every round.
    while (still < 20 && waited.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        client.waitForBytesWritten(10);
        maxHeld = qMax(maxHeld, held());
        still = client.bytesToWrite() == lastToWrite ? still + 1 : 0;
        lastToWrite = client.bytesToWrite();
    }
    EXPECT_LE(maxHeld, bound) << "held of the body before its login passed";
    // Guards the check above: if the client had got rid of everything, the server or the kernel
    // would have taken the whole body and the test would show nothing about waiting.
    EXPECT_GT(client.bytesToWrite(), 0) << "the whole body was taken before the login passed";
    EXPECT_TRUE(uploadFolder().isEmpty());

    proceed.release(1000);  // this check and whatever follows
    const QByteArray raw = serveUntilClosed(client);
    EXPECT_TRUE(raw.startsWith("HTTP/1.0 200 OK\r\n")) << raw.left(200).constData();
    EXPECT_EQ(readFile(uploadPath), file);
    // The gate refers to the two local semaphores, so it must be taken out before they go out of
    // scope.
    server->auth()->setWorkerGate(nullptr);
}

TEST_F(Upload, StatisticsArchive)
{
    // No statistics file: 404 with a message the web interface shows.
    HttpReply empty = get("/v2/csvFiles");
    EXPECT_EQ(empty.status, 404);
    EXPECT_EQ(empty.header("Content-Type"), "application/json");
    // The error must not carry the attachment header, or a browser would offer the JSON message as
    // a download.
    EXPECT_TRUE(empty.header("Content-Disposition").isEmpty());
    EXPECT_TRUE(QJsonDocument::fromJson(empty.body).object().value("message").toString().contains("statistics"))
        << empty.body.toStdString();

    writeFile(statsDir.filePath("a.csv"), "1,2\n");
    writeFile(statsDir.filePath("B.csv"), "3,4\n");
    writeFile(statsDir.filePath("-rf.csv"), "5,6\n");  // a name that looks like an option
    // Not a .csv file, so it must be missing from the archive's listing.
    writeFile(statsDir.filePath("notes.txt"), "x");
    const HttpReply reply = get("/v2/csvFiles");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(reply.header("Content-Disposition"), "attachment; filename=\"csvfiles.tgz\"");
    EXPECT_EQ(reply.header("Content-Length").toInt(), reply.body.size());
    QTemporaryDir out;
    writeFile(out.filePath("csvfiles.tgz"), reply.body);
    QProcess tar;
    // Lists the names without unpacking. They must come back bare, without a folder in front, to
    // match the expected list.
    tar.start("/bin/tar", {"tzf", out.filePath("csvfiles.tgz")});
    ASSERT_TRUE(tar.waitForFinished(30000));
    QStringList names = QString::fromUtf8(tar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Puts the names in code point order whatever order tar stored them in: "-" (45), "B" (66),
    // "a" (97).
    names.sort();
    EXPECT_EQ(names, (QStringList{"-rf.csv", "B.csv", "a.csv"}));
}

// The archive goes out from its file a bounded chunk at a time, never held
// whole: two clients asking at once each get a whole archive of their own
// while the sockets never hold more than the bound, and no archive file is
// left in the service's folder (nor in TMPDIR) afterwards.
TEST_F(Upload, TheStatisticsArchiveIsStreamedFromItsOwnFile)
{
    const QByteArray stats = fileBytes(24 * 1024 * 1024);  // hardly compresses
    writeFile(statsDir.filePath("D1_B0_C0_1.csv"), stats);
    // Remembered so that files which other runs left in the temporary folder don't count against
    // this test; the list at the end must equal this one.
    const QStringList tmpBefore = QDir(QDir::tempPath()).entryList({"relmo-csv-*"});
    // The peak is kept for the class, not for one handler, so figures from earlier archives have
    // to be cleared first.
    RelmoWebServerApiHandler::resetArchiveReplyPeak();
    QTcpSocket clients[2];
    for (QTcpSocket &client : clients) {
        // Once 64 KiB lie unread the client stops taking data from the connection. That backs the
        // server up, which is the condition under which its queue bound is tested.
        client.setReadBufferSize(64 * 1024);  // a client that reads slowly
        client.connectToHost("127.0.0.1", port);
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(makeRequest("GET", "/v2/csvFiles", {}, adminAuth()));
    }
    QByteArray raw[2];
    QElapsedTimer clock;
    clock.start();
    // Both clients are served in turn until the server has closed both connections or four minutes
    // have passed. Reading one to its end first would not test two archives going out side by
    // side.
    while ((clients[0].state() == QAbstractSocket::ConnectedState || clients[1].state() == QAbstractSocket::ConnectedState)
           && clock.elapsed() < 240000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 2; ++i) {
            clients[i].waitForReadyRead(5);
            raw[i] += clients[i].readAll();
        }
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Bytes may still lie in the socket's buffer after the disconnect that ended the loop.
        raw[i] += clients[i].readAll();
        const int end = raw[i].indexOf("\r\n\r\n");
        ASSERT_GT(end, 0) << raw[i].left(200).constData();
        const QByteArray head = raw[i].left(end);
        const QByteArray body = raw[i].mid(end + 4);
        EXPECT_TRUE(head.startsWith("HTTP/1.0 200 OK\r\n")) << head.constData();
        EXPECT_TRUE(head.contains("\r\nContent-Length: " + QByteArray::number(body.size()))) << head.constData();
        // Barely compressible: the archive is many times what a socket held.
        EXPECT_GT(body.size(), 16 * (RelmoWebServerApiHandler::kArchiveQueueBytes + RelmoWebServerApiHandler::kArchiveChunkBytes));
        QTemporaryDir out;
        writeFile(out.filePath("csvfiles.tgz"), body);
        QProcess tar;
        // Unpacks the one file to standard output, so the content can be compared without writing
        // it to disk.
        tar.start("/bin/tar", {"xzOf", out.filePath("csvfiles.tgz"), "D1_B0_C0_1.csv"});
        ASSERT_TRUE(tar.waitForFinished(60000));
        EXPECT_EQ(tar.exitCode(), 0);
        // Compared as a plain truth value, so a mismatch does not print two arrays of 24 MiB.
        EXPECT_TRUE(tar.readAllStandardOutput() == stats);
    }
    // The bound allows one chunk on top of the queue limit. The check for more than 0 shows that
    // the peak was recorded at all, as a counter left at 0 would meet the bound trivially.
    EXPECT_LE(RelmoWebServerApiHandler::archiveReplyPeakQueuedBytes(),
              RelmoWebServerApiHandler::kArchiveQueueBytes + RelmoWebServerApiHandler::kArchiveChunkBytes);
    EXPECT_GT(RelmoWebServerApiHandler::archiveReplyPeakQueuedBytes(), 0);
    EXPECT_TRUE(archiveFolder().isEmpty()) << archiveFolder().join(", ").toStdString();
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"relmo-csv-*"}), tmpBefore);
}

// tar runs beside the event loop: while it works on the archive, other
// requests are answered; the archive follows once it is done.
TEST_F(Upload, OtherRequestsAreAnsweredWhileTheArchiveIsMade)
{
    writeFile(statsDir.filePath("a.csv"), "1,2\n");
    QSemaphore entered;
    QSemaphore proceed;
    // Holds the archive work at its start until proceed is released. The event loop stays free
    // only because this does not run on the test's thread.
    handler->setArchiveGate([&] {
        entered.release();
        proceed.acquire();
    });
    QTcpSocket archive;
    archive.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(archive.waitForConnected(5000));
    archive.write(makeRequest("GET", "/v2/csvFiles", {}, adminAuth()));
    ASSERT_TRUE(serveUntil([&] { return entered.tryAcquire(); })) << "the archive was never begun";
    EXPECT_EQ(get("/v2/settings").status, 200);
    // Nothing may have arrived yet, not even a status line, because the archive's length and
    // success are still open at this point.
    QByteArray raw = archive.readAll();
    EXPECT_TRUE(raw.isEmpty()) << raw.left(100).constData();
    proceed.release();
    raw += serveUntilClosed(archive);
    EXPECT_TRUE(raw.startsWith("HTTP/1.0 200 OK\r\n")) << raw.left(200).constData();
    // Taken out because it refers to the local semaphores.
    handler->setArchiveGate(nullptr);
}

// Every upload adds two messages; the list keeps the newest ones only, and
// so does the file.
TEST_F(Upload, EmptyUploadsDoNotGrowTheMessageList)
{
    // A declared length of 0 is answered like a missing one, with "Content-Length not set". It is
    // the cheapest request that still adds its two messages.
    const QByteArray request = "POST /v2/upload HTTP/1.1\r\nHost: x\r\nAuthorization: Basic "
                               + adminAuth().toBase64() + "\r\nContent-Type: multipart/form-data; boundary=" + kBoundary
                               + "\r\nX-Requested-With: XMLHttpRequest\r\nContent-Length: 0\r\n\r\n";
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(sendRaw(port, request).status, 400) << i;
    // 300 refused uploads add 600 messages. The newest pair must still be in front, so the list
    // has to be trimmed at its old end.
    const QStringList kept = messages();
    EXPECT_EQ(kept.size(), RelmoConfig::kMaxUpdateMessages);
    EXPECT_EQ(kept.mid(0, 2), (QStringList{"Error: Content-Length not set", "Upload started"}));
    // Saved explicitly, so that the file read next holds the list as it is now.
    ASSERT_TRUE(config->save());
    const QJsonArray saved = QJsonDocument::fromJson(readFile(configDir.filePath("ndirelmo.json")))
                                 .object()["v2"].toObject()["system"].toObject()["status"].toObject()["updateMsg"]
                                 .toArray();
    EXPECT_EQ(saved.size(), RelmoConfig::kMaxUpdateMessages);
}

// An upload that crawls, or that keeps coming past its deadline, holds the
// one upload place no longer: it is answered 408 with the service's JSON
// message, its file goes, and the next upload is taken at once although
// the first client is still sending.
TEST_F(Upload, SlowOrEndlessUploadsEndWith408AndFreeThePlace)
{
    // Each case breaks one limit only. 10 bytes every 20 ms are about 500 bytes/s, under the floor
    // of 20000, with an hour to spare. 4000 bytes every 20 ms are up to 200000 bytes/s, well over
    // the floor, but 2000000 bytes then need about 10 s against a deadline of 1.2 s.
    const struct {
        const char *what;
        int pieceBytes;   // sent every 20 ms
        int deadlineMs;
        const char *says;
    } cases[] = {
        {"below the floor", 10, 3600 * 1000, "below"},
        {"past the deadline", 4000, 1200, "did not arrive within"},
    };
    for (const auto &c : cases) {
        RelmoHttpLimits limits = server->httpServer()->limits();
        limits.minStreamedBytesPerSecond = 20000;  // 10 bytes per 20 ms is 500 bytes/s
        limits.bodyRateWindowMs = 400;
        limits.streamedBodyDeadlineMs = c.deadlineMs;
        server->httpServer()->setLimits(limits);
        const QByteArray request = uploadRequest(multipartBody(fileBytes(2000000)), adminAuth());
        const int headEnd = request.indexOf("\r\n\r\n") + 4;
        QTcpSocket slow;
        slow.connectToHost("127.0.0.1", port);
        ASSERT_TRUE(slow.waitForConnected(5000));
        // The first write carries the head and 500 body bytes. The part's headers take 146 of
        // these, so the file itself has begun before the upload slows down.
        slow.write(request.left(headEnd + 500));
        QByteArray seen;
        int at = headEnd + 500;
        QElapsedTimer clock;
        clock.start();
        // Stops once the blank line and the opening brace of the JSON message are there. The time
        // and size conditions keep the loop from running on if no reply comes.
        while (!seen.contains("\r\n\r\n{") && clock.elapsed() < 60000 && at < request.size()) {
            slow.write(request.mid(at, c.pieceBytes));
            at += c.pieceBytes;
            // The condition never holds, so this just runs the server for 20 ms, which sets the
            // pace of the client.
            serveUntil([] { return false; }, 20);
            seen += slow.readAll();
        }
        ASSERT_TRUE(seen.startsWith("HTTP/1.0 408 ")) << c.what << ": " << seen.left(200).constData();
        const QJsonObject message = QJsonDocument::fromJson(seen.mid(seen.indexOf("\r\n\r\n") + 4)).object();
        EXPECT_TRUE(message.value("message").toString().contains(QLatin1String(c.says))) << c.what << ": " << seen.constData();
        // The first client has not stopped sending; the place is free.
        slow.write(request.mid(at, 1000));
        const QByteArray file = fileBytes(3000);
        // Relaxed so that the following upload can't fail by the tight limits. The next case sets
        // the floor, window and deadline again.
        limits.streamedBodyDeadlineMs = 3600 * 1000;
        limits.minStreamedBytesPerSecond = 1;
        server->httpServer()->setLimits(limits);
        const HttpReply next = sendRaw(port, uploadRequest(multipartBody(file), adminAuth()));
        EXPECT_EQ(next.status, 200) << c.what << ": " << next.raw.left(200).constData();
        EXPECT_EQ(readFile(uploadPath), file) << c.what;
        EXPECT_EQ(uploadFolder(), QStringList{"upload.pkg"}) << c.what;
        slow.abort();
        // Without this the next case would find the package of this one and could pass its file
        // checks with it.
        QFile::remove(uploadPath);
    }
}
