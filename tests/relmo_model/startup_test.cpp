// Start-up: the command line turned into the options map, the port check and
// the log kinds.
#include <gtest/gtest.h>

#include <functional>

#include "recordingengines.h"
#include "relmostartup.h"

TEST(StartupPort, OnlyNumbersFrom1To65535)
{
    struct Case {
        const char* text;
        int port;  // 0: refused
    };
    const Case cases[] = {{"8080", 8080}, {"1", 1}, {"65535", 65535}, {"0", 0}, {"65536", 0}, {"70000", 0},
                          {"abc", 0}, {"", 0}, {"-1", 0}, {"+80", 0}, {" 80", 0}, {"80x", 0}, {"0x50", 0}};
    for (const Case& c : cases) {
        int port = -1;
        QString error;
        const bool ok = relmo::parsePort(c.text, port, error);
        EXPECT_EQ(ok, c.port != 0) << c.text;
        if (ok)
            EXPECT_EQ(port, c.port) << c.text;
        else
            EXPECT_TRUE(error.contains("1 to 65535")) << c.text;
    }
}

TEST(StartupCommandLine, OptionsMap)
{
    testApplication();
    struct Case {
        QStringList arguments;
        std::function<void(const relmo::CommandLine&)> check;
    };
    const Case cases[] = {
        {{"ndirelmo"},
         [](const relmo::CommandLine& c) {
             EXPECT_TRUE(c.ok);
             EXPECT_EQ(c.port, 8080);
             EXPECT_EQ(c.options.value("address").toString(), "");
             EXPECT_EQ(c.options.value("www").toString(), ":/www");
             EXPECT_EQ(c.options.value("configDir").toString(), relmo::defaultConfigDir());
             EXPECT_EQ(c.options.value("logDir").toString(), relmo::defaultLogDir());
             EXPECT_TRUE(c.options.value("ndiDiscovery").toBool());
             EXPECT_FALSE(c.options.value("configReset").toBool());
             EXPECT_EQ(c.options.value("configFileName").toString(), "ndirelmo");
             EXPECT_EQ(c.options.value("configFileExtension").toString(), "json");
             EXPECT_EQ(c.options.value("crashLogRootName").toString(), "ndirelmo_crash");
             EXPECT_EQ(c.options.value("supportLogRootName").toString(), "ndirelmo_supportlog");
             EXPECT_EQ(c.options.value("dbLogRootName").toString(), "ndirelmo_dblog");
         }},
        {{"ndirelmo", "-a", "192.0.2.10", "--port", "", "-n", "-r", "-c", "/tmp/c", "-l", "/tmp/l"},
         [](const relmo::CommandLine& c) {
             EXPECT_TRUE(c.ok);
             EXPECT_EQ(c.port, 8080) << "an empty port takes the default";
             EXPECT_EQ(c.options.value("address").toString(), "192.0.2.10");
             EXPECT_FALSE(c.options.value("ndiDiscovery").toBool());
             EXPECT_TRUE(c.options.value("configReset").toBool());
             EXPECT_EQ(c.options.value("configDir").toString(), "/tmp/c");
             EXPECT_EQ(c.options.value("logDir").toString(), "/tmp/l");
         }},
        {{"ndirelmo", "-w", "@cwd/web"},
         [](const relmo::CommandLine& c) { EXPECT_EQ(c.options.value("www").toString(), "/opt/x/bin/web"); }},
        {{"ndirelmo", "-p", "abc"},
         [](const relmo::CommandLine& c) {
             EXPECT_FALSE(c.ok);
             EXPECT_EQ(c.exitCode, 1);
             EXPECT_TRUE(c.message.contains("\"abc\""));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        c.check(relmo::parseCommandLine(c.arguments, "/opt/x/bin"));
    }
}

TEST(StartupLogKinds, CrashAndSupportLogsKeepTen)
{
    QMap<QString, QVariant> options;
    options["logDir"] = "/var/log/zuk";
    options["crashLogRootName"] = "ndirelmo_crash";
    options["supportLogRootName"] = "ndirelmo_supportlog";
    const QList<zuk::LogType> kinds = relmo::logKinds(options);
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].label(), "crash log");
    EXPECT_EQ(kinds[0].rootName(), "ndirelmo_crash");
    EXPECT_EQ(kinds[0].suffix(), ".log");
    EXPECT_EQ(kinds[1].suffix(), ".json");
    for (const zuk::LogType& kind : kinds) {
        EXPECT_EQ(kind.directory(), "/var/log/zuk");
        EXPECT_EQ(kind.maxCount(), 10);
        EXPECT_TRUE(kind.sortOldestFirst());
    }
}
