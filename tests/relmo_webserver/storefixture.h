// A web server around the service's operation handler on a configuration
// store of its own (no cards, no engines; host commands are not run).
#pragma once

#include "relmoconfig.h"
#include "relmowebserverapihandler.h"
#include "webfixture.h"

// The options of a store in `dir` with no serial number (host commands go to the runner).
inline QMap<QString, QVariant> storeOptions(const QString &dir)
{
    QMap<QString, QVariant> o;
    o["configFileName"] = "ndirelmo";
    o["configFileExtension"] = "json";
    o["configDir"] = dir;
    o["logDir"] = dir + "/logs";
    o["serialNumber"] = QString();
    o["timesyncdConfPath"] = dir + "/timesyncd.conf";
    return o;
}

class StoreServerTest : public WebServerTest {
protected:
    void SetUp() override
    {
        WebServerTest::SetUp();
        RelmoConfig::setCommandRunner([](const QString &, const QStringList &) { return 0; });
        config.reset(new RelmoConfig(storeOptions(configDir.path())));
        handler.reset(new RelmoWebServerApiHandler);
        handler->setConfig(config.get());
        configure(*handler);
        startServer(handler);
        handler->setAuth(server->auth());
    }
    void TearDown() override
    {
        WebServerTest::TearDown();
        handler.reset();
        config.reset();
        RelmoConfig::setCommandRunner(nullptr);
    }
    // Places and hooks of the handler before the server starts.
    virtual void configure(RelmoWebServerApiHandler &) {}

    std::unique_ptr<RelmoConfig> config;
    QSharedPointer<RelmoWebServerApiHandler> handler;
};
