// The application model's support log on the simulated cards, with a
// recording command runner: the host programs and their arguments, the
// document's layout, the crash logs, missing tools, secrets, saving and
// pruning; and the default runner's time-out and output bound.
#include <gtest/gtest.h>

#include "kdr7simtestapi.h"
#include "recordingengines.h"
#include "relmoappmodel.h"
#include "zukrequire.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/time.h>

#include <cstdlib>
#include <memory>

namespace {

struct Call {
    QString program;
    QStringList arguments;
    int timeoutMs;
};

const QString kPathColumns = QStringLiteral("NAME,RM,RO,TYPE,STATE,PATH,SIZE,SERIAL,MODEL,REV");
const QString kColumns = QStringLiteral("NAME,RM,RO,TYPE,STATE,SIZE,SERIAL,MODEL,REV");

class SupportLogTest : public ::testing::Test {
public:
    void SetUp() override
    {
        testApplication();
        sim = KDR7SimGetTestAPI();
        ZUK_TEST_REQUIRE(sim != nullptr, zuktest::kNoSimulatedCards);
        sim->SetManualClock(false);
        sim->ResetAll();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("logs"));
        RecordingEngines::install(log);
    }
    void TearDown() override
    {
        if (model) {
            model->cleanup();
            model.reset();
        }
        RelmoBankEngines::setFactory(nullptr);
        if (sim)
            sim->ResetAll();
    }

    QString logDir() const { return dir.path() + "/logs"; }
    // A support log saved as ndirelmo_supportlog_<name>.json: the reply's
    // text and the saved file's (empty when either failed).
    QStringList replyAndSavedFile(const QString& name)
    {
        const QString path = logDir() + "/ndirelmo_supportlog_" + name + ".json";
        QString text;
        QFile saved(path);
        if (!model->generateAndSaveSupportLog(path, text) || !saved.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the support log was not saved";
            return {};
        }
        return {text, QString::fromUtf8(saved.readAll())};
    }
    RelmoAppModel& start()
    {
        QMap<QString, QVariant> o;
        o["configFileName"] = "ndirelmo";
        o["configFileExtension"] = "json";
        o["configDir"] = dir.path();
        o["configReset"] = false;
        o["logDir"] = logDir();
        o["ndiDiscovery"] = false;
        o["crashLogRootName"] = "ndirelmo_crash";
        o["supportLogRootName"] = "ndirelmo_supportlog";
        o["serialNumber"] = QString();
        o["ndiConfigHome"] = dir.path() + "/home";
        const QList<zuk::LogType> kinds = {
            zuk::LogType("crash log", logDir(), "ndirelmo_crash", 10, ".log", true),
            zuk::LogType("support log", logDir(), "ndirelmo_supportlog", 10, ".json", true)};
        model = std::make_unique<RelmoAppModel>(o, kinds);
        model->setSupportCommandRunner([this](const QString& program, const QStringList& arguments, int timeoutMs) {
            calls.push_back({program, arguments, timeoutMs});
            return answer ? answer(program, arguments) : QString();
        });
        return *model;
    }
    QJsonObject document()
    {
        QString text;
        EXPECT_TRUE(model->generateSupportLog(text));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return doc.object();
    }
    void writeFile(const QString& path, const QByteArray& bytes, qint64 ageSeconds = 0)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const qint64 when = QDateTime::currentSecsSinceEpoch() - ageSeconds;
        struct timeval times[2] = {{time_t(when), 0}, {time_t(when), 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
    }

    KDR7SimTestAPI* sim = nullptr;
    QTemporaryDir dir;
    CallLog log;
    std::unique_ptr<RelmoAppModel> model;
    std::vector<Call> calls;
    std::function<QString(const QString&, const QStringList&)> answer;
};

// A host with every tool.
QString fullHost(const QString& program, const QStringList& arguments)
{
    if (program == "systemd-analyze" && arguments.value(0) == "time")
        return "Startup finished in 1.2s (kernel) + 3.4s (userspace) = 4.6s \n"
               "graphical.target reached after 3.3s in userspace\n";
    if (program == "systemd-analyze" && arguments.value(0) == "timespan")
        return "Original: 4.6s\n      \xce\xbcs: 4600000\n   Human: 4s 600ms\n";
    if (program == "uptime")
        return "2024-03-05 14:00:00\n";
    if (program == "journalctl")
        return arguments.value(0) == "-b" ? "boot line\n" : "recent line\n";
    if (program == "dmidecode")
        return "\n# dmidecode 3.4\nHandle 0x0000\n";
    if (program == "nvme")
        return "Node SN Model\n";
    if (program == "lsblk")
        return "NAME RM RO TYPE STATE PATH\nsda 0 0 disk running /dev/sda\n\n";
    return QString();
}

// A status record without the readings that the status task refreshes.
QJsonObject withoutReadings(QJsonObject status)
{
    for (const char* key : {"systemDate", "systemTime", "systemUptime", "cpuUsageApplication", "cpuUsageSystem",
                            "memoryUsage", "cpuTemperature", "videoTemperature", "referenceFormat", "networkUsage",
                            "overall"})
        status.remove(key);
    return status;
}

} // namespace

TEST_F(SupportLogTest, RunsEachHostProgramWithItsArgumentsAndTimeOut)
{
    start();
    model->config().updateStatus([](OAIStatus& status) { status.setSystemSupportInfo("support marker"); });
    answer = fullHost;
    const QJsonObject doc = document();

    const std::vector<std::pair<QString, QStringList>> expected = {
        {"systemd-analyze", {"time"}},
        {"systemd-analyze", {"timespan", "4.6s"}},
        {"uptime", {"-s"}},
        // 4.6 s of boot: the window ends 5 s after the boot time.
        {"journalctl", {"-b", "--until", "2024-03-05 14:00:05"}},
        {"journalctl", {"--lines", "1000", "--since", "2 minutes ago"}},
        {"dmidecode", {}},
        {"nvme", {"list"}},
        {"lsblk", {"-o", kPathColumns}},
    };
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].program, expected[i].first) << i;
        EXPECT_EQ(calls[i].arguments, expected[i].second) << i;
        EXPECT_EQ(calls[i].timeoutMs, RelmoAppModel::kSupportCommandTimeoutMs) << i;
    }

    // The layout.
    EXPECT_EQ(doc.keys(), QStringList({"crashLogs", "dmi", "kdr7Status", "nvme", "status", "storage", "sysStatus",
                                       "syslogs"}));
    EXPECT_EQ(doc.value("sysStatus").toObject(), model->config().systemStatus().asJsonObject());
    // The status record as stored when the log was made: the status task
    // refreshes its readings every second, so only the fields it leaves
    // alone can be compared with the store afterwards.
    const QJsonObject status = doc.value("status").toObject();
    const QJsonObject stored = model->config().status().asJsonObject();
    EXPECT_EQ(status.keys(), stored.keys());
    EXPECT_EQ(status.value("systemSupportInfo").toString(), "support marker");
    EXPECT_EQ(withoutReadings(status), withoutReadings(stored));
    const QJsonArray syslogs = doc.value("syslogs").toArray();
    ASSERT_EQ(syslogs.size(), 2);
    EXPECT_EQ(syslogs.at(0).toObject(), QJsonObject({{"boot", "boot line\n"}}));
    EXPECT_EQ(syslogs.at(1).toObject(), QJsonObject({{"last_2_minutes", "recent line\n"}}));
    EXPECT_EQ(doc.value("dmi").toString(), "# dmidecode 3.4\nHandle 0x0000");
    EXPECT_EQ(doc.value("nvme").toString(), "Node SN Model");
    EXPECT_EQ(doc.value("storage").toString(), "NAME RM RO TYPE STATE PATH\nsda 0 0 disk running /dev/sda");
    EXPECT_EQ(doc.value("crashLogs").toArray().size(), 0);

    // One report per card, each framed, with the service's sections.
    const QJsonArray cards = doc.value("kdr7Status").toArray();
    ASSERT_EQ(cards.size(), 2);
    for (const QJsonValue& card : cards) {
        const QJsonObject entry = card.toObject();
        EXPECT_EQ(entry.keys(), QStringList({"supportlog"}));
        const QString report = entry.value("supportlog").toString();
        EXPECT_TRUE(report.startsWith("Begin KDR7 Support Log\nVersion: 2\n"));
        EXPECT_TRUE(report.endsWith("End KDR7 Support Log"));
        for (const char* title : {" Info:", " VireRoroveruz:", " Audio:", " Routing:"})
            EXPECT_TRUE(report.contains(title)) << title;
        EXPECT_FALSE(report.contains(" Regs:"));
    }
}

TEST_F(SupportLogTest, MissingToolsGiveEmptyMembers)
{
    start();
    const QJsonObject doc = document();
    // No boot duration, no boot time: the boot window has no end text; the
    // block-device listing falls back to the listing without PATH.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[0].arguments, QStringList({"time"}));
    EXPECT_EQ(calls[1].program, "uptime");
    EXPECT_EQ(calls[2].arguments, QStringList({"-b", "--until", ""}));
    EXPECT_EQ(calls[6].arguments, QStringList({"-o", kPathColumns}));
    EXPECT_EQ(calls[7].arguments, QStringList({"-o", kColumns}));
    for (const char* key : {"dmi", "nvme", "storage"})
        EXPECT_EQ(doc.value(key).toString("unset"), "") << key;
    EXPECT_EQ(doc.value("syslogs").toArray().at(0).toObject(), QJsonObject({{"boot", ""}}));
}

TEST_F(SupportLogTest, BootWindowTable)
{
    struct Case {
        const char* analyzeTime;
        const char* timespan;
        const char* until;
    };
    const Case cases[] = {
        // No duration: two minutes.
        {"", "", "2024-03-05 14:02:00"},
        // A duration that is not a number: two minutes.
        {"x = 1min 2s\n", "Original: 1min 2s\n      us: many\n", "2024-03-05 14:02:00"},
        // 62 s.
        {"x = 1min 2s\n", "Original: 1min 2s\n      us: 62000000\n", "2024-03-05 14:01:03"},
    };
    start();
    for (const Case& c : cases) {
        calls.clear();
        answer = [&c](const QString& program, const QStringList& arguments) -> QString {
            if (program == "systemd-analyze")
                return arguments.value(0) == "time" ? c.analyzeTime : c.timespan;
            return program == "uptime" ? "2024-03-05 14:00:00" : "";
        };
        document();
        bool found = false;
        for (const Call& call : calls)
            if (call.program == "journalctl" && call.arguments.value(0) == "-b") {
                found = true;
                EXPECT_EQ(call.arguments.value(2), c.until) << c.timespan;
            }
        EXPECT_TRUE(found);
    }
}

TEST_F(SupportLogTest, NewestThreeCrashLogsOfTheLogDirectoryOnly)
{
    for (int i = 0; i < 5; ++i)
        writeFile(logDir() + QString("/ndirelmo_crash_%1.log").arg(i), QByteArray("crash ") + char('0' + i) +
                  QByteArray("\0tail", 5), 100 - i * 10);
    // Not crash logs of this service, or not regular files.
    writeFile(logDir() + "/other_crash_9.log", "other");
    writeFile(logDir() + "/ndirelmo_crash_x.txt", "text");
    ASSERT_TRUE(QFile::link(dir.path() + "/apikey", logDir() + "/ndirelmo_crash_link.log"));
    start();
    const QJsonArray logs = document().value("crashLogs").toArray();
    ASSERT_EQ(logs.size(), 3);
    EXPECT_EQ(logs.at(0).toObject(), QJsonObject({{"crashlog", "crash 4"}}));
    EXPECT_EQ(logs.at(1).toObject(), QJsonObject({{"crashlog", "crash 3"}}));
    EXPECT_EQ(logs.at(2).toObject(), QJsonObject({{"crashlog", "crash 2"}}));
}

TEST_F(SupportLogTest, SecretsNeverAppear)
{
    writeFile(dir.path() + "/apikey", "KEYKEYKEY1234567\n");
    writeFile(dir.path() + "/initial-password", "initPW98765\n");
    // With the mark an initial password's file carries after a NUL.
    writeFile(dir.path() + "/password", QByteArray("abcdef0123456789hash\n\0initial-password-not-yet-changed\n", 55));
    writeFile(logDir() + "/ndirelmo_crash_1.log", "crash with initPW98765");
    start();
    answer = [](const QString& program, const QStringList&) -> QString {
        if (program == "journalctl")
            return "login initPW98765 key KEYKEYKEY1234567 hash abcdef0123456789hash";
        return QString();
    };
    QString text;
    ASSERT_TRUE(model->generateSupportLog(text));
    for (const char* secret : {"KEYKEYKEY1234567", "initPW98765", "abcdef0123456789hash"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    EXPECT_TRUE(text.contains("login [removed] key [removed] hash [removed]"));
}

// Crash logs and journal parts lose every line that assigns a password, and
// the initial password wherever it stands, in the reply's text and in the
// saved file alike; other lines stay.
TEST_F(SupportLogTest, CredentialLinesOfCrashLogsAndJournalsAreRemoved)
{
    writeFile(dir.path() + "/initial-password", "Rk7pQw2mZx9TbV4nHs8c\n");
    writeFile(logDir() + "/ndirelmo_crash_1.log",
              "signal 11\nenv password=hunter2hunter2\nRk7pQw2mZx9TbV4nHs8c\nframe 0\n");
    start();
    answer = [](const QString& program, const QStringList& arguments) -> QString {
        if (program == "journalctl")
            return arguments.value(0) == "-b" ? "boot ok\nsshd: passwd: s3cretPass1\n"
                                              : "{\"password\": \"Tr0ub4dor&3\", \"user\": \"admin\"}\nrecent ok\n";
        return QString();
    };
    for (const QString& shown : replyAndSavedFile("redacted")) {
        for (const char* secret : {"hunter2hunter2", "Rk7pQw2mZx9TbV4nHs8c", "s3cretPass1", "Tr0ub4dor"})
            EXPECT_FALSE(shown.contains(secret)) << secret;
        for (const char* kept : {"signal 11", "frame 0", "boot ok", "recent ok"})
            EXPECT_TRUE(shown.contains(kept)) << kept;
    }
}

// Credentials in the shapes programs print them are removed from every part
// of the document, in the reply's text and in the saved file alike.
TEST_F(SupportLogTest, CredentialShapesAreRemovedEverywhere)
{
    start();
    answer = [](const QString& program, const QStringList&) -> QString {
        if (program == "journalctl")
            return "cmd --password Pw1Journal\nq password%3DPw2Journal\n";
        if (program == "dmidecode")
            return "OEM pwd=Pw3Dmi pass: Pw4Dmi\n";
        if (program == "lsblk")
            return "sda mysql -u admin -p Pw5Lsblk\nsettings:\n  password:\n    Pw6Lsblk\n";
        return QString();
    };
    const QStringList shownIn = replyAndSavedFile("shapes");
    ASSERT_EQ(shownIn.size(), 2);
    for (const QString& shown : shownIn) {
        EXPECT_FALSE(shown.contains("Pw")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("OEM pwd=[removed] pass: [removed]")) << shown.toStdString();
    }
}

TEST_F(SupportLogTest, SavesPrivatelyAndPrunesOldLogs)
{
    for (int i = 0; i < 12; ++i)
        writeFile(logDir() + QString("/ndirelmo_supportlog_%1.json").arg(i, 2, 10, QChar('0')), "{}", 1000 - i);
    // What writes a kill cut short left (this form and the earlier one): gone at start.
    writeFile(logDir() + "/.ndirelmo_supportlog_cut.json.saving-Ab12Cd", "{\"ha");
    writeFile(logDir() + "/.supportlog-x9Y8z7.tmp", "{\"ha");
    start();
    EXPECT_FALSE(QFile::exists(logDir() + "/.ndirelmo_supportlog_cut.json.saving-Ab12Cd"));
    EXPECT_FALSE(QFile::exists(logDir() + "/.supportlog-x9Y8z7.tmp"));
    answer = fullHost;
    const QString path = logDir() + "/ndirelmo_supportlog_new.json";
    QString text;
    ASSERT_TRUE(model->generateAndSaveSupportLog(path, text));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), text);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The newest ten remain, the new one among them; no temporary file.
    const QStringList left = QDir(logDir()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left.size(), 10) << left.join(' ').toStdString();
    EXPECT_TRUE(left.contains("ndirelmo_supportlog_new.json"));
    EXPECT_FALSE(left.contains("ndirelmo_supportlog_00.json"));

    // A directory that does not exist: false, the text is still there, and
    // the logs are still pruned.
    writeFile(logDir() + "/ndirelmo_supportlog_old.json", "{}", 5000);
    text.clear();
    EXPECT_FALSE(model->generateAndSaveSupportLog(dir.path() + "/missing/x.json", text));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(QFile::exists(logDir() + "/ndirelmo_supportlog_old.json"));
}

TEST(SupportLogRunner, NoShellTimeOutAndBound)
{
    testApplication();
    // Arguments are passed as they are: nothing is expanded.
    EXPECT_EQ(RelmoAppModel::runSupportCommand("/bin/echo", {"$(id) `id` a;b"}, 5000), "$(id) `id` a;b\n");
    // A program that does not end is cut at its time-out and gives nothing.
    EXPECT_EQ(RelmoAppModel::runSupportCommand("/bin/sleep", {"30"}, 300), QString());
    // A missing program gives nothing.
    EXPECT_EQ(RelmoAppModel::runSupportCommand("/nonexistent/tool", {}, 1000), QString());
    // Endless output is cut at the bound.
    const QString cut = RelmoAppModel::runSupportCommand("/usr/bin/yes", {"y"}, 5000, 1000);
    EXPECT_TRUE(cut.startsWith("y\ny\n"));
    EXPECT_TRUE(cut.endsWith("\n[output cut after 1000 bytes]\n")) << cut.right(60).toStdString();
    EXPECT_EQ(cut.indexOf("[output"), 1001);
}
