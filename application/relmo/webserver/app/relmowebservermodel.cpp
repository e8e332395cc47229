// The service's web server around the application model.
#include "relmoappmodel.h"
#include "relmowebserver.h"
#include "relmowebserverapihandler.h"
#include "relmowebserverauth.h"

RelmoWebServer::RelmoWebServer(RelmoAppModel *model, QHostAddress address, int port, const QString &webRoot)
    : m_model(model), m_address(std::move(address)), m_port(port)
{
    QSharedPointer<RelmoWebServerApiHandler> handler(new RelmoWebServerApiHandler);
    handler->setAppModel(model);
    // The handler gets its auth object only after build() has run, so build() must manage without
    // it; a null model gives build() an empty configuration directory.
    build(model ? model->configDirectory() : QString(), handler, webRoot);
    handler->setAuth(auth());
}
