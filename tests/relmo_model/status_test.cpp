// Status rows: states at their bounds, history and statistics, unreadable
// readings, the overall state, byte and link texts, the control address, the
// NDI version text and the network load.
#include <gtest/gtest.h>

#include "OAIStatusState.h"
#include "relmostatus.h"

#include <QVariantMap>

#include <vector>

namespace {

// Unwraps the state object to its plain number, so that rows can be compared with the enum
// constants and with each other.
int stateOf(const OAIStatusInfo& row)
{
    return row.getState().getValue();
}

// Makes an interface entry with only these three keys. Byte counts and load are absent unless a
// test adds them, so the rows built from it also show what happens without them.
QVariant interface(const char* name, bool running, const char* ip)
{
    return QVariantMap{{"name", name}, {"running", running}, {"ip", ip}};
}

} // namespace

TEST(StatusRows, StatesAtTheirBounds)
{
    struct Case {
        double reading;
        int state;
    };
    // A bound belongs to the higher state: 74.99 is good and 75.0 is maybe, 89.99 is maybe and
    // 90.0 is bad. There is no upper limit, so 250 is simply bad.
    const Case cases[] = {{0, OAIStatusState::StatusStateGood}, {74.99, OAIStatusState::StatusStateGood},
                          {75.0, OAIStatusState::StatusStateMaybe}, {89.99, OAIStatusState::StatusStateMaybe},
                          {90.0, OAIStatusState::StatusStateBad}, {250, OAIStatusState::StatusStateBad}};
    for (const Case& c : cases) {
        // The two numbers are the bounds for maybe and bad. A new row for each reading matters,
        // because a raised state is held for a while and would spill over into the next case.
        OAIStatusInfo row = relmoStatusRow("App CPU Usage", 75, 90);
        updateStatusInfo(row, c.reading, QString("%1%").arg(c.reading), true);
        EXPECT_EQ(stateOf(row), c.state) << c.reading;
        EXPECT_EQ(row.getLabel(), "App CPU Usage");
        // Equals the number of readings the history keeps.
        EXPECT_EQ(row.getGraphBins(), 100);
    }
}

TEST(StatusRows, RaisedStateFallsOnlyAfterItsReadingsStayedLower)
{
    // A processor load on a busy host: the health changes once when the load
    // first crosses a bound and falls back only once it stayed clearly lower.
    struct Case {
        const char* name;
        std::vector<double> readings;
        int changes;    // state changes after the first reading
        int finalState;
    };
    const int good = OAIStatusState::StatusStateGood, maybe = OAIStatusState::StatusStateMaybe,
              bad = OAIStatusState::StatusStateBad;
    // A rise takes effect at once, a fall needs five clearly lower readings in a row. In the first
    // row a reading of 90 or more comes every third time, so the count never gets there. Readings
    // of 72 are not clear of the bound 75, but 84 is clear of 90: five of them lower bad to maybe,
    // and five of 60 then lead to good.
    const Case cases[] = {
        {"flip-flopping around both bounds",
         {60, 95, 80, 60, 92, 70, 60, 91, 76, 60, 95, 80, 60, 93, 74, 60, 90, 77, 60, 95, 80, 60, 91, 70, 60, 94, 79,
          60, 92, 71},
         1, bad},
        {"rises at once", {60, 75, 90}, 2, bad},
        {"falls after five lower readings", {95, 60, 60, 60, 60, 60}, 1, good},
        {"four lower readings are not enough", {95, 60, 60, 60, 60}, 0, bad},
        {"just under the bound is not clear", {80, 74, 73, 72, 72, 72, 72, 72}, 0, maybe},
        {"bad falls to maybe-good first", {95, 84, 84, 84, 84, 84, 60, 60, 60, 60, 60}, 2, good},
    };
    for (const Case& c : cases) {
        OAIStatusInfo row = relmoStatusRow("App CPU Usage", 75, 90);
        // The first reading counts as a change from 0, and the start at -1 cancels it. This works
        // as long as no first state has the value 0.
        int changes = -1, last = 0;
        for (double r : c.readings) {
            updateStatusInfo(row, r, QString("%1%").arg(r), true);
            changes += stateOf(row) != last;
            last = stateOf(row);
        }
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(stateOf(row), c.finalState) << c.name;
    }
}

TEST(StatusRows, UnreadableReadingIsUnknownNeverZero)
{
    OAIStatusInfo row = relmoStatusRow("Video Engine Temp", 80, 85);
    updateStatusInfo(row, 40.0, "40.00 C", true);
    // An invalid QVariant stands for a failed reading. The text passed along is replaced by
    // "unknown", so the "0.00 C" cannot be taken for a measurement.
    updateStatusInfo(row, QVariant(), "0.00 C", true);
    // Unknown takes effect with the first unreadable value; the wait of five readings applies only
    // to falling states.
    EXPECT_EQ(stateOf(row), OAIStatusState::StatusStateUnknown);
    EXPECT_EQ(row.getValue(), "unknown");
    EXPECT_EQ(row.getGraphHistory(), QList<double>{40.0}) << "nothing added for an unknown reading";
    // A text that is not a number counts as unreadable too, just like a missing value.
    updateStatusInfo(row, QString("n/a"), "n/a", true);
    EXPECT_EQ(stateOf(row), OAIStatusState::StatusStateUnknown);
}

TEST(StatusRows, HistoryKeepsTheLatest100AndRoundsTheStatistics)
{
    OAIStatusInfo row = relmoStatusRow("System RAM", 75, 90);
    // Statistics are rounded to one decimal, so 12.345 shows as 12.3.
    updateStatusInfo(row, 12.345, "12.35%", true);
    EXPECT_DOUBLE_EQ(row.getStatsMinimum(), 12.3);
    EXPECT_DOUBLE_EQ(row.getStatsMaximum(), 12.3);
    EXPECT_DOUBLE_EQ(row.getStatsAverage(), 12.3);
    // With the first reading this makes 151 values, of which the last 100 remain: 51 to 150.
    for (int i = 1; i <= 150; ++i)
        updateStatusInfo(row, double(i), QString::number(i), true);
    const QList<double> history = row.getGraphHistory();
    ASSERT_EQ(history.size(), 100);
    EXPECT_EQ(history.first(), 51.0);
    EXPECT_EQ(history.last(), 150.0);
    // The statistics cover only the readings still kept. The early 12.345 and the values 1 to 50
    // no longer count, and the average is (51 + 150) / 2 = 100.5.
    EXPECT_DOUBLE_EQ(row.getStatsMinimum(), 51.0);
    EXPECT_DOUBLE_EQ(row.getStatsMaximum(), 150.0);
    EXPECT_DOUBLE_EQ(row.getStatsAverage(), 100.5);
}

TEST(StatusRows, OverallIsTheWorstRow)
{
    // Builds a status with one row in each of three places: a single row, a list and a nested
    // network entry. Each has its own bounds, 75/90, 80/85 and 80/90, so the overall state has to
    // look into all three.
    const auto status = [](double app, double card, double rx) {
        OAIStatus s;
        OAIStatusInfo a = relmoStatusRow("App CPU Usage", 75, 90);
        updateStatusInfo(a, app, "", true);
        s.setCpuUsageApplication(a);
        OAIStatusInfo c = relmoStatusRow("Video Engine Temp", 80, 85);
        updateStatusInfo(c, card, "", true);
        s.setVideoTemperature({c});
        OAIStatus_networkUsage n;
        OAIStatusInfo r = relmoStatusRow(QString(), 80, 90);
        updateStatusInfo(r, rx, "", true);
        n.setRx(r);
        s.setNetworkUsage({n});
        return s;
    };
    EXPECT_EQ(relmoOverallState(status(10, 30, 1)).getValue(), OAIStatusState::StatusStateGood);
    EXPECT_EQ(relmoOverallState(status(80, 30, 1)).getValue(), OAIStatusState::StatusStateMaybe);
    EXPECT_EQ(relmoOverallState(status(80, 30, 95)).getValue(), OAIStatusState::StatusStateBad);
    // The card's bad bound is 85, so 90 is enough, while the same reading as a processor load
    // would only just reach bad.
    EXPECT_EQ(relmoOverallState(status(10, 90, 1)).getValue(), OAIStatusState::StatusStateBad);
    OAIStatus unknown = status(10, 30, 1);
    // Works on a copy of the row, which has to be set back into the status before it counts.
    OAIStatusInfo card = unknown.getVideoTemperature().first();
    updateStatusInfo(card, QVariant(), "", true);
    unknown.setVideoTemperature({card});
    EXPECT_EQ(relmoOverallState(unknown).getValue(), OAIStatusState::StatusStateGood) << "unknown changes nothing";
}

TEST(StatusTexts, ByteCountsAndLinks)
{
    // Units step by 1000, not 1024. The unit is chosen before rounding, so 999999 stays in KB and
    // its 999.999 is shown as "1000.0 KB".
    const std::pair<qint64, const char*> bytes[] = {{0, "0 B"}, {999, "999 B"}, {1000, "1.0 KB"},
                                                    {999999, "1000.0 KB"}, {1000000, "1.0 MB"},
                                                    {1500000000, "1.5 GB"}, {2500000000000, "2.5 TB"}};
    for (const auto& b : bytes)
        EXPECT_EQ(makeDisplayableThroughputString(b.first), b.second) << b.first;
    // Link speeds use 2^20 for one Mb, unlike the byte counts above. 1000 Mb/s is still written in
    // Mb, 10000 becomes 10 Gb. An empty duplex text leaves no trailing blank.
    EXPECT_EQ(relmoLinkText(1000LL << 20, "full"), "1000 Mb/s full");
    EXPECT_EQ(relmoLinkText(10000LL << 20, ""), "10 Gb/s");
    EXPECT_EQ(relmoLinkText(100LL << 20, "half"), "100 Mb/s half");
}

TEST(StatusRows, NetworkRowsNameTheirInterface)
{
    QVariantMap eth0 = interface("eth0", true, "192.0.2.2").toMap();
    eth0.insert("rx_bytes", 1234);
    eth0.insert("tx_bytes", 56);
    // Each entry gives one row in the order passed in, even when the interface is down or has no
    // name, so the row indexes below match the input.
    const QList<OAIStatus_networkUsage> rows =
        relmoNetworkRows({interface("eno1", false, ""), eth0, QVariantMap{{"running", true}}});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].getRx().getLabel(), "eno1 receive");
    EXPECT_EQ(rows[0].getTx().getLabel(), "eno1 send");
    EXPECT_EQ(rows[1].getRx().getLabel(), "eth0 receive");
    // The extra value carries the raw byte count as text, next to the load in percent.
    EXPECT_EQ(rows[1].getRx().getExtraValue(), "1234");
    EXPECT_EQ(rows[1].getTx().getExtraValue(), "56");
    // No load was put into the map, and the row then shows zero percent.
    EXPECT_EQ(rows[1].getTx().getValue(), "0.0%");
    // An interface without a name leaves the caption to the reader.
    EXPECT_FALSE(rows[2].getRx().is_label_Set());
    EXPECT_FALSE(rows[2].getTx().is_label_Set());
}

TEST(StatusTexts, ControlAddress)
{
    // The address of eno1 wins although eth0 comes first in the list and runs too. eno2 is passed
    // over because it is down.
    EXPECT_EQ(relmoControlAddress({interface("eth0", true, "10.0.0.5"), interface("eno1", true, "10.0.0.1"),
                                   interface("eno2", false, "10.0.0.2")}),
              "10.0.0.1");
    // With both running, eno2 goes before eno1.
    EXPECT_EQ(relmoControlAddress({interface("eno1", true, "10.0.0.1"), interface("eno2", true, "10.0.0.2")}),
              "10.0.0.2");
    // With neither of the two usable, the first running interface in list order is taken, here
    // eth3.
    EXPECT_EQ(relmoControlAddress({interface("eno1", false, "10.0.0.1"), interface("eth3", true, "10.0.0.3"),
                                   interface("eth4", true, "10.0.0.4")}),
              "10.0.0.3");
    // When nothing runs, the answer is the loopback address and not the address of an interface
    // that is down.
    EXPECT_EQ(relmoControlAddress({interface("eth0", false, "10.0.0.5")}), "127.0.0.1");
    EXPECT_EQ(relmoControlAddress({}), "127.0.0.1");
}

TEST(StatusTexts, NdiVersion)
{
    struct Case {
        const char* version;
        const char* text;
        int major;
    };
    // The text after the last blank is taken as the version, whatever it is: "library not loaded"
    // gives "loaded" and major 0, because that is no number. An empty last part, from an empty
    // text or a trailing blank, gives major 5.
    const Case cases[] = {{"NDI SDK LINUX 5.0.3", "NDI V5.0.3", 5}, {"NDI stand-in runtime 4.6.2", "NDI V4.6.2", 4},
                          {"library not loaded", "NDI Vloaded", 0}, {"", "NDI V", 5}, {"trailing ", "NDI V", 5}};
    for (const Case& c : cases) {
        // Starts at -1, which none of the cases expects, so a result that was not written shows
        // up.
        int major = -1;
        EXPECT_EQ(relmoNdiVersionText(c.version, major), c.text) << c.version;
        EXPECT_EQ(major, c.major) << c.version;
    }
}

TEST(NetworkLoad, MeasuresAndRestartsOnAFallingCounter)
{
    // These hold the previous counts. The function reads them and then replaces them with the new
    // ones, so they carry over from one measurement to the next.
    qint64 rx = 1000, tx = 2000;
    const QString speed = QString::number(1000LL << 20);
    // 13107200 more bytes are 104857600 bits, a tenth of the speed 1048576000, so the load is 10
    // percent. The send count did not move and gives 0.
    RelmoInterfaceLoad load = relmoMeasureLoad(rx, tx, 1000 + 13107200, 2000, speed);
    ASSERT_TRUE(load.measured);
    EXPECT_NEAR(load.rxLoad, 10.0f, 0.001f);
    EXPECT_EQ(load.txLoad, 0.0f);
    EXPECT_EQ(rx, 1000 + 13107200);

    // Only the receive count falls, from over 13 million to 500, but the whole measurement is
    // given up. Both new counts are still stored, so the next call can measure from them.
    load = relmoMeasureLoad(rx, tx, 500, 2500, speed);
    EXPECT_FALSE(load.measured) << "a counter that fell starts a new measurement";
    EXPECT_EQ(rx, 500);
    EXPECT_EQ(tx, 2500);
    load = relmoMeasureLoad(rx, tx, 600, 2600, speed);
    EXPECT_TRUE(load.measured);
    EXPECT_GE(load.rxLoad, 0.0f);

    // Without a usable speed there is nothing to divide by, and zero counts as unusable. Here the
    // previous counts stay at 0 instead of taking the new 10, unlike after a falling counter.
    for (const QString& bad : {QString(), QString("fast"), QString("0")}) {
        qint64 r = 0, t = 0;
        EXPECT_FALSE(relmoMeasureLoad(r, t, 10, 10, bad).measured) << bad.toStdString();
        EXPECT_EQ(r, 0) << "no reading keeps the previous counts";
    }
}
