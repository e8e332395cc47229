// The request object: bodies that are not fit to hand on are refused before
// the handler runs; path parameters convert; reply framing.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "OAIDefaultApiRequest.h"
#include "webfixture.h"

namespace {

class RecordingHandler : public OpenAPI::OAIDefaultApiHandler {
public:
    QStringList calls;
    OpenAPI::OAITile lastTile;
    QList<OpenAPI::OAIFavoriteSource> lastFavorites;
    QList<OpenAPI::OAITileCoordinate> lastCoordinates;

    void setTileForGivenVideoDeviceBankAndTileIndex(qint32 d, qint32 b, qint32 t, OpenAPI::OAITile body) override
    {
        calls << QStringLiteral("setTile %1 %2 %3").arg(d).arg(b).arg(t);
        lastTile = body;
        OpenAPI::OAIDefaultApiHandler::setTileForGivenVideoDeviceBankAndTileIndex(d, b, t, body);
    }
    void setAllFavoriteSources(QList<OpenAPI::OAIFavoriteSource> body) override
    {
        calls << QStringLiteral("setFavorites %1").arg(body.size());
        lastFavorites = body;
        OpenAPI::OAIDefaultApiHandler::setAllFavoriteSources(body);
    }
    void getPreviewsFromTileCoordinateList(QList<OpenAPI::OAITileCoordinate> body) override
    {
        calls << QStringLiteral("previews %1").arg(body.size());
        lastCoordinates = body;
        QList<OpenAPI::OAITilePreviewCoordinate> out;
        for (const auto &c : body) {
            OpenAPI::OAITilePreviewCoordinate p;
            p.setDeviceIdx(c.getDeviceIdx());
            out << p;
        }
        currentRequest()->getPreviewsFromTileCoordinateListResponse(out);
    }
    void setSystemStatus(OpenAPI::OAISystemStatus) override
    {
        QString message = QStringLiteral("refused");
        currentRequest()->setSystemStatusError(QNetworkReply::ContentAccessDenied, message);
    }
};

}  // namespace

class RequestObject : public WebServerTest {
protected:
    void SetUp() override
    {
        WebServerTest::SetUp();
        handler.reset(new RecordingHandler);
        startServer(handler);
    }
    QSharedPointer<RecordingHandler> handler;
};

TEST_F(RequestObject, BodiesNotFitToHandOnAre400AndTheHandlerIsNotCalled)
{
    const QByteArray tile = "/v2/video/device/0/bank/0/tile/1";
    const struct {
        const char *what;
        QByteArray path;
        QByteArray body;
    } cases[] = {
        {"unterminated object", tile, "{\"enabled\": true"},
        {"empty body", tile, ""},
        {"top-level scalar", tile, "42"},
        {"array for a record", tile, "[{}]"},
        {"string for a boolean", tile, "{\"enabled\": \"yes\"}"},
        {"number for a string", tile, "{\"ndiSource\": 5}"},
        {"object for an enumeration", tile, "{\"fourkTransport\": {}}"},
        {"repeated key", tile, "{\"enabled\": true, \"enabled\": false}"},
        {"object for a list", "/v2/favorites", "{}"},
        {"number in a list of records", "/v2/video/previews", "[{}, 3, {}]"},
        {"fraction for an integer", "/v2/video/previews", "[{\"deviceIdx\": 0.5}]"},
        {"wrong type inside a nested record", "/v2/settings", "{\"audio\": {\"mute\": 1}}"},
        {"not UTF-8 JSON", tile, "\xff\xfe{}"},
    };
    for (const auto &c : cases) {
        const HttpReply reply = put(c.path, c.body);
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_TRUE(reply.header("Content-Type").startsWith("text/html")) << c.what;
    }
    EXPECT_TRUE(handler->calls.isEmpty()) << handler->calls.join(", ").toStdString();
}

TEST_F(RequestObject, OversizedBodyIs413BeforeRouting)
{
    QByteArray big = "{\"description\": \"" + QByteArray(1024 * 1024, 'x') + "\"}";
    const HttpReply reply = put("/v2/video/device/0/bank/0/tile/1", big);
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(handler->calls.isEmpty());
}

TEST_F(RequestObject, RecordAndListShapesReachTheHandler)
{
    EXPECT_EQ(put("/v2/video/device/x/bank/0/tile/01", "{\"enabled\": false, \"unknown\": [1], \"ndiLabel\": null}").status,
              200);
    ASSERT_EQ(handler->calls.size(), 1);
    EXPECT_EQ(handler->calls.last(), "setTile 0 0 1");  // a letter reads as 0, a leading zero is ignored
    EXPECT_TRUE(handler->lastTile.is_enabled_Set());
    EXPECT_FALSE(handler->lastTile.isEnabled());
    EXPECT_FALSE(handler->lastTile.is_ndi_label_Set());

    EXPECT_EQ(put("/v2/video/device/-1/bank/0/tile/1", "{}").status, 200);
    EXPECT_EQ(handler->calls.last(), "setTile -1 0 1");

    EXPECT_EQ(put("/v2/favorites", "[]").status, 200);
    EXPECT_EQ(handler->calls.last(), "setFavorites 0");

    const HttpReply previews = put("/v2/video/previews", "[{\"deviceIdx\": 7}, {}, {\"tileIdx\": 2}]");
    EXPECT_EQ(previews.status, 200);
    EXPECT_EQ(handler->calls.last(), "previews 3");
    EXPECT_EQ(handler->lastCoordinates.at(0).getDeviceIdx(), 1);  // clamped by the record
    const QJsonArray array = QJsonDocument::fromJson(previews.body).array();
    EXPECT_EQ(array.size(), 3);
}

TEST_F(RequestObject, ReplyFraming)
{
    // Count reply: text/plain, digits only, no Content-Length.
    const HttpReply count = get("/v2/video/deviceCount");
    EXPECT_EQ(count.statusLine, "HTTP/1.0 200 OK");
    EXPECT_EQ(count.headerCount(), 1 + kSecurityHeaderCount);
    EXPECT_EQ(count.header("Content-Type"), "text/plain");
    EXPECT_EQ(count.body, "0");
    // Record reply: indented JSON with its exact length.
    const HttpReply record = get("/v2/settings");
    EXPECT_EQ(record.header("Content-Type"), "application/json");
    EXPECT_EQ(record.header("Content-Length").toInt(), record.body.size());
    EXPECT_EQ(record.body, "{\n}\n");
    // Plain reply: headers only.
    const HttpReply plain = put("/v2/debug", "{}");
    EXPECT_EQ(plain.status, 200);
    EXPECT_TRUE(plain.body.isEmpty());
    // Plain error reply: 404 with the message as body.
    const HttpReply error = put("/v2/system/status", "{}");
    EXPECT_EQ(error.status, 404);
    EXPECT_EQ(error.header("Content-Type"), "application/json");
    EXPECT_EQ(error.body, "refused");
}
