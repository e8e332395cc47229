// The service as a process: ndirelmo on two simulated cards (the first SDI to
// NDI with live inputs, the second NDI to SDI) and the stand-in NDI runtime.
// ndi-tool sees the first card's channels under their default names and
// receives pictures; SIGINT ends the service with exit code 0, the
// configuration saved and both cards released; a second start reads the
// saved configuration back.
#include <gtest/gtest.h>

#include "zukwait.h"
#include "zuksegment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <functional>
#include <memory>

namespace {

QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "relmo_service_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return instance;
}

// Budgets for a busy machine running sanitizer builds; nothing is timed.
constexpr int kStartMs = 240000;
constexpr int kStopMs = 120000;

// The service's log and replies are looked at every 250 ms.
bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return zuktest::waitFor(condition, timeoutMs, 250);
}

// A port bound on every address, one the system chose free, held while the
// holder lives: the service runs on a port of its own, so that runs of these
// tests beside each other (or beside another service) never meet on one.
struct PortHolder
{
    PortHolder()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd, 1) == 0 && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~PortHolder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    PortHolder(const PortHolder&) = delete;
    PortHolder& operator=(const PortHolder&) = delete;

    int fd = -1;
    int port = 0;
};

class ServiceTest : public ::testing::Test {
public:
    void SetUp() override
    {
        application();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("home");
        QDir(dir.path()).mkpath("cfg");
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZUK_KDR7_SIMULATOR", "default");
        environment.insert("ZUK_KDR7_SIMULATOR_LIBRARY", KDR7_SIM_LIBRARY);
        environment.insert("NDI_RUNTIME_DIR_V5", NDI_RUNTIME_DIR);
        environment.insert("NDI_STANDIN_DIR", dir.path() + "/ndi");
        environment.insert("NDI_STANDIN_HOST", "SVC");
        environment.insert("HOME", dir.path() + "/home");
        environment.insert("XDG_CONFIG_HOME", dir.path() + "/home/.config");
        environment.insert("XDG_CACHE_HOME", dir.path() + "/home/.cache");
        // One bank per card keeps the machine's load down: the first card
        // still publishes its four channels.
        environment.insert("ZUK_RELMO_MAX_ENGINE_BANKS", "1");
        environment.insert("ZUK_DEBUG_SHM_NAME", QString::fromStdString(zuktest::ChildSegmentName("service")));
    }
    void TearDown() override
    {
        if (service.state() != QProcess::NotRunning) {
            service.kill();
            service.waitForFinished(30000);
        }
    }

    QString configFile() const { return dir.path() + "/cfg/ndirelmo.json"; }

    void seedConfig(const QJsonObject& secondCard) const
    {
        const QJsonObject tree{{"video", QJsonObject{{"devices", QJsonArray{QJsonObject(), secondCard}}}}};
        QFile f(configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"v2", tree}}).toJson());
    }

    void startService()
    {
        output.clear();
        service.setProcessEnvironment(environment);
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.setWorkingDirectory(dir.path());
        const int port = PortHolder().port;
        ASSERT_NE(port, 0);
        service.start(SERVICE_PROGRAM, {"-c", dir.path() + "/cfg", "-l", dir.path() + "/log", "-p",
                                         QString::number(port)});
        ASSERT_TRUE(service.waitForStarted(30000));
        ASSERT_TRUE(waitFor([this]() { return log().contains("webserver"); }, kStartMs)) << log().toStdString();
    }

    QString log()
    {
        if (service.state() != QProcess::NotRunning)
            service.waitForReadyRead(100);
        output += service.readAll();
        return QString::fromUtf8(output);
    }

    int stopService(int signalNumber)
    {
        ::kill(pid_t(service.processId()), signalNumber);
        EXPECT_TRUE(service.waitForFinished(kStopMs)) << log().toStdString();
        log();
        return service.exitStatus() == QProcess::NormalExit ? service.exitCode() : -1;
    }

    QString tool(const QStringList& arguments, int timeoutMs)
    {
        QProcess process;
        QProcessEnvironment env = environment;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(NDI_TOOL, arguments);
        if (!process.waitForFinished(timeoutMs))
            process.kill();
        process.waitForFinished(5000);
        return QString::fromUtf8(process.readAll());
    }

    QStringList sourceNames(const QString& listing) const
    {
        QStringList names;
        for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
            names.append(line.section('\t', 0, 0));
        return names;
    }

    QTemporaryDir dir;
    QProcessEnvironment environment;
    QProcess service;
    QByteArray output;
};

} // namespace

TEST_F(ServiceTest, RunsStopsOnSigintAndReadsItsConfigurationBack)
{
    seedConfig(QJsonObject{{"direction", "DirectionNdiToSdi"}});
    startService();
    EXPECT_TRUE(log().contains("webserver started at:")) << log().right(2000).toStdString();

    const QStringList expected = {"SVC (HD CH 01)", "SVC (HD CH 02)", "SVC (HD CH 03)", "SVC (HD CH 04)"};
    QStringList names;
    const bool listed = waitFor(
        [&]() {
            names = sourceNames(tool({"list", "--seconds", "2"}, 30000));
            for (const QString& name : expected)
                if (!names.contains(name))
                    return false;
            return true;
        },
        kStartMs);
    EXPECT_TRUE(listed) << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains("SVC (HD CH 09)")) << "the second card runs NDI to SDI";

    const QString received = tool({"recv", "--source", "SVC (HD CH 01)", "--seconds", "30", "--expect-frames", "10"}, 90000);
    const QRegularExpressionMatch total = QRegularExpression("total frames (\\d+)").match(received);
    ASSERT_TRUE(total.hasMatch()) << received.toStdString();
    EXPECT_GE(total.captured(1).toInt(), 10) << received.toStdString();

    EXPECT_EQ(stopService(SIGINT), 0);
    EXPECT_EQ(log().count("RelmoDeviceModel: card"), 2) << log().toStdString();
    EXPECT_TRUE(log().contains("card 0 released"));
    EXPECT_TRUE(log().contains("card 1 released"));

    QFile saved(configFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QJsonObject tree = QJsonDocument::fromJson(saved.readAll()).object().value("v2").toObject();
    saved.close();
    QJsonObject video = tree.value("video").toObject();
    QJsonArray devices = video.value("devices").toArray();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(1).toObject().value("direction").toString(), "DirectionNdiToSdi");
    EXPECT_TRUE(tree.contains("buildInfo"));
    EXPECT_FALSE(tree.contains("status"));

    // Rename the first channel in the saved file: the second start must take
    // its names from it.
    QJsonObject card = devices.at(0).toObject();
    QJsonArray banks = card.value("banks").toArray();
    QJsonObject bank = banks.at(0).toObject();
    QJsonArray tiles = bank.value("tiles").toArray();
    QJsonObject tile = tiles.at(0).toObject();
    tile["description"] = "Studio 1";
    tiles[0] = tile;
    bank["tiles"] = tiles;
    banks[0] = bank;
    card["banks"] = banks;
    devices[0] = card;
    video["devices"] = devices;
    tree["video"] = video;
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saved.write(QJsonDocument(QJsonObject{{"v2", tree}}).toJson());
    saved.close();

    startService();
    const bool renamed = waitFor(
        [&]() {
            names = sourceNames(tool({"list", "--seconds", "2"}, 30000));
            return names.contains("SVC (Studio 1)") && names.contains("SVC (HD CH 02)");
        },
        kStartMs);
    EXPECT_TRUE(renamed) << names.join(", ").toStdString();
    EXPECT_FALSE(names.contains("SVC (HD CH 09)"));
    EXPECT_FALSE(log().contains("kept aside"));
    EXPECT_EQ(stopService(SIGQUIT), 0);
}

// A supervisor stops the service with SIGTERM: an orderly stop that releases
// the cards, like the quit signals.
TEST_F(ServiceTest, SigtermIsAnOrderlyStop)
{
    startService();
    EXPECT_EQ(stopService(SIGTERM), 0);
    EXPECT_TRUE(log().contains("signal 15 received")) << log().right(2000).toStdString();
    EXPECT_TRUE(log().contains("card 0 released")) << log().right(2000).toStdString();
}

TEST_F(ServiceTest, RefusesAPortThatIsNoPortNumber)
{
    for (const char* port : {"abc", "70000", "0", "-1"}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(SERVICE_PROGRAM, {"-c", dir.path() + "/cfg", "-l", dir.path() + "/log", "-p", port});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1) << port;
        EXPECT_TRUE(QString::fromUtf8(process.readAll()).contains("port must be a number from 1 to 65535")) << port;
    }
    EXPECT_FALSE(QFile::exists(configFile())) << "nothing started";
}

// Another program holds the port: the service says why it cannot serve, stops
// what it had started in order (engines, tasks, both cards released) and ends
// with code 1, without a crash or a sanitizer report.
TEST_F(ServiceTest, TakenPortStopsInOrderAndEndsWithCode1)
{
    auto holder = std::make_unique<PortHolder>();
    const int port = holder->port;
    ASSERT_NE(port, 0);

    service.setProcessEnvironment(environment);
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.setWorkingDirectory(dir.path());
    service.start(SERVICE_PROGRAM,
                  {"-c", dir.path() + "/cfg", "-l", dir.path() + "/log", "-p", QString::number(port)});
    ASSERT_TRUE(service.waitForStarted(30000));
    EXPECT_TRUE(service.waitForFinished(kStartMs + kStopMs)) << log().toStdString();
    holder.reset();
    const QString text = log();
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit) << text.right(4000).toStdString();
    EXPECT_EQ(service.exitCode(), 1);
    EXPECT_TRUE(text.contains(QString("error: Could not load the webserver! Check to make sure port %1 not already "
                                      "being used. Maybe a zombie process?")
                                  .arg(port)))
        << text.right(4000).toStdString();
    EXPECT_TRUE(text.contains("card 0 released")) << text.right(4000).toStdString();
    EXPECT_TRUE(text.contains("card 1 released")) << text.right(4000).toStdString();
    for (const char* report : {"Sanitizer", "runtime error:", "crash"})
        EXPECT_FALSE(text.contains(report, Qt::CaseInsensitive)) << report << "\n" << text.right(4000).toStdString();
}
