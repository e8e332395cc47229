// System probes on a fixture file root with a fake command runner and a
// fake interface list.
#include "sysstatus.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using zuk::SysStatus;

namespace {

class SysStatusTest : public ::testing::Test
{
protected:
    QTemporaryDir root;

    void SetUp() override
    {
        SysStatus::setFileRoot(root.path());
        SysStatus::resetSavedValues();
    }
    void TearDown() override
    {
        SysStatus::setFileRoot(QString());
        SysStatus::setCommandRunner(nullptr);
        SysStatus::setInterfaceLister(nullptr);
        SysStatus::resetSavedValues();
    }
    void write(const QString& path, const QByteArray& content)
    {
        const QString full = root.path() + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

TEST(SysStatusConversions, DataSizesAndTemperatures)
{
    float out = -1;
    SysStatus::convertDataSize(SysStatus::Bytes, SysStatus::GigaBytes, 2147483648.0f, out);
    EXPECT_FLOAT_EQ(out, 2.0f);
    SysStatus::convertDataSize(SysStatus::MegaBytes, SysStatus::MegaBytes, 7.5f, out);
    EXPECT_FLOAT_EQ(out, 7.5f);
    SysStatus::convertTemperature(SysStatus::Celsius, SysStatus::Fahrenheit, 100.0f, out);
    EXPECT_FLOAT_EQ(out, 212.0f);
    SysStatus::convertTemperature(SysStatus::Kelvin, SysStatus::Celsius, 273.15f, out);
    EXPECT_NEAR(out, 0.0f, 1e-4);
    SysStatus::convertTemperature(SysStatus::Rankine, SysStatus::Kelvin, 491.67f, out);
    EXPECT_NEAR(out, 273.15f, 1e-3);
    EXPECT_EQ(SysStatus::unitStringForDataSize(SysStatus::TeraBytes), QString("TB"));
    EXPECT_EQ(SysStatus::unitStringForTemperature(SysStatus::Rankine), QString("R"));
    EXPECT_EQ(zuk::capitalizeWords("full  duplex"), QString("Full Duplex"));
    // A data size outside the table has the factor 1 and no unit text.
    const auto unknown = static_cast<SysStatus::DataSize>(7);
    SysStatus::convertDataSize(unknown, SysStatus::KiloBytes, 2048.0f, out);
    EXPECT_FLOAT_EQ(out, 2.0f);
    SysStatus::convertDataSize(SysStatus::KiloBytes, unknown, 2.0f, out);
    EXPECT_FLOAT_EQ(out, 2048.0f);
    EXPECT_EQ(SysStatus::unitStringForDataSize(unknown), QString());
    // Every pair of temperature units.
    struct T {
        SysStatus::TemperatureUnit from, to;
        float in, out;
    } temps[] = {{SysStatus::Celsius, SysStatus::Kelvin, 0.0f, 273.15f},
                 {SysStatus::Celsius, SysStatus::Rankine, 0.0f, 491.67f},
                 {SysStatus::Fahrenheit, SysStatus::Celsius, 212.0f, 100.0f},
                 {SysStatus::Fahrenheit, SysStatus::Kelvin, 32.0f, 273.15f},
                 {SysStatus::Fahrenheit, SysStatus::Rankine, 0.0f, 459.67f},
                 {SysStatus::Kelvin, SysStatus::Fahrenheit, 373.15f, 212.0f},
                 {SysStatus::Kelvin, SysStatus::Rankine, 100.0f, 180.0f},
                 {SysStatus::Rankine, SysStatus::Celsius, 491.67f, 0.0f},
                 {SysStatus::Rankine, SysStatus::Fahrenheit, 459.67f, 0.0f},
                 {SysStatus::Fahrenheit, SysStatus::Fahrenheit, 12.5f, 12.5f}};
    for (const T& t : temps) {
        SysStatus::convertTemperature(t.from, t.to, t.in, out);
        EXPECT_NEAR(out, t.out, 2e-3) << t.from << " to " << t.to;
    }
}

TEST_F(SysStatusTest, FirstProcessUsageIsMeasuredAgainstZero)
{
    const QVariant first = SysStatus::cpuUsageCurrentProcess();
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.userType(), int(QMetaType::Double));
    EXPECT_GE(first.toDouble(), 0.0);
}

TEST_F(SysStatusTest, ProcFilesGiveLoadMemoryUptimeAndTemperature)
{
    write("/proc/stat", "cpu  100 0 100 800 0 0 0 0 0 0\ncpu0 1 2 3 4\n");
    EXPECT_NEAR(SysStatus::cpuUsageTotal().toFloat(), 20.0f, 1e-4); // since boot
    write("/proc/stat", "cpu  150 0 150 900 0 0 0 0 0 0\n");
    EXPECT_NEAR(SysStatus::cpuUsageTotal().toFloat(), 50.0f, 1e-4);
    EXPECT_FALSE(SysStatus::cpuUsageTotal().isValid()); // no time passed: no figure

    write("/proc/meminfo", "MemTotal:       1000 kB\nMemFree: 1 kB\nMemAvailable:    250 kB\n");
    float total = 0, available = 0, used = 0;
    EXPECT_TRUE(SysStatus::memoryGetValues(total, available, used, SysStatus::KiloBytes));
    EXPECT_FLOAT_EQ(total, 1000);
    EXPECT_FLOAT_EQ(available, 250);
    EXPECT_FLOAT_EQ(used, 750);
    EXPECT_FLOAT_EQ(SysStatus::memoryUsedPercentage().toFloat(), 75.0f);

    write("/proc/uptime", "93784.56 1000.00\n");
    EXPECT_EQ(SysStatus::uptime().toString(), QString("1days 2hrs 3m 4s"));

    EXPECT_FALSE(SysStatus::cpuTemeratureTotal(SysStatus::Celsius).isValid());
    write("/sys/devices/platform/coretemp.0/hwmon/hwmon1/temp1_input", "45000\n");
    EXPECT_FLOAT_EQ(SysStatus::cpuTemeratureTotal(SysStatus::Celsius).toFloat(), 45.0f);
    EXPECT_FLOAT_EQ(SysStatus::cpuTemeratureTotal(SysStatus::Fahrenheit).toFloat(), 113.0f);
}

TEST_F(SysStatusTest, PerProcessUsageNeedsMoreThanSeventeenPieces)
{
    write("/proc/stat", "cpu  100 0 100 800\n");
    write("/proc/42/stat", "42 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14");
    EXPECT_FALSE(SysStatus::cpuUsageForPID(42).isValid());
    write("/proc/42/stat", "42 (x) S 1 2 3 4 5 6 7 8 9 10 20 30 40 50 60");
    EXPECT_NEAR(SysStatus::cpuUsageForPID(42).toDouble(), 140.0 * 100 / 1000, 1e-9);
}

TEST_F(SysStatusTest, InterfacesUseFilesAndTheRoutingTableNeverAShell)
{
    write("/sys/class/net/eth0/speed", "1000\n");
    write("/sys/class/net/eth0/duplex", "full\n");
    write("/sys/class/net/eth0/statistics/rx_bytes", "123\n");
    write("/sys/class/net/eth0/statistics/tx_bytes", "456\n");
    write("/proc/net/route", "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
                             "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\n"
                             "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
                             "eth0.5\t00000000\t0105A8C0\t0003\t0\t0\t0\t00000000\n");
    bool shellUsed = false;
    SysStatus::setCommandRunner([&](const QString& program, const QStringList&, int, const QString& fallback) {
        shellUsed = shellUsed || program.contains("sh");
        return fallback;
    });
    SysStatus::InterfaceInfo eth;
    eth.name = "eth0";
    eth.mac = "00:11:22:33:44:55";
    eth.mtu = 1500;
    eth.running = true;
    eth.addresses.append({QHostAddress("192.168.2.10"), QHostAddress("255.255.255.0"), false});
    eth.addresses.append({QHostAddress("fe80::1"), QHostAddress("ffff:ffff:ffff:ffff::"), true});
    SysStatus::InterfaceInfo evil = eth;
    evil.name = "x;rm -rf $HOME";
    evil.addresses.clear();
    SysStatus::InterfaceInfo loop = eth;
    loop.name = "lo";
    loop.loopbackType = true;
    SysStatus::setInterfaceLister([&] { return QList<SysStatus::InterfaceInfo>({eth, evil, loop}); });

    const QVariantList v4 = SysStatus::networkDevices(QAbstractSocket::IPv4Protocol, false);
    ASSERT_EQ(v4.size(), 2);
    const QVariantMap map = v4.first().toMap();
    EXPECT_EQ(map.value("speed").toULongLong(), 1000ULL << 20);
    EXPECT_EQ(map.value("duplex").toString(), QString("Full-Duplex"));
    EXPECT_EQ(map.value("ip").toString(), QString("192.168.2.10"));
    EXPECT_EQ(map.value("subnet").toString(), QString("255.255.255.0"));
    EXPECT_TRUE(map.value("dhcp").toBool());
    EXPECT_EQ(map.value("gateway").toString(), QString("192.168.2.1")); // not eth0.5's
    EXPECT_EQ(map.value("rx_bytes").toLongLong(), 123);
    EXPECT_EQ(map.value("tx_bytes").toLongLong(), 456);
    const QVariantMap other = v4.at(1).toMap();
    EXPECT_EQ(other.value("speed").toULongLong(), 0ULL);
    EXPECT_FALSE(other.contains("ip"));
    EXPECT_FALSE(shellUsed);

    const QVariantList v6 = SysStatus::networkDevices(QAbstractSocket::IPv6Protocol, false);
    EXPECT_EQ(v6.first().toMap().value("ip").toString(), QString("fe80::1"));
}

TEST_F(SysStatusTest, SerialNumbersNeedMoreThanFiveCharacters)
{
    QString output;
    QStringList seenArguments;
    SysStatus::setCommandRunner([&](const QString& program, const QStringList& args, int, const QString&) {
        seenArguments = QStringList(program) + args;
        return output;
    });
    output = "Board Serial : 1\n Product Serial        : 12345\n";
    EXPECT_FALSE(SysStatus::ndiRelmoSerialNumber().isValid());
    output = " Product Serial        : 123456\n";
    EXPECT_EQ(SysStatus::ndiRelmoSerialNumber().toString(), QString("123456"));
    EXPECT_EQ(seenArguments, QStringList({"ipmitool", "fru", "print"}));

    EXPECT_FALSE(SysStatus::quilletSerialNumber().isValid());
    write("/proc/device-tree/serial-number", QByteArray("QX-0042\x01\n\0", 10));
    EXPECT_EQ(SysStatus::quilletSerialNumber().toString(), QString("QX-0042"));
}

TEST(SysStatusCommands, ShellCommandReturnsOutputOrFallback)
{
    EXPECT_EQ(zuk::linuxCmd("printf 'a\\0b'", 5000, "fb"), QString("a"));
    EXPECT_EQ(zuk::linuxCmd("sleep 5", 50, "fallback"), QString("fallback"));
    EXPECT_FALSE(SysStatus::osProductName().toString().isEmpty());
    EXPECT_GT(SysStatus::cpuNumCores().toLongLong(), 0);
}

} // namespace
