// A web server around the service's operation handler on a configuration
// store of its own (no cards, no engines; host commands are not run).
#pragma once

#include "relmoconfig.h"
#include "relmowebserverapihandler.h"
#include "webfixture.h"

class StoreServerTest : public WebServerTest {
protected:
    void SetUp() override
    {
        WebServerTest::SetUp();
        RelmoConfig::setCommandRunner([](const QString &, const QStringList &) { return 0; });
        QMap<QString, QVariant> o;
        o["configFileName"] = "ndirelmo";
        o["configFileExtension"] = "json";
        o["configDir"] = configDir.path();
        o["logDir"] = configDir.path() + "/logs";
        o["serialNumber"] = QString();
        o["timesyncdConfPath"] = configDir.path() + "/timesyncd.conf";
        config.reset(new RelmoConfig(o));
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
