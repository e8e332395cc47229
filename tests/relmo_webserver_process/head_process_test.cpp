// The service program against request heads of a hostile shape: a flood of
// 16 KiB heads of lines without a colon does not hold an operator's request,
// and a folded header line (obs-fold) is refused before the head is parsed,
// so that a folded Content-Length smuggles no body. Every sender runs in this
// process on loopback addresses (127.0.0.0/8), bounded in count and time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attackers.h"
#include "httpclient.h"
#include "servicelauncher.h"

namespace {

using servicelauncher::serveFor;

// A 16 KiB head of lines without a colon.
QByteArray colonlessHead()
{
    QByteArray head = "GET /v2/status HTTP/1.1\r\nHost: unit";
    while (head.size() < 16 * 1024 - 16)
        head += "\r\nx";
    return head + "\r\n\r\n";
}

using attackers::SilentCrowd;

class HeadProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        ASSERT_TRUE(configDir.isValid() && ndiDir.isValid());
        ASSERT_TRUE(service.start()) << service.output().right(2000).constData();
        ASSERT_TRUE(service.replaceInitialPassword());
    }
    QByteArray auth() const { return "admin:" + service.password(); }

    QTemporaryDir configDir;
    QTemporaryDir ndiDir;
    servicelauncher::Service service{configDir.path(), ndiDir.path()};
};

}  // namespace

// Forty senders keep sending heads of 5,000 lines without a colon: each is
// refused 400, and an operator's GET /v2/status is answered every time.
TEST_F(HeadProcess, AColonlessLineFloodDoesNotHoldTheOperator)
{
    QStringList sources;
    for (int s = 1; s <= 40; ++s)
        sources << QStringLiteral("127.0.60.%1").arg(s);
    // Each reads the answer and connects again 10 ms later, for as long as
    // the flood lives.
    SilentCrowd flood(service.port(), sources, 2, 0, colonlessHead(), 10);
    QElapsedTimer clock;
    clock.start();
    while (flood.refused() < 80 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GE(flood.refused(), 80) << "the flood's heads were not refused";
    int served = 0;
    for (int i = 0; i < 10; ++i) {
        const HttpReply reply =
            sendRawFrom(QStringLiteral("127.0.61.1"), service.port(), makeRequest("GET", "/v2/status", {}, auth()), 60000);
        EXPECT_EQ(reply.status, 200) << reply.statusLine.constData();
        served += reply.status == 200;
        serveFor(100);
    }
    EXPECT_EQ(served, 10);
    EXPECT_EQ(flood.otherReplies(), 0) << "a head without colons was answered otherwise than 400";
    if (HasFailure())
        ADD_FAILURE() << service.output().right(3000).constData();
}

// "X-A: 1" followed by the folded " content-length: 22" and a body of 22
// bytes: 400, and the body is not applied.
TEST_F(HeadProcess, AFoldedContentLengthIsRefusedAndNothingApplied)
{
    const auto location = [this] {
        const HttpReply reply = sendRaw(service.port(), makeRequest("GET", "/v2/settings", {}, auth()), 60000);
        return QJsonDocument::fromJson(reply.body).object().value("systemLocation").toString();
    };
    const QString before = location();
    const QByteArray body = "{\"systemLocation\":\"x\"}";
    ASSERT_EQ(body.size(), 22);
    ASSERT_NE(before, "x");
    for (const QByteArray &fold : {QByteArray(" "), QByteArray("\t")}) {
        const QByteArray request = "PUT /v2/settings HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " +
                                   auth().toBase64() + "\r\nContent-Type: application/json\r\nX-A: 1\r\n" + fold +
                                   "content-length: 22\r\n\r\n" + body;
        const HttpReply reply = sendRaw(service.port(), request, 60000);
        EXPECT_EQ(reply.status, 400) << reply.raw.left(300).constData();
    }
    EXPECT_EQ(location(), before);
}
