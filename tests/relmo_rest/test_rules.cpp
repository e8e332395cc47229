// The description's own rules, as the schema check applies them: the forms
// of its patterns (NTP servers, dates and times, the reconfiguring
// timestamp) against independent judges of those forms (the C library's
// reading of IPv6 text, Qt's Gregorian calendar), byte order marks in texts
// and the depth of nesting.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>

#include <functional>

#include "OAIObject.h"
#include "OAISchemaCheck.h"
#include "OAISystemStatus.h"

using namespace OpenAPI;

namespace {

bool takes(const QString &schema, const QString &member, const QString &text)
{
    return jsonSchemaRefusal(schema, QJsonObject{{member, text}}).isEmpty();
}

bool isIpv6Text(const QString &text)
{
    in6_addr address{};
    return inet_pton(AF_INET6, text.toLatin1().constData(), &address) == 1;
}

// The text forms of one IPv6 address: in full, with "::" in place of every
// run of zero groups, and with its last 32 bits as an IPv4 address.
QStringList formsOf(const quint16 (&groups)[8])
{
    QStringList forms;
    const auto hex = [&](int from, int to) {
        QStringList parts;
        for (int i = from; i < to; ++i)
            parts << QString::number(groups[i], 16);
        return parts;
    };
    const auto withV4 = [&](const QStringList &six) {
        return six.join(':') + (six.isEmpty() ? "" : ":")
               + QStringLiteral("%1.%2.%3.%4").arg(groups[6] >> 8).arg(groups[6] & 0xff).arg(groups[7] >> 8).arg(groups[7] & 0xff);
    };
    forms << hex(0, 8).join(':') << withV4(hex(0, 6));
    for (int from = 0; from < 8; ++from) {
        for (int to = from + 1; to <= 8; ++to) {
            bool zero = true;
            for (int i = from; i < to; ++i)
                zero = zero && groups[i] == 0;
            if (!zero)
                continue;
            forms << hex(0, from).join(':') + "::" + hex(to, 8).join(':');
            if (to <= 6)
                forms << hex(0, from).join(':') + "::" + withV4(hex(to, 6));
        }
    }
    return forms;
}

}  // namespace

// Every text the C library reads as an IPv6 address is taken as an NTP
// server, with a zone or without, and no other text with a colon: the forms
// of random addresses with runs of zeros, and texts one step beside them.
TEST(DescriptionRules, NtpServersAreIpv6TextsAsTheCLibraryReadsThem)
{
    QRandomGenerator random(94);
    int admitted = 0;
    for (int n = 0; n < 400; ++n) {
        quint16 groups[8];
        for (quint16 &g : groups) {
            const quint32 r = random.bounded(4u);
            g = r == 0 ? 0 : r == 1 ? quint16(random.bounded(16u)) : quint16(random.bounded(65536u));
        }
        for (const QString &form : formsOf(groups)) {
            ASSERT_TRUE(isIpv6Text(form)) << form.toStdString();
            EXPECT_TRUE(takes("TimeConfig", "ntpAddress1", form)) << form.toStdString();
            EXPECT_TRUE(takes("TimeConfig", "ntpAddress2", form + "%eth0")) << form.toStdString();
            ++admitted;
            // One step beside: a group too many, a fifth digit, a third colon,
            // a character that is no hex digit.
            for (const QString &beside : {form + ":1", "1:" + form, form + "0000", form.left(form.size() - 1) + "g",
                                          QString(form).replace("::", ":::")}) {
                EXPECT_EQ(takes("TimeConfig", "ntpAddress1", beside), isIpv6Text(beside)) << beside.toStdString();
            }
        }
    }
    EXPECT_GT(admitted, 2000);
    const struct {
        const char *text;
        bool taken;
    } cases[] = {
        {"2001:db8::1:2", true}, {"::ffff:192.0.2.1", true}, {"fe80::1%eth0", true}, {"fe80::1%enp3s0f1.100", true},
        {"fe80::1%123456789012345", true}, {"fe80::1%1234567890123456", false}, {"fe80::1%", false},
        {"fe80::1%e th", false}, {"fe80::1%eth0/x", false}, {"[::1]", false}, {"::1.2.3.04", false},
        {"::256.0.0.1", false}, {"1.2.3.4%eth0", false}, {"ntp.example.com", true}, {"192.0.2.1", true},
        {"-ntp.example", false}, {"", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(takes("TimeConfig", "ntpAddress1", c.text), c.taken) << c.text;
}

// A date is taken where the Gregorian calendar has it (February 29 in leap
// years only), in every form the description states, and nowhere else.
TEST(DescriptionRules, DatesAreTheCalendarsInEveryStatedForm)
{
    for (int year : {1000, 1600, 1900, 2000, 2023, 2024, 2100, 2400, 9999}) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const QString date = QStringLiteral("%1-%2-%3").arg(year, 4, 10, QChar('0')).arg(month, 2, 10, QChar('0')).arg(day, 2, 10, QChar('0'));
                const bool real = QDate(year, month, day).isValid();
                for (const char *time : {"T00:00:00", " 23:59", "T12:30:59Z", " 12:30+23:59", "T12:30:00-00:00"})
                    EXPECT_EQ(takes("TimeConfig", "dateTime", date + QLatin1String(time)), real) << (date + QLatin1String(time)).toStdString();
                EXPECT_EQ(takes("SystemStatus", "reconfiguringTimestamp", date + "T12:30:59Z"), real) << date.toStdString();
            }
        }
    }
    for (const char *text : {"2026-01-31T24:00:00", "2026-01-31T23:60", "2026-01-31T23:59:60", "2026-01-31t12:00",
                             "2026-01-31T12:00:00.5", "2026-01-31T12:00+24:00", "2026-01-31T12:00+0545",
                             "2026-01-31T12:00z", "0999-01-01T00:00", "2026-1-31T12:00", " 2026-01-31T12:00"})
        EXPECT_FALSE(takes("TimeConfig", "dateTime", text)) << text;
    for (const char *text : {"0000-01-01T00:00:00Z", "0000-02-29T00:00:00Z", "2026-01-31 12:00:00Z",
                             "2026-01-31T12:00Z", "2026-01-31T12:00:00+0545", "2026-01-31T24:00:00Z",
                             "2026-01-31T12:00:00.001Z", "2026-01-31T12:00:00.Z", "2026-01-31T12:00:00z",
                             "2026-01-31T12:00:60Z"})
        EXPECT_FALSE(takes("SystemStatus", "reconfiguringTimestamp", text)) << text;
}

// What the timestamp's pattern admits, the record reads as that instant.
TEST(DescriptionRules, AdmittedTimestampsReadAsTheirInstant)
{
    const struct {
        const char *text;
        QDateTime instant;
    } cases[] = {
        {"2024-02-29T23:59:59Z", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC)},
        {"0001-01-01T12:00:00+01:00", QDateTime(QDate(1, 1, 1), QTime(11, 0), Qt::UTC)},
        {"2400-02-29T00:00:00-23:59", QDateTime(QDate(2400, 2, 29), QTime(23, 59), Qt::UTC)},
        {"2026-07-01T08:00:00", QDateTime(QDate(2026, 7, 1), QTime(8, 0), Qt::LocalTime)},
        {"2026-07-01T08:00:00.000Z", QDateTime(QDate(2026, 7, 1), QTime(8, 0), Qt::UTC)},
    };
    // The longest text the description admits, zeros of a fraction up to its maxLength.
    const QString longest = "2026-07-01T08:00:00." + QString(43, '0') + "Z";
    ASSERT_EQ(longest.size(), 64);
    EXPECT_FALSE(takes("SystemStatus", "reconfiguringTimestamp", longest + "0"));
    OAISystemStatus zeros;
    ASSERT_EQ(readRecordBody("SystemStatus", QJsonObject{{"reconfiguringTimestamp", longest}}, zeros), QString());
    EXPECT_EQ(zeros.getReconfiguringTimestamp(), QDateTime(QDate(2026, 7, 1), QTime(8, 0), Qt::UTC));
    for (const auto &c : cases) {
        OAISystemStatus status;
        const QJsonObject body{{"reconfiguringTimestamp", c.text}};
        ASSERT_EQ(readRecordBody("SystemStatus", body, status), QString()) << c.text;
        EXPECT_EQ(status.getReconfiguringTimestamp().toMSecsSinceEpoch(), c.instant.toMSecsSinceEpoch()) << c.text;
    }
}

// The timestamp is answered in UTC with Z, the same instant, whatever offset
// it was sent with; one whose UTC time leaves the years 0001 to 9999 is
// refused, since UTC could not write it.
TEST(DescriptionRules, TimestampsAreAnsweredInUtcWithZ)
{
    const struct {
        const char *sent;
        const char *answered;  // nullptr: refused
    } cases[] = {
        {"2026-01-31T12:00:00+14:00", "2026-01-30T22:00:00Z"},
        {"2026-01-31T12:00:00-23:59", "2026-02-01T11:59:00Z"},
        {"2026-01-31T12:00:00+05:45", "2026-01-31T06:15:00Z"},
        {"2026-01-31T12:00:00-00:00", "2026-01-31T12:00:00Z"},
        {"2026-01-31T12:00:00Z", "2026-01-31T12:00:00Z"},
        {"0001-01-01T00:00:00-23:59", "0001-01-01T23:59:00Z"},
        {"0001-01-01T00:00:00+00:01", nullptr},
        {"9999-12-31T23:59:59-00:01", nullptr},
        {"9999-12-31T23:59:59+00:01", "9999-12-31T23:58:59Z"},
    };
    for (const auto &c : cases) {
        OAISystemStatus status;
        const QString refusal = readRecordBody("SystemStatus", QJsonObject{{"reconfiguringTimestamp", c.sent}}, status);
        if (!c.answered) {
            EXPECT_EQ(refusal, "reconfiguringTimestamp: outside the years 0001 to 9999 in UTC") << c.sent;
            EXPECT_FALSE(status.is_reconfiguring_timestamp_Set()) << c.sent;
            continue;
        }
        ASSERT_EQ(refusal, QString()) << c.sent;
        EXPECT_EQ(status.asJsonObject().value("reconfiguringTimestamp"), QJsonValue(c.answered)) << c.sent;
        // A stored record read back (the file, then a GET) answers the same.
        OAISystemStatus again;
        again.fromJsonObject(status.asJsonObject());
        EXPECT_EQ(again.asJsonObject().value("reconfiguringTimestamp"), QJsonValue(c.answered)) << c.sent;
    }
}

// A refused NTP server is told in the time rules' words, whatever rule it
// breaks; the other texts keep theirs.
TEST(DescriptionRules, RefusedNtpServersAreToldInTheTimeRulesWords)
{
    for (const char *member : {"ntpAddress1", "ntpAddress2"}) {
        for (const QString &text : {QStringLiteral("a b"), QStringLiteral("fe80::1%e th"), QStringLiteral("-a"),
                                    QStringLiteral("x\nFallbackNTP=evil"), QString(254, QChar('a')),
                                    QStringLiteral("a") + QChar(0xD800)}) {
            EXPECT_EQ(jsonSchemaRefusal("TimeConfig", QJsonObject{{member, text}}),
                      QLatin1String(member) + QStringLiteral(": NTP server is not a host name or address"))
                << member << ' ' << text.toStdString();
        }
        EXPECT_TRUE(takes("TimeConfig", member, "ntp.example.org")) << member;
        EXPECT_TRUE(takes("TimeConfig", member, "")) << member;
    }
    EXPECT_EQ(jsonSchemaRefusal("TimeConfig", QJsonObject{{"dateTime", "next tuesday"}}),
              "dateTime: not of the form its pattern gives");
}

// No schema gives a format beside a pattern: the two would have to admit
// the same texts, and a generated client follows either.
TEST(DescriptionRules, NoFormatBesideAPattern)
{
    QFile file(QStringLiteral(RELMO_REST_SCHEMAS_JSON));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject schemas = QJsonDocument::fromJson(file.readAll()).object();
    int patterns = 0;
    std::function<void(const QJsonValue &, const QString &)> walk = [&](const QJsonValue &v, const QString &where) {
        if (v.isArray()) {
            for (const QJsonValue &x : v.toArray())
                walk(x, where);
            return;
        }
        if (!v.isObject())
            return;
        const QJsonObject o = v.toObject();
        if (o.contains("pattern")) {
            ++patterns;
            EXPECT_FALSE(o.contains("format")) << where.toStdString();
        }
        for (auto it = o.begin(); it != o.end(); ++it)
            walk(it.value(), where + '/' + it.key());
    };
    walk(schemas, QString());
    EXPECT_GT(patterns, 50);
}

// A raw U+FEFF in a text stays in it, at its start too, as its escape does;
// one before the document is a byte order mark and is skipped.
TEST(DescriptionRules, ByteOrderMarksInTextsAreKept)
{
    const QString mark(QChar(0xFEFF));
    const QByteArray raw = "\xEF\xBB\xBF";
    EXPECT_EQ(OAIObject::parseObject(QString::fromUtf8("{\"a\": \"" + raw + "x\"}")).value("a").toString(), mark + "x");
    EXPECT_EQ(OAIObject::parseObject(QString::fromUtf8("{\"a\": \"" + raw + "\"}")).value("a").toString(), mark);
    EXPECT_EQ(OAIObject::parseObject(QString::fromUtf8("{\"" + raw + "k\": 1}")).keys(), QStringList{mark + "k"});
    EXPECT_EQ(OAIObject::parseObject(QString::fromUtf8("{\"a\": \"\\\"" + raw + "\\\\\"}")).value("a").toString(),
              "\"" + mark + "\\");
    EXPECT_EQ(OAIObject::keepByteOrderMarks(raw + "{\"a\": 1}"), raw + "{\"a\": 1}");
    EXPECT_EQ(OAIObject::parseObject(QString::fromUtf8(raw + "{\"a\": 1}")).value("a").toInt(), 1);
    // Two keys that differ by a leading mark are two keys.
    const QJsonObject two = OAIObject::parseObject(QString::fromUtf8("{\"k\": 1, \"" + raw + "k\": 2}"));
    EXPECT_EQ(two.size(), 2);
}

TEST(DescriptionRules, NestingDepthIsCountedOutsideStrings)
{
    const QByteArray deep = QByteArray(1024, '[') + QByteArray(1024, ']');
    EXPECT_FALSE(OAIObject::nestsDeeperThan(deep, OAIObject::kMaxNesting));
    EXPECT_TRUE(OAIObject::nestsDeeperThan("[" + deep + "]", OAIObject::kMaxNesting));
    EXPECT_FALSE(OAIObject::nestsDeeperThan("[\"" + QByteArray(2000, '[') + "\\\"\"]", OAIObject::kMaxNesting));
    EXPECT_TRUE(OAIObject::isParsableJson(QString::fromLatin1(deep)));
    EXPECT_FALSE(OAIObject::isParsableJson(QString::fromLatin1("[" + deep + "]")));
}
