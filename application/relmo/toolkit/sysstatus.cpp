/*
 * Reads system status from /proc, /sys, Qt and external programs and hands it out mostly as
 * QVariant, where an invalid value means that no figure could be had. File probes build their path
 * below a replaceable root and read it with linuxReadFileContents(); the serial number from
 * ipmitool comes through a replaceable runner. CPU load is the difference between two readings, so
 * those probes keep the previous reading in shared globals and each call sets the start of the
 * next interval. One lock guards the replaceable hooks, another the saved readings.
 */
#include "sysstatus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>

#include <sys/times.h>
#include <unistd.h>

#include <mutex>

namespace zuk {

namespace {

// Guards the three hooks below. It is held just long enough to copy or replace one, not while a
// hook runs.
QMutex g_hookLock;
QString g_fileRoot;
SysStatus::CommandRunner g_runner;
SysStatus::InterfaceLister g_lister;

// Saved values of the load probes, under one lock: the status task reads
// them every cycle and a support log or a test may read at the same time.
std::mutex g_probeLock;
// Filled through the once flag by the first cpuUsageCurrentProcess() call and left alone by
// resetSavedValues().
int numProcessors = 0;
std::once_flag numProcessorsOnce;
// Previous reading of cpuUsageCurrentProcess(), in clock ticks from times(): elapsed time first,
// then the system and user time of the process.
clock_t lastCPU = 0;
clock_t lastSysCPU = 0;
clock_t lastUserCPU = 0;
// Previous reading of cpuUsageTotal(). cpuUsageForPID() keeps its own total further down, so a
// call to one probe does not shorten the interval of the other.
unsigned long long prevIdleTime = 0;
unsigned long long prevTotalTime = 0;
unsigned long long lastProcessTotalTime = 0;
unsigned long long lastTotalTimeCpuUsage = 0;

// Drops everything from the first zero byte on; without one the whole input is decoded.
QString decodeUpToZero(const QByteArray& bytes)
{
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? bytes : bytes.left(zero));
}

// Returns the standard output whatever the exit code was; the fallback stands for a failed start
// or a time-out only.
QString defaultRunner(const QString& program, const QStringList& arguments, int timeoutMs, const QString& fallback)
{
    QProcess process;
    // Keeps error messages out of the returned text.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A program that reads its input gets end-of-file at once instead of waiting until the
    // time-out.
    process.setStandardInputFile(QProcess::nullDevice());
    // One time-out for the whole run, start included.
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return fallback;
    // What the start used up is taken off the wait: with 5000 ms and a start of 1200 ms, 3800 ms
    // remain. The minimum of 1 matters because waitForFinished() takes -1 as "wait without limit".
    const qint64 left = qint64(timeoutMs) - clock.elapsed();
    if (!process.waitForFinished(int(left < 1 ? 1 : left))) {
        process.kill();
        // Gives the killed child up to a second to end before the QProcess is destroyed.
        process.waitForFinished(1000);
        return fallback;
    }
    return decodeUpToZero(process.readAllStandardOutput());
}

// Sum of the numbers after the label on the first line of /proc/stat, and
// the fourth of them (idle).
bool readCpuLine(const QString& file, unsigned long long& idle, unsigned long long& total)
{
    QList<QByteArray> lines;
    if (!linuxReadFileContents(file, lines, true) || lines.isEmpty())
        return false;
    // The summary line has two blanks after its label; simplified() folds them, as an empty piece
    // would shift the index of the idle value. For "cpu  100 0 50 800 50" the result is idle 800
    // and total 1000.
    QStringList pieces = QString::fromLatin1(lines.first()).simplified().split(QLatin1Char(' '));
    if (pieces.isEmpty())
        return false;
    pieces.removeFirst();
    idle = 0;
    total = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        const unsigned long long v = pieces.at(i).toULongLong();
        if (i == 3)
            idle = v;
        total += v;
    }
    return true;
}

// The name becomes one directory level in a /sys path, so a slash or a dot entry would lead the
// path to some other directory.
bool validInterfaceName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\0'));
}

// Gives an empty string for a file that is missing, unreadable or empty, which callers then parse
// as 0 or show as blank.
QString firstLine(const QString& file)
{
    QList<QByteArray> lines;
    if (!linuxReadFileContents(file, lines, true) || lines.isEmpty())
        return QString();
    return decodeUpToZero(lines.first());
}

// Default source for networkDevices(). It copies Qt's data into plain structs, so that an
// installed lister can supply the same shape without real interfaces. Loopback is recorded twice,
// as type and as flag, because networkDevices() treats the two differently.
QList<SysStatus::InterfaceInfo> systemInterfaces()
{
    QList<SysStatus::InterfaceInfo> list;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        SysStatus::InterfaceInfo info;
        info.name = iface.name();
        info.mac = iface.hardwareAddress();
        info.mtu = iface.maximumTransmissionUnit();
        info.ethernet = iface.type() == QNetworkInterface::Ethernet;
        info.loopbackType = iface.type() == QNetworkInterface::Loopback;
        info.loopbackFlag = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        info.running = iface.flags().testFlag(QNetworkInterface::IsRunning);
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            SysStatus::InterfaceAddress address;
            address.ip = entry.ip();
            address.netmask = entry.netmask();
            address.permanent = entry.isPermanent();
            info.addresses.append(address);
        }
        list.append(info);
    }
    return list;
}

} // namespace

// Calls the default runner directly, so a runner set with setCommandRunner() is not used here;
// runCmd() is the variant that honours it. The shell interprets the command text.
QString linuxCmd(const QString& command, int timeoutMs, const QString& fallback)
{
    return defaultRunner(QStringLiteral("/bin/sh"), QStringList() << QStringLiteral("-c") << command, timeoutMs,
                         fallback);
}

// True means that the file could be opened, not that it had content: an empty file gives true and
// no lines, so callers that need a line also test isEmpty(). The list is cleared first and stays
// empty on failure. Blank lines are kept as entries.
bool linuxReadFileContents(const QString& path, QList<QByteArray>& lines, bool trim)
{
    lines.clear();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    // Pseudo-files report size 0: read line by line to the end. A line holds
    // at least its line feed, so an empty result is the end or a read error
    // (a sysfs file such as the speed of a link that is down refuses reads
    // without setting an error, and would otherwise be read for ever).
    while (true) {
        QByteArray line = file.readLine();
        if (line.isEmpty())
            break;
        lines.append(trim ? line.trimmed() : line);
    }
    return true;
}

QString capitalizeWords(const QString& text)
{
    // Skipping empty parts guarantees a first character for at(0) below; it also folds repeated
    // blanks into one.
    QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& piece : pieces)
        piece[0] = piece.at(0).toUpper();
    return pieces.join(QLatin1Char(' '));
}

void SysStatus::setFileRoot(const QString& root)
{
    QMutexLocker locker(&g_hookLock);
    g_fileRoot = root;
    // path() appends text that begins with a slash, so trailing ones are cut: "/tmp/x/" becomes
    // "/tmp/x", and "/" becomes the empty default root.
    while (g_fileRoot.endsWith(QLatin1Char('/')))
        g_fileRoot.chop(1);
}

QString SysStatus::fileRoot()
{
    QMutexLocker locker(&g_hookLock);
    return g_fileRoot;
}

void SysStatus::setCommandRunner(CommandRunner runner)
{
    QMutexLocker locker(&g_hookLock);
    g_runner = std::move(runner);
}

void SysStatus::setInterfaceLister(InterfaceLister lister)
{
    QMutexLocker locker(&g_hookLock);
    g_lister = std::move(lister);
}

// Afterwards each load probe compares with zero, as on its first call, so its next figure covers
// the whole time since the counters began.
void SysStatus::resetSavedValues()
{
    std::lock_guard<std::mutex> locker(g_probeLock);
    lastCPU = lastSysCPU = lastUserCPU = 0;
    prevIdleTime = prevTotalTime = 0;
    lastProcessTotalTime = lastTotalTimeCpuUsage = 0;
}

// The argument must begin with a slash, as it is joined to the root without a separator.
QString SysStatus::path(const QString& absolute)
{
    return fileRoot() + absolute;
}

QString SysStatus::runProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                              const QString& fallback)
{
    // The runner is copied under the lock and called after its release. A slow program thus does
    // not block fileRoot(), and a runner may itself call the hook setters without a deadlock.
    CommandRunner runner;
    {
        QMutexLocker locker(&g_hookLock);
        runner = g_runner;
    }
    if (runner)
        return runner(program, arguments, timeoutMs, fallback);
    return defaultRunner(program, arguments, timeoutMs, fallback);
}

QString SysStatus::runCmd(const QString& command, int timeoutMs, const QString& fallback)
{
    return runProgram(QStringLiteral("/bin/sh"), QStringList() << QStringLiteral("-c") << command, timeoutMs,
                      fallback);
}

static double dataSizeFactor(int unit)
{
    switch (unit) {
    case 1: return 1024.0;
    case 2: return 1048576.0;
    case 3: return 1073741824.0;
    case 4: return 1099511627776.0;
    default: return 1.0;
    }
}

// Converts by way of bytes with factors of 1024: 2048 KiloBytes become 2097152 bytes and then 2
// MegaBytes. Equal units are copied straight through, without rounding. The result is true in
// every case.
bool SysStatus::convertDataSize(const DataSize& from, const DataSize& to, const float& in, float& out)
{
    if (from == to) {
        out = in;
        return true;
    }
    const float product = static_cast<float>(double(in) * dataSizeFactor(from));
    out = static_cast<float>(double(product) / dataSizeFactor(to));
    return true;
}

bool SysStatus::convertTemperature(const TemperatureUnit& from, const TemperatureUnit& to, const float& in,
                                   float& out)
{
    const double v = in;
    // Five ninths, the size of a Fahrenheit or Rankine degree in Celsius or Kelvin. For 212
    // Fahrenheit to Kelvin, (212 + 459.67) * 5/9 gives 373.15.
    const double f59 = 0.5555555555555556;
    // For a unit outside the enum, out is left untouched although the result is true, so callers
    // should preset it as cpuTemeratureTotal() does.
    if (from < 0 || from > 3 || to < 0 || to > 3)
        return true;
    double r = v;
    switch (from) {
    case Celsius:
        r = to == Fahrenheit ? v * 1.8 + 32 : to == Kelvin ? v + 273.15 : to == Rankine ? (v + 273.15) * 1.8 : v;
        break;
    case Fahrenheit:
        r = to == Celsius ? (v - 32) / 1.8 : to == Kelvin ? (v + 459.67) * f59 : to == Rankine ? v + 459.67 : v;
        break;
    case Kelvin:
        r = to == Celsius ? v - 273.15 : to == Fahrenheit ? v * 1.8 - 459.67 : to == Rankine ? v * 1.8 : v;
        break;
    case Rankine:
        r = to == Celsius ? (v - 491.67) * f59 : to == Fahrenheit ? v - 459.67 : to == Kelvin ? v * f59 : v;
        break;
    }
    out = static_cast<float>(r);
    return true;
}

QString SysStatus::unitStringForDataSize(const DataSize& size)
{
    switch (size) {
    case Bytes: return QStringLiteral("B");
    case KiloBytes: return QStringLiteral("KB");
    case MegaBytes: return QStringLiteral("MB");
    case GigaBytes: return QStringLiteral("GB");
    case TeraBytes: return QStringLiteral("TB");
    }
    return QString();
}

QString SysStatus::unitStringForTemperature(const TemperatureUnit& unit)
{
    switch (unit) {
    case Celsius: return QStringLiteral("C");
    case Fahrenheit: return QStringLiteral("F");
    case Kelvin: return QStringLiteral("K");
    case Rankine: return QStringLiteral("R");
    }
    return QString();
}

QVariant SysStatus::cpuNumCores()
{
    // Counts the processors that are online, which can be fewer than those configured. A sysconf()
    // failure comes through as -1.
    return QVariant::fromValue<long>(::sysconf(_SC_NPROCESSORS_ONLN));
}

QVariant SysStatus::cpuArch()
{
    return QSysInfo::currentCpuArchitecture();
}

QVariant SysStatus::hostName()
{
    return QSysInfo::machineHostName();
}

QVariant SysStatus::kernelName()
{
    return QSysInfo::kernelType();
}

QVariant SysStatus::kernelVersion()
{
    return QSysInfo::kernelVersion();
}

QVariant SysStatus::osVersion()
{
    return QSysInfo::productVersion();
}

QVariant SysStatus::osProductName()
{
    // The emptiness test below protects at(0) when Qt knows no product type.
    QString type = QSysInfo::productType();
    if (type == QLatin1String("osx"))
        type = QStringLiteral("macOS");
    else if (!type.isEmpty())
        type[0] = type.at(0).toUpper();
    return QString(type + QLatin1Char(' ') + QSysInfo::productVersion());
}

// Share of non-idle time since the previous call, over all processors. If total grew by 100 ticks
// and idle by 80, the result is 20. The first call compares with zero and so gives the average
// since boot.
QVariant SysStatus::cpuUsageTotal()
{
    unsigned long long idle = 0, total = 0;
    if (!readCpuLine(path(QStringLiteral("/proc/stat")), idle, total))
        return QVariant();
    std::lock_guard<std::mutex> locker(g_probeLock);
    const unsigned long long prevIdle = prevIdleTime;
    const unsigned long long prevTotal = prevTotalTime;
    // Saved before the test below, so a call without a figure still starts a new interval.
    prevIdleTime = idle;
    prevTotalTime = total;
    // The counters are unsigned: an equal total would divide by zero and a smaller one would wrap
    // to a huge difference.
    if (total <= prevTotal)
        return QVariant(); // no time has passed: no figure
    const double usage = (1.0 - double(idle - prevIdle) / double(total - prevTotal)) * 100.0;
    return QVariant(static_cast<float>(usage));
}

// Share of the whole machine used by this process since the previous call: 50 ticks of CPU time in
// 100 elapsed ticks on 4 processors give 12.5.
QVariant SysStatus::cpuUsageCurrentProcess()
{
    std::call_once(numProcessorsOnce, [] { numProcessors = static_cast<int>(cpuNumCores().toLongLong()); });
    std::lock_guard<std::mutex> locker(g_probeLock);
    struct tms t;
    const clock_t now = ::times(&t);
    QVariant result;
    // Requires that time has passed, that no counter ran backwards and that the processor count is
    // known. Otherwise the result stays invalid, but the reading is still saved below as the next
    // baseline.
    if (now > lastCPU && t.tms_stime >= lastSysCPU && t.tms_utime >= lastUserCPU && numProcessors > 0) {
        const double used = double((t.tms_stime + t.tms_utime) - (lastSysCPU + lastUserCPU));
        result = used / double(now - lastCPU) / numProcessors * 100.0;
    }
    lastCPU = now;
    lastSysCPU = t.tms_stime;
    lastUserCPU = t.tms_utime;
    return result;
}

// Share of all processors' time that the process used since the previous call. One saved pair
// serves this method, so successive calls must pass the same pid for the difference to mean
// anything.
QVariant SysStatus::cpuUsageForPID(const long long& pid)
{
    unsigned long long idle = 0, total = 0;
    if (!readCpuLine(path(QStringLiteral("/proc/stat")), idle, total))
        return QVariant();
    QList<QByteArray> lines;
    if (!linuxReadFileContents(path(QStringLiteral("/proc/%1/stat").arg(pid)), lines, true) || lines.isEmpty())
        return QVariant();
    const QStringList pieces = QString::fromLatin1(lines.first()).trimmed().split(QLatin1Char(' '));
    // A line this short is rejected before the indexed reads below.
    if (pieces.size() <= 17)
        return QVariant();
    // User and system time of the process, followed by the same two for its children that have
    // ended and been waited for.
    const unsigned long long processTime =
        pieces.at(13).toULongLong() + pieces.at(14).toULongLong() + pieces.at(15).toULongLong()
        + pieces.at(16).toULongLong();
    std::lock_guard<std::mutex> locker(g_probeLock);
    const unsigned long long lastProcess = lastProcessTotalTime;
    const unsigned long long lastTotal = lastTotalTimeCpuUsage;
    lastProcessTotalTime = processTime;
    lastTotalTimeCpuUsage = total;
    if (total <= lastTotal)
        return QVariant(); // no time has passed: no figure
    // Both times become double before the subtraction, so a smaller process time gives a negative
    // figure rather than an unsigned wrap. There is no division by the processor count, since the
    // total already sums all processors.
    return QVariant((double(processTime) - double(lastProcess)) * 100.0 / double(total - lastTotal));
}

QVariant SysStatus::cpuTemeratureTotal(const TemperatureUnit& unit)
{
    static const char* const files[] = {
        "/sys/class/thermal/thermal_zone0/temp",
        "/sys/devices/platform/coretemp.0/hwmon/hwmon0/temp1_input",
        "/sys/devices/platform/coretemp.0/hwmon/hwmon1/temp1_input",
        "/sys/devices/platform/coretemp.0/hwmon/hwmon2/temp1_input",
    };
    QList<QByteArray> lines;
    bool read = false;
    // The first file that opens wins, even if it then yields no line; in that case the result is
    // invalid and later files are not tried.
    for (const char* file : files) {
        if (linuxReadFileContents(path(QLatin1String(file)), lines, true)) {
            read = true;
            break;
        }
    }
    if (!read || lines.isEmpty())
        return QVariant();
    // The kernel reports thousandths of a degree Celsius: "45500" becomes 45.5, or 113.9 when
    // Fahrenheit is asked for.
    float value = QString::fromLatin1(lines.first()).simplified().toFloat() / 1000.0f;
    if (unit != Celsius) {
        float converted = value;
        convertTemperature(Celsius, unit, value, converted);
        value = converted;
    }
    return QVariant(value);
}

bool SysStatus::memoryGetValues(float& total, float& available, float& used, const DataSize& unit)
{
    // Zeroed before the first read, so the outputs are defined even when the method returns false.
    total = available = used = 0;
    QList<QByteArray> lines;
    if (!linuxReadFileContents(path(QStringLiteral("/proc/meminfo")), lines, true) || lines.isEmpty())
        return false;
    qint64 totalBytes = 0, availableBytes = 0;
    bool haveTotal = false, haveAvailable = false;
    for (const QByteArray& raw : lines) {
        if (haveTotal && haveAvailable)
            break;
        const QString line = QString::fromLatin1(raw);
        const bool isTotal = line.startsWith(QLatin1String("MemTotal"));
        const bool isAvailable = line.startsWith(QLatin1String("MemAvailable"));
        if (!isTotal && !isAvailable)
            continue;
        const QStringList pieces = line.split(QLatin1Char(':'));
        if (pieces.size() < 2)
            continue;
        QString number = pieces.at(1);
        // The file counts in units of 1024 bytes: "MemTotal: 16384 kB" leaves 16384 and gives
        // 16777216 bytes.
        number.remove(QLatin1String("kB"));
        const qint64 bytes = number.simplified().toLongLong() * 1024;
        if (isTotal) {
            totalBytes = bytes;
            haveTotal = true;
        } else {
            availableBytes = bytes;
            haveAvailable = true;
        }
    }
    convertDataSize(Bytes, unit, float(totalBytes), total);
    convertDataSize(Bytes, unit, float(availableBytes), available);
    // Subtracted as integers before the conversion, so the rounding of two large floats does not
    // enter the difference.
    convertDataSize(Bytes, unit, float(totalBytes - availableBytes), used);
    return true;
}

QVariant SysStatus::memoryUsedPercentage()
{
    float total = 0, available = 0, used = 0;
    if (!memoryGetValues(total, available, used, Bytes))
        return QVariant();
    // A file without a MemTotal line leaves the total at 0; the test avoids dividing by it.
    return QVariant(total == 0 ? 0.0f : used / total * 100.0f);
}

Uptime SysStatus::uptime()
{
    Uptime result(0, 0, 0, 0);
    QList<QByteArray> lines;
    if (!linuxReadFileContents(path(QStringLiteral("/proc/uptime")), lines, true) || lines.isEmpty())
        return result;
    const QString line = QString::fromLatin1(lines.first());
    const int blank = line.indexOf(QLatin1Char(' '));
    // The first number is the time since boot with a fraction, which the cast cuts off.
    const int s = static_cast<int>(line.left(blank < 0 ? line.size() : blank).trimmed().toDouble());
    result.setSeconds(s % 60);
    // Each unit has the next larger one taken out. For 93784 seconds: 1563 - 26 * 60 = 3 minutes,
    // 26 - 24 = 2 hours, 1 day and 4 seconds left over.
    result.setMinutes(s / 60 - (s / 3600) * 60);
    result.setHours(s / 3600 - (s / 86400) * 24);
    result.setDays(s / 86400);
    return result;
}

QVariant SysStatus::networkGetBytesForDeviceNamed(const QString& name, const NetworkDirection& direction)
{
    if (!validInterfaceName(name))
        return QVariant();
    // The two-argument form of arg() fills both places in one pass, so a "%2" within the name is
    // not itself replaced.
    const QString file = path(QStringLiteral("/sys/class/net/%1/statistics/%2_bytes")
                                  .arg(name, direction == Received ? QStringLiteral("rx") : QStringLiteral("tx")));
    QList<QByteArray> lines;
    if (!linuxReadFileContents(file, lines, true) || lines.isEmpty())
        return QVariant();
    return decodeUpToZero(lines.first());
}

// Both counters must be readable; otherwise the result is false and neither output is touched.
bool SysStatus::networkGetBytesForDeviceNamed(const QString& name, long long& received, long long& transmitted)
{
    const QVariant rx = networkGetBytesForDeviceNamed(name, Received);
    const QVariant tx = networkGetBytesForDeviceNamed(name, Transmitted);
    if (!rx.isValid() || !tx.isValid())
        return false;
    received = rx.toString().toLongLong();
    transmitted = tx.toString().toLongLong();
    return true;
}

QString SysStatus::gatewayForInterface(const QString& name)
{
    QList<QByteArray> lines;
    if (!linuxReadFileContents(path(QStringLiteral("/proc/net/route")), lines, true))
        return QString();
    QStringList gateways;
    // Starts at 1 to skip the heading line. The columns used are interface name, gateway and
    // flags, at indexes 0, 2 and 3.
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList columns = QString::fromLatin1(lines.at(i)).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                            Qt::SkipEmptyParts);
        if (columns.size() < 4 || columns.at(0) != name)
            continue;
        bool ok = false;
        const uint flags = columns.at(3).toUInt(&ok, 16);
        if (!ok || (flags & 0x3) != 0x3) // RTF_UP | RTF_GATEWAY
            continue;
        const quint32 gateway = columns.at(2).toUInt(&ok, 16);
        if (!ok)
            continue;
        // The table holds the address in host (little-endian) byte order.
        const QString text = QStringLiteral("%1.%2.%3.%4")
                                 .arg(gateway & 0xff)
                                 .arg((gateway >> 8) & 0xff)
                                 .arg((gateway >> 16) & 0xff)
                                 .arg((gateway >> 24) & 0xff);
        if (!gateways.contains(text))
            gateways.append(text);
    }
    return gateways.join(QLatin1Char('\n'));
}

// Gives one map per Ethernet interface. An interface without an address of the wanted protocol is
// still listed, but without the ip, subnet, dhcp, gateway and byte-count keys, so readers must
// allow for their absence.
QVariantList SysStatus::networkDevices(QAbstractSocket::NetworkLayerProtocol protocol, bool includeLoopback)
{
    InterfaceLister lister;
    {
        QMutexLocker locker(&g_hookLock);
        lister = g_lister;
    }
    const QList<InterfaceInfo> interfaces = lister ? lister() : systemInterfaces();
    QVariantList list;
    for (const InterfaceInfo& iface : interfaces) {
        // An interface of loopback type is left out regardless of includeLoopback; that argument
        // decides only about Ethernet interfaces that carry the loopback flag.
        if (!iface.ethernet || iface.loopbackType || (!includeLoopback && iface.loopbackFlag))
            continue;
        QVariantMap map;
        map.insert(QStringLiteral("mac"), iface.mac);
        map.insert(QStringLiteral("mtu"), iface.mtu);
        map.insert(QStringLiteral("running"), iface.running);
        map.insert(QStringLiteral("name"), iface.name);
        quint64 speed = 0;
        QString duplex;
        if (validInterfaceName(iface.name)) {
            speed = firstLine(path(QStringLiteral("/sys/class/net/%1/speed").arg(iface.name))).simplified().toULongLong();
            duplex = firstLine(path(QStringLiteral("/sys/class/net/%1/duplex").arg(iface.name))).simplified();
        }
        // Scales the number from the file by 1048576, so 1000 is reported as 1048576000. Text that
        // is missing or not a number gives 0.
        map.insert(QStringLiteral("speed"), QVariant::fromValue<quint64>(speed << 20));
        map.insert(QStringLiteral("duplex"),
                   duplex.isEmpty() ? QString() : capitalizeWords(duplex) + QStringLiteral("-Duplex"));
        for (const InterfaceAddress& entry : iface.addresses) {
            if (entry.ip.protocol() != protocol)
                continue;
            map.insert(QStringLiteral("ip"), entry.ip.toString());
            map.insert(QStringLiteral("subnet"), entry.netmask.toString());
            // Derived from the address lifetime alone: an address that is not permanent counts as
            // assigned by DHCP.
            map.insert(QStringLiteral("dhcp"), !entry.permanent);
            map.insert(QStringLiteral("gateway"), gatewayForInterface(iface.name).trimmed());
            long long rx = 0, tx = 0;
            if (!networkGetBytesForDeviceNamed(iface.name, rx, tx))
                rx = tx = 0;
            map.insert(QStringLiteral("rx_bytes"), rx);
            map.insert(QStringLiteral("tx_bytes"), tx);
        }
        list.append(map);
    }
    return list;
}

QVariant SysStatus::ndiRelmoSerialNumber()
{
    // Equivalent of: ipmitool fru print | grep "Product Serial" | cut -d ':' -f 2
    const QString output = runProgram(QStringLiteral("ipmitool"), QStringList() << QStringLiteral("fru")
                                                                                 << QStringLiteral("print"),
                                      5000, QString());
    QStringList fields;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (!line.contains(QLatin1String("Product Serial")))
            continue;
        const QStringList parts = line.split(QLatin1Char(':'));
        // Like cut, this takes only the text between the first and second colon and keeps a line
        // without a colon whole.
        fields.append(parts.size() > 1 ? parts.at(1) : line);
    }
    const QString serial = fields.join(QLatin1Char('\n')).trimmed();
    // A serial of five characters or fewer, including none at all, counts as absent.
    if (serial.size() > 5)
        return serial;
    return QVariant();
}

QVariant SysStatus::quilletSerialNumber()
{
    QFile file(path(QStringLiteral("/proc/device-tree/serial-number")));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QVariant();
    // Reads the raw bytes in one bounded call, as device-tree strings end in a zero byte and need
    // no line feed.
    QByteArray bytes = file.read(4096);
    QByteArray clean;
    for (char c : bytes) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Drops control characters, the closing zero among them, but keeps bytes from 0x80 up, so
        // multi-byte UTF-8 characters survive.
        if (u >= 0x20 && u != 0x7f)
            clean.append(c);
    }
    const QString serial = QString::fromUtf8(clean).trimmed();
    if (serial.size() > 5)
        return serial;
    return QVariant();
}

} // namespace zuk
