// The request object: bodies that are not fit to hand on are refused before
// the handler runs; path parameters convert; reply framing.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "OAIDefaultApiRequest.h"
#include "OAISchemaCheck.h"
#include "webfixture.h"

namespace {

// Stands in for the service's own handler and records what reaches it. A test sends a body with
// put(), the server checks and converts it, and an override here notes the call and keeps the
// body. Most overrides then call the base class, whose default reply ends the request; the preview
// and status overrides send their own reply instead. A refusal therefore shows twice: in the
// reply's status, and in a call list that has not grown.
class RecordingHandler : public OpenAPI::OAIDefaultApiHandler {
public:
    // One text per recorded call, oldest first. Operations without a recording override, such as
    // those of settings or timeConfig, leave no entry, and setSystemStatus leaves none either, so
    // for them a test can go by the reply only.
    QStringList calls;
    // The three bodies below keep the value of the last recorded call. A refused request leaves
    // them as they were, so a test must first make sure that its own request got through.
    OpenAPI::OAITile lastTile;
    QList<OpenAPI::OAIFavoriteSource> lastFavorites;
    QList<OpenAPI::OAITileCoordinate> lastCoordinates;

    void setTileForGivenVideoDeviceBankAndTileIndex(qint32 d, qint32 b, qint32 t, OpenAPI::OAITile body) override
    {
        // The indices are noted after their conversion to numbers, so a path ending in tile/01 is
        // recorded as "setTile 0 0 1".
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
    // Answers one preview for each coordinate, with the device index alone copied over, so the
    // reply's length equals the body's. An empty record counts too: a body of three records gives
    // three previews. The base class is not called, because the reply is sent here.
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
    // Refuses every status, whatever its content. A status that passes the body checks is thus
    // answered 404 in these tests, and a 400 on that path can only come from the checks before the
    // handler.
    void setSystemStatus(OpenAPI::OAISystemStatus) override
    {
        QString message = QStringLiteral("refused");
        currentRequest()->setSystemStatusError(QNetworkReply::ContentAccessDenied, message);
    }
};

}  // namespace

// Starts a server around a fresh RecordingHandler for each test, so the call list is empty at the
// start. The handler must exist before startServer() takes it; the fixture keeps a share of the
// pointer to read the records while the server runs.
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

// Two kinds of refusal are told apart. A body the library cannot take as a JSON object or array
// gets its HTML page; a body that parses but breaks the schema gets a JSON error whose message
// starts with the path of the member, as in "[0].deviceIdx" for the first record of a list or
// "audio.mute" for a nested one.
TEST_F(RequestObject, BodiesNotFitToHandOnAre400AndTheHandlerIsNotCalled)
{
    const QByteArray tile = "/v2/video/device/0/bank/0/tile/1";
    const struct {
        const char *what;
        QByteArray path;
        QByteArray body;
        const char *refusal;  // the start of its message; "" for the library's page of a body that is not JSON
    } cases[] = {
        {"unterminated object", tile, "{\"enabled\": true", ""},
        {"empty body", tile, "", ""},
        {"top-level scalar", tile, "42", ""},
        {"array for a record", tile, "[{}]", "(body): not an object"},
        {"string for a boolean", tile, "{\"enabled\": \"yes\"}", "enabled: not true or false"},
        {"number for a string", tile, "{\"ndiSource\": 5}", "ndiSource: not a string"},
        {"object for an enumeration", tile, "{\"fourkTransport\": {}}", "fourkTransport: not a string"},
        {"repeated key", tile, "{\"enabled\": true, \"enabled\": false}", ""},
        {"object for a list", "/v2/favorites", "{}", "(body): not an array"},
        {"number in a list of records", "/v2/video/previews", "[{}, 3, {}]", "[1]: not an object"},
        {"fraction for an integer", "/v2/video/previews", "[{\"deviceIdx\": 0.5}]", "[0].deviceIdx: not a whole number"},
        {"wrong type inside a nested record", "/v2/settings", "{\"audio\": {\"mute\": 1}}", "audio.mute: not true or false"},
        {"not UTF-8 JSON", tile, "\xff\xfe{}", ""},
        {"index above its range", "/v2/video/previews", "[{\"deviceIdx\": 7}]", "[0].deviceIdx: must lie between 0 and 1"},
        {"index below its range", "/v2/video/previews", "[{\"tileIdx\": -1}]", "[0].tileIdx: must lie between 0 and 3"},
        {"refresh rate above its range", "/v2/settings", "{\"engineRefreshRate\": 101}", "engineRefreshRate: must lie between"},
        {"refresh rate below its range", "/v2/settings", "{\"engineRefreshRate\": -1}", "engineRefreshRate: must lie between"},
        {"refresh rate beyond 32 bits", "/v2/settings", "{\"engineRefreshRate\": 2147483648}", "engineRefreshRate: must lie between"},
        {"port above its range", "/v2/discovers", "[{\"port\": 65536}]", "[0].port: must lie between"},
        {"NDI name of 254 characters", tile, "{\"ndiLabel\": \"" + QByteArray(254, 'n') + "\"}", "ndiLabel: longer than"},
        {"host name of 254 characters", "/v2/system/config", "{\"hostName\": \"" + QByteArray(254, 'h') + "\"}", "hostName: longer than"},
        {"free text of 1025 characters", "/v2/settings", "{\"systemLocation\": \"" + QByteArray(1025, 'l') + "\"}", "systemLocation: longer than 1024"},
        {"text of a megabyte", tile, "{\"description\": \"" + QByteArray(900 * 1024, 'd') + "\"}", "description: longer than"},
        {"line feed in an NDI name", tile, "{\"ndiLabel\": \"CAM\\n1\"}", "ndiLabel: longer than"},
        {"NUL in an NDI name", tile, "{\"ndiLabel\": \"CAM\\u00001\"}", "ndiLabel: longer than"},
        {"tab in free text", "/v2/settings", "{\"systemLocation\": \"a\\tb\"}", "systemLocation: longer than"},
        {"DEL in a host name", "/v2/system/config", "{\"hostName\": \"a\\u007fb\"}", "hostName: longer than"},
        {"control character in a list of texts", "/v2/settings", "{\"ndiConfig\": {\"discoveryServers\": [\"a\\rb\"]}}", "ndiConfig.discoveryServers[0]: longer than"},
        {"lone surrogate in an NDI name", tile, "{\"ndiLabel\": \"CAM\\ud8001\"}", "ndiLabel: holds a lone surrogate"},
        // Nesting past the parser's depth, in a member no schema names: the
        // JSON reason, not the library's page.
        {"nested 1025 levels deep in an unknown member", tile,
         "{\"x\": " + QByteArray(1025, '[') + QByteArray(1025, ']') + "}", "(body): arrays and objects nested deeper than 1024"},
        {"nested 1025 levels deep in a list", "/v2/favorites",
         "[" + QByteArray(1024, '[') + QByteArray(1024, ']') + "]", "(body): arrays and objects nested deeper than 1024"},
        // The forms the description's patterns leave out.
        {"NTP zone with a blank", "/v2/timeConfig", "{\"ntpAddress1\": \"fe80::1%e th\"}", "ntpAddress1: NTP server is not a host name or address"},
        {"NTP zone empty", "/v2/timeConfig", "{\"ntpAddress2\": \"fe80::1%\"}", "ntpAddress2: NTP server is not a host name or address"},
        {"NTP address of nine groups", "/v2/timeConfig", "{\"ntpAddress1\": \"1:2:3:4:5:6:7:8:9\"}", "ntpAddress1: NTP server is not a host name or address"},
        {"February 29 of a common year", "/v2/timeConfig", "{\"dateTime\": \"2023-02-29T12:00:00\"}", "dateTime: not of the form"},
        {"February 29 of 1900", "/v2/timeConfig", "{\"dateTime\": \"1900-02-29 12:00\"}", "dateTime: not of the form"},
        {"hour 24 in a date and time", "/v2/timeConfig", "{\"dateTime\": \"2026-01-31T24:00:00\"}", "dateTime: not of the form"},
        {"timestamp with a small t", "/v2/system/status", "{\"reconfiguringTimestamp\": \"2026-01-31t12:00:00Z\"}", "reconfiguringTimestamp: not of the form"},
        {"timestamp with a space", "/v2/system/status", "{\"reconfiguringTimestamp\": \"2026-01-31 12:00:00Z\"}", "reconfiguringTimestamp: not of the form"},
        {"timestamp without seconds", "/v2/system/status", "{\"reconfiguringTimestamp\": \"2026-01-31T12:00Z\"}", "reconfiguringTimestamp: not of the form"},
        {"timestamp offset without colon", "/v2/system/status", "{\"reconfiguringTimestamp\": \"2026-01-31T12:00:00+0545\"}", "reconfiguringTimestamp: not of the form"},
        {"timestamp at hour 24", "/v2/system/status", "{\"reconfiguringTimestamp\": \"2026-01-31T24:00:00Z\"}", "reconfiguringTimestamp: not of the form"},
        {"timestamp of year 0", "/v2/system/status", "{\"reconfiguringTimestamp\": \"0000-01-01T00:00:00Z\"}", "reconfiguringTimestamp: not of the form"},
        {"timestamp with a fraction", "/v2/system/status", "{\"reconfiguringTimestamp\": \"2026-01-31T12:00:00.5Z\"}", "reconfiguringTimestamp: not of the form"},
    };
    for (const auto &c : cases) {
        const HttpReply reply = put(c.path, c.body);
        EXPECT_EQ(reply.status, 400) << c.what;
        // An empty refusal marks a row for the HTML page. That page has no JSON message, so the
        // checks below are skipped for it.
        if (*c.refusal == 0) {
            EXPECT_TRUE(reply.header("Content-Type").startsWith("text/html")) << c.what;
            continue;
        }
        EXPECT_EQ(reply.header("Content-Type"), "application/json") << c.what;
        // If the reply were not a JSON object, this chain would give an empty string instead of
        // failing, and the comparison below would then report the case.
        const QString message = QJsonDocument::fromJson(reply.body).object().value("message").toString();
        // Only the start is compared, so a row may stop before the limits that the message goes on
        // to name.
        EXPECT_TRUE(message.startsWith(QLatin1String(c.refusal))) << c.what << ": " << message.toStdString();
    }
    // One check after the loop covers the whole table; on failure the joined list shows which
    // calls got through.
    EXPECT_TRUE(handler->calls.isEmpty()) << handler->calls.join(", ").toStdString();
}

// A member that takes only a few numbers is refused with a text that names
// them, so that a client can say what to choose: above all the audio channel
// counts, since the engines take 2, 8 or 16 and no other.
TEST_F(RequestObject, NumbersOutsideTheirListAre400NamingTheChoices)
{
    // The refused counts lie next to and between the choices (1, 4, 9, 15, 17), so a number is
    // neither rounded to a choice nor taken for lying within 2 to 16. 8.5 and the string "8" fail
    // earlier, at the type check, and so get its text instead of the list of choices.
    const struct {
        QByteArray path;
        QByteArray body;
        QByteArray text;
    } cases[] = {
        {"/v2/settings", "{\"audio\": {\"maxChannels\": 4}}", "audio.maxChannels: must be 2, 8 or 16"},
        {"/v2/settings", "{\"audio\": {\"maxChannels\": 1}}", "audio.maxChannels: must be 2, 8 or 16"},
        {"/v2/settings", "{\"audio\": {\"maxChannels\": 9}}", "audio.maxChannels: must be 2, 8 or 16"},
        {"/v2/settings", "{\"audio\": {\"maxChannels\": 15}}", "audio.maxChannels: must be 2, 8 or 16"},
        {"/v2/settings", "{\"audio\": {\"maxChannels\": 17}}", "audio.maxChannels: must be 2, 8 or 16"},
        {"/v2/settings", "{\"audio\": {\"maxChannels\": 8.5}}", "audio.maxChannels: not a whole number"},
        {"/v2/settings", "{\"audio\": {\"maxChannels\": \"8\"}}", "audio.maxChannels: not a whole number"},
        {"/v2/system/config", "{\"ndiVersion\": 3}", "ndiVersion: must be 4 or 5"},
        {"/v2/system/config", "{\"ndiVersion\": -1}", "ndiVersion: must be 4 or 5"},
    };
    for (const auto &c : cases) {
        const HttpReply reply = put(c.path, c.body);
        EXPECT_EQ(reply.status, 400) << c.body.constData();
        EXPECT_EQ(reply.header("Content-Type"), "application/json") << c.body.constData();
        // Here the whole text must match, not just its start, since the list of choices stands at
        // its end.
        EXPECT_EQ(QJsonDocument::fromJson(reply.body).object().value("message").toString().toUtf8(), c.text)
            << c.body.constData();
    }
    EXPECT_TRUE(handler->calls.isEmpty()) << handler->calls.join(", ").toStdString();
    // The other side of the rule: each choice is taken. The handler does not record settings, so
    // the status 200 is what shows it.
    for (int channels : {2, 8, 16}) {
        const HttpReply reply = put("/v2/settings", QStringLiteral("{\"audio\": {\"maxChannels\": %1}}").arg(channels).toUtf8());
        EXPECT_EQ(reply.status, 200) << channels;
    }
}

// The bounds themselves are taken: they are the last values in range.
TEST_F(RequestObject, ValuesAtTheirBoundsReachTheHandler)
{
    const QByteArray tile = "/v2/video/device/0/bank/0/tile/1";
    // Each row goes to an operation that RecordingHandler records, either the tile or the
    // previews, so each must add exactly one entry. The label of 253 characters is the partner of
    // the refused 254, and tile index 3 the upper end of 0 to 3. The bytes in the non-ASCII name
    // are UTF-8 for two characters outside ASCII.
    const struct {
        const char *what;
        QByteArray path;
        QByteArray body;
    } cases[] = {
        {"NDI name of 253 characters", tile, "{\"ndiLabel\": \"" + QByteArray(253, 'n') + "\"}"},
        {"plain texts", tile, "{\"ndiSource\": \"HOST (CAM 1)\", \"description\": \"Stage left\"}"},
        {"non-ASCII NDI name", tile, "{\"ndiLabel\": \"Kamera \xc3\xa4 \xe2\x82\xac\"}"},
        {"highest index", "/v2/video/previews", "[{\"deviceIdx\": 1, \"bankIdx\": 1, \"tileIdx\": 3}]"},
        {"lowest index", "/v2/video/previews", "[{\"deviceIdx\": 0, \"bankIdx\": 0, \"tileIdx\": 0}]"},
    };
    for (const auto &c : cases) {
        // The list grows through the loop, so the size before the request is kept and the growth
        // compared, not a fixed total.
        const int before = handler->calls.size();
        EXPECT_EQ(put(c.path, c.body).status, 200) << c.what;
        EXPECT_EQ(handler->calls.size(), before + 1) << c.what;
    }
    // Reads the coordinates of the last row, the lowest index. A previews row added after it would
    // change what is seen here.
    EXPECT_EQ(handler->lastCoordinates.at(0).getTileIdx(), 0);
    // These bounds are put to the schema check directly, without a request. Together with the
    // second body they cover both ends of the refresh rate, 0 and 100, whose neighbours -1 and 101
    // are refused above, and a text of exactly 1024 characters.
    const QJsonObject settings{{"engineRefreshRate", 0}, {"systemLocation", QString(1024, 'l')},
                               {"audio", QJsonObject{{"maxChannels", 16}}}};
    for (const QJsonValue &body : {QJsonValue(settings), QJsonValue(QJsonObject{{"engineRefreshRate", 100}})})
        EXPECT_EQ(OpenAPI::jsonFitsSchema("Settings", body), true);
    for (int version : {4, 5})
        EXPECT_TRUE(OpenAPI::jsonFitsSchema("SystemConfig", QJsonObject{{"ndiVersion", version}})) << version;
    // 65535 is the highest port number; the refusal table has 65536.
    EXPECT_TRUE(OpenAPI::jsonFitsSchema("SystemDiscover", QJsonObject{{"port", 65535}}));
}

// What the description's patterns admit is taken, at their edges: leap
// days, every IPv6 text form with and without a zone, timestamps with and
// without an offset; nesting up to the parser's depth in a member no schema
// names.
TEST_F(RequestObject, FormsThePatternsAdmitAreTaken)
{
    // Worked edges: 2024 is a leap year as a multiple of 4, and 2000 as a multiple of 400. In
    // "1:2:3:4:5:6:7::" the double colon stands for the one group that is left of eight. The last
    // row nests 1023 arrays in an object, which makes 1024 levels, the deepest that is taken.
    const struct {
        QByteArray path;
        QByteArray body;
    } cases[] = {
        {"/v2/timeConfig", "{\"dateTime\": \"2024-02-29T23:59:59\"}"},
        {"/v2/timeConfig", "{\"dateTime\": \"2000-02-29 00:00\"}"},
        {"/v2/timeConfig", "{\"dateTime\": \"2026-12-31T00:00:00+23:59\"}"},
        {"/v2/timeConfig", "{\"dateTime\": \"2026-06-30 12:00Z\"}"},
        {"/v2/timeConfig", "{\"ntpAddress1\": \"2001:db8::1:2\", \"ntpAddress2\": \"::ffff:192.0.2.1\"}"},
        {"/v2/timeConfig", "{\"ntpAddress1\": \"fe80::1%eth0\", \"ntpAddress2\": \"1:2:3:4:5:6:7::\"}"},
        {"/v2/timeConfig", "{\"ntpAddress1\": \"::\", \"ntpAddress2\": \"pool.ntp.org.\"}"},
        {"/v2/system/status", "{\"reconfiguringTimestamp\": \"2024-02-29T12:00:00Z\"}"},
        {"/v2/system/status", "{\"reconfiguringTimestamp\": \"0001-01-01T00:00:00-23:59\"}"},
        {"/v2/system/status", "{\"reconfiguringTimestamp\": \"2026-01-31T12:00:00\"}"},
        {"/v2/video/device/0/bank/0/tile/1", "{\"x\": " + QByteArray(1023, '[') + QByteArray(1023, ']') + "}"},
    };
    for (const auto &c : cases) {
        const HttpReply reply = put(c.path, c.body);
        // The test asks for anything but 400, not for 200, because RecordingHandler answers a
        // status that reaches it with 404. The body is cut to 120 bytes to keep the nested row
        // readable in a failure.
        EXPECT_NE(reply.status, 400) << c.body.left(120).constData() << ' ' << reply.body.constData();
    }
}

// A raw U+FEFF that begins a text is the text's own, as its escape is; one
// before the whole body stays a byte order mark.
TEST_F(RequestObject, AByteOrderMarkBeginningATextIsKept)
{
    const QString mark(QChar(0xFEFF));
    // Some literals are split in two because a hex escape in C++ runs on over every hex digit: in
    // "\xBFCAM" the C and the A would belong to the escape. The rows put the mark at the start of
    // a name, raw and escaped, then alone, then inside a name, and last before the body, where the
    // name must come out without it.
    const struct {
        QByteArray body;
        QStringList names;
    } cases[] = {
        {"[{\"name\": \"\xEF\xBB\xBF" "CAM\"}, {\"name\": \"\\ufeffCAM\"}]", {mark + "CAM", mark + "CAM"}},
        {"[{\"name\": \"\xEF\xBB\xBF\"}, {\"name\": \"A\xEF\xBB\xBF" "B\"}]", {mark, "A" + mark + "B"}},
        {"\xEF\xBB\xBF[{\"name\": \"CAM\"}]", {"CAM"}},
    };
    for (const auto &c : cases) {
        // Stops the test on a refusal, since lastFavorites would still hold the list of the row
        // before.
        ASSERT_EQ(put("/v2/favorites", c.body).status, 200) << c.body.constData();
        QStringList names;
        for (const OpenAPI::OAIFavoriteSource &f : handler->lastFavorites)
            names << f.getName();
        EXPECT_EQ(names, c.names) << c.body.constData();
    }
}

// The text alone has 1048576 bytes, and the JSON around it adds 19. It is also far too long for a
// description, which would be a 400, so the 413 shows that the size is judged before the schema.
TEST_F(RequestObject, OversizedBodyIs413BeforeRouting)
{
    QByteArray big = "{\"description\": \"" + QByteArray(1024 * 1024, 'x') + "\"}";
    const HttpReply reply = put("/v2/video/device/0/bank/0/tile/1", big);
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(handler->calls.isEmpty());
}

// The requests build on each other: after a refused one the test looks at the last recorded call
// and expects it to be that of an earlier request. Moving a request means adapting the checks
// after it.
TEST_F(RequestObject, RecordAndListShapesReachTheHandler)
{
    // An index of letters names no entry: the handler never sees it.
    EXPECT_EQ(put("/v2/video/device/x/bank/0/tile/01", "{}").status, 404);
    EXPECT_TRUE(handler->calls.isEmpty());
    // A null member is refused whole: no schema is nullable.
    EXPECT_EQ(put("/v2/video/device/0/bank/0/tile/01", "{\"enabled\": false, \"ndiLabel\": null}").status, 400);
    EXPECT_TRUE(handler->calls.isEmpty());
    EXPECT_EQ(put("/v2/video/device/0/bank/0/tile/01", "{\"enabled\": false, \"unknown\": [1]}").status, 200);
    // Stops here if nothing was recorded, because last() must not be called on an empty list.
    ASSERT_EQ(handler->calls.size(), 1);
    EXPECT_EQ(handler->calls.last(), "setTile 0 0 1");  // a leading zero is ignored
    // A record keeps apart a member that was sent and one that was not: enabled came as false and
    // counts as set, while ndiLabel did not come and is unset.
    EXPECT_TRUE(handler->lastTile.is_enabled_Set());
    EXPECT_FALSE(handler->lastTile.isEnabled());
    EXPECT_FALSE(handler->lastTile.is_ndi_label_Set());

    EXPECT_EQ(put("/v2/video/device/-1/bank/0/tile/1", "{}").status, 404);  // not decimal: no entry
    // Still the entry of the request before, so the path with -1 called nothing.
    EXPECT_EQ(handler->calls.last(), "setTile 0 0 1");

    // An empty list is a valid body and reaches the handler with size 0.
    EXPECT_EQ(put("/v2/favorites", "[]").status, 200);
    EXPECT_EQ(handler->calls.last(), "setFavorites 0");

    // Members may be left out, even all of them, so the middle record {} is taken and gets a
    // preview of its own.
    const HttpReply previews = put("/v2/video/previews", "[{\"deviceIdx\": 1}, {}, {\"tileIdx\": 2}]");
    EXPECT_EQ(previews.status, 200);
    EXPECT_EQ(handler->calls.last(), "previews 3");
    EXPECT_EQ(handler->lastCoordinates.at(0).getDeviceIdx(), 1);
    const QJsonArray array = QJsonDocument::fromJson(previews.body).array();
    EXPECT_EQ(array.size(), 3);
}

TEST_F(RequestObject, ReplyFraming)
{
    // Count reply: text/plain, digits only, no Content-Length.
    const HttpReply count = get("/v2/video/deviceCount");
    EXPECT_EQ(count.statusLine, "HTTP/1.0 200 OK");
    // The exact count, made of Content-Type, the security headers and the cookie, is what proves
    // that no Content-Length is sent; one more header would break it.
    EXPECT_EQ(count.headerCount(), 1 + kSecurityHeaderCount + 1);  // and the device cookie
    EXPECT_EQ(count.header("Content-Type"), "text/plain");
    EXPECT_EQ(count.body, "0");
    // Record reply: indented JSON with its exact length.
    const HttpReply record = get("/v2/settings");
    EXPECT_EQ(record.header("Content-Type"), "application/json");
    EXPECT_EQ(record.header("Content-Length").toInt(), record.body.size());
    // Nothing is set in the default record, so no member is written, and the indented form of an
    // empty object is a brace on each of two lines.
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
