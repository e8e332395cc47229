// Compressed replies: the interface's files and JSON replies go out
// gzip-encoded when the request's Accept-Encoding takes gzip, with Vary and
// the compressed Content-Length; never when it does not; HEAD as GET without
// the body; the previews' JSON as it is. The interface's files carry a tag
// of their content, and a current copy is not sent again.
#include "OAIDefaultApiRequest.h"
#include "relmogzip.h"
#include "webfixture.h"

namespace {

// Adds nothing to the shared fixture; it only gives the server tests below a suite name of their
// own. The codec test needs no server and so uses plain TEST.
class Gzip : public WebServerTest {};

// A handler whose favourites reply is large text, and whose previews carry
// a large data URL.
class LargeReplies : public OpenAPI::OAIDefaultApiHandler {
public:
    // Names repeat in shape but differ in number, for example i = 9 gives "STUDIO-2 (Camera 9)",
    // so the JSON is long and compresses well. The size checks of the JSON test depend on both.
    void getAllFavoriteSources() override
    {
        QList<OpenAPI::OAIFavoriteSource> list;
        for (int i = 0; i < 200; ++i) {
            OpenAPI::OAIFavoriteSource source;
            source.setName(QStringLiteral("STUDIO-%1 (Camera %2)").arg(i % 7).arg(i));
            list.append(source);
        }
        currentRequest()->getAllFavoriteSourcesResponse(list);
    }
    // Answers one preview whatever coordinates are asked for.
    void getPreviewsFromTileCoordinateList(QList<OpenAPI::OAITileCoordinate>) override
    {
        OpenAPI::OAITilePreviewCoordinate preview;
        // A run of 20000 equal letters would shrink to almost nothing, so a reply left plain
        // cannot be put down to its size or to data that does not compress.
        preview.setData(QStringLiteral("data:image/jpeg;base64,") + QString(20000, QLatin1Char('A')));
        currentRequest()->getPreviewsFromTileCoordinateListResponse({preview});
    }
};

// Reads the file from the same resource root the embedded server is given, as the reference for
// its replies. The path is appended as it stands and needs its leading slash; a file that cannot
// be opened gives an empty array, which callers must rule out before comparing.
QByteArray resource(const char *path)
{
    QFile file(QString::fromLatin1(":/www") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(GzipCodec, RoundTripsAndRefusesOtherBytes)
{
    const QByteArray text = QByteArray("The quick brown fox. ").repeated(500);
    const QByteArray gz = RelmoGzip::compress(text);
    // A gzip member has at least a 10-byte header and an 8-byte trailer. This is an ASSERT because
    // the next lines index into the bytes.
    ASSERT_GE(gz.size(), 18);
    EXPECT_EQ(quint8(gz.at(0)), 0x1f) << "a gzip member, not zlib's format";
    EXPECT_EQ(quint8(gz.at(1)), 0x8b);
    // The text is 21 * 500 = 10500 bytes, so the member must stay under 1050.
    EXPECT_LT(gz.size(), text.size() / 10);
    EXPECT_EQ(RelmoGzip::decompress(gz), text);
    // qCompress writes a four-byte length and then a zlib stream, so the gzip magic is missing.
    EXPECT_TRUE(RelmoGzip::decompress(qCompress(text)).isEmpty());
    // Only the length field at the end of the trailer is cut off; the deflate data and the
    // checksum are whole, so the decoder has to insist on a complete trailer.
    EXPECT_TRUE(RelmoGzip::decompress(gz.left(gz.size() - 4)).isEmpty()) << "a cut member is no body";
}

TEST_F(Gzip, InterfaceFilesAreSentCompressedWhenAsked)
{
    ensureCoreApplication();
    // Port 0 lets the system pick a free port, which is why requests ask serverPort() for it.
    RelmoWebServer embedded(configDir.path(), QSharedPointer<OpenAPI::OAIDefaultApiHandler>(new OpenAPI::OAIDefaultApiHandler),
                            QHostAddress::LocalHost, 0, ":/www");
    ASSERT_TRUE(embedded.start());
    const QByteArray auth = "admin:" + readFile(configDir.filePath("initial-password")).trimmed();
    // A null encoding sends no Accept-Encoding line at all, which is a different case from a
    // header that refuses gzip.
    const auto fetch = [&](const QByteArray &method, const QByteArray &path, const QByteArray &encoding) {
        return sendRaw(embedded.serverPort(),
                       makeRequest(method, path, {}, auth,
                                   encoding.isNull() ? QByteArray() : "Accept-Encoding: " + encoding + "\r\n"));
    };
    // The files are compressed once, off the event loop, as the server
    // starts: until then they go out as they are.
    ASSERT_TRUE(serveUntil([&] {
        return fetch("GET", "/api/swagger-ui/swagger-ui-bundle.js", "gzip").header("Content-Encoding") == "gzip";
    })) << "the bundle never came compressed";

    for (const char *path : {"/api/swagger-ui/swagger-ui-bundle.js", "/api/swagger-ui/swagger-ui.css", "/index.html",
                             "/js/app.js", "/api/openapi.yaml"}) {
        const QByteArray original = resource(path);
        ASSERT_FALSE(original.isEmpty()) << path;
        const HttpReply gz = fetch("GET", path, "gzip, deflate, br");
        EXPECT_EQ(gz.status, 200) << path;
        EXPECT_EQ(gz.header("Content-Encoding"), "gzip") << path;
        EXPECT_EQ(gz.header("Vary"), "Accept-Encoding") << path;
        // The length must be that of the bytes sent, not of the original file.
        EXPECT_EQ(gz.header("Content-Length").toInt(), gz.body.size()) << path;
        EXPECT_LT(gz.body.size(), original.size()) << path;
        EXPECT_EQ(RelmoGzip::decompress(gz.body), original) << path;

        const HttpReply head = fetch("HEAD", path, "gzip");
        EXPECT_EQ(head.status, 200) << path;
        EXPECT_EQ(head.header("Content-Encoding"), "gzip") << path;
        EXPECT_EQ(head.header("Content-Length"), gz.header("Content-Length")) << path;
        EXPECT_TRUE(head.body.isEmpty()) << path;
    }

    // What the request's Accept-Encoding says.
    const struct {
        QByteArray encoding;  // null: no header
        // Whether the reply must be gzip. A weight of 0 refuses a coding and any other weight
        // accepts it; names match in any case; "*" stands for codings not named, so "br, *;q=0.1"
        // takes gzip and "*;q=0" does not.
        bool gzip;
    } cases[] = {{QByteArray(), false}, {"identity", false}, {"br", false}, {"gzip;q=0", false},
                 {"deflate, gzip;q=0.5", true}, {"GZIP", true}, {"br, *;q=0.1", true}, {"*;q=0", false}};
    const QByteArray original = resource("/js/app.js");
    for (const auto &c : cases) {
        const HttpReply reply = fetch("GET", "/js/app.js", c.encoding);
        EXPECT_EQ(reply.status, 200) << c.encoding.constData();
        // Vary is expected on plain replies too: without it a cache could hand a stored copy of
        // one form to a client that needs the other.
        EXPECT_EQ(reply.header("Vary"), "Accept-Encoding") << c.encoding.constData();
        EXPECT_EQ(reply.header("Content-Length").toInt(), reply.body.size()) << c.encoding.constData();
        const QByteArray body = c.gzip ? RelmoGzip::decompress(reply.body) : reply.body;
        EXPECT_EQ(reply.header("Content-Encoding"), c.gzip ? "gzip" : "") << c.encoding.constData();
        EXPECT_EQ(body, original) << c.encoding.constData();
    }

    // Each file carries a tag of its content, its gzip form another; a
    // browser whose copy is current gets 304 without the body, for either
    // tag, and the whole file once the tag is not the file's.
    const HttpReply plain = fetch("GET", "/js/app.js", QByteArray());
    const HttpReply packed = fetch("GET", "/js/app.js", "gzip");
    const QByteArray tag = plain.header("ETag");
    // The tag must be a strong one, without W/, and hold more than eight characters between its
    // quotes. The next line cuts off the closing quote, so the form is asserted first.
    ASSERT_TRUE(tag.startsWith('"') && tag.endsWith('"') && tag.size() > 10) << tag.constData();
    // The two forms differ in their bytes and so need different tags: "abc" becomes "abc-gz".
    EXPECT_EQ(packed.header("ETag"), tag.left(tag.size() - 1) + "-gz\"");
    EXPECT_EQ(plain.header("Cache-Control"), "no-cache") << "asked again each time: the names carry no version";
    EXPECT_NE(fetch("GET", "/js/api.js", QByteArray()).header("ETag"), tag);
    // The held tags are the plain one, the gzip one, a weak form of the plain one, and a list
    // whose second entry matches.
    for (const QByteArray &held : {tag, packed.header("ETag"), "W/" + tag, "\"other\", " + packed.header("ETag")}) {
        for (const QByteArray method : {"GET", "HEAD"}) {
            const HttpReply again = sendRaw(embedded.serverPort(),
                                            makeRequest(method, "/js/app.js", {}, auth,
                                                        "Accept-Encoding: gzip\r\nIf-None-Match: " + held + "\r\n"));
            EXPECT_EQ(again.status, 304) << held.constData() << method.constData();
            EXPECT_TRUE(again.body.isEmpty()) << held.constData();
            // These requests take gzip, so the 304 names the gzip form's tag even when the client
            // held the plain one.
            EXPECT_EQ(again.header("ETag"), packed.header("ETag")) << held.constData();
        }
    }
    // Well formed but no tag of this file. No Accept-Encoding is sent, so the body can be compared
    // with the original directly.
    const HttpReply changed = sendRaw(embedded.serverPort(),
                                      makeRequest("GET", "/js/app.js", {}, auth, "If-None-Match: \"0123456789abcdef\"\r\n"));
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, original);

    // A picture is sent as it is, asked or not.
    const HttpReply picture = fetch("GET", "/img/relmo.svg", "gzip");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.header("Content-Encoding"), "") << "too small to pay";
}

TEST_F(Gzip, JsonRepliesAreCompressedButNotThePreviews)
{
    startServer(QSharedPointer<OpenAPI::OAIDefaultApiHandler>(new LargeReplies));
    const HttpReply plain = get("/v2/favorites");
    ASSERT_EQ(plain.status, 200);
    // Small replies go out plain even when gzip is asked for, so the checks below mean something
    // only for a large one.
    ASSERT_GT(plain.body.size(), 4096);
    EXPECT_EQ(plain.header("Content-Encoding"), "");
    EXPECT_EQ(plain.header("Vary"), "Accept-Encoding");

    const HttpReply gz = get("/v2/favorites", "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(gz.status, 200);
    EXPECT_EQ(gz.header("Content-Encoding"), "gzip");
    EXPECT_EQ(gz.header("Content-Type"), "application/json");
    EXPECT_EQ(gz.header("Content-Length").toInt(), gz.body.size());
    EXPECT_EQ(RelmoGzip::decompress(gz.body), plain.body);
    EXPECT_LT(gz.body.size(), plain.body.size() / 4);

    const HttpReply head = sendRaw(port, makeRequest("HEAD", "/v2/favorites", {}, adminAuth(), "Accept-Encoding: gzip\r\n"));
    EXPECT_EQ(head.header("Content-Length"), gz.header("Content-Length"));
    EXPECT_TRUE(head.body.isEmpty());

    const HttpReply previews = put("/v2/video/previews", R"([{"device": 0, "bank": 0, "tile": 0}])",
                                   "Accept-Encoding: gzip\r\n");
    EXPECT_EQ(previews.status, 200);
    EXPECT_EQ(previews.header("Content-Encoding"), "") << "pictures are compressed already";
    EXPECT_EQ(previews.header("Content-Length").toInt(), previews.body.size());
    // The data URL being readable in the body shows that the bytes themselves are plain, not just
    // that the header is absent.
    EXPECT_TRUE(previews.body.contains("data:image/jpeg;base64,AAAA"));
}
