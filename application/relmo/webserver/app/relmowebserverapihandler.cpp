#include "relmowebserverapihandler.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "OAIDefaultApiRequest.h"
#include "relmoappmodel.h"
#include "relmoconfig.h"
#include "relmomultipartupload.h"
#include "relmowebserverauth.h"

using namespace OpenAPI;

const QString RelmoWebServerApiHandler::kRefusalText =
    QStringLiteral("\"Not available for public modification\n\"");

namespace {
const QString kUploadStarted = QStringLiteral("Upload started");
const QString kUploadComplete = QStringLiteral("Upload complete");
const QString kRestartMessage = QStringLiteral("restarting the application");
}  // namespace

// One upload in progress: reads the body from the socket as it arrives into a
// private temporary file beside the upload path, which takes the upload
// path's name only once the whole file has arrived.
class RelmoUploadJob : public QObject {
public:
    RelmoUploadJob(RelmoWebServerApiHandler *handler, QHttpSocket *socket, const QString &target)
        : QObject(socket), m_handler(handler), m_socket(socket), m_target(target),
          m_temp(target + QStringLiteral(".XXXXXX")), m_parser(&m_temp)
    {
        m_remaining = socket->contentLength();
    }
    ~RelmoUploadJob() override
    {
        if (!m_done && m_handler)
            m_handler->setUpdateStatusMessage(QStringLiteral("Error: error receiving uploaded file"));
    }

    void start()
    {
        if (!m_temp.open()) {
            finish(false, QStringLiteral("unable to open output file"));
            return;
        }
        connect(m_socket, &QIODevice::readyRead, this, &RelmoUploadJob::read);
        read();
    }

private:
    void read()
    {
        if (m_done)
            return;
        while (m_remaining > 0) {
            const QByteArray bytes = m_socket->read(qMin<qint64>(m_remaining, 1 << 20));
            if (bytes.isEmpty())
                return;  // more arrives later; the server's idle limit ends a stalled upload
            m_remaining -= bytes.size();
            if (!m_parser.feed(bytes)) {
                finish(false, m_parser.message());
                return;
            }
        }
        if (!m_parser.finish()) {
            finish(false, m_parser.message());
            return;
        }
        if (!m_temp.flush() || ::fsync(m_temp.handle()) != 0) {
            finish(false, QStringLiteral("error writing uploaded file"));
            return;
        }
        m_temp.close();
        if (std::rename(QFile::encodeName(m_temp.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0) {
            finish(false, QStringLiteral("unable to open output file"));
            return;
        }
        m_temp.setAutoRemove(false);
        finish(true, QString());
    }

    void finish(bool ok, const QString &message)
    {
        m_done = true;
        disconnect(m_socket, &QIODevice::readyRead, this, &RelmoUploadJob::read);
        if (m_handler)
            m_handler->uploadFinished(m_socket, ok, message);
    }

    QPointer<RelmoWebServerApiHandler> m_handler;
    QHttpSocket *m_socket;
    QString m_target;
    QTemporaryFile m_temp;
    RelmoMultipartUpload m_parser;
    qint64 m_remaining = 0;
    bool m_done = false;
};

RelmoWebServerApiHandler::RelmoWebServerApiHandler()
{
    m_restart = [] { ::kill(::getpid(), SIGQUIT); };
}

void RelmoWebServerApiHandler::setSupportLogWriter(SupportLogWriter writer, const QString &rootName)
{
    m_supportLog = std::move(writer);
    m_supportLogRootName = rootName;
}

bool RelmoWebServerApiHandler::hasApiKey(OAIDefaultApiRequest *request) const
{
    if (!m_auth)
        return false;
    const QHttpHeaderMap headers = request->getRawSocket()->headers();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().toLower() == "x-api-key" && m_auth->apiKeyMatches(it.value()))
            return true;
    return false;
}

void RelmoWebServerApiHandler::sendStatus(OAIDefaultApiRequest *request, int status, const QByteArray &reason,
                                          const QByteArray &text)
{
    QHttpSocket *socket = request->getRawSocket();
    socket->setStatusCode(status, reason);
    socket->setHeader("Content-Type", "text/plain; charset=utf-8");
    socket->setHeader("Content-Length", QByteArray::number(text.size()));
    QByteArray body = text;
    request->sendCustomResponse(body, QNetworkReply::NoError);
}

void RelmoWebServerApiHandler::sendJsonBody(OAIDefaultApiRequest *request, QByteArray body)
{
    QHttpSocket *socket = request->getRawSocket();
    if (!socket->isOpen())
        return;
    request->setSocketResponseHeaders();
    socket->setHeader("Content-Length", QByteArray::number(body.size()));
    socket->setHeader("Content-Type", "application/json");
    request->sendCustomResponse(body, QNetworkReply::NoError);
}

// ---- reads -------------------------------------------------------------------

// The two replies that clients poll most are kept serialised by the store.
void RelmoWebServerApiHandler::getAllStatus()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (!m_config) {
        request->getAllStatusResponse(OAIStatus());
        return;
    }
    sendJsonBody(request, m_config->statusReply());
}

void RelmoWebServerApiHandler::getAllVideoDevices()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (!m_config) {
        request->getAllVideoDevicesResponse(QList<OAIVideoDevice>());
        return;
    }
    sendJsonBody(request, m_config->videoDevicesReply());
}

#define RELMO_GET(op, Type, expr)                                   \
    void RelmoWebServerApiHandler::op()                             \
    {                                                               \
        OAIDefaultApiRequest *request = currentRequest();           \
        if (!request)                                               \
            return;                                                 \
        Type value{};                                               \
        if (m_config)                                               \
            value = expr;                                           \
        request->op##Response(value);                               \
    }

#define RELMO_GET_1(op, Type, expr)                                 \
    void RelmoWebServerApiHandler::op(qint32 devIdx)                \
    {                                                               \
        OAIDefaultApiRequest *request = currentRequest();           \
        if (!request)                                               \
            return;                                                 \
        Type value{};                                               \
        if (m_config)                                               \
            value = expr;                                           \
        request->op##Response(value);                               \
    }

RELMO_GET(getAllAudioPeaks, QList<OAITileAudioPeaks>, m_config->allPeaks())
RELMO_GET(getAllFavoriteSources, QList<OAIFavoriteSource>, m_config->allFavorites())
RELMO_GET(getAllNetDevices, QList<OAINetDevice>, m_config->allNetDevices())
RELMO_GET(getAllSettings, OAISettings, m_config->settings())
RELMO_GET(getAllSources, QList<OAISource>, m_config->allSources())
RELMO_GET(getAllStatusOfTiles, QList<OAITileStatus>, m_config->allTileStatus())
RELMO_GET(getAllSystemDiscovers, QList<OAISystemDiscover>, m_config->allSystemDiscovers())
RELMO_GET(getBanksPerVideoDevice, qint32, m_config->numBanksPerDevice())
RELMO_GET(getBuildInfo, OAIBuildInfo, m_config->buildInfo())
RELMO_GET(getDebug, OAIDebug, m_config->debug())
RELMO_GET(getSystemConfig, OAISystemConfig, m_config->systemConfig())
RELMO_GET(getSystemStatus, OAISystemStatus, m_config->systemStatus())
RELMO_GET(getTilesPerBank, qint32, m_config->numTilesPerBank())
RELMO_GET(getTimeConfig, OAITimeConfig, m_config->timeConfig())
RELMO_GET(getVideoDeviceCount, qint32, m_config->numVideoDevices())
RELMO_GET_1(getActiveParamsForGivenNetDeviceIndex, OAINetParams, m_config->netActiveParamsAt(devIdx))
RELMO_GET_1(getAllBanksForGivenVideoDeviceIndex, QList<OAIBank>, m_config->allBanks(devIdx))
RELMO_GET_1(getConfigForGivenNetDeviceIndex, OAINetConfig, m_config->netConfigAt(devIdx))
RELMO_GET_1(getStagedParamsForGivenNetDeviceIndex, OAINetParams, m_config->netStagedParamsAt(devIdx))
RELMO_GET_1(getStatusForGivenNetDeviceIndex, OAINetStatus, m_config->netStatusAt(devIdx))
RELMO_GET_1(getVideoDeviceAtIndex, OAIVideoDevice, m_config->videoDeviceAt(devIdx))

#undef RELMO_GET
#undef RELMO_GET_1

void RelmoWebServerApiHandler::getAllTilesForGivenVideoDeviceAndBankIndex(qint32 devIdx, qint32 bankIdx)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    request->getAllTilesForGivenVideoDeviceAndBankIndexResponse(m_config ? m_config->allTiles(devIdx, bankIdx)
                                                                         : QList<OAITile>());
}

void RelmoWebServerApiHandler::getBankForGivenVideoDeviceIndex(qint32 devIdx, qint32 bankIdx)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    request->getBankForGivenVideoDeviceIndexResponse(m_config ? m_config->bankAt(devIdx, bankIdx) : OAIBank());
}

void RelmoWebServerApiHandler::getTileForGivenVideoDeviceBankAndTileIndex(qint32 devIdx, qint32 bankIdx, qint32 tileIdx)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    request->getTileForGivenVideoDeviceBankAndTileIndexResponse(m_config ? m_config->tileAt(devIdx, bankIdx, tileIdx)
                                                                         : OAITile());
}

// ---- writes ------------------------------------------------------------------

#define RELMO_WRITE(op, params, store)                    \
    void RelmoWebServerApiHandler::op params             \
    {                                                    \
        OAIDefaultApiRequest *request = currentRequest(); \
        if (!request)                                    \
            return;                                      \
        if (m_config)                                    \
            store;                                       \
        request->op##Response();                         \
    }

// Reserved for clients that present the API key, also after a login.
#define RELMO_WRITE_KEY(op, params, store)                \
    void RelmoWebServerApiHandler::op params             \
    {                                                    \
        OAIDefaultApiRequest *request = currentRequest(); \
        if (!request)                                    \
            return;                                      \
        if (!hasApiKey(request)) {                       \
            QString text = kRefusalText;                 \
            request->op##Error(QNetworkReply::ContentAccessDenied, text); \
            return;                                      \
        }                                                \
        if (m_config)                                    \
            store;                                       \
        request->op##Response();                         \
    }

RELMO_WRITE(setAllFavoriteSources, (QList<OAIFavoriteSource> body), m_config->insert(body))
RELMO_WRITE(setBankForGivenVideoDeviceAndBankIndex, (qint32 devIdx, qint32 bankIdx, OAIBank body),
            m_config->insert(devIdx, bankIdx, body))
RELMO_WRITE(setConfigForGivenNetDeviceIndex, (qint32 devIdx, OAINetConfig body), m_config->insert(devIdx, body))
RELMO_WRITE(setDebug, (OAIDebug body), m_config->insert(body))
RELMO_WRITE(setStagedParamsForGivenNetDeviceIndex, (qint32 devIdx, OAINetParams body),
            m_config->insert(devIdx, false, body))
RELMO_WRITE(setTileForGivenVideoDeviceBankAndTileIndex, (qint32 devIdx, qint32 bankIdx, qint32 tileIdx, OAITile body),
            m_config->insert(devIdx, bankIdx, tileIdx, body))
RELMO_WRITE(setVideoDeviceAtIndex, (qint32 devIdx, OAIVideoDevice body), m_config->insert(devIdx, body))
RELMO_WRITE_KEY(setActiveParamsForGivenNetDeviceIndex, (qint32 devIdx, OAINetParams body),
                m_config->insert(devIdx, true, body))
RELMO_WRITE_KEY(setAllSystemDiscovers, (QList<OAISystemDiscover> body), m_config->setAllSystemDiscovers(body))
RELMO_WRITE_KEY(setStatusForGivenNetDeviceIndex, (qint32 devIdx, OAINetStatus body), m_config->insert(devIdx, body))
RELMO_WRITE_KEY(setSystemStatus, (OAISystemStatus body), m_config->setSystemStatus(body))

#undef RELMO_WRITE
#undef RELMO_WRITE_KEY

void RelmoWebServerApiHandler::setAllSettings(OAISettings body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (m_config) {
        // The log directory comes from the command line only: a client must
        // not point the support logs (and their pruning) at another folder.
        if (body.is_logging_dir_Set())
            body.setLoggingDir(m_config->settings().getLoggingDir());
        m_config->setAllSettings(body);
    }
    request->setAllSettingsResponse();
}

void RelmoWebServerApiHandler::setTimeConfig(OAITimeConfig body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (m_config) {
        if (!m_config->setTimeConfig(body)) {
            sendStatus(request, 400, "BAD REQUEST", m_config->timeConfigMessage().toUtf8());
            return;
        }
        m_config->save();
    }
    request->setTimeConfigResponse();
}

void RelmoWebServerApiHandler::acceptEula()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (m_config)
        m_config->setEulaAsAccepted();
    request->acceptEulaResponse();
}

// ---- restart, password, support log, previews --------------------------------

void RelmoWebServerApiHandler::setSystemConfig(OAISystemConfig body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (m_config) {
        m_config->setSystemConfig(body);
        m_config->save();
        if (body.is_refresh_Set() && body.isRefresh()) {
            m_config->setReconfigure(true, kRestartMessage, 20);
            const RestartRequest restart = m_restart;
            const int delay = m_restartDelayMs;
            QtConcurrent::run([restart, delay] {
                QThread::msleep(static_cast<unsigned long>(delay));
                if (restart)
                    restart();
            });
        }
    }
    request->setSystemConfigResponse();
}

void RelmoWebServerApiHandler::setSystemPassword(OAISystemPassword body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    OAISystemPasswordResponse reply;
    reply.setSuccessful(false);
    QString message;
    if (!m_config) {
        message = QStringLiteral("Not available for public modification");
    } else if (m_auth) {
        if (body.is_current_password_Set() && body.is_new_password_Set()) {
            reply.setSuccessful(m_auth->updatePassword(QStringLiteral("admin"), body.getCurrentPassword(),
                                                       body.getNewPassword(), message));
        } else {
            message = QStringLiteral("Missing param, either current or new password missing.");
        }
    }
    reply.setMessage(message);
    request->setSystemPasswordResponse(reply);
}

void RelmoWebServerApiHandler::getSupportLog()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    // Without the application model there is nothing to write: the reply is
    // the SupportLog with no field set, as when writing fails.
    OAISupportLog log;
    if (!m_config || !m_supportLog) {
        request->getSupportLogResponse(log);
        return;
    }
    const QString dir = m_config->settings().getLoggingDir();
    const OAIStatus status = m_config->status();
    // The serial number becomes part of a file name: letters, digits, '-'
    // and '_' only.
    QString serial = status.is_system_serial_number_Set() && status.is_system_serial_number_Valid()
                         ? status.getSystemSerialNumber()
                         : QString();
    serial.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
    const QString name = m_supportLogRootName + QLatin1Char('_') + (serial.isEmpty() ? QString() : serial + QLatin1Char('_'))
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh-mm-ss"))
                         + QStringLiteral(".json");
    QString contents;
    if (m_supportLog(dir + QLatin1Char('/') + name, contents)) {
        log.setName(name);
        log.setContents(contents);
    }
    request->getSupportLogResponse(log);
}

void RelmoWebServerApiHandler::getPreviewsFromTileCoordinateList(QList<OAITileCoordinate> body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    QList<OAITilePreviewCoordinate> previews;
    if (m_config) {
        for (const OAITileCoordinate &c : body) {
            OAITilePreviewCoordinate p;
            p.setDeviceIdx(c.getDeviceIdx());
            p.setBankIdx(c.getBankIdx());
            p.setTileIdx(c.getTileIdx());
            QString data, timecode;
            if (m_config->videoPreviewAt(c.getDeviceIdx(), c.getBankIdx(), c.getTileIdx(), data, timecode)) {
                p.setData(data);
                p.setTimecode(timecode);
            }
            previews.append(p);
        }
    }
    request->getPreviewsFromTileCoordinateListResponse(previews);
}

// ---- upload and statistics archive -------------------------------------------

void RelmoWebServerApiHandler::setUpdateStatusMessage(const QString &message)
{
    if (!m_config)
        return;
    // Only the message list is stored back (a merge), so a change of the
    // reconfiguring state by a pool thread in between is not lost; the list
    // itself is written on the main thread only.
    OAISystemStatus status = m_config->systemStatus();
    QList<QString> messages = status.getUpdateMsg();
    messages.prepend(message);
    OAISystemStatus change;
    change.setUpdateMsg(messages);
    m_config->setSystemStatus(change);
}

void RelmoWebServerApiHandler::setUploadErrorMessage(QNetworkReply::NetworkError kind, const QString &message)
{
    setUpdateStatusMessage(QStringLiteral("Error: ") + message);
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    QByteArray text = (QStringLiteral("Content-Type: text/plain\r\nError: ") + message + QStringLiteral("\r\n\r\n")).toUtf8();
    request->getRawSocket()->setStatusCode(QHttpSocket::BadRequest);
    request->sendCustomResponse(text, kind);
}

void RelmoWebServerApiHandler::uploadFinished(QHttpSocket *socket, bool ok, const QString &message)
{
    if (!socket->isOpen())
        return;
    if (!ok) {
        setUpdateStatusMessage(QStringLiteral("Error: ") + message);
        socket->setStatusCode(QHttpSocket::BadRequest);
        socket->write((QStringLiteral("Content-Type: text/plain\r\nError: ") + message + QStringLiteral("\r\n\r\n")).toUtf8());
        socket->close();
        return;
    }
    setUpdateStatusMessage(kUploadComplete);
    if (m_config) {
        OAISystemConfig change;
        change.setUpdateRequest(true);
        m_config->setSystemConfig(change);
    }
    socket->setStatusCode(QHttpSocket::OK);
    socket->writeHeaders();
    socket->close();
}

void RelmoWebServerApiHandler::uploadFile(OAIHttpFileElement)
{
    setUpdateStatusMessage(kUploadStarted);
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    QHttpSocket *socket = request->getRawSocket();
    if (socket->contentLength() <= 0) {
        setUploadErrorMessage(QNetworkReply::ProtocolFailure, QStringLiteral("Content-Length not set"));
        return;
    }
    auto *job = new RelmoUploadJob(this, socket, m_uploadPath);
    job->start();
}

void RelmoWebServerApiHandler::getCsvFiles()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request || !m_config)
        return;
    // Only names the folder's listing gives (regular files, no hidden ones),
    // after "--", to tar run directly; nothing of the request reaches it.
    const QDir stats(m_statsDir);
    const QStringList names =
        stats.entryList(QStringList{QStringLiteral("*.csv")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QByteArray content;
    if (!names.isEmpty()) {
        QTemporaryFile archive(QDir::tempPath() + QStringLiteral("/relmo-csv-XXXXXX.tgz"));
        if (archive.open()) {
            archive.close();
            QStringList args{QStringLiteral("czf"), archive.fileName(), QStringLiteral("-C"), stats.absolutePath(),
                             QStringLiteral("--")};
            args += names;
            QProcess tar;
            tar.start(QStringLiteral("/bin/tar"), args);
            if (!tar.waitForFinished(60000)) {
                tar.kill();
                tar.waitForFinished(5000);
                qWarning() << "statistics archive: tar did not finish";
            } else if (archive.open()) {
                content = archive.readAll();
            }
        }
    }
    QHttpSocket *socket = request->getRawSocket();
    QHttpHeaderMap headers;
    headers.insert(QIByteArray("Content-Type"), "application/octet-stream");
    headers.insert(QIByteArray("Content-Length"), QByteArray::number(content.size()));
    headers.insert(QIByteArray("Content-Disposition"), "attachment; filename=\"csvfiles.tgz\"");
    socket->setStatusCode(QHttpSocket::OK);
    socket->setHeaders(headers);
    request->sendCustomResponse(content, QNetworkReply::NoError);
}

// ---- the application model -----------------------------------------------------

void RelmoWebServerApiHandler::setAppModel(RelmoAppModel *model)
{
    m_model = model;
    m_config = model ? &model->config() : nullptr;
    if (model)
        setSupportLogWriter([model](const QString &path, QString &contents) {
            return model->generateAndSaveSupportLog(path, contents);
        }, model->supportLogRootName());
    else
        setSupportLogWriter(nullptr, QString());
}
