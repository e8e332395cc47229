// Records: the round trip over every class, flags, clamping of every bounded
// field, lists appending on re-read, malformed input, and the particular
// behaviour of single records.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <limits>

#include "OAIBank.h"
#include "OAISchemaCheck.h"
#include "OAIVideoDevice.h"
#include "OAIDirection.h"
#include "OAIHelpers.h"
#include "OAIFavoriteSource.h"
#include "OAINdiConfig.h"
#include "OAINetDevice.h"
#include "OAISettings.h"
#include "OAISettings_audio.h"
#include "OAISource.h"
#include "OAIStatus.h"
#include "OAISystemConfig.h"
#include "OAISystemDiscover.h"
#include "OAISystemPassword.h"
#include "OAISystemStatus.h"
#include "OAITile.h"
#include "OAITileAudioPeaks.h"
#include "OAITileCoordinate.h"
#include "OAITilePreviewCoordinate.h"
#include "OAITileStatus.h"
#include "OAITimeConfig.h"
#include "OAIVideoDevice.h"
#include "record_table.h"

using namespace OpenAPI;

namespace {

// Text that does not parse gives an empty object without complaint, so a typing error in an
// expected literal shows up as a comparison with {}.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// ---- every record --------------------------------------------------------

TEST(EveryRecord, NewRecordIsEmpty)
{
    for (const RecordEntry &e : recordTable()) {
        SCOPED_TRACE(e.schema);
        auto r = e.make();
        EXPECT_FALSE(r->isSet());
        // A record without any field read counts as valid as a whole, although the valid flag of
        // each field is still off.
        EXPECT_TRUE(r->isValid());
        EXPECT_EQ(r->asJsonObject(), QJsonObject());
        // The text form is indented and ends in a line break, which the trim removes.
        EXPECT_EQ(r->asJson().trimmed(), "{\n}");
        for (const FieldFlags &f : e.flags(*r))
            EXPECT_TRUE(!f.set && !f.valid) << f.key;
        EXPECT_FALSE(e.applyMinMaxConstraints(*r));
    }
}

// Follows each record through every way in and out: setters, text, JSON object and copy. All must
// agree on the values, while the flags depend on the way taken.
TEST(EveryRecord, RoundTripWriteReadEqualWithFlags)
{
    for (const RecordEntry &e : recordTable()) {
        SCOPED_TRACE(e.schema);
        auto r = e.make();
        e.fill(*r);
        EXPECT_TRUE(r->isSet());
        for (const FieldFlags &f : e.flags(*r))  // setters: set, valid untouched
            EXPECT_TRUE(f.set && !f.valid) << f.key;

        const QString text = r->asJson();
        // Reading is what turns the valid flags on; the comparison of objects alone would not
        // notice if they stayed off.
        auto back = e.makeFromJson(text);
        EXPECT_EQ(back->asJsonObject(), r->asJsonObject()) << text.toStdString();
        for (const FieldFlags &f : e.flags(*back))  // read and converted: set and valid
            EXPECT_TRUE(f.set && f.valid) << f.key;

        auto viaObject = e.make();
        viaObject->fromJsonObject(r->asJsonObject());
        EXPECT_EQ(viaObject->asJsonObject(), r->asJsonObject());

        auto copy = e.copy(*back);  // deep copy: values and flags
        EXPECT_EQ(copy->asJsonObject(), r->asJsonObject());
        // The written objects were already compared, but the output does not show the valid flags,
        // so the flags are compared one by one.
        const auto a = e.flags(*back), b = e.flags(*copy);
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].set == b[i].set && a[i].valid == b[i].valid) << a[i].key;
        // Changing the copy leaves the original alone.
        copy->fromJsonObject(QJsonObject());
        EXPECT_EQ(back->asJsonObject(), r->asJsonObject());
        EXPECT_FALSE(e.applyMinMaxConstraints(*back));  // everything already in bounds
    }
}

TEST(EveryRecord, MalformedJsonReadsAsEmptyObjectAndKeepsValues)
{
    // The inputs mix broken syntax, well-formed documents that are no object, text after the
    // object and very deep nesting. All of them must end like a read of {}, which clears flags but
    // no values.
    const QString inputs[] = {
        "", "{", "}", "[1, 2]", "null", "42", "\"text\"", "{\"a\":", "{} trailing", "{\"a\" 1}",
        QString(200000, '['), QString(100000, '{'), QString::fromLatin1("\xff\xfe{\"a\":1}"),
        QStringLiteral("{\"x\": \"\\ud800\"}"),
    };
    for (const RecordEntry &e : recordTable()) {
        SCOPED_TRACE(e.schema);
        auto filled = e.make();
        e.fill(*filled);
        const QJsonObject before = filled->asJsonObject();
        for (const QString &in : inputs) {
            // Each input gets its own copy of the filled record; on a shared one the first input
            // would clear the flags and hide what the later ones do.
            auto r = e.copy(*filled);
            r->fromJson(in);
            for (const FieldFlags &f : e.flags(*r))
                EXPECT_FALSE(f.set) << f.key << " after " << in.left(20).toStdString();
            // Values stay: fields written by their own state (lists,
            // enumerations, nested records) still come out as before.
            const QJsonObject after = r->asJsonObject();
            // Only keys that are still written are compared. Plain fields drop out of the output
            // with their set flag, so a key that is gone is no failure.
            for (const QString &k : after.keys())
                EXPECT_EQ(after.value(k), before.value(k)) << k.toStdString();
        }
    }
    // The same rule in a single case, read through the getter, because the output no longer shows
    // a plain field whose flag is off.
    OAITile tile;
    tile.setDescription("kept");
    tile.fromJson("{not json");
    EXPECT_EQ(tile.getDescription(), "kept");
    EXPECT_FALSE(tile.is_description_Set());
    EXPECT_FALSE(tile.is_description_Valid());
}

TEST(EveryRecord, RepeatedKeyReadsAsUnparsableText)
{
    // An object that names a key twice is not read at all (and never reaches
    // the JSON parser, which leaks the first value of a repeated key).
    const char *inputs[] = {
        R"({"enabled": true, "enabled": false})",
        R"({"ndiLabel": {"a": 1}, "ndiLabel": "x"})",
        R"({"enabled": true, "\u0065nabled": true})",
        R"({"description": "d", "x": [{"k": 1, "k": 2}]})",
        R"({"description": "d", "x": {"y": {"z": 1, "z": [1]}}})",
    };
    for (const char *in : inputs) {
        SCOPED_TRACE(in);
        OAITile tile;
        tile.setNdiLabel("kept");
        tile.fromJson(in);
        // Neither of the two values wins: the whole text is dropped, so enabled stays at its
        // default and the label set before is kept with its flag off.
        EXPECT_FALSE(tile.isEnabled());
        EXPECT_EQ(tile.getNdiLabel(), "kept");
        EXPECT_FALSE(tile.is_ndi_label_Set());
        EXPECT_FALSE(tile.is_description_Set());
        // The string converter reports the failure, where fromJson() only clears the flags and
        // parseObject() returns an empty object.
        EXPECT_FALSE(fromStringValue(in, tile));
        EXPECT_EQ(OAIObject::parseObject(in), QJsonObject());
    }
    // The same names in different objects, in arrays or as values are fine.
    const char *fine[] = {
        R"({"description": "enabled", "enabled": true, "x": [{"k": 1}, {"k": 2}], "y": {"enabled": 1}})",
        R"({"description": "a\"b,\"description", "enabled": true})",
        R"({"description": "{\"enabled\": 1, \"enabled\": 2}", "enabled": true})",
    };
    // A scan for repeated keys must tell names from values, keep objects apart and skip escaped
    // quotes; each of these texts would trip a simple search for the same word.
    for (const char *in : fine) {
        SCOPED_TRACE(in);
        OAITile tile(in);
        EXPECT_TRUE(tile.isEnabled());
        EXPECT_TRUE(tile.is_description_Set());
    }
}

TEST(EveryRecord, JsonTextIsReadUpToFirstNul)
{
    // The size of 27 carries the text past the NUL: 17 characters of object, the NUL, 8 characters
    // of garbage and the terminator of the literal.
    OAITile tile(QString::fromUtf8("{\"enabled\": true}\0{garbage", 27));
    EXPECT_TRUE(tile.isEnabled());
    EXPECT_TRUE(tile.is_enabled_Set());
}

// What a record written as `once` writes after reading `once` twice: every
// list, also inside nested records, holds its items twice (list items are
// new records, read once each).
QJsonValue listsDoubled(const QJsonValue &once)
{
    if (once.isArray()) {
        QJsonArray doubled = once.toArray();
        // The loop runs over the original array, not the growing copy, so that it ends after one
        // pass.
        for (const QJsonValue &v : once.toArray())
            doubled.append(v);
        return doubled;
    }
    if (once.isObject()) {
        QJsonObject o = once.toObject();
        // Objects are searched for lists at any depth. keys() returns its own list, so inserting
        // into the object inside the loop does not disturb the iteration.
        for (const QString &k : o.keys())
            o.insert(k, listsDoubled(o.value(k)));
        return o;
    }
    return once;
}

TEST(EveryRecord, ListsAppendOnReRead)
{
    for (const RecordEntry &e : recordTable()) {
        SCOPED_TRACE(e.schema);
        auto filled = e.make();
        e.fill(*filled);
        const QJsonObject once = filled->asJsonObject();
        auto r = e.make();
        // Reading twice into one record is what a caller does that reuses an object; to replace a
        // list it has to start from a new record or empty the list first.
        r->fromJsonObject(once);
        r->fromJsonObject(once);
        EXPECT_EQ(QJsonValue(r->asJsonObject()), listsDoubled(once))
            << QJsonDocument(r->asJsonObject()).toJson().toStdString();
    }
}

// ---- bounded fields --------------------------------------------------------

struct Bounded {
    // One bounded field of one record class, with its accessors wrapped in functions on the common
    // base, so that the tests can loop over fields of unrelated classes.
    const char *record;
    const char *key;
    // The range expected by the test, written out in the table.
    qint32 min, max;
    // The range as the record class itself reports it, kept apart so that the two can be compared.
    qint32 minAccessor, maxAccessor;
    // Creates a record of the class this row belongs to. The other functions cast to that class
    // without a check, so they may only be given records made by the same row.
    std::function<std::unique_ptr<OAIObject>()> make;
    std::function<void(OAIObject &, qint32)> set;
    std::function<qint32(const OAIObject &)> get;
    std::function<bool(const OAIObject &)> isSet;
    std::function<bool(const OAIObject &)> isValid;
    std::function<bool(OAIObject &)> apply;
};

// Builds a row from the different spellings of one field: the key names the range functions,
// Ucfirst the setter and getter, and snake the flag functions. For deviceIdx that gives
// deviceIdxMin(), setDeviceIdx() and is_device_idx_Set().
#define BOUNDED(Cls, key, Ucfirst, snake, lo, hi)                                                          \
    Bounded                                                                                                \
    {                                                                                                      \
        #Cls, #key, lo, hi, Cls::key##Min(), Cls::key##Max(), [] { return std::unique_ptr<OAIObject>(new Cls); }, \
            [](OAIObject &o, qint32 v) { static_cast<Cls &>(o).set##Ucfirst(v); },                         \
            [](const OAIObject &o) { return static_cast<const Cls &>(o).get##Ucfirst(); },                 \
            [](const OAIObject &o) { return static_cast<const Cls &>(o).is_##snake##_Set(); },             \
            [](const OAIObject &o) { return static_cast<const Cls &>(o).is_##snake##_Valid(); },           \
            [](OAIObject &o) { return static_cast<Cls &>(o).applyMinMaxConstraints(); }                    \
    }

// The three index fields with the same ranges in each coordinate class. It expands to three rows
// separated by commas, so it fits only inside an initializer list.
#define COORDS(Cls)                                                   \
    BOUNDED(Cls, deviceIdx, DeviceIdx, device_idx, 0, 1),             \
        BOUNDED(Cls, bankIdx, BankIdx, bank_idx, 0, 1),               \
        BOUNDED(Cls, tileIdx, TileIdx, tile_idx, 0, 3)

const std::vector<Bounded> &boundedFields()
{
    // Built on the first call and shared by the tests after that; a new bounded field needs only a
    // row here to get all the clamping checks.
    static const std::vector<Bounded> fields = {
        COORDS(OAITileCoordinate),
        COORDS(OAITilePreviewCoordinate),
        COORDS(OAITileAudioPeaks),
        COORDS(OAITileStatus),
        BOUNDED(OAISettings, engineRefreshRate, EngineRefreshRate, engine_refresh_rate, 0, 100),
        BOUNDED(OAISettings_audio, maxChannels, MaxChannels, max_channels, 2, 16),
        BOUNDED(OAISettings_audio, monitorPairIndex, MonitorPairIndex, monitor_pair_index, 0, 8),
    };
    return fields;
}

TEST(BoundedField, SetterClampsAtBothEnds)
{
    for (const Bounded &b : boundedFields()) {
        SCOPED_TRACE(std::string(b.record) + "." + b.key);
        // Checked first, because the cases below are computed from the table and would mislead if
        // the class used another range.
        EXPECT_EQ(b.minAccessor, b.min);
        EXPECT_EQ(b.maxAccessor, b.max);
        // For maxChannels with its range of 2 to 16 this gives 1 to 2, 17 to 16 and the midpoint 9
        // unchanged.
        const std::pair<qint32, qint32> cases[] = {
            {b.min, b.min},         {b.max, b.max},         {b.min - 1, b.min},
            {b.max + 1, b.max},     {std::numeric_limits<qint32>::min(), b.min},
            {std::numeric_limits<qint32>::max(), b.max},    {(b.min + b.max) / 2, (b.min + b.max) / 2},
        };
        for (const auto &c : cases) {
            auto r = b.make();
            b.set(*r, c.first);
            EXPECT_EQ(b.get(*r), c.second) << c.first;
            EXPECT_TRUE(b.isSet(*r));
            EXPECT_FALSE(b.isValid(*r));  // setters leave the valid flag
            EXPECT_FALSE(b.apply(*r));    // nothing left to clamp
            EXPECT_EQ(r->asJsonObject().value(b.key), QJsonValue(c.second));
        }
        auto unset = b.make();
        // A field that was never set is not clamped. For maxChannels the default of 0 lies below
        // the minimum of 2 and still stays 0.
        EXPECT_FALSE(b.apply(*unset));
        EXPECT_EQ(b.get(*unset), 0);
    }
}

TEST(BoundedField, ReadClampsAtBothEndsAndRefusesNonIntegers)
{
    for (const Bounded &b : boundedFields()) {
        SCOPED_TRACE(std::string(b.record) + "." + b.key);
        // Whole numbers outside the range are pulled to the nearer end and count as read properly,
        // so set and valid both come on; the caller gets no sign of the change.
        const std::pair<double, qint32> clamped[] = {
            {b.min - 1.0, b.min}, {b.max + 1.0, b.max}, {-2147483648.0, b.min}, {2147483647.0, b.max},
            {double(b.min), b.min}, {double(b.max), b.max},
        };
        for (const auto &c : clamped) {
            auto r = b.make();
            r->fromJsonObject(QJsonObject{{b.key, c.first}});
            EXPECT_EQ(b.get(*r), c.second) << c.first;
            EXPECT_TRUE(b.isSet(*r));
            EXPECT_TRUE(b.isValid(*r));
        }
        // Refused: strings, booleans, fractions, numbers beyond 32 bits.
        for (const QJsonValue &v : {QJsonValue("1"), QJsonValue(true), QJsonValue(0.5), QJsonValue(1e10), QJsonValue()}) {
            auto r = b.make();
            // Starts from the maximum with the set flag on, so the checks show that a refused read
            // keeps the value, clears the flag and thereby takes the key out of the output.
            b.set(*r, b.max);
            r->fromJsonObject(QJsonObject{{b.key, v}});
            EXPECT_EQ(b.get(*r), b.max);
            EXPECT_FALSE(b.isSet(*r));
            EXPECT_FALSE(b.isValid(*r));
            EXPECT_FALSE(r->asJsonObject().contains(b.key));
        }
    }
}

TEST(BoundedField, CoordinateExamples)
{
    // Each index is clamped by itself: 2 goes to 1, -1 to 0 and 7 to 3.
    OAITileCoordinate c(QStringLiteral(R"({"deviceIdx": 2, "bankIdx": -1, "tileIdx": 7})"));
    EXPECT_EQ(c.getDeviceIdx(), 1);
    EXPECT_EQ(c.getBankIdx(), 0);
    EXPECT_EQ(c.getTileIdx(), 3);
    EXPECT_TRUE(c.is_tile_idx_Set() && c.is_tile_idx_Valid());
    EXPECT_EQ(c.asJsonObject(), obj(R"({"deviceIdx": 1, "bankIdx": 0, "tileIdx": 3})"));

    // A quoted or fractional index never addresses tile 0.
    for (const char *json : {R"({"tileIdx": "3"})", R"({"tileIdx": 2.5})", R"({"tileIdx": true})", R"({"tileIdx": null})", "{}"}) {
        OAITileCoordinate t;
        // The old index 2 is still there after each refused read, so code that acts on the index
        // must look at the set flag and not only at the value.
        t.setTileIdx(2);
        t.fromJson(json);
        EXPECT_EQ(t.getTileIdx(), 2) << json;
        EXPECT_FALSE(t.is_tile_idx_Set()) << json;
        EXPECT_FALSE(t.is_tile_idx_Valid()) << json;
        EXPECT_EQ(t.asJsonObject(), QJsonObject()) << json;
    }
    // A local class that makes initializeModel callable, as the enumeration probe does elsewhere.
    struct CoordinateProbe : OAITileCoordinate {
        using OAITileCoordinate::initializeModel;
    } probe;
    probe.fromJson(R"({"deviceIdx": 1, "bankIdx": 1, "tileIdx": 2})");
    probe.initializeModel();
    EXPECT_FALSE(probe.is_device_idx_Set() || probe.is_bank_idx_Valid() || probe.is_tile_idx_Set());
    EXPECT_EQ(probe.asJsonObject(), QJsonObject());

    OAITileCoordinate fresh(QStringLiteral(R"({"bankIdx": 1})"));
    // An index that was not sent reads as 0, which is also a real tile; only the set flag tells
    // the two apart.
    EXPECT_EQ(fresh.getTileIdx(), 0);
    EXPECT_FALSE(fresh.is_tile_idx_Set());
}

TEST(BoundedField, SettingsExamples)
{
    // The clamp reaches into the nested record: 150 becomes 100, one channel becomes 2 and pair
    // index 9 becomes 8.
    OAISettings s(QStringLiteral(R"({"engineRefreshRate": 150, "audio": {"maxChannels": 1, "monitorPairIndex": 9}})"));
    EXPECT_EQ(s.getEngineRefreshRate(), 100);
    EXPECT_EQ(s.getAudio().getMaxChannels(), 2);
    EXPECT_EQ(s.getAudio().getMonitorPairIndex(), 8);
    EXPECT_TRUE(s.getAudio().is_max_channels_Valid());
    // The nested record is read again in place, not replaced, so the pair index it does not name
    // keeps the 8 from the first read and loses only its flag.
    s.fromJson(R"({"engineRefreshRate": -5, "audio": {"maxChannels": 40}})");
    EXPECT_EQ(s.getEngineRefreshRate(), 0);
    EXPECT_EQ(s.getAudio().getMaxChannels(), 16);
    EXPECT_FALSE(s.getAudio().is_monitor_pair_index_Set());
    EXPECT_EQ(s.getAudio().getMonitorPairIndex(), 8);  // value stays
    // A quoted number is refused even where its value would fit, and the 16 from the read before
    // stays.
    s.fromJson(R"({"audio": {"maxChannels": "8"}})");
    EXPECT_EQ(s.getAudio().getMaxChannels(), 16);
    EXPECT_FALSE(s.getAudio().is_max_channels_Set());
}

// ---- single records ------------------------------------------------------

TEST(VideoTree, ListsAndElements)
{
    OAIBank bank;
    bank.fromJsonObject(obj("{}"));
    EXPECT_FALSE(bank.is_tiles_Set());
    EXPECT_FALSE(bank.is_tiles_Valid());

    // An empty list is a good read, so the flags of the field come on, but the bank counts as set
    // and writes the key only when the list has items.
    bank.fromJsonObject(obj(R"({"tiles": []})"));
    EXPECT_TRUE(bank.is_tiles_Set() && bank.is_tiles_Valid());
    EXPECT_FALSE(bank.isSet());
    EXPECT_EQ(bank.asJsonObject(), QJsonObject());

    // One bad item turns both flags of the list off, yet the items remain, with an empty tile in
    // place of the 7. The output follows the content of the list, so both are still written.
    OAIBank mixed(QStringLiteral(R"({"tiles": [{"enabled": true}, 7]})"));
    ASSERT_EQ(mixed.getTiles().size(), 2);
    EXPECT_FALSE(mixed.is_tiles_Set());
    EXPECT_FALSE(mixed.is_tiles_Valid());
    EXPECT_EQ(mixed.asJsonObject(), obj(R"({"tiles": [{"enabled": true}, {}]})"));
    // Two tiles were there already, so one more makes three; the record does not start over on a
    // second read.
    mixed.fromJson(R"({"tiles": [{}]})");
    EXPECT_EQ(mixed.getTiles().size(), 3);

    // Reading a record does not limit the number of tiles. The limit of 4 belongs to the schema
    // check, which is tested further down.
    OAIBank five(QStringLiteral(R"({"tiles": [{}, {}, {}, {}, {"enabled": false}]})"));
    EXPECT_EQ(five.getTiles().size(), 5);
    OAIVideoDevice dev(QStringLiteral(R"({"banks": [{"mode": "BankMode4K"}, {}, {"tiles": [{"ndiLabel": "x"}]}]})"));
    ASSERT_EQ(dev.getBanks().size(), 3);
    EXPECT_EQ(dev.getBanks()[0].getMode().getValue(), OAIBankMode::BankMode4K);
    EXPECT_EQ(dev.getBanks()[2].getTiles()[0].getNdiLabel(), "x");

    OAITile tile;
    tile.setEnabled(false);
    // The two fields treat a foreign type differently: a boolean refuses the string "true", while
    // a text field turns the number 12 into "12".
    tile.fromJsonObject(obj(R"({"enabled": "true", "description": 12})"));
    EXPECT_FALSE(tile.isEnabled());
    EXPECT_FALSE(tile.is_enabled_Set() || tile.is_enabled_Valid());
    EXPECT_EQ(tile.getDescription(), "12");

    OAITile onlyFalse;
    onlyFalse.setTestPatternEnabled(false);
    // False is a value like any other once it is set, so the record counts as set and writes it.
    EXPECT_TRUE(onlyFalse.isSet());
    EXPECT_EQ(onlyFalse.asJsonObject(), obj(R"({"testPatternEnabled": false})"));
}

TEST(TileLive, PeaksStatusAndPreview)
{
    QJsonArray twenty;
    // Twenty values must all arrive; reading puts no cap on the number of peaks.
    for (int i = 0; i < 20; ++i)
        twenty.append(-i);
    OAITileAudioPeaks peaks;
    peaks.fromJsonObject(QJsonObject{{"data", twenty}});
    EXPECT_EQ(peaks.getData().size(), 20);

    OAITileAudioPeaks emptyData;
    // Setting an empty list turns on the flag of the field but not the record, which goes by
    // whether the list has items.
    emptyData.setData({});
    EXPECT_TRUE(emptyData.is_data_Set());
    EXPECT_FALSE(emptyData.isSet());
    EXPECT_EQ(emptyData.asJsonObject(), QJsonObject());

    OAITileAudioPeaks mixed(QStringLiteral(R"({"data": [-12.5, "x", 3]})"));
    // The refused item becomes 0, which in a list of levels looks like a real value; only the
    // flags show that the read failed.
    EXPECT_EQ(mixed.getData(), (QList<double>{-12.5, 0, 3}));
    EXPECT_FALSE(mixed.is_data_Set() || mixed.is_data_Valid());
    EXPECT_EQ(mixed.asJsonObject(), obj(R"({"data": [-12.5, 0, 3]})"));

    OAITileStatus st;
    // A valid time is needed first, to see that a number leaves it in place while unparsable text
    // replaces it with a null one.
    st.setLastUpdateTimestamp(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    st.fromJsonObject(obj(R"({"lastUpdateTimestamp": 5})"));
    EXPECT_TRUE(st.getLastUpdateTimestamp().isValid());  // a number leaves it
    st.fromJsonObject(obj(R"({"lastUpdateTimestamp": "soon"})"));
    EXPECT_TRUE(st.getLastUpdateTimestamp().isNull());
    EXPECT_FALSE(st.is_last_update_timestamp_Set() || st.is_last_update_timestamp_Valid());
    EXPECT_FALSE(st.asJsonObject().contains("lastUpdateTimestamp"));

    // The 64-bit counters take decimal text as well as numbers, whereas frameNumber refuses a
    // quoted number.
    st.fromJsonObject(obj(R"({"netRxDroppedA": "98765432109876", "netTxErrorsB": 12, "frameNumber": "5"})"));
    EXPECT_EQ(st.getNetRxDroppedA(), 98765432109876LL);
    EXPECT_EQ(st.getNetTxErrorsB(), 12);
    EXPECT_FALSE(st.is_frame_number_Set());

    OAITileStatus program;
    program.setOnProgram(false);
    EXPECT_TRUE(program.isSet());
    EXPECT_EQ(program.asJsonObject(), obj(R"({"onProgram": false})"));

    OAITilePreviewCoordinate preview(QStringLiteral(R"({"deviceIdx": 1, "data": "data:image/jpeg;base64,AAA", "timecode": "01:00:00:00"})"));
    // The preview data is kept as plain text with its prefix and is not decoded.
    EXPECT_EQ(preview.getData(), "data:image/jpeg;base64,AAA");
    EXPECT_EQ(preview.getTimecode(), "01:00:00:00");
}

TEST(NdiRecords, SourceFavouriteAndConfig)
{
    OAISource src;
    src.setOnline(true);
    src.setVideoFourcc(7);
    // Both fields get a string where another type belongs, so the values set before stay and only
    // the flags go off.
    src.fromJsonObject(obj(R"({"videoFourcc": "UYVY", "online": "true"})"));
    EXPECT_EQ(src.getVideoFourcc(), 7);
    EXPECT_FALSE(src.is_video_fourcc_Set());
    EXPECT_TRUE(src.isOnline());
    EXPECT_FALSE(src.is_online_Set() || src.is_online_Valid());
    src.fromJsonObject(obj(R"({"lastSeenTimestamp": "2024-05-01T10:00:00.999Z"})"));
    // Reading drops the flags of the fields it does not name, so the timestamp alone is written,
    // with its fraction of 999 ms cut off.
    EXPECT_EQ(src.asJsonObject(), obj(R"({"lastSeenTimestamp": "2024-05-01T10:00:00Z"})"));

    OAINdiConfig cfg(QStringLiteral(R"({"discoveryServers": ["A", 5, true]})"));
    EXPECT_EQ(cfg.getDiscoveryServers(), (QStringList{"A", "5", "true"}));
    EXPECT_TRUE(cfg.is_discovery_servers_Valid());
    // A string is not taken as a list of one item. The three servers stay and only the set flag
    // shows that the read failed.
    cfg.fromJson(R"({"discoveryServers": "A"})");
    EXPECT_EQ(cfg.getDiscoveryServers().size(), 3);
    EXPECT_FALSE(cfg.is_discovery_servers_Set());
    OAINdiConfig withNull(QStringLiteral(R"({"discoveryServers": ["A", null]})"));
    // The null item leaves an empty string in the list, and that string is written back out.
    EXPECT_EQ(withNull.getDiscoveryServers(), (QStringList{"A", ""}));
    EXPECT_FALSE(withNull.is_discovery_servers_Valid());
    EXPECT_EQ(withNull.asJsonObject(), obj(R"({"discoveryServers": ["A", ""]})"));

    // An empty list is set and valid, and written as the [] a client sent
    // to empty it.
    OAINdiConfig noServers(QStringLiteral(R"({"discoveryServers": []})"));
    EXPECT_TRUE(noServers.is_discovery_servers_Set() && noServers.is_discovery_servers_Valid());
    EXPECT_TRUE(noServers.isSet());
    EXPECT_EQ(noServers.asJsonObject(), obj(R"({"discoveryServers": []})"));
    // The contrast to the list read from []: here the key was never read, so there is nothing to
    // write.
    EXPECT_FALSE(OAINdiConfig().isSet());

    OAIFavoriteSource fav(QStringLiteral(R"({"name": 5})"));
    EXPECT_EQ(fav.getName(), "5");
}

TEST(SettingsRecords, NestedRecordsFollowTheirOwnState)
{
    OAISettings s(QStringLiteral(R"({"audio": {}})"));
    EXPECT_TRUE(s.is_audio_Set() && s.is_audio_Valid());
    // The flag of the field says that an object was read; whether the settings count as set is
    // asked of the nested record, which holds nothing yet.
    EXPECT_FALSE(s.isSet());
    s.fromJson(R"({"audio": 5})");
    EXPECT_FALSE(s.is_audio_Set() || s.is_audio_Valid());

    OAISettings filled(QStringLiteral(R"({"ndiConfig": {"useDiscoveryServer": true},
                                         "ndiSourceDiscoveryMode": "ndisourcediscoverynames"})"));
    EXPECT_EQ(filled.asJsonObject().value("ndiSourceDiscoveryMode"), QJsonValue("NdiSourceDiscoveryNames"));
    // Reading {} does not visit the nested records, so they keep their own flags and values and
    // are still written, although the outer flag is off.
    filled.fromJson("{}");
    EXPECT_FALSE(filled.is_ndi_config_Set());
    EXPECT_EQ(filled.asJsonObject(), obj(R"({"ndiConfig": {"useDiscoveryServer": true},
                                           "ndiSourceDiscoveryMode": "NdiSourceDiscoveryNames"})"));

    OAITimeConfig tc(QStringLiteral(R"({"dateTime": 5, "mode": "manual"})"));
    // The date-time of this record is a text field, so a number or a boolean becomes text and
    // nothing checks its form at this point.
    EXPECT_EQ(tc.getDateTime(), "5");
    EXPECT_EQ(tc.getMode().getValue(), OAITimeMode::Manual);
    tc.fromJson(R"({"dateTime": true})");
    EXPECT_EQ(tc.getDateTime(), "true");
}

TEST(StatusRecords, GaugesAndLists)
{
    OAIStatus st;
    st.setCpuTemperature(OAIStatusInfo());
    EXPECT_TRUE(st.is_cpu_temperature_Set());
    // The setter marks the field as set, but an empty gauge gives the status nothing to write.
    EXPECT_FALSE(st.isSet());

    OAIStatus held(QStringLiteral(R"({"cpuTemperature": {"state": "StatusStateBad", "graphHistory": [1, 2], "label": "t"}})"));
    // Here the nested record is visited, with an empty object. Its plain label loses its flag and
    // drops out of the output, while the enumeration and the list go by their own content and
    // stay.
    held.fromJson(R"({"cpuTemperature": {}})");
    EXPECT_TRUE(held.is_cpu_temperature_Set());
    EXPECT_EQ(held.asJsonObject(), obj(R"({"cpuTemperature": {"state": "StatusStateBad", "graphHistory": [1, 2]}})"));
    // A number is no object, so the gauge is not visited and keeps both history values; only the
    // flags of the field go off.
    held.fromJson(R"({"cpuTemperature": 3})");
    EXPECT_FALSE(held.is_cpu_temperature_Set() || held.is_cpu_temperature_Valid());
    EXPECT_EQ(held.getCpuTemperature().getGraphHistory().size(), 2);

    OAIStatus v(QStringLiteral(R"({"systemNdiMajorVersion": 5, "eulaAccepted": false, "networkUsage": [{"rx": {"label": "r"}}]})"));
    EXPECT_EQ(v.getSystemNdiMajorVersion(), 5.0);
    EXPECT_EQ(v.asJsonObject(), obj(R"({"systemNdiMajorVersion": 5, "eulaAccepted": false, "networkUsage": [{"rx": {"label": "r"}}]})"));
    // Quoted values are refused and the version stays 5. The empty list is accepted but appends
    // nothing, so the one entry from before remains.
    v.fromJson(R"({"systemNdiMajorVersion": "4", "eulaAccepted": "true", "networkUsage": []})");
    EXPECT_EQ(v.getSystemNdiMajorVersion(), 5.0);
    EXPECT_FALSE(v.is_system_ndi_major_version_Set() || v.is_eula_accepted_Set());
    EXPECT_TRUE(v.is_network_usage_Set());
    EXPECT_EQ(v.getNetworkUsage().size(), 1);

    OAIStatusInfo gauge(QStringLiteral(R"({"state": "statusstatemaybe", "graphBins": 2, "graphHistory": [1, 2, 3]})"));
    // The history is not cut to the number of bins: three values stay although graphBins is 2.
    EXPECT_EQ(gauge.getGraphHistory().size(), 3);
    gauge.fromJson(R"({"state": "Fine"})");
    EXPECT_EQ(gauge.getState().getValue(), OAIStatusState::StatusStateMaybe);
}

TEST(SystemRecords, TimestampsFlagsAndNumbers)
{
    OAISystemStatus ss(QStringLiteral(R"({"reconfiguringTimestamp": "2024-05-01T10:00:00Z", "reconfiguring": false})"));
    EXPECT_EQ(ss.getReconfiguringTimestamp(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(ss.asJsonObject(), obj(R"({"reconfiguringTimestamp": "2024-05-01T10:00:00Z", "reconfiguring": false})"));
    // A number is the wrong type for a time and leaves the earlier one valid; unparsable text
    // would have made it null.
    ss.fromJson(R"({"reconfiguringTimestamp": 5, "reconfiguring": "false"})");
    EXPECT_TRUE(ss.getReconfiguringTimestamp().isValid());
    EXPECT_FALSE(ss.is_reconfiguring_Set());
    // A null time that was set is written as "", but reading "" is refused, so this state does not
    // survive a round trip: the record read back has the field neither set nor valid.
    ss.setReconfiguringTimestamp(QDateTime());
    EXPECT_EQ(ss.asJsonObject(), obj(R"({"reconfiguringTimestamp": ""})"));
    OAISystemStatus back(ss.asJson());
    EXPECT_FALSE(back.is_reconfiguring_timestamp_Set() || back.is_reconfiguring_timestamp_Valid());
    OAISystemStatus msgs(QStringLiteral(R"({"updateMsg": ["a", 3, true]})"));
    EXPECT_EQ(msgs.getUpdateMsg(), (QStringList{"a", "3", "true"}));

    // The boolean and the integer refuse quoted values and keep their defaults. The host name
    // accepts a number but keeps six significant digits, so 12345678 turns into "1.23457e+07".
    OAISystemConfig sc(QStringLiteral(R"({"refresh": "true", "ndiVersion": "5", "hostName": 12345678})"));
    EXPECT_FALSE(sc.is_refresh_Set() || sc.isRefresh());
    EXPECT_FALSE(sc.is_ndi_version_Set());
    EXPECT_EQ(sc.getNdiVersion(), 0);
    EXPECT_EQ(sc.getHostName(), "1.23457e+07");
    // A version of 5.5 is refused, not rounded, because the field takes whole numbers only.
    sc.fromJson(R"({"ndiVersion": 5.5})");
    EXPECT_FALSE(sc.is_ndi_version_Set());
    sc.fromJson(R"({"ndiVersion": 5, "refresh": true})");
    EXPECT_EQ(sc.getNdiVersion(), 5);
    EXPECT_TRUE(sc.isRefresh() && sc.is_refresh_Set());

    OAISystemDiscover d(QStringLiteral(R"({"port": 80, "boardID": "b7"})"));
    EXPECT_EQ(d.getPort(), 80.0);
    // The key is boardID in JSON, with both letters large, while the accessors spell it
    // differently; the output must use the spelling of the key.
    EXPECT_EQ(d.getBoardId(), "b7");
    EXPECT_TRUE(d.is_board_id_Set());
    EXPECT_EQ(d.asJsonObject(), obj(R"({"port": 80, "boardID": "b7"})"));
    d.fromJson(R"({"port": "80"})");
    EXPECT_FALSE(d.is_port_Set());

    OAISystemPassword pw(QStringLiteral(R"({"newPassword": ""})"));
    EXPECT_FALSE(pw.is_current_password_Set());
    // An empty password counts as given. The flags tell it from one that was not sent, which a
    // look at the text could not.
    EXPECT_TRUE(pw.is_new_password_Set() && pw.is_new_password_Valid());
}

TEST(NetworkRecords, NestedRecordsAndEnumerations)
{
    OAINetDevice dev(QStringLiteral(R"({"status": {}})"));
    // As with the audio settings, the flags report a good read, while the device itself stays
    // unset because the nested status is empty.
    EXPECT_TRUE(dev.is_status_Set() && dev.is_status_Valid());
    EXPECT_FALSE(dev.isSet());

    OAINetDevice named(QStringLiteral(R"({"status": {"name": "eno1"}, "config": {"ipConfig": "static"}})"));
    EXPECT_EQ(named.getConfig().getIpConfig().getValue(), OAIIpConfig::Static);
    // The status is an object and is read again: the name keeps its value but loses its flag. The
    // configuration is a string and is not read at all, so its earlier "Static" is still written.
    named.fromJson(R"({"status": {"connected": true}, "config": "DHCP"})");
    EXPECT_FALSE(named.getStatus().is_name_Set());
    EXPECT_EQ(named.getStatus().getName(), "eno1");
    EXPECT_TRUE(named.getStatus().is_connected_Set());
    EXPECT_FALSE(named.is_config_Set() || named.is_config_Valid());
    EXPECT_EQ(named.getConfig().getIpConfig().getValue(), OAIIpConfig::Static);
    EXPECT_EQ(named.asJsonObject(), obj(R"({"status": {"connected": true}, "config": {"ipConfig": "Static"}})"));

    OAINetStatus ns(QStringLiteral(R"({"linkErrors": "3", "dhcpState": "bound"})"));
    // The error count refuses a quoted number; the state next to it is matched without regard to
    // letter case.
    EXPECT_FALSE(ns.is_link_errors_Set());
    EXPECT_EQ(ns.getDhcpState().getValue(), OAIDHCPState::Bound);

    OAINetDevice setEmpty;
    // A setter given an empty record turns on the flag of the field but adds nothing to the
    // output.
    setEmpty.setConfig(OAINetConfig());
    EXPECT_TRUE(setEmpty.is_config_Set());
    EXPECT_FALSE(setEmpty.isSet());
    EXPECT_EQ(setEmpty.asJsonObject(), QJsonObject());
}

}  // namespace

// What a read could not take is named, member and reason, also deep inside
// nested records and lists, whatever the flags of an earlier read say.
TEST(RecordRefusals, TheFirstMemberNotTakenIsNamed)
{
    // The record is taken by value, so each call fills its own copy. Only arrays and objects pass
    // through unchanged; any other document would reach the check as an empty object.
    const auto refusal = [](const QString &schema, const char *json, auto record) {
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        return OpenAPI::readRecordBody(schema, doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), record);
    };
    // Expected texts give the path, then the reason. Members are joined by dots and list positions
    // count from 0, so "tiles[2]" is the third tile; an empty text means that the body was
    // accepted.
    const struct {
        const char *schema;
        const char *json;
        QString expected;
    } cases[] = {
        {"Tile", R"({"description": "partial", "audioReferenceLevel": "AudioReferenceLevel99dB"})",
         "audioReferenceLevel: not one of AudioReferenceLevel0dB, AudioReferenceLevel6dB, AudioReferenceLevel10dB, "
         "AudioReferenceLevel20dB"},
        {"Tile", R"({"audioReferenceLevel": "audioreferencelevel6db", "description": "x"})", ""},
        {"Tile", R"({"enabled": true, "ndiLabel": null})", "ndiLabel: null where a value belongs"},
        {"Bank", R"({"tiles": [{}, {}, {"testPatternChoice": "Snow"}]})", "tiles[2].testPatternChoice: not one of TestPatternBars100, "
         "TestPatternBars75, TestPatternRamp, TestPatternMultiBurst, TestPatternLineSweep, TestPatternCheckField, "
         "TestPatternFlatField, TestPatternMultiPattern, TestPatternBlack, TestPatternWhite, TestPatternBorder, "
         "TestPatternLinearRamp, TestPatternSlantRamp, TestPatternZonePlate"},
        {"Bank", R"({"tiles": [{}, {}, {}, {}, {}]})", "tiles: more than 4 items"},
        {"VideoDevice", R"({"rateType": "ntsc fractional", "banks": [{"mode": "BankMode8K"}]})",
         "banks[0].mode: not one of BankModeChannel, BankMode4K, BankModeVideoPlusKey"},
        {"VideoDevice", R"({"rateType": "SECAM"})", "rateType: not one of NTSC Integer, NTSC Fractional, PAL"},
        {"Settings", R"({"ndiConfig": {"receiveMode": "NdiConfigReceiveModeAuto", "discoveryServers": ["a", 5]}})",
         "ndiConfig.discoveryServers[1]: not a string"},
        {"Settings", R"({"audio": {"maxChannels": 4}})", "audio.maxChannels: must be 2, 8 or 16"},
        {"SystemStatus", R"({"reconfiguringTimestamp": "2026-02-30T10:00:00Z"})",
         "reconfiguringTimestamp: not of the form its pattern gives"},
        {"SystemStatus", R"({"reconfiguringTimestamp": "2026-01-31T10:00:00+01:00"})", ""},
        {"SystemDiscover", R"({"port": 80.5})", "port: not a whole number"},
        {"Tile", R"([])", "(body): not an object"},
    };
    for (const auto &c : cases) {
        const QString schema = QString::fromLatin1(c.schema);
        QString got;
        // The record type must be known at compile time, so each schema name needs its own branch.
        // The last one takes every other name as SystemDiscover; a row with a new schema has to
        // bring its branch along.
        if (schema == "Tile")
            got = refusal(schema, c.json, OAITile());
        else if (schema == "Bank")
            got = refusal(schema, c.json, OAIBank());
        else if (schema == "VideoDevice")
            got = refusal(schema, c.json, OAIVideoDevice());
        else if (schema == "Settings")
            got = refusal(schema, c.json, OAISettings());
        else if (schema == "SystemStatus")
            got = refusal(schema, c.json, OAISystemStatus());
        else
            got = refusal(schema, c.json, OAISystemDiscover());
        EXPECT_EQ(got, c.expected) << c.json;
    }
    // A field read validly before keeps its flags when a later read brings an
    // unknown text; the refusal is still named.
    OAITile tile(R"({"fourkTransport": "FourKTransport2si"})");
    tile.fromJson(R"({"fourkTransport": "FourKTransport3si"})");
    // The flag alone is not enough to detect the refusal, because the enumeration still holds its
    // earlier valid value.
    EXPECT_TRUE(tile.is_fourk_transport_Valid());
    EXPECT_EQ(tile.invalidMember(), "fourkTransport: not one of FourKTransportSquares, FourKTransport2si");
    tile.fromJson(R"({"fourkTransport": "FourKTransport2si"})");
    // The name of the refused member belongs to the latest read and is gone after one that
    // succeeds.
    EXPECT_TRUE(tile.invalidMember().isEmpty());
    // A list body names the item.
    QList<OAIFavoriteSource> favorites;
    EXPECT_EQ(OpenAPI::readRecordList("FavoriteSource", QJsonDocument::fromJson(R"([{"name": "a"}, 3])").array(), favorites),
              "[1]: not an object");
    EXPECT_EQ(OpenAPI::readRecordList("FavoriteSource", QJsonObject(), favorites), "(body): not an array");
}

// A body is refused whole for any member it cannot take, also where the old
// check let it through: a null member (no schema is nullable), a lone
// surrogate, a list longer than its maxItems. Lengths count characters (code
// points) as JSON Schema does, not UTF-16 units.
TEST(RecordRefusals, NullsSurrogatesListsAndLengthsOfEveryBody)
{
    // One character that takes two UTF-16 units, so 253 of them are 506 units long; a check on
    // QString::size() would refuse what the rows accept.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const auto repeat = [](const QString &text, int times) {
        QString out;
        for (int i = 0; i < times; ++i)
            out += text;
        return out;
    };
    // Makes lists of short, distinct strings, so that the number of items is the only thing that
    // can break a rule.
    const auto list = [](int items) {
        QJsonArray array;
        for (int i = 0; i < items; ++i)
            array.append(QStringLiteral("m%1").arg(i));
        return array;
    };
    // The bodies are built as objects and not parsed, which allows half of a surrogate pair to be
    // placed directly in a string. Limits are tried on both sides: 50 and 51 messages, 16 and 17
    // servers, 253 and 254 characters. The row with the combining accent has 126 pairs and one
    // more letter, 253 code points in all.
    const struct {
        const char *schema;
        QJsonObject body;
        QString expected;
    } cases[] = {
        // null, one row per body kind
        {"Tile", {{"description", "x"}, {"testPatternChoice", QJsonValue::Null}}, "testPatternChoice: null where a value belongs"},
        {"Bank", {{"mode", QJsonValue::Null}}, "mode: null where a value belongs"},
        {"Bank", {{"tiles", QJsonArray{QJsonObject{{"enabled", QJsonValue::Null}}}}}, "tiles[0].enabled: null where a value belongs"},
        {"VideoDevice", {{"rateType", QJsonValue::Null}}, "rateType: null where a value belongs"},
        {"Settings", {{"engineRefreshRate", QJsonValue::Null}}, "engineRefreshRate: null where a value belongs"},
        {"Settings", {{"audio", QJsonObject{{"maxChannels", QJsonValue::Null}}}}, "audio.maxChannels: null where a value belongs"},
        {"Settings", {{"ndiConfig", QJsonValue::Null}}, "ndiConfig: null where a value belongs"},
        {"NetConfig", {{"ipConfig", "Static"}, {"ipChangeCommit", QJsonValue::Null}}, "ipChangeCommit: null where a value belongs"},
        {"NetParams", {{"address", QJsonValue::Null}}, "address: null where a value belongs"},
        {"NetStatus", {{"connected", QJsonValue::Null}}, "connected: null where a value belongs"},
        {"SystemConfig", {{"hostName", QJsonValue::Null}}, "hostName: null where a value belongs"},
        {"SystemStatus", {{"updateMsg", QJsonValue::Null}}, "updateMsg: null where a value belongs"},
        {"SystemDiscover", {{"port", QJsonValue::Null}}, "port: null where a value belongs"},
        {"FavoriteSource", {{"name", QJsonValue::Null}}, "name: null where a value belongs"},
        {"TimeConfig", {{"timeZone", QJsonValue::Null}}, "timeZone: null where a value belongs"},
        {"Debug", {{"statsLogging", QJsonValue::Null}}, "statsLogging: null where a value belongs"},
        {"TileCoordinate", {{"tileIdx", QJsonValue::Null}}, "tileIdx: null where a value belongs"},
        {"SystemPassword", {{"newPassword", QJsonValue::Null}}, "newPassword: null where a value belongs"},
        // lone surrogates
        {"Tile", {{"description", QString(QChar(0xD800))}}, "description: holds a lone surrogate"},
        {"Tile", {{"ndiLabel", QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b")}}, "ndiLabel: holds a lone surrogate"},
        {"Tile", {{"description", smile + QChar(0xD83D)}}, "description: holds a lone surrogate"},
        {"Settings", {{"ndiConfig", QJsonObject{{"discoveryServers", QJsonArray{QString(QChar(0xDBFF))}}}}},
         "ndiConfig.discoveryServers[0]: holds a lone surrogate"},
        {"Tile", {{"description", smile}}, ""},
        // lengths in characters
        {"Tile", {{"description", repeat(smile, 127)}}, ""},
        {"Tile", {{"description", repeat(smile, 253)}}, ""},
        {"Tile", {{"description", repeat(smile, 254)}}, "description: longer than 253 characters or holds a control character"},
        {"Tile", {{"description", repeat(QStringLiteral("e\u0301"), 126) + QStringLiteral("x")}}, ""},
        {"TimeConfig", {{"dateTime", repeat(smile, 1025)}}, "dateTime: longer than 1024 characters or holds a control character"},
        // list bounds
        {"SystemStatus", {{"updateMsg", list(50)}}, ""},
        {"SystemStatus", {{"updateMsg", list(51)}}, "updateMsg: more than 50 items"},
        {"Settings", {{"ndiConfig", QJsonObject{{"discoveryServers", list(16)}}}}, ""},
        {"Settings", {{"ndiConfig", QJsonObject{{"discoveryServers", list(17)}}}}, "ndiConfig.discoveryServers: more than 16 items"},
    };
    // Only the schema check runs here, without a record, so these refusals do not depend on any
    // converter.
    for (const auto &c : cases)
        EXPECT_EQ(OpenAPI::jsonSchemaRefusal(QString::fromLatin1(c.schema), c.body), c.expected)
            << c.schema << " " << QJsonDocument(c.body).toJson(QJsonDocument::Compact).left(200).toStdString();
    // A lone surrogate as JSON text, escaped, is read as one and refused.
    const QJsonDocument escaped = QJsonDocument::fromJson(R"({"description": "\ud800"})");
    ASSERT_TRUE(escaped.isObject());
    EXPECT_EQ(OpenAPI::jsonSchemaRefusal("Tile", escaped.object()), "description: holds a lone surrogate");
}

// A date-time is kept in whole seconds: one with a fraction is refused, not
// stored as another instant.
TEST(RecordRefusals, FractionsOfASecondAreRefused)
{
    // A fraction of zeros is accepted, since cutting it off leaves the same instant; .750 and .001
    // would be stored as an earlier time.
    const struct {
        const char *json;
        QString expected;
    } cases[] = {
        {R"({"reconfiguringTimestamp": "2026-01-31T10:00:00.750Z"})", "reconfiguringTimestamp: not of the form its pattern gives"},
        {R"({"reconfiguringTimestamp": "2026-01-31T10:00:00.001+01:00"})", "reconfiguringTimestamp: not of the form its pattern gives"},
        {R"({"reconfiguringTimestamp": "2026-01-31T10:00:00.000Z"})", ""},
        {R"({"reconfiguringTimestamp": "2026-01-31T10:00:00Z"})", ""},
    };
    for (const auto &c : cases) {
        // A new record for each row, so that no time or flag from an earlier row can influence the
        // result.
        OAISystemStatus record;
        EXPECT_EQ(OpenAPI::readRecordBody("SystemStatus", QJsonDocument::fromJson(c.json).object(), record), c.expected)
            << c.json;
    }
}
