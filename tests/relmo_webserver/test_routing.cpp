// The routing table: every route of the API reaches its operation with its
// path parameters; method, letter case and trailing slash (neither taken),
// template precedence, unknown
// methods and empty segments behave as the router defines.
#include <QRegularExpression>
#include <QSet>

#include "OAIApiRouter.h"
#include "storefixture.h"
#include "webfixture.h"

using OpenAPI::OAIApiOperation;
using OpenAPI::OAIApiRouter;

namespace {

// Turns a route's template into a path that can be requested, so that tests can run through
// apiOperations() and put each entry to the router or to a running server. The three values
// differ, so parameters handed over in the wrong order would show: a tile path becomes
// /v2/video/device/1/bank/0/tile/3. Only these three placeholders are filled; a route with a new
// one needs its value added here, or its braces stay in the path.
QString concretePath(const OAIApiOperation *op)
{
    QString path = QString::fromLatin1(op->path);
    path.replace("{devIdx}", "1").replace("{bankIdx}", "0").replace("{tileIdx}", "3");
    return path;
}

struct RouteCase {
    const char *method;
    const char *path;
    const char *operation;  // null: 404
    // The texts as they stand in the path, before any conversion to numbers. They are compared
    // only for operations that have parameters.
    QStringList params;
};

}  // namespace

TEST(Routing, TableHasEveryOperationOnceInAlphabeticalOrder)
{
    const auto &ops = OpenAPI::apiOperations();
    // Stops on a wrong size, before the loop and the checks of the first and last entry rely on
    // the table. A new operation changes this number, the count of keys below and, if it has no
    // parameters, the count of 30.
    ASSERT_EQ(ops.size(), 46);
    int exact = 0;
    QSet<QString> keys;
    for (int i = 0; i < ops.size(); ++i) {
        // Strictly less for each pair of neighbours proves two things at once: the order, and that
        // no operationId occurs twice.
        if (i > 0) {
            EXPECT_LT(QString::fromLatin1(ops[i - 1]->operationId), QString::fromLatin1(ops[i]->operationId));
        }
        // The comparison adds 1 for a route without parameters and 0 for the others.
        exact += ops[i]->paramCount == 0;
        // The path is put in lower case first, so two routes of one method that differ only in
        // letter case would share a key, and the set would end up smaller than 46.
        keys.insert(QString::fromLatin1(ops[i]->method) + ' ' + QString::fromLatin1(ops[i]->path).toLower());
    }
    EXPECT_EQ(exact, 30);
    EXPECT_EQ(keys.size(), 46);
    EXPECT_STREQ(ops.first()->operationId, "acceptEula");
    EXPECT_STREQ(ops.last()->operationId, "uploadFile");
}

TEST(Routing, EveryRouteReachesItsOperationWithItsParameters)
{
    // The router is used by itself here, without a server; its routes must be set up before
    // match() can find anything.
    OAIApiRouter router;
    router.setUpRoutes();
    for (const OAIApiOperation *op : OpenAPI::apiOperations()) {
        QStringList params;
        const OAIApiOperation *found = router.match(op->method, concretePath(op), &params);
        // Stops the test if nothing was found, since the next line reads through the pointer.
        ASSERT_NE(found, nullptr) << op->operationId;
        EXPECT_STREQ(found->operationId, op->operationId);
        // Takes as many values as the operation has parameters: two give "1", "0". This relies on
        // templates that name device, bank and tile in that order.
        const QStringList expected = QStringList({"1", "0", "3"}).mid(0, op->paramCount);
        if (op->paramCount) {
            EXPECT_EQ(params, expected) << op->operationId;
        }
        // Paths match as the description spells them: not in another letter
        // case, not with a trailing slash.
        EXPECT_EQ(router.match(op->method, concretePath(op).toUpper().replace("/V2", "/v2"), nullptr), nullptr)
            << op->operationId;
        // A path that has no capitals, such as /v2/settings, is its own lower-case form and must
        // still match; /v2/video/banksPerDevice has one and must not. The comparison is with op
        // itself, so match() has to return the table's own entry and not a copy.
        EXPECT_EQ(router.match(op->method, concretePath(op).toLower(), nullptr),
                  concretePath(op).toLower() == concretePath(op) ? op : nullptr)
            << op->operationId;
        EXPECT_EQ(router.match(op->method, concretePath(op) + "/", nullptr), nullptr) << op->operationId;
    }
}

TEST(Routing, EdgeCases)
{
    OAIApiRouter router;
    router.setUpRoutes();
    // A parameter takes any text that is not empty, so "ABC" and "-1" match here and are handed on
    // as they are; the server turns them down later, when the index has to be a number. An empty
    // segment, as in device//banks, matches nothing. Methods are compared exactly too: "get" is
    // not GET, and HEAD finds no route of its own.
    const RouteCase cases[] = {
        {"GET", "/v2/Settings", nullptr, {}},
        {"GET", "/v2/SETTINGS", nullptr, {}},
        {"PUT", "/v2/DEBUG", nullptr, {}},
        {"GET", "/v2/video/banksperdevice", nullptr, {}},
        {"GET", "/v2/video/banksPerDevice", "getBanksPerVideoDevice", {}},
        {"GET", "/v2/settings/", nullptr, {}},
        {"GET", "/v2/video/devices/", nullptr, {}},
        {"GET", "/v2/video/device/1/", nullptr, {}},
        {"GET", "/v2/video/device/0/bank/1/", nullptr, {}},
        {"GET", "/v2/Video/device/1", nullptr, {}},
        {"GET", "/v2/net/device/1/activeparams", nullptr, {}},
        {"GET", "/v2/video/device/0/bank/1", "getBankForGivenVideoDeviceIndex", {"0", "1"}},
        {"GET", "/v2/video/device/0/bank/1/tiles", "getAllTilesForGivenVideoDeviceAndBankIndex", {"0", "1"}},
        {"GET", "/v2/video/device/0/bank/1/tile/2", "getTileForGivenVideoDeviceBankAndTileIndex", {"0", "1", "2"}},
        {"GET", "/v2/video/device/0/bank/1/tile/2/x", nullptr, {}},
        {"GET", "/v2/video/device/ABC", "getVideoDeviceAtIndex", {"ABC"}},
        {"GET", "/v2/video/device/-1", "getVideoDeviceAtIndex", {"-1"}},
        {"GET", "/v2/video/device//banks", nullptr, {}},
        {"GET", "/v2/video/device/", nullptr, {}},
        {"GET", "/v2/net/device/1/status", "getStatusForGivenNetDeviceIndex", {"1"}},
        {"PUT", "/v2/net/device/1/status", "setStatusForGivenNetDeviceIndex", {"1"}},
        {"PUT", "/v2/video/devices", nullptr, {}},
        {"GET", "/v2/upload", nullptr, {}},
        {"POST", "/v2/upload", "uploadFile", {}},
        {"POST", "/v2/settings", nullptr, {}},
        {"HEAD", "/v2/settings", nullptr, {}},
        {"OPTIONS", "/v2/settings", nullptr, {}},
        {"DELETE", "/v2/video/device/0", nullptr, {}},
        {"BREW", "/v2/settings", nullptr, {}},
        {"get", "/v2/settings", nullptr, {}},
        {"GET", "/v2x/anything", nullptr, {}},
        {"GET", "/v2", nullptr, {}},
    };
    for (const RouteCase &c : cases) {
        QStringList params;
        const OAIApiOperation *op = router.match(c.method, QString::fromLatin1(c.path), &params);
        if (!c.operation) {
            EXPECT_EQ(op, nullptr) << c.method << ' ' << c.path << " reached " << (op ? op->operationId : "");
            continue;
        }
        // Stops the test here, since the lines below read through the pointer.
        ASSERT_NE(op, nullptr) << c.method << ' ' << c.path;
        EXPECT_STREQ(op->operationId, c.operation) << c.path;
        if (op->paramCount) {
            EXPECT_EQ(params, c.params) << c.path;
        }
    }
}

// Through the server: every route answers with the reply kind of its
// operation (the base handler's defaults), and what the router does not know
// gets a bare 404.
class RoutingServer : public WebServerTest {};

TEST_F(RoutingServer, EveryRouteAnswersWithItsReplyKind)
{
    // Started without a handler of the test's own, so the replies checked below are the defaults:
    // 0 for counts, and empty records or lists.
    startServer();
    for (const OAIApiOperation *op : OpenAPI::apiOperations()) {
        if (QByteArray(op->operationId) == "uploadFile")
            continue;  // the upload has its own tests
        const QByteArray path = concretePath(op).toUtf8();
        const QByteArray method = op->method;
        QByteArray body;
        const QByteArray id = op->operationId;
        // These three operations take an array. An object sent to them would be refused with 400
        // as "(body): not an array", and the reply kind would not be seen.
        const bool listBody =
            id == "getPreviewsFromTileCoordinateList" || id == "setAllFavoriteSources" || id == "setAllSystemDiscovers";
        // Other methods are sent with an empty body.
        if (method == "PUT")
            body = listBody ? "[]" : "{}";
        const HttpReply reply = sendRaw(port, makeRequest(method, path, body, adminAuth()));
        ASSERT_TRUE(reply.complete) << op->operationId;
        EXPECT_EQ(reply.status, 200) << op->operationId << ' ' << reply.raw.constData();
        EXPECT_TRUE(reply.statusLine.startsWith("HTTP/1.0 200")) << op->operationId;
        const QByteArray type = reply.header("Content-Type");
        // Comes first because this reply is compared whole, status line and headers together, once
        // the device cookie is taken off.
        if (QByteArray(op->operationId) == "acceptEula") {
            EXPECT_EQ(withoutDeviceCookie(reply.raw), bareReply("HTTP/1.0 200 OK"));
        } else if (QByteArray(op->contentTypes[0]) == "text/plain") {
            EXPECT_EQ(type, "text/plain") << op->operationId;
            EXPECT_EQ(reply.body, "0") << op->operationId;
        } else if (method == "PUT" && !QByteArray(op->operationId).startsWith("get")
                   && QByteArray(op->operationId) != "setSystemPassword") {
            // A PUT normally answers with headers only. The condition leaves out two that return
            // JSON: getPreviewsFromTileCoordinateList, a PUT despite its name, and
            // setSystemPassword. Both are checked in the last branch instead.
            EXPECT_TRUE(reply.body.isEmpty()) << op->operationId;
            EXPECT_EQ(type, "application/json") << op->operationId;
        } else {
            EXPECT_EQ(type, "application/json") << op->operationId;
            EXPECT_EQ(reply.header("Content-Length").toInt(), reply.body.size()) << op->operationId;
            // The first character that is not white space is enough to tell a list or a record
            // from other content.
            const bool list = reply.body.trimmed().startsWith('[');
            const bool object = reply.body.trimmed().startsWith('{');
            EXPECT_TRUE(list || object) << op->operationId << reply.body.constData();
        }
    }
}

TEST_F(RoutingServer, UnknownRoutesGet404WithAReason)
{
    startServer();
    // Two causes lead to the same answer. A trailing slash, /v2/nothing and the empty segment
    // match no route. The others match one, but their index is not a plain decimal number in
    // range: "a", "-1", "+1" (written %2B1) and 99999999999, which is beyond a 32-bit integer.
    for (const QByteArray &request :
         {makeRequest("GET", "/v2/settings/", {}, adminAuth()), makeRequest("DELETE", "/v2/nothing", {}, adminAuth()),
          makeRequest("GET", "/v2/video/device//banks", {}, adminAuth()), makeRequest("GET", "/v2/video/device/a/banks", {}, adminAuth()),
          makeRequest("GET", "/v2/video/device/-1", {}, adminAuth()), makeRequest("GET", "/v2/video/device/%2B1", {}, adminAuth()),
          makeRequest("GET", "/v2/video/device/99999999999", {}, adminAuth())}) {
        const HttpReply reply = sendRaw(port, request);
        EXPECT_EQ(reply.status, 404) << request.constData();
        EXPECT_EQ(reply.header("Content-Type"), "application/json") << request.constData();
        // The message has to be there, but its wording is left open.
        EXPECT_FALSE(QJsonDocument::fromJson(reply.body).object().value("message").toString().isEmpty()) << request.constData();
    }
    // Outside the API the file handler answers.
    EXPECT_EQ(sendRaw(port, makeRequest("GET", "/v2x/anything", {}, adminAuth())).status, 404);
    // The query string is not part of the route; /V2 never reaches the router.
    EXPECT_EQ(get("/v2/settings?x=1").status, 200);

    const HttpReply upper = get("/V2/settings");
    EXPECT_EQ(upper.status, 404);
    // The type tells the two kinds of 404 apart: a refusal within the API is JSON, as in the loop
    // above, while this one is an HTML page.
    EXPECT_TRUE(upper.header("Content-Type").startsWith("text/html"));
}

// A method no operation of a known path has is 405 naming the path's methods
// in Allow (HEAD wherever GET is); a path without operations stays 404.
TEST_F(RoutingServer, OtherMethodsOfAKnownPathAre405WithAllow)
{
    startServer();
    // Paths with indices are among the rows, so the methods must be gathered by matching templates
    // and not by looking up the literal path. /v2/acceptEula and /v2/upload have no GET, and so
    // HEAD is refused there as well and not listed.
    const struct {
        QByteArray method;
        QByteArray path;
        QByteArray allow;
    } cases[] = {
        {"DELETE", "/v2/settings", "GET, HEAD, PUT"},
        {"POST", "/v2/video/device/0", "GET, HEAD, PUT"},
        {"DELETE", "/v2/video/device/0/bank/1/tile/3", "GET, HEAD, PUT"},
        {"PUT", "/v2/buildInfo", "GET, HEAD"},
        {"POST", "/v2/net/device/7/status", "GET, HEAD, PUT"},
        {"GET", "/v2/acceptEula", "POST"},
        {"HEAD", "/v2/acceptEula", "POST"},
        {"OPTIONS", "/v2/upload", "POST"},
        {"PATCH", "/v2/debug", "GET, HEAD, PUT"},
        {"GET", "/v2/video/previews", "PUT"},
    };
    for (const auto &c : cases) {
        const HttpReply reply = sendRaw(port, makeRequest(c.method, c.path, {}, adminAuth()));
        EXPECT_EQ(reply.status, 405) << c.method.constData() << ' ' << c.path.constData();
        // The header is compared as one text, so the order of the methods and the separators count
        // as well.
        EXPECT_EQ(reply.header("Allow"), c.allow) << c.method.constData() << ' ' << c.path.constData();
        // A reply to HEAD has no body, so there is no message to look at.
        if (c.method != "HEAD") {
            EXPECT_EQ(reply.header("Content-Type"), "application/json") << c.path.constData();
            EXPECT_FALSE(QJsonDocument::fromJson(reply.body).object().value("message").toString().isEmpty())
                << c.path.constData();
        }
    }
    // The second path has one segment more than the tile route. A known beginning does not make a
    // path known, so it gets 404 and no Allow list.
    for (const QByteArray &path : {QByteArray("/v2/nothing"), QByteArray("/v2/video/device/0/bank/0/tile/0/more")})
        EXPECT_EQ(sendRaw(port, makeRequest("DELETE", path, {}, adminAuth())).status, 404) << path.constData();
}

// HEAD of every described GET answers the GET's status and headers and no body.
TEST_F(RoutingServer, HeadAnswersTheHeadersOfTheGet)
{
    // The table has no HEAD routes, as EdgeCases shows for /v2/settings, so the server has to
    // answer HEAD from the operation of the GET. Running through the whole table brings in
    // records, lists and counts alike.
    startServer();
    for (const OAIApiOperation *op : OpenAPI::apiOperations()) {
        if (QByteArray(op->method) != "GET")
            continue;
        const QByteArray path = concretePath(op).toUtf8();
        const HttpReply got = sendRaw(port, makeRequest("GET", path, {}, adminAuth()));
        const HttpReply head = sendRaw(port, makeRequest("HEAD", path, {}, adminAuth()));
        ASSERT_TRUE(head.complete) << op->operationId;
        EXPECT_EQ(head.status, got.status) << op->operationId;
        EXPECT_EQ(head.header("Content-Type"), got.header("Content-Type")) << op->operationId;
        // For a record this is the length of the body the GET would send, although none follows
        // here. Count replies carry no Content-Length, and HEAD must not add one.
        EXPECT_EQ(head.header("Content-Length"), got.header("Content-Length")) << op->operationId;
        EXPECT_TRUE(head.body.isEmpty()) << op->operationId;
    }
}

// A body in chunks is refused 501 with the service's JSON error, before
// anything of it is read.
TEST_F(RoutingServer, AChunkedBodyIs501WithItsReason)
{
    startServer();
    // The headers announce chunks and give no Content-Length, so the length of the body cannot be
    // known before it is read. The path, method and content type are those of an ordinary write to
    // /v2/debug.
    const QByteArray request = "PUT /v2/debug HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic " + adminAuth().toBase64() +
                               "\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                               "15\r\n{\"statsLogging\": true}\r\n0\r\n\r\n";
    const HttpReply reply = sendRaw(port, request);
    EXPECT_EQ(reply.status, 501);
    EXPECT_EQ(reply.header("Content-Type"), "application/json");
    EXPECT_EQ(reply.header("Content-Length").toInt(), reply.body.size());
    // The message must name the header, so that a client learns what to change in its request.
    EXPECT_TRUE(QJsonDocument::fromJson(reply.body).object().value("message").toString().contains("Transfer-Encoding"))
        << reply.body.constData();
}

// With the store: a path in another letter case, or with a trailing slash, is
// none the description gives, and nothing is written or read through it.
class RoutingStore : public StoreServerTest {};

TEST_F(RoutingStore, PathsInAnotherCaseOrWithATrailingSlashReachNothing)
{
    // The state is read through the path as the API spells it, and serves as the reference for
    // each comparison below.
    const QJsonObject before = QJsonDocument::fromJson(get("/v2/debug").body).object();
    // Without this member toBool() would quietly give false, and the flipped value would no longer
    // be the opposite of a stored one.
    ASSERT_TRUE(before.contains("statsLogging"));
    // The body holds the opposite of what is stored, so a write that got through would show,
    // whatever the starting value.
    const QByteArray flipped =
        QJsonDocument(QJsonObject{{"statsLogging", !before.value("statsLogging").toBool()}}).toJson(QJsonDocument::Compact);
    for (const QByteArray &path : {QByteArray("/v2/DEBUG"), QByteArray("/v2/Debug"), QByteArray("/v2/debug/")}) {
        EXPECT_EQ(sendRaw(port, makeRequest("PUT", path, flipped, adminAuth())).status, 404) << path.constData();
        // Read again after each path, so that a failure names the spelling that changed something.
        EXPECT_EQ(QJsonDocument::fromJson(get("/v2/debug").body).object(), before) << path.constData();
    }
    for (const QByteArray &path : {QByteArray("/v2/video/device/0/"), QByteArray("/v2/VIDEO/device/0"),
                                   QByteArray("/v2/video/device/0/Banks"), QByteArray("/v2/video/device/0/banks/")})
        EXPECT_EQ(get(path).status, 404) << path.constData();
    // As spelled, the same write is taken.
    EXPECT_EQ(sendRaw(port, makeRequest("PUT", "/v2/debug", flipped, adminAuth())).status, 200);
    // The counterpart to the checks above: the same body does change the state through the right
    // path, so it was the path and not the body that kept the earlier writes out.
    EXPECT_NE(QJsonDocument::fromJson(get("/v2/debug").body).object(), before);
}

// An encoded slash is no slash: a path spelled with %2F (or %2f) in place of
// one names no operation (404), and a write through it changes nothing.
TEST_F(RoutingStore, AnEncodedSlashIsNoSlash)
{
    // Both targets of the writes below are read first, the debug record and tile 0 of bank 0 on
    // device 0.
    const QJsonObject debugBefore = QJsonDocument::fromJson(get("/v2/debug").body).object();
    const QJsonObject tileBefore = QJsonDocument::fromJson(get("/v2/video/device/0/bank/0/tile/0").body).object();
    ASSERT_TRUE(debugBefore.contains("statsLogging"));
    ASSERT_TRUE(tileBefore.contains("enabled"));
    const QByteArray flipped =
        QJsonDocument(QJsonObject{{"statsLogging", !debugBefore.value("statsLogging").toBool()}}).toJson(QJsonDocument::Compact);
    // As with the debug record, the opposite of the stored value is sent, so that a write taken by
    // mistake could not go unseen.
    const QByteArray disabled =
        QJsonDocument(QJsonObject{{"enabled", !tileBefore.value("enabled").toBool()}}).toJson(QJsonDocument::Compact);
    // Each path would name a real operation if it were decoded before being split: tile%2F0 would
    // become tile/0, the very tile read above. Splitting has to come first, so that the encoded
    // slash stays inside its segment. The rows put it after the prefix, between fixed segments and
    // before an index, with the hex digit in either case.
    const struct {
        const char *path;
        QByteArray body;
    } writes[] = {
        {"/v2%2Fdebug", flipped},
        {"/v2%2fdebug", flipped},
        {"/v2/video/device/0/bank/0/tile%2F0", disabled},
        {"/v2/video/device/0/bank/0/tile%2f0", disabled},
        {"/v2/video/device%2F0/bank/0/tile/0", disabled},
        {"/v2/video%2Fdevice/0/bank/0/tile/0", disabled},
    };
    for (const auto &w : writes) {
        EXPECT_EQ(sendRaw(port, makeRequest("PUT", w.path, w.body, adminAuth())).status, 404) << w.path;
        // Both records are compared after every write, whichever of the two the path resembles, so
        // a change to the other one would be noticed too.
        EXPECT_EQ(QJsonDocument::fromJson(get("/v2/debug").body).object(), debugBefore) << w.path;
        EXPECT_EQ(QJsonDocument::fromJson(get("/v2/video/device/0/bank/0/tile/0").body).object(), tileBefore) << w.path;
    }
    // The same rule for reading. In the last path the encoded slash follows the index, so the
    // segment is the index and "banks" together and not a device number.
    for (const char *path : {"/v2%2Fsettings", "/v2/video%2fdevices", "/v2/video/device/0%2Fbanks"})
        EXPECT_EQ(get(path).status, 404) << path;
    // Other escapes still decode: %64 is a "d".
    EXPECT_EQ(get("/v2/%64ebug").status, 200);
}
