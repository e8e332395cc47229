// Conversions of every value type to and from JSON values and text,
// including the JSON types each converter refuses.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cmath>
#include <limits>
#include <vector>

#include "OAIBankMode.h"
#include "OAIHelpers.h"
#include "OAIHttpFileElement.h"
#include "OAITile.h"

using namespace OpenAPI;

namespace {

// The four shared constants are the refused inputs that the tables below reuse. Most tables list
// null and object, so a converter that starts to treat either as a default value fails in its own
// table.
const QJsonValue kNull(QJsonValue::Null);
// An array stores null in place of an undefined value, so the trace of a failing kUndefined row
// reads [null], just like that of a kNull row.
const QJsonValue kUndefined(QJsonValue::Undefined);
const QJsonValue kArray(QJsonArray{1, 2});
const QJsonValue kObject(QJsonObject{{"a", 1}});

// A table row: JSON in, whether it is accepted, and the value the target
// holds afterwards (starting from a known, different value).
template <typename T>
struct Row {
    QJsonValue in;
    bool accepted;
    // For a refused row this is either the initial value, when the JSON type was wrong, or an
    // empty value, when a text type got a string it could not parse.
    T after;
};

// Runs each row on its own copy of the initial value, so no row depends on the one before. The
// initial value should differ from what an accepted row gives, or a converter that does nothing
// would pass unnoticed.
template <typename T>
void runTable(const T &initial, const std::vector<Row<T>> &rows)
{
    for (const Row<T> &row : rows) {
        // A JSON document holds only an array or an object at its top, so the value is wrapped in
        // an array to print it; 2.5 shows as [2.5].
        SCOPED_TRACE(QJsonDocument(QJsonArray{row.in}).toJson(QJsonDocument::Compact).toStdString());
        T target = initial;
        // The type of the target picks the converter overload, so T alone decides which conversion
        // a table tests.
        EXPECT_EQ(fromJsonValue(target, row.in), row.accepted);
        EXPECT_EQ(target, row.after);
    }
}

// All times share the day 2024-05-01, so that utc(10, 0, 0) is the instant written
// "2024-05-01T10:00:00Z" in the rows.
QDateTime utc(int h, int m, int s) { return QDateTime(QDate(2024, 5, 1), QTime(h, m, s), Qt::UTC); }

// Text accepts booleans and numbers as well as strings. Numbers are written with six significant
// digits, so 1234567 becomes "1.23457e+06" and loses its last digit; an identifier sent as a long
// number does not survive.
TEST(FromJsonValue, Text)
{
    const QString keep = "keep";
    runTable<QString>(keep, {
        {QJsonValue("abc"), true, "abc"},
        {QJsonValue(""), true, ""},
        {QJsonValue(true), true, "true"},
        {QJsonValue(false), true, "false"},
        {QJsonValue(5), true, "5"},
        {QJsonValue(1234567), true, "1.23457e+06"},
        {QJsonValue(0.00001), true, "1e-05"},
        {QJsonValue(0.5), true, "0.5"},
        {QJsonValue(-2.25), true, "-2.25"},
        {kNull, false, keep},
        {kUndefined, false, keep},
        {kArray, false, keep},
        {kObject, false, keep},
    });
}

// Two kinds of refusal differ in what they leave behind: a value of another JSON type leaves the
// target alone, while a string that fails to parse has already overwritten it.
TEST(FromJsonValue, DateTime)
{
    const QDateTime keep = utc(1, 2, 3);
    runTable<QDateTime>(keep, {
        {QJsonValue("2024-05-01T10:00:00Z"), true, utc(10, 0, 0)},
        {QJsonValue("2024-05-01T10:00:00.500Z"), true, QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0, 500), Qt::UTC)},
        // A string that does not parse replaces the value with a null date-time.
        {QJsonValue("not a date"), false, QDateTime()},
        {QJsonValue(""), false, QDateTime()},
        {QJsonValue(5), false, keep},
        {QJsonValue(true), false, keep},
        {kNull, false, keep},
        {kArray, false, keep},
        {kObject, false, keep},
    });
    QDateTime offset;
    // The offset in the text must count: 12:00 at +02:00 is 10:00 in UTC. Dropping the offset
    // would give 12:00 and fail the comparison.
    ASSERT_TRUE(fromJsonValue(offset, QJsonValue("2024-05-01T12:00:00+02:00")));
    EXPECT_EQ(offset.toUTC(), utc(10, 0, 0));
}

TEST(FromJsonValue, ByteArrayAndDate)
{
    const QByteArray keepBytes = "keep";
    // Bytes travel in JSON as base64, where "aGk=" stands for the two bytes of "hi". The empty
    // string is reported as a failure and still empties the target, unlike a number, which leaves
    // "keep" in place.
    runTable<QByteArray>(keepBytes, {
        {QJsonValue("aGk="), true, "hi"},
        {QJsonValue(""), false, QByteArray()},
        {QJsonValue(5), false, keepBytes},
        {kNull, false, keepBytes},
        {kObject, false, keepBytes},
    });
    const QDate keepDate(2000, 1, 2);
    // Month 13 parses to no date and leaves a null one. The number 20240501 is not read as a date,
    // however much it looks like one.
    runTable<QDate>(keepDate, {
        {QJsonValue("2024-05-01"), true, QDate(2024, 5, 1)},
        {QJsonValue("2024-13-01"), false, QDate()},
        {QJsonValue(20240501), false, keepDate},
        {kNull, false, keepDate},
    });
}

TEST(FromJsonValue, Int32OnlyWholeNumbersInRange)
{
    const qint32 keep = 99;
    // A JSON number is a double, which holds every 32-bit integer exactly, so the limits can be
    // tested to the unit: 2147483647 passes and 2147483648 does not. Fractions are refused rather
    // than rounded, so -0.5 does not turn into 0.
    runTable<qint32>(keep, {
        {QJsonValue(7), true, 7},
        {QJsonValue(0), true, 0},
        {QJsonValue(-0.0), true, 0},
        {QJsonValue(3.0), true, 3},
        {QJsonValue(2147483647.0), true, std::numeric_limits<qint32>::max()},
        {QJsonValue(-2147483648.0), true, std::numeric_limits<qint32>::min()},
        // Refused: the value stays and the read reports failure.
        {QJsonValue(2147483648.0), false, keep},
        {QJsonValue(-2147483649.0), false, keep},
        {QJsonValue(1e300), false, keep},
        {QJsonValue(2.5), false, keep},
        {QJsonValue(-0.5), false, keep},
        {QJsonValue("12"), false, keep},
        {QJsonValue("3"), false, keep},
        {QJsonValue(true), false, keep},
        {QJsonValue(false), false, keep},
        {kNull, false, keep},
        {kUndefined, false, keep},
        {kArray, false, keep},
        {kObject, false, keep},
    });
}

// The 64-bit converter is wider than the 32-bit one: it also takes decimal strings and booleans,
// and it rounds a fraction, so 2.6 gives 3.
TEST(FromJsonValue, Int64)
{
    const qint64 keep = 99;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; read through a double it would
    // come out as 9007199254740992. The row passes only while the string is parsed directly as an
    // integer. 1e19 lies above the 64-bit maximum of about 9.22e18.
    runTable<qint64>(keep, {
        {QJsonValue(12), true, 12},
        {QJsonValue(5000000000.0), true, 5000000000LL},
        {QJsonValue(2.6), true, 3},
        {QJsonValue(-7.0), true, -7},
        // Counters beyond 2^53 come as decimal text and stay exact.
        {QJsonValue("12"), true, 12},
        {QJsonValue("9007199254740993"), true, 9007199254740993LL},
        {QJsonValue("-9223372036854775808"), true, std::numeric_limits<qint64>::min()},
        {QJsonValue(true), true, 1},
        {QJsonValue(false), true, 0},
        // Refused: text that is no decimal integer, numbers beyond 64 bits.
        {QJsonValue("abc"), false, keep},
        {QJsonValue("1.5"), false, keep},
        {QJsonValue("9223372036854775808"), false, keep},
        {QJsonValue(""), false, keep},
        {QJsonValue(1e19), false, keep},
        {QJsonValue(-1e19), false, keep},
        {kNull, false, keep},
        {kArray, false, keep},
        {kObject, false, keep},
    });
}

TEST(FromJsonValue, BoolFloatDouble)
{
    // Starting from false shows that "true" and 1 are not taken as true. It cannot show that
    // "false" is refused, since the result would look the same either way.
    runTable<bool>(false, {
        {QJsonValue(true), true, true},
        {QJsonValue("true"), false, false},
        {QJsonValue(1), false, false},
        {kNull, false, false},
        {kObject, false, false},
    });
    // Starting from true covers the other direction: the boolean false must change the target and
    // the string "false" must not.
    runTable<bool>(true, {{QJsonValue(false), true, false}, {QJsonValue("false"), false, true}});
    // 1e300 is beyond the largest float, about 3.4e38, and is refused instead of becoming
    // infinity. The accepted values are exact in binary, so comparing with == is sound.
    runTable<float>(9.0f, {
        {QJsonValue(0.5), true, 0.5f},
        {QJsonValue(-3), true, -3.0f},
        {QJsonValue(1e300), false, 9.0f},
        {QJsonValue("1"), false, 9.0f},
        {QJsonValue(true), false, 9.0f},
        {kNull, false, 9.0f},
    });
    // The same magnitude that float refuses fits a double, so only the JSON type can lead to a
    // refusal here.
    runTable<double>(9.0, {
        {QJsonValue(2.5), true, 2.5},
        {QJsonValue(-1e300), true, -1e300},
        {QJsonValue("2.5"), false, 9.0},
        {QJsonValue(true), false, 9.0},
        {kNull, false, 9.0},
        {kArray, false, 9.0},
    });
}

TEST(FromJsonValue, RecordAndEnumeration)
{
    OAITile tile;
    // The setter turns the description's set flag on, so the read that follows has both a value to
    // keep and a flag to clear.
    tile.setDescription("kept");
    EXPECT_TRUE(fromJsonValue(tile, QJsonValue(QJsonObject{{"enabled", true}})));
    EXPECT_TRUE(tile.isEnabled());
    EXPECT_EQ(tile.getDescription(), "kept");  // absent key: value stays
    EXPECT_FALSE(tile.is_description_Set());
    // Only an object is read into a record; the string "{}" is not parsed as one. A refused value
    // must not reach the record at all, because reading an empty object would switch the flags
    // off.
    for (const QJsonValue &v : {kNull, kArray, QJsonValue(5), QJsonValue("{}")}) {
        OAITile t;
        t.setEnabled(true);
        EXPECT_FALSE(fromJsonValue(t, v));
        EXPECT_TRUE(t.is_enabled_Set());  // untouched
    }

    OAIBankMode mode;
    EXPECT_TRUE(fromJsonValue(mode, QJsonValue("bankmode4k")));
    EXPECT_EQ(mode.getValue(), OAIBankMode::BankMode4K);
    // The result tells whether the enumeration holds a valid value afterwards, not whether this
    // text was recognised. A caller that must reject unknown text cannot rely on it.
    EXPECT_TRUE(fromJsonValue(mode, QJsonValue("nonsense")));  // keeps its valid value
    EXPECT_EQ(mode.getValue(), OAIBankMode::BankMode4K);
    OAIBankMode fresh;
    // A number is not taken as the index of an enumerator, and a new enumeration has no valid
    // value to fall back on, so the read reports failure.
    EXPECT_FALSE(fromJsonValue(fresh, QJsonValue(2)));
    EXPECT_FALSE(fromJsonValue(fresh, kNull));
}

TEST(FromJsonValue, ListsAppendAndReportEveryItem)
{
    QList<double> numbers{9};
    // Items go behind those already there. The refused "x" still takes its place as a default 0,
    // so the list grows from {9} to {9, 1, 0, 3} and the whole read reports false although two
    // items were good.
    EXPECT_FALSE(fromJsonValue(numbers, QJsonValue(QJsonArray{1, "x", 3})));
    EXPECT_EQ(numbers, (QList<double>{9, 1, 0, 3}));
    // An empty array succeeds and adds nothing; it does not empty the list. A value that is no
    // array fails and also leaves the list alone.
    EXPECT_TRUE(fromJsonValue(numbers, QJsonValue(QJsonArray())));
    EXPECT_EQ(numbers.size(), 4);
    EXPECT_FALSE(fromJsonValue(numbers, QJsonValue("x")));
    EXPECT_FALSE(fromJsonValue(numbers, kNull));
    EXPECT_EQ(numbers.size(), 4);

    QList<QString> texts;
    EXPECT_TRUE(fromJsonValue(texts, QJsonValue(QJsonArray{"A", 5, true})));
    EXPECT_EQ(texts, (QStringList{"A", "5", "true"}));
    // Reads append, so without this the next array would be added behind "A", "5" and "true".
    texts.clear();
    EXPECT_FALSE(fromJsonValue(texts, QJsonValue(QJsonArray{"A", QJsonValue()})));
    EXPECT_EQ(texts, (QStringList{"A", ""}));

    QList<qint32> ints;
    // Items follow the rules of their own type: 2.5 and "3" are no whole numbers for a 32-bit
    // list, and each leaves a 0 at its position.
    EXPECT_FALSE(fromJsonValue(ints, QJsonValue(QJsonArray{1, 2.5, "3"})));
    EXPECT_EQ(ints, (QList<qint32>{1, 0, 0}));

    QList<OAITile> tiles;
    // An item that is no object leaves an empty record in its place, which keeps the index of
    // later items equal to their index in the JSON array.
    EXPECT_FALSE(fromJsonValue(tiles, QJsonValue(QJsonArray{QJsonObject{{"enabled", true}}, 7})));
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_TRUE(tiles[0].isEnabled());
    EXPECT_FALSE(tiles[1].isSet());

    QList<OAIBankMode> modes;
    // An unknown text has no earlier value to keep in a list, because each item starts as a new
    // enumeration; it ends up unset and makes the read fail.
    EXPECT_FALSE(fromJsonValue(modes, QJsonValue(QJsonArray{"BankMode4K", "nope"})));
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes[0].getValue(), OAIBankMode::BankMode4K);
    EXPECT_FALSE(modes[1].isSet());
}

TEST(ToJsonValue, EveryType)
{
    EXPECT_EQ(toJsonValue(QString("abc")), QJsonValue("abc"));
    // A pointer converts to bool by a standard conversion, which C++ prefers to the constructor of
    // QString, so a literal needs a better match or it would come out as true.
    EXPECT_EQ(toJsonValue("abc"), QJsonValue("abc"));  // not the bool overload
    EXPECT_EQ(toJsonValue(utc(10, 0, 7)), QJsonValue("2024-05-01T10:00:07Z"));
    // Milliseconds are cut off, not rounded: 7.999 seconds are written as 07.
    EXPECT_EQ(toJsonValue(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7, 999), Qt::UTC)), QJsonValue("2024-05-01T10:00:07Z"));
    EXPECT_EQ(toJsonValue(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 7), Qt::OffsetFromUTC, 7200)),
              QJsonValue("2024-05-01T10:00:07+02:00"));
    // A local time goes out as the same instant in UTC, with its Z: every
    // date-time written carries its offset (RFC 3339).
    const QDateTime local(QDate(2024, 5, 1), QTime(10, 0, 7), Qt::LocalTime);
    // The full text depends on the time zone of the machine, so only the Z and the instant are
    // checked.
    const QString localText = toJsonValue(local).toString();
    EXPECT_TRUE(localText.endsWith(QLatin1Char('Z'))) << localText.toStdString();
    EXPECT_EQ(QDateTime::fromString(localText, Qt::ISODate).toMSecsSinceEpoch(), local.toMSecsSinceEpoch());
    const QDateTime epochLocal = QDateTime::fromMSecsSinceEpoch(0);  // the placeholder of an unprobed source
    EXPECT_EQ(toJsonValue(epochLocal), QJsonValue("1970-01-01T00:00:00Z"));
    // A null date-time is written as the empty string, which the reading side refuses; see the ""
    // row of the date-time table.
    EXPECT_EQ(toJsonValue(QDateTime()), QJsonValue(""));
    // The explicit length carries the bytes past the NUL, so all four are encoded: three give
    // "aGkA" and the last gives "eA==".
    EXPECT_EQ(toJsonValue(QByteArray("hi\0x", 4)), QJsonValue("aGkAeA=="));
    EXPECT_EQ(toJsonValue(QDate(2024, 5, 1)), QJsonValue("2024-05-01"));
    EXPECT_EQ(toJsonValue(qint32(-5)), QJsonValue(-5));
    EXPECT_EQ(toJsonValue(qint64(5000000000LL)), QJsonValue(5000000000.0));
    EXPECT_EQ(toJsonValue(true), QJsonValue(true));
    EXPECT_EQ(toJsonValue(0.5f), QJsonValue(0.5));
    EXPECT_EQ(toJsonValue(2.25), QJsonValue(2.25));
    OAITile tile;
    tile.setEnabled(false);
    // A field that was set to false is written; what counts is the set flag, not the value.
    EXPECT_EQ(toJsonValue(tile), QJsonValue(QJsonObject{{"enabled", false}}));
    OAIBankMode mode;
    mode.setValue(OAIBankMode::BankModeVideoPlusKey);
    EXPECT_EQ(toJsonValue(mode), QJsonValue("BankModeVideoPlusKey"));
    EXPECT_EQ(toJsonValue(QList<QString>{"a", "b"}), QJsonValue(QJsonArray{"a", "b"}));
    EXPECT_EQ(toJsonValue(QList<double>()), QJsonValue(QJsonArray()));
    // A record without set fields is written as {} and keeps its place in the array.
    EXPECT_EQ(toJsonValue(QList<OAITile>{tile, OAITile()}), QJsonValue(QJsonArray{QJsonObject{{"enabled", false}}, QJsonObject()}));
}

TEST(ToStringValue, EveryType)
{
    EXPECT_EQ(toStringValue(QString("abc")), "abc");
    EXPECT_EQ(toStringValue("abc"), "abc");
    EXPECT_EQ(toStringValue(utc(10, 0, 7)), "2024-05-01T10:00:07Z");
    EXPECT_EQ(toStringValue(QDateTime()), "");
    // As text, bytes end at the first NUL, so five bytes give "ab". The JSON form above uses
    // base64 and loses nothing.
    EXPECT_EQ(toStringValue(QByteArray("ab\0cd", 5)), "ab");
    EXPECT_EQ(toStringValue(QDate(2024, 5, 1)), "2024-05-01");
    EXPECT_EQ(toStringValue(qint32(-42)), "-42");
    EXPECT_EQ(toStringValue(qint32(7)), "7");
    EXPECT_EQ(toStringValue(qint64(-5000000000LL)), "-5000000000");
    EXPECT_EQ(toStringValue(true), "true");
    EXPECT_EQ(toStringValue(false), "false");
    // Six significant digits again: reading this text back gives 1234570, not 1234567.
    EXPECT_EQ(toStringValue(1234567.0f), "1.23457e+06");
    EXPECT_EQ(toStringValue(0.5), "0.5");
    EXPECT_EQ(toStringValue(0.00001), "1e-05");
    OAITile tile;
    tile.setEnabled(true);
    EXPECT_EQ(toStringValue(tile), tile.asJson());
    EXPECT_TRUE(toStringValue(tile).contains('\n'));  // indented
    OAIBankMode mode;
    mode.setValue(OAIBankMode::BankMode4K);
    EXPECT_EQ(toStringValue(mode), "BankMode4K");
}

// The whole text must be a decimal number. A sign is allowed, while blanks, a hexadecimal prefix,
// a fraction or an exponent make it fail.
TEST(FromStringValue, Int32IsStrictDecimal)
{
    struct Case {
        const char *text;
        bool ok;
        qint32 value;
    };
    const Case cases[] = {
        {"12", true, 12},       {"-7", true, -7},   {"+3", true, 3},          {"0", true, 0},
        {"2147483647", true, 2147483647},           {"-2147483648", true, std::numeric_limits<qint32>::min()},
        {"2147483648", false, 0}, {"abc", false, 0}, {"", false, 0},           {" 1", false, 0},
        {"1 ", false, 0},       {"1.5", false, 0},  {"0x10", false, 0},       {"-", false, 0},
        {"1e3", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Since 55 is neither 0 nor an expected value, the check shows that a failed read
        // overwrites the target with 0, where the JSON converter would have kept it.
        qint32 v = 55;
        EXPECT_EQ(fromStringValue(QString(c.text), v), c.ok);
        EXPECT_EQ(v, c.value);
    }
}

TEST(FromStringValue, OtherTypes)
{
    QString s = "old";
    // The empty text is assigned even though the call reports false, so the old value is lost.
    EXPECT_FALSE(fromStringValue("", s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(fromStringValue("x", s));
    EXPECT_EQ(s, "x");

    QDateTime dt(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    // Unlike the JSON converter, which leaves a null date-time after unparsable text, this one
    // writes only on success.
    EXPECT_FALSE(fromStringValue("", dt));
    EXPECT_FALSE(fromStringValue("garbage", dt));
    EXPECT_EQ(dt, QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_TRUE(fromStringValue("2024-05-01T10:00:07+02:00", dt));
    EXPECT_EQ(dt.timeSpec(), Qt::UTC);  // keeps its own time specification
    EXPECT_EQ(dt, utc(10, 0, 7));

    QByteArray bytes = "old";
    EXPECT_FALSE(fromStringValue("", bytes));
    EXPECT_EQ(bytes, "old");
    // The text is taken byte for byte and not decoded as base64, so "abc" stays "abc".
    EXPECT_TRUE(fromStringValue("abc", bytes));
    EXPECT_EQ(bytes, "abc");

    QDate date(2000, 1, 1);
    EXPECT_FALSE(fromStringValue("nope", date));
    EXPECT_EQ(date, QDate(2000, 1, 1));
    EXPECT_TRUE(fromStringValue("2024-05-01", date));
    EXPECT_EQ(date, QDate(2024, 5, 1));

    qint64 big = 1;
    EXPECT_TRUE(fromStringValue("9007199254740993", big));
    EXPECT_EQ(big, 9007199254740993LL);
    // Integers and floating-point numbers share one rule here: a failed read leaves 0, not the old
    // value.
    EXPECT_FALSE(fromStringValue("x", big));
    EXPECT_EQ(big, 0);

    struct BoolCase {
        const char *text;
        bool ok;
        bool value;
    };
    // Only lower-case "true" and "false" succeed, but a value is written in each case: "", "0" and
    // "false" in any case give false, other text gives true. So "yes" fails and still leaves true
    // behind.
    for (const BoolCase &c : {BoolCase{"true", true, true}, BoolCase{"false", true, false}, BoolCase{"TRUE", false, true},
                              BoolCase{"False", false, false}, BoolCase{"0", false, false}, BoolCase{"", false, false},
                              BoolCase{"yes", false, true}, BoolCase{"1", false, true}}) {
        SCOPED_TRACE(c.text);
        // Starting from the opposite value proves that the call wrote the target, also where it
        // reports failure.
        bool b = !c.value;
        EXPECT_EQ(fromStringValue(QString(c.text), b), c.ok);
        EXPECT_EQ(b, c.value);
    }

    double d = 1;
    EXPECT_TRUE(fromStringValue("2.5", d));
    EXPECT_EQ(d, 2.5);
    EXPECT_FALSE(fromStringValue("x", d));
    EXPECT_EQ(d, 0.0);
    float f = 1;
    EXPECT_TRUE(fromStringValue("-0.25", f));
    EXPECT_EQ(f, -0.25f);
    EXPECT_FALSE(fromStringValue("x", f));
    EXPECT_EQ(f, 0.0f);

    OAITile tile;
    tile.setEnabled(true);
    // Broken text is turned away before the record is touched, so the enabled flag survives. Text
    // that parses is a full read, and it clears the flag of each plain field it does not name.
    EXPECT_FALSE(fromStringValue("{bad", tile));
    EXPECT_TRUE(tile.is_enabled_Set());
    EXPECT_TRUE(fromStringValue("{\"description\": \"d\"}", tile));
    EXPECT_EQ(tile.getDescription(), "d");
    EXPECT_FALSE(tile.is_enabled_Set());

    OAIBankMode mode;
    EXPECT_TRUE(fromStringValue("BANKMODE4K", mode));
    EXPECT_EQ(mode.getValue(), OAIBankMode::BankMode4K);
    EXPECT_TRUE(fromStringValue("nope", mode));
    EXPECT_EQ(mode.getValue(), OAIBankMode::BankMode4K);
}

TEST(HttpFileElement, ReadsAndWritesItsLocalFile)
{
    // The directory and the files in it are removed when this object goes out of scope, so it must
    // outlive the elements that use its paths.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    OAIHttpFileElement empty;
    EXPECT_FALSE(empty.isSet());
    EXPECT_TRUE(empty.variable_name.isEmpty() && empty.local_filename.isEmpty() && empty.request_filename.isEmpty() &&
                empty.mime_type.isEmpty());
    EXPECT_TRUE(empty.asByteArray().isEmpty());
    EXPECT_EQ(empty.asJsonValue(), QJsonValue(QJsonObject()));
    EXPECT_FALSE(empty.fromByteArray("x"));

    OAIHttpFileElement missing;
    missing.setFileName(dir.filePath("missing.bin"));
    // Being set depends on the names the element holds, not on whether the file exists. Reading a
    // file that is not there gives empty content, which a caller cannot tell from an empty file.
    EXPECT_TRUE(missing.isSet());
    EXPECT_TRUE(missing.asByteArray().isEmpty());
    EXPECT_EQ(missing.asJson(), "");

    OAIHttpFileElement onlyRequestName;
    onlyRequestName.setRequestFileName("upload.pkg");
    EXPECT_TRUE(onlyRequestName.isSet());

    OAIHttpFileElement file;
    // The explicit length of 10 covers four letters, the NUL and five more letters. The byte form
    // returns all ten, the text form stops at the NUL.
    const QByteArray bytes("text\0after", 10);
    ASSERT_TRUE(file.saveToFile("var", dir.filePath("f.bin"), "req.bin", "application/octet-stream", bytes));
    EXPECT_EQ(file.variable_name, "var");
    EXPECT_EQ(file.request_filename, "req.bin");
    EXPECT_EQ(file.mime_type, "application/octet-stream");
    EXPECT_EQ(file.asByteArray(), bytes);
    EXPECT_EQ(file.asJson(), "text");
    ASSERT_TRUE(file.fromByteArray("short"));  // replaces, not appends
    OAIHttpFileElement other;
    // A second element on the same path sees what the first one wrote, because the content lives
    // in the file and not in the element.
    EXPECT_EQ(other.loadFromFile("v", dir.filePath("f.bin"), "r", "m"), QByteArray("short"));
    EXPECT_EQ(toStringValue(other), "short");
    EXPECT_EQ(other.asJsonValue(), QJsonValue(QJsonObject()));  // not a binary JSON document

    const QJsonObject obj{{"a", 1}, {"b", "two"}};
    // Storing an object replaces the file with its binary JSON form, which asJsonValue() can then
    // decode; the plain text stored before could not be decoded and gave an empty object.
    EXPECT_TRUE(fromJsonValue(file, QJsonValue(obj)));
    EXPECT_EQ(file.asJsonValue(), QJsonValue(obj));
    EXPECT_EQ(toJsonValue(file), QJsonValue(obj));
    EXPECT_TRUE(file.fromJsonValue(QJsonValue(5)));
    EXPECT_EQ(file.asJsonValue(), QJsonValue(QJsonObject()));
    EXPECT_TRUE(fromStringValue("plain", file));
    EXPECT_EQ(file.asByteArray(), "plain");

    OAIHttpFileElement unwritable;
    unwritable.setFileName(dir.filePath("no/such/dir/f.bin"));
    // Parent directories are not created, so the write fails and must leave nothing behind.
    EXPECT_FALSE(unwritable.fromByteArray("x"));
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/dir/f.bin")));
}

// Bounded integer fields: the setter's clamp and the clamp after reading JSON
// agree, and only a set field out of range counts as changed.
TEST(BoundedRange, ClampAndConstrainAgree)
{
    constexpr qint32 kLo = 2, kHi = 16;
    const qint32 lowest = std::numeric_limits<qint32>::min();
    const qint32 highest = std::numeric_limits<qint32>::max();
    // With the range 2 to 16 the rows step across both ends: 1 gives 2, 9 stays 9 and 17 gives 16.
    // The extreme 32-bit values guard against arithmetic that would overflow.
    const struct {
        qint32 in, out;
    } rows[] = {
        {lowest, kLo}, {kLo - 1, kLo}, {kLo, kLo}, {9, 9}, {kHi, kHi}, {kHi + 1, kHi}, {highest, kHi},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(clampToRange(row.in, kLo, kHi), row.out);
        qint32 value = row.in;
        // The function works in place and returns whether it changed the value, which holds just
        // where input and output of the row differ.
        EXPECT_EQ(constrainToRange(value, true, kLo, kHi), row.in != row.out);
        EXPECT_EQ(value, row.out);
        // The call before may have clamped the value, so it is put back before the unset case is
        // tried.
        value = row.in;
        EXPECT_FALSE(constrainToRange(value, false, kLo, kHi));  // unset fields stay as read
        EXPECT_EQ(value, row.in);
    }
    // A one-value range.
    qint32 value = -5;
    // With equal bounds each value ends at the bound; -5 becomes 3 and counts as changed.
    EXPECT_TRUE(constrainToRange(value, true, 3, 3));
    EXPECT_EQ(value, 3);
}

}  // namespace
