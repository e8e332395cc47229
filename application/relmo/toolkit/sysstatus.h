#pragma once

// Linux system-status probes: CPU load, temperature, memory, uptime, network
// interfaces, OS names and the unit's serial number.
//
// Every file a probe reads is taken below a file root ("" = the real root) and
// every program is started through a command runner; tests point both
// elsewhere. No probe hands outside text (such as an interface name) to a
// shell: files are read directly and programs get their arguments as a list.

#include "uptime.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace zuk {

QString linuxCmd(const QString& command, int timeoutMs, const QString& fallback);
bool linuxReadFileContents(const QString& path, QList<QByteArray>& lines, bool trim);
QString capitalizeWords(const QString& text);

class SysStatus : public QObject
{
    Q_OBJECT

public:
    enum DataSize { Bytes = 0, KiloBytes = 1, MegaBytes = 2, GigaBytes = 3, TeraBytes = 4 };
    enum TemperatureUnit { Celsius = 0, Fahrenheit = 1, Kelvin = 2, Rankine = 3 };
    enum NetworkDirection { Received = 0, Transmitted = 1 };

    // Runs a program with its arguments (no shell) and returns its standard
    // output, or the fallback when it does not finish within the time-out or
    // cannot be started.
    using CommandRunner =
        std::function<QString(const QString& program, const QStringList& arguments, int timeoutMs,
                              const QString& fallback)>;

    struct InterfaceAddress
    {
        QHostAddress ip;
        QHostAddress netmask;
        bool permanent = true;
    };
    struct InterfaceInfo
    {
        QString name;
        QString mac;
        int mtu = 0;
        bool ethernet = true;
        bool loopbackType = false;
        bool loopbackFlag = false;
        bool running = false;
        QList<InterfaceAddress> addresses;
    };
    using InterfaceLister = std::function<QList<InterfaceInfo>()>;

    // Test hooks. Empty root / null function restore the defaults.
    static void setFileRoot(const QString& root);
    static QString fileRoot();
    static void setCommandRunner(CommandRunner runner);
    static void setInterfaceLister(InterfaceLister lister);
    static void resetSavedValues();

    static bool convertDataSize(const DataSize& from, const DataSize& to, const float& in, float& out);
    static bool convertTemperature(const TemperatureUnit& from, const TemperatureUnit& to, const float& in,
                                   float& out);
    static QString unitStringForDataSize(const DataSize& size);
    static QString unitStringForTemperature(const TemperatureUnit& unit);

    static QVariant cpuNumCores();
    static QVariant cpuArch();
    static QVariant hostName();
    static QVariant kernelName();
    static QVariant kernelVersion();
    static QVariant osVersion();
    static QVariant osProductName();

    static QVariant cpuUsageTotal();
    static QVariant cpuUsageCurrentProcess();
    static QVariant cpuUsageForPID(const long long& pid);
    static QVariant cpuTemeratureTotal(const TemperatureUnit& unit);
    static bool memoryGetValues(float& total, float& available, float& used, const DataSize& unit);
    static QVariant memoryUsedPercentage();
    static Uptime uptime();

    static QVariant networkGetBytesForDeviceNamed(const QString& name, const NetworkDirection& direction);
    static bool networkGetBytesForDeviceNamed(const QString& name, long long& received, long long& transmitted);
    static QVariantList networkDevices(QAbstractSocket::NetworkLayerProtocol protocol, bool includeLoopback);
    // The gateway of each IPv4 route through exactly this interface, from the
    // kernel's routing table; distinct gateways are joined by line ends.
    static QString gatewayForInterface(const QString& name);

    static QVariant ndiRelmoSerialNumber();
    static QVariant quilletSerialNumber();

    static QString runCmd(const QString& command, int timeoutMs, const QString& fallback);

    static double cpuUpperBoundForGood() { return 75; }
    static double cpuUpperBoundForMaybeGood() { return 90; }
    static double zukCoreTempUpperBoundForGood() { return 80; }
    static double zukCoreTempUpperBoundForMaybeGood() { return 85; }
    static double networkUpperBoundForGood() { return 80; }
    static double networkUpperBoundForMaybeGood() { return 90; }
    static double memoryUpperBoundForGood() { return 75; }
    static double memoryUpperBoundForMaybeGood() { return 90; }

private:
    static QString path(const QString& absolute);
    static QString runProgram(const QString& program, const QStringList& arguments, int timeoutMs,
                              const QString& fallback);
};

} // namespace zuk
