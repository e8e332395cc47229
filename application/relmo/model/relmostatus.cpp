/*
 * Turns raw readings and interface maps into the rows, texts and device records of the status. A
 * row is built once with its bounds; each cycle's reading then goes through updateStatusInfo,
 * which stores the text, history, state and statistics in the row, and relmoOverallState folds the
 * finished rows into one worst state. Nothing is remembered here between calls: the graph and last
 * state live in the row and the byte counters with the caller, so both must be handed back
 * unchanged each cycle.
 */
#include "relmostatus.h"

#include "OAIIpConfig.h"
#include "OAIStatusState.h"

#include <QVariantMap>

#include <algorithm>

const char* const kRelmoCatalogNumber = "ZUK-NDIRELMO-2X";
const char* const kRelmoSupportInfo = "+1 555 0100\nsupport@zuk.tv";

namespace {

// At one reading a second the graph spans 100 seconds. It is also the limit for a row whose own
// bin count is not set.
constexpr int kGraphBins = 100;

// Rounds by way of decimal text: 12.34 becomes "12.3" and then 12.3. Both conversions use the C
// locale, so the decimal point survives on any host.
double oneDecimal(double value)
{
    return QString::number(value, 'f', 1).toDouble();
}

const char* const kRxExtra =
    "The amount of bytes received through this interface (automatically adjusts for nearest unit, aka KB/MB/GB/TB)";
const char* const kTxExtra =
    "The amount of bytes transfered through this interface (automatically adjusts for nearest unit, aka KB/MB/GB/TB)";

// A row's state with hysteresis. A reading at or over a bound raises the
// state at once (74.99 good, 75 maybe-good, 90 bad), but a raised state falls
// only once the last kClearReadings readings all lie below the bounds lowered
// by kClearMargin: a load swinging around a bound on a busy host would
// otherwise flip the health every second and have the page announce each.
constexpr int kClearReadings = 5;      // five cycles of the one-second task
constexpr double kClearMargin = 0.05;  // of the bound: 75 % clears below 71.25 %

// The comparisons are strict, so a reading equal to a bound takes the higher level; NaN fails both
// and comes out bad.
int levelOf(double reading, double good, double maybe)
{
    return reading < good ? OAIStatusState::StatusStateGood
           : reading < maybe ? OAIStatusState::StatusStateMaybe
                             : OAIStatusState::StatusStateBad;
}

// Works on numeric state values and so relies on good, maybe and bad ascending in that order. With
// bounds 75 and 90 the lowered ones are 71.25 and 85.5: a bad row whose last five readings are all
// 80 falls to maybe, but a single 86 among them keeps it bad.
void setRowState(OAIStatusInfo& row, double reading, int previous, const QList<double>& recent, int needed)
{
    const double good = row.getUpperBoundGood();
    const double maybe = row.getUpperBoundMaybe();
    int state = levelOf(reading, good, maybe);
    const bool raised = previous == OAIStatusState::StatusStateMaybe || previous == OAIStatusState::StatusStateBad;
    if (raised && state < previous) {
        // The worst of the recent readings against the lowered bounds; too few
        // readings yet count as not cleared.
        int held = recent.size() < needed ? previous : OAIStatusState::StatusStateGood;
        // Only the newest `needed` readings count; the max keeps the start index from going
        // negative while the list is still short.
        for (int i = std::max(0, int(recent.size()) - needed); i < recent.size(); ++i)
            held = std::max(held, levelOf(recent.at(i), good * (1 - kClearMargin), maybe * (1 - kClearMargin)));
        // The inner min stops the lowered bounds from raising a state: a maybe row at 72 with a
        // recent 86 gets bad for `held`, yet stays maybe.
        state = std::max(state, std::min(previous, held));
    }
    OAIStatusState value;
    value.setValue(OAIStatusState::eOAIStatusState(state));
    row.setState(value);
}

} // namespace

// An empty label is left unset. The state is left unset too, so the first reading is judged on the
// plain bounds.
OAIStatusInfo relmoStatusRow(const QString& label, double upperBoundGood, double upperBoundMaybe)
{
    OAIStatusInfo row;
    if (!label.isEmpty())
        row.setLabel(label);
    row.setUpperBoundGood(upperBoundGood);
    row.setUpperBoundMaybe(upperBoundMaybe);
    row.setGraphBins(kGraphBins);
    row.setGraphLowerBound(0);
    row.setGraphUpperBound(100);
    return row;
}

void updateStatusInfo(OAIStatusInfo& row, const QVariant& reading, const QVariant& text, bool history)
{
    // A missing reading and one that is no number end alike: the row turns unknown, while its
    // graph and statistics keep their last contents.
    bool isNumber = false;
    const double r = reading.isValid() ? reading.toDouble(&isNumber) : 0.0;
    if (!isNumber) {
        row.setValue(QStringLiteral("unknown"));
        row.setState(OAIStatusState(QStringLiteral("StatusStateUnknown")));
        return;
    }
    row.setValue(text.toString());
    // Must be read before setRowState replaces it; 0 stands for a row that has no state yet.
    const int previous = row.is_state_Set() ? row.getState().getValue() : 0;
    QList<double> graph = row.getGraphHistory();
    if (history) {
        graph.append(r);
        const int bins = row.is_graph_bins_Set() ? row.getGraphBins() : kGraphBins;
        // At least one bin is kept whatever the row asks for, so the new reading survives and the
        // average below never divides by zero.
        while (graph.size() > std::max(bins, 1))
            graph.removeFirst();
        row.setGraphHistory(graph);
    } else {
        // Stands in for the history in the state check only; the row's stored graph is not
        // touched.
        graph = {r};
    }
    // Without a history only the lowered bounds hold a raised state.
    setRowState(row, r, previous, graph, history ? kClearReadings : 1);
    if (!history)
        return;
    // The statistics cover the readings still in the graph, so an old peak drops out of the
    // maximum together with its bin.
    double minimum = 1000000000.0, maximum = 0, sum = 0;
    for (double v : graph) {
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
        sum += v;
    }
    row.setStatsMinimum(oneDecimal(minimum));
    row.setStatsMaximum(oneDecimal(maximum));
    row.setStatsAverage(oneDecimal(sum / graph.size()));
}

// Only maybe and bad count: an unknown row does not worsen the result. A bad row decides it
// wherever it stands, since a later maybe replaces nothing but good.
OAIStatusState relmoOverallState(const OAIStatus& status)
{
    QList<OAIStatusInfo> rows{status.getCpuUsageApplication(), status.getCpuUsageSystem(),
                              status.getCpuTemperature(), status.getMemoryUsage()};
    rows += status.getVideoTemperature();
    for (const OAIStatus_networkUsage& entry : status.getNetworkUsage()) {
        rows.append(entry.getRx());
        rows.append(entry.getTx());
    }
    int worst = OAIStatusState::StatusStateGood;
    for (const OAIStatusInfo& row : rows) {
        const int state = row.getState().getValue();
        if (state == OAIStatusState::StatusStateBad)
            worst = OAIStatusState::StatusStateBad;
        else if (state == OAIStatusState::StatusStateMaybe && worst == OAIStatusState::StatusStateGood)
            worst = OAIStatusState::StatusStateMaybe;
    }
    OAIStatusState result;
    result.setValue(OAIStatusState::eOAIStatusState(worst));
    return result;
}

// Units are powers of 1000, tried from the largest down: 999 gives "999 B", 1500 gives "1.5 KB"
// and 1000000 gives "1.0 MB".
QString makeDisplayableThroughputString(qint64 n)
{
    if (n > 999999999999LL)
        return QStringLiteral("%1 TB").arg(double(n) / 1e12, 0, 'f', 1);
    if (n > 999999999LL)
        return QStringLiteral("%1 GB").arg(double(n) / 1e9, 0, 'f', 1);
    if (n > 999999LL)
        return QStringLiteral("%1 MB").arg(double(n) / 1e6, 0, 'f', 1);
    if (n < 1000)
        return QStringLiteral("%1 B").arg(n);
    return QStringLiteral("%1 KB").arg(double(n) / 1e3, 0, 'f', 1);
}

// The divisor is 1048576 per megabit, and integer division drops any fraction. A speed of
// 1048576000 is not above the limit and reads "1000 Mb/s"; ten times that reads "10 Gb/s".
QString relmoLinkText(qint64 speed, const QString& duplex)
{
    const bool giga = speed > 1048576000LL;
    const qint64 number = giga ? speed / 1048576000LL : speed / 1048576LL;
    const QString unit = giga ? QStringLiteral("Gb/s") : QStringLiteral("Mb/s");
    if (!duplex.isEmpty())
        return QStringLiteral("%1 %2 %3").arg(number).arg(unit, duplex);
    return QStringLiteral("%1 %2").arg(number).arg(unit);
}

// Interfaces that are not running are passed over, even when they carry an address.
QString relmoControlAddress(const QList<QVariant>& interfaces)
{
    QString eno1, eno2, first;
    for (const QVariant& entry : interfaces) {
        const QVariantMap map = entry.toMap();
        if (!map.value("running").toBool())
            continue;
        const QString name = map.value("name").toString();
        const QString ip = map.value("ip").toString();
        if (name == QLatin1String("eno1"))
            eno1 = ip;
        else if (name == QLatin1String("eno2"))
            eno2 = ip;
        // A running interface without an address leaves this empty, so the next one gets its turn.
        if (first.isEmpty())
            first = ip;
    }
    // The order of these tests is the preference: eno2, eno1, the first address found, then
    // loopback.
    if (!eno2.isEmpty())
        return eno2;
    if (!eno1.isEmpty())
        return eno1;
    if (!first.isEmpty())
        return first;
    return QStringLiteral("127.0.0.1");
}

// The version is the last space-separated word: "NDI SDK 6.1.2" gives "NDI V6.1.2" and major 6. An
// empty word leaves major at 5, and a first part that is no number sets it to 0.
QString relmoNdiVersionText(const QString& version, int& major)
{
    // Keeping empty parts guarantees at least one element, so last() is valid even for an empty
    // version.
    const QString word = version.split(QLatin1Char(' '), Qt::KeepEmptyParts).last();
    major = 5;
    if (!word.isEmpty()) {
        const QStringList parts = word.split(QLatin1Char('.'));
        if (!parts.isEmpty()) {
            bool ok = false;
            major = parts.first().toInt(&ok, 10);
            if (!ok)
                major = 0;
        }
    }
    return QStringLiteral("NDI V") + word;
}

// Gives one receive and send pair per interface, in input order, running or not. The rows start at
// zero load with no state set.
QList<OAIStatus_networkUsage> relmoNetworkRows(const QList<QVariant>& interfaces)
{
    QList<OAIStatus_networkUsage> rows;
    for (const QVariant& entry : interfaces) {
        const QVariantMap map = entry.toMap();
        OAIStatus_networkUsage usage;
        // Each row names its interface: a unit has several, and the rows of
        // one look just like those of the next.
        const QString name = map.value("name").toString();
        OAIStatusInfo rx = relmoStatusRow(name.isEmpty() ? QString() : name + QStringLiteral(" receive"), 80, 90);
        OAIStatusInfo tx = relmoStatusRow(name.isEmpty() ? QString() : name + QStringLiteral(" send"), 80, 90);
        for (OAIStatusInfo* row : {&rx, &tx}) {
            row->setValue(QStringLiteral("0.0%"));
            row->setStatsAverage(0);
            row->setStatsMinimum(0);
            row->setStatsMaximum(0);
        }
        // The byte counter goes in as plain digits, without a unit; a missing key gives 0.
        rx.setExtraValue(QString::number(map.value("rx_bytes").toLongLong()));
        tx.setExtraValue(QString::number(map.value("tx_bytes").toLongLong()));
        usage.setRx(rx);
        usage.setTx(tx);
        rows.append(usage);
    }
    return rows;
}

// The configuration carries only the DHCP or static choice; the addresses in force go into the
// active parameters. Interfaces that are down are listed as well, as not connected.
QList<OAINetDevice> relmoNetDevicesFromInterfaces(const QList<QVariant>& interfaces)
{
    QList<OAINetDevice> devices;
    for (const QVariant& entry : interfaces) {
        const QVariantMap map = entry.toMap();
        OAINetDevice device;
        OAINetConfig config;
        config.setIpConfig(OAIIpConfig(map.value("dhcp").toBool() ? QStringLiteral("DHCP") : QStringLiteral("Static")));
        OAINetStatus status;
        status.setName(map.value("name").toString());
        status.setMac(map.value("mac").toString());
        status.setConnected(map.value("running").toBool());
        status.setLinkState(relmoLinkText(map.value("speed").toLongLong(), map.value("duplex").toString()));
        OAINetParams active;
        active.setAddress(map.value("ip").toString());
        active.setGateway(map.value("gateway").toString());
        active.setSubnet(map.value("subnet").toString());
        device.setConfig(config);
        device.setStatus(status);
        device.setActiveParams(active);
        devices.append(device);
    }
    return devices;
}

// Load is the bytes counted since the previous call as a percentage of what the link carries in
// one second, so it holds for calls one second apart. At 1000000000 bit/s the link carries
// 125000000 bytes, and 12500000 new bytes make 10 %. The caller owns the previous counters, and
// the loads count only when `measured` is set.
RelmoInterfaceLoad relmoMeasureLoad(qint64& previousRx, qint64& previousTx, qint64 rx, qint64 tx,
                                    const QString& speedText)
{
    RelmoInterfaceLoad load;
    // A counter that went backwards has restarted. Both are taken as the new base, since the
    // difference would give a negative load.
    if (rx < previousRx || tx < previousTx) {
        previousRx = rx;
        previousTx = tx;
        return load;
    }
    bool ok = false;
    const double speed = speedText.toDouble(&ok);
    if (speedText.isEmpty() || !ok)
        return load;
    // From bits to bytes; the check after it keeps a zero or negative link speed out of the
    // division.
    const float bytesPerSecond = float(speed * 0.125);
    if (bytesPerSecond <= 0)
        return load;
    load.rxLoad = float(rx - previousRx) / bytesPerSecond * 100.0f;
    load.txLoad = float(tx - previousTx) / bytesPerSecond * 100.0f;
    load.measured = true;
    previousRx = rx;
    previousTx = tx;
    return load;
}

// The text is a string literal: it lives as long as the program and must not be freed.
const char* relmoRxExtraLabel()
{
    return kRxExtra;
}

const char* relmoTxExtraLabel()
{
    return kTxExtra;
}
