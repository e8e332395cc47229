#include "relmowebserverapihandler.h"

#include <QDateTime>
#include <QDir>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTcpSocket>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "OAIDefaultApiRequest.h"
#include "relmoappmodel.h"
#include "configjson.h"
#include "relmoconfig.h"
#include "relmogzip.h"
#include "relmomultipartupload.h"
#include "relmorequestcheck.h"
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
          m_temp(zuk::ConfigJson::temporaryPathPattern(target)), m_parser(&m_temp)
    {
        m_remaining = socket->contentLength();
        m_parser.expectBoundary(RelmoMultipartUpload::boundaryOf(socket->headers().value("Content-Type")));
    }
    ~RelmoUploadJob() override
    {
        if (!m_done && m_handler)
            m_handler->setUpdateStatusMessage(QStringLiteral("Error: error receiving uploaded file"));
    }

    bool done() const { return m_done; }

    void start()
    {
        if (!m_temp.open()) {
            finish(false, 400, QStringLiteral("unable to open output file"));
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
                failParse();
                return;
            }
        }
        if (!m_parser.finish()) {
            failParse();
            return;
        }
        if (!m_temp.flush()) {
            failWrite(m_temp.error() == QFileDevice::ResourceError ? ENOSPC : EIO, m_temp.errorString());
            return;
        }
        if (::fsync(m_temp.handle()) != 0) {
            const int error = errno;
            failWrite(error, QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
        m_temp.close();
        if (std::rename(QFile::encodeName(m_temp.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0) {
            const int error = errno;
            failWrite(error, QString::fromLocal8Bit(std::strerror(error)));
            return;
        }
        m_temp.setAutoRemove(false);
        finish(true, 200, QString());
    }

    // A body that is no proper upload is the client's fault (400); a file
    // that cannot be written is ours: 507 when the disk is full, else 500.
    // Either way the temporary file goes (QTemporaryFile removes it).
    void failParse()
    {
        if (m_parser.writeFailed())
            failWrite(m_temp.error() == QFileDevice::ResourceError ? ENOSPC : EIO, m_temp.errorString());
        else
            finish(false, 400, m_parser.message());
    }
    void failWrite(int error, const QString &why)
    {
        const bool noSpace = error == ENOSPC || error == EDQUOT;
        qWarning().noquote() << "upload: the file could not be written:" << why;
        finish(false, noSpace ? 507 : 500,
               QStringLiteral("error writing uploaded file (%1)")
                   .arg(noSpace ? QStringLiteral("no space left on the device") : why));
    }

    void finish(bool ok, int status, const QString &message)
    {
        m_done = true;
        disconnect(m_socket, &QIODevice::readyRead, this, &RelmoUploadJob::read);
        m_temp.close();
        if (!ok)
            m_temp.remove();
        if (m_handler)
            m_handler->uploadFinished(m_socket, ok, message, status);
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
    // Header names are case-insensitive in HTTP (and the server writes them
    // in their usual capitals before they are parsed): the name is matched
    // without regard to case, the key through the login's timing-safe test.
    const QHttpHeaderMap headers = request->getRawSocket()->headers();
    for (auto it = headers.begin(); it != headers.end(); ++it)
        if (it.key().toLower() == "x-api-key" && m_auth->apiKeyMatches(it.value()))
            return true;
    return false;
}

// Kept: every refusal the service writes itself is {"message": ...} as JSON, so a client reads all of them one way.
void RelmoWebServerApiHandler::sendStatus(OAIDefaultApiRequest *request, int status, const QByteArray &reason,
                                          const QByteArray &text)
{
    OAIDefaultApiRequest::writeJsonMessage(request->getRawSocket(), status, reason, QString::fromUtf8(text).trimmed());
}

// Kept: an index below 0 or past the end names no entry: 404 with the reason, never a 200 that reads or writes nothing.
bool RelmoWebServerApiHandler::refuseMissingEntry(OAIDefaultApiRequest *request, const QString &missing)
{
    if (missing.isEmpty())
        return false;
    sendStatus(request, QHttpSocket::NotFound, "NOT FOUND", missing.toUtf8());
    return true;
}

// What a video device, bank or tile index names that does not exist ("" when
// they all do); a bank or tile of -1 is not asked for.
QString RelmoWebServerApiHandler::missingVideoEntry(int device, int bank, int tile) const
{
    if (!m_config)
        return QString();
    const auto outside = [](int index, int count) { return index < 0 || index >= count; };
    const int devices = m_config->numVideoDevices();
    if (outside(device, devices))
        return QStringLiteral("No video device %1: there are %2.").arg(device).arg(devices);
    const int banks = m_config->numBanksPerDevice();
    if (bank != -1 && outside(bank, banks))
        return QStringLiteral("No bank %1: a video device has %2.").arg(bank).arg(banks);
    const int tiles = m_config->numTilesPerBank();
    if (tile != -1 && outside(tile, tiles))
        return QStringLiteral("No tile %1: a bank has %2.").arg(tile).arg(tiles);
    return QString();
}

QString RelmoWebServerApiHandler::missingNetDevice(int device) const
{
    if (!m_config)
        return QString();
    const int devices = m_config->allNetDevices().size();
    if (device >= 0 && device < devices)
        return QString();
    return QStringLiteral("No network device %1: there are %2.").arg(device).arg(devices);
}

// 507 when the disk is full (or the quota reached), else 500.
static int saveFailureStatus(int errorNumber, QByteArray &reason)
{
    const bool noSpace = errorNumber == ENOSPC || errorNumber == EDQUOT;
    reason = noSpace ? "Insufficient Storage" : "Internal Server Error";
    return noSpace ? 507 : 500;
}

void RelmoWebServerApiHandler::replyWhenSaved(OAIDefaultApiRequest *request,
                                              std::function<void(OAIDefaultApiRequest *)> reply)
{
    if (!m_config) {
        reply(request);
        return;
    }
    QPointer<OAIDefaultApiRequest> guard(request);
    QPointer<RelmoWebServerApiHandler> self(this);
    m_config->saver().saveThen(request, [guard, self, reply](const zuk::ConfigJson::SaveOutcome &outcome) {
        if (!guard)
            return;
        if (outcome.ok) {
            reply(guard);
            return;
        }
        if (!self)
            return;
        QByteArray reason;
        const int status = saveFailureStatus(outcome.errorNumber, reason);
        self->sendStatus(guard, status, reason,
                         QStringLiteral("The configuration could not be saved: %1. The change is in effect "
                                        "but not on disk; saving is retried.\n")
                             .arg(outcome.errorText)
                             .toUtf8());
    });
}

// Kept: a list a client can grow is bounded (400 past it), so that no request swells the store or a reply.
bool RelmoWebServerApiHandler::refuseLongList(OAIDefaultApiRequest *request, int size, int bound, const char *what)
{
    if (size <= bound)
        return false;
    sendStatus(request, 400, "BAD REQUEST",
               QStringLiteral("At most %1 %2, not %3.\n").arg(bound).arg(QLatin1String(what)).arg(size).toUtf8());
    return true;
}

void RelmoWebServerApiHandler::sendJsonBody(OAIDefaultApiRequest *request, QByteArray body)
{
    QHttpSocket *socket = request->getRawSocket();
    if (!socket->isOpen())
        return;
    if (body.size() > RelmoRequestCheck::kMaxJsonReplyBytes) {
        qWarning() << "reply of" << body.size() << "bytes not sent for" << socket->path();
        socket->writeError(QHttpSocket::InternalServerError);
        return;
    }
    request->setSocketResponseHeaders();
    // The same step as every other JSON reply: compressed when the browser
    // asks and it is worth it.
    RelmoGzip::writeJsonBody(socket, body);
    QByteArray none;
    request->sendCustomResponse(none, QNetworkReply::NoError);  // closes once written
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

#define RELMO_GET_1(op, Type, missing, expr)                        \
    void RelmoWebServerApiHandler::op(qint32 devIdx)                \
    {                                                               \
        OAIDefaultApiRequest *request = currentRequest();           \
        if (!request || refuseMissingEntry(request, missing))       \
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
RELMO_GET(getTilesPerBank, qint32, m_config->numTilesPerBank())
RELMO_GET(getVideoDeviceCount, qint32, m_config->numVideoDevices())
RELMO_GET_1(getActiveParamsForGivenNetDeviceIndex, OAINetParams, missingNetDevice(devIdx),
            m_config->netActiveParamsAt(devIdx))
RELMO_GET_1(getAllBanksForGivenVideoDeviceIndex, QList<OAIBank>, missingVideoEntry(devIdx), m_config->allBanks(devIdx))
RELMO_GET_1(getConfigForGivenNetDeviceIndex, OAINetConfig, missingNetDevice(devIdx), m_config->netConfigAt(devIdx))
RELMO_GET_1(getStagedParamsForGivenNetDeviceIndex, OAINetParams, missingNetDevice(devIdx),
            m_config->netStagedParamsAt(devIdx))
RELMO_GET_1(getStatusForGivenNetDeviceIndex, OAINetStatus, missingNetDevice(devIdx), m_config->netStatusAt(devIdx))
RELMO_GET_1(getVideoDeviceAtIndex, OAIVideoDevice, missingVideoEntry(devIdx), m_config->videoDeviceAt(devIdx))

#undef RELMO_GET
#undef RELMO_GET_1

// The stored time configuration with the zone the host runs now, so that a
// client shows both when they differ (the host's zone is never stored).
void RelmoWebServerApiHandler::getTimeConfig()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    OAITimeConfig record;
    if (m_config) {
        record = m_config->timeConfig();
        record.setHostTimeZone(m_config->hostTimeZone());
    }
    request->getTimeConfigResponse(record);
}

void RelmoWebServerApiHandler::getSystemStatus()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    OAISystemStatus value;
    if (m_config) {
        value = m_config->systemStatus();
        // A row of its own while the configuration cannot be saved; it is
        // never stored.
        const zuk::ConfigSaver::Failure failure = m_config->saver().failure();
        if (failure.failing) {
            OAIStatusInfo row;
            row.setLabel(QStringLiteral("Configuration save"));
            row.setValue(failure.last.errorText);
            row.setExtraLabel(QStringLiteral("Failing since"));
            row.setExtraValue(QDateTime::fromMSecsSinceEpoch(failure.sinceMs).toUTC().toString(Qt::ISODate));
            row.setState(OAIStatusState(QStringLiteral("StatusStateBad")));
            value.setConfigSave(row);
        }
        // The login's counts live in the same folder: a failed store of them
        // is told in the same row (after the configuration's when both fail).
        const RelmoWebServerAuth::StoreFailure login =
            m_auth ? m_auth->loginStateFailure() : RelmoWebServerAuth::StoreFailure();
        if (login.failing) {
            const QString text =
                QStringLiteral("the login's counts could not be stored: %1; sign-ins from devices that have not "
                               "signed in before are refused until they can be")
                    .arg(login.errorText);
            OAIStatusInfo row = value.getConfigSave();
            if (failure.failing) {
                row.setValue(row.getValue() + QStringLiteral("; ") + text);
            } else {
                row.setLabel(QStringLiteral("Login counts save"));
                row.setValue(text);
                row.setExtraLabel(QStringLiteral("Failing since"));
                row.setExtraValue(QDateTime::fromMSecsSinceEpoch(login.sinceMs).toUTC().toString(Qt::ISODate));
                row.setState(OAIStatusState(QStringLiteral("StatusStateBad")));
            }
            value.setConfigSave(row);
        }
    }
    request->getSystemStatusResponse(value);
}

void RelmoWebServerApiHandler::getAllTilesForGivenVideoDeviceAndBankIndex(qint32 devIdx, qint32 bankIdx)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request || refuseMissingEntry(request, missingVideoEntry(devIdx, bankIdx)))
        return;
    request->getAllTilesForGivenVideoDeviceAndBankIndexResponse(m_config ? m_config->allTiles(devIdx, bankIdx)
                                                                         : QList<OAITile>());
}

void RelmoWebServerApiHandler::getBankForGivenVideoDeviceIndex(qint32 devIdx, qint32 bankIdx)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request || refuseMissingEntry(request, missingVideoEntry(devIdx, bankIdx)))
        return;
    request->getBankForGivenVideoDeviceIndexResponse(m_config ? m_config->bankAt(devIdx, bankIdx) : OAIBank());
}

void RelmoWebServerApiHandler::getTileForGivenVideoDeviceBankAndTileIndex(qint32 devIdx, qint32 bankIdx, qint32 tileIdx)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request || refuseMissingEntry(request, missingVideoEntry(devIdx, bankIdx, tileIdx)))
        return;
    request->getTileForGivenVideoDeviceBankAndTileIndexResponse(m_config ? m_config->tileAt(devIdx, bankIdx, tileIdx)
                                                                         : OAITile());
}

// ---- writes ------------------------------------------------------------------

// Answered once the change is on disk (507/500 when the save fails): a 200 must mean the write was kept.
#define RELMO_WRITE(op, params, missing, store)           \
    void RelmoWebServerApiHandler::op params             \
    {                                                    \
        OAIDefaultApiRequest *request = currentRequest(); \
        if (!request || refuseMissingEntry(request, missing)) \
            return;                                      \
        if (m_config)                                    \
            store;                                       \
        replyWhenSaved(request, [](OAIDefaultApiRequest *r) { r->op##Response(); }); \
    }

// Reserved for clients that present the API key, also after a login.
#define RELMO_WRITE_KEY(op, params, missing, store)       \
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
        if (refuseMissingEntry(request, missing))        \
            return;                                      \
        if (m_config)                                    \
            store;                                       \
        replyWhenSaved(request, [](OAIDefaultApiRequest *r) { r->op##Response(); }); \
    }

RELMO_WRITE(setBankForGivenVideoDeviceAndBankIndex, (qint32 devIdx, qint32 bankIdx, OAIBank body),
            missingVideoEntry(devIdx, bankIdx), m_config->insert(devIdx, bankIdx, body))
RELMO_WRITE(setConfigForGivenNetDeviceIndex, (qint32 devIdx, OAINetConfig body), missingNetDevice(devIdx),
            m_config->insert(devIdx, body))
// A switch the body leaves out keeps its stored value, as every other record
// merges: `PUT /v2/debug {}` stores nothing and changes nothing.
RELMO_WRITE(setDebug, (OAIDebug body), QString(), (void)(body.is_stats_logging_Set() && m_config->insert(body)))
RELMO_WRITE(setStagedParamsForGivenNetDeviceIndex, (qint32 devIdx, OAINetParams body), missingNetDevice(devIdx),
            m_config->insert(devIdx, false, body))
RELMO_WRITE(setTileForGivenVideoDeviceBankAndTileIndex, (qint32 devIdx, qint32 bankIdx, qint32 tileIdx, OAITile body),
            missingVideoEntry(devIdx, bankIdx, tileIdx), m_config->insert(devIdx, bankIdx, tileIdx, body))
RELMO_WRITE(setVideoDeviceAtIndex, (qint32 devIdx, OAIVideoDevice body), missingVideoEntry(devIdx),
            m_config->insert(devIdx, body))
RELMO_WRITE_KEY(setActiveParamsForGivenNetDeviceIndex, (qint32 devIdx, OAINetParams body), missingNetDevice(devIdx),
                m_config->insert(devIdx, true, body))
RELMO_WRITE_KEY(setStatusForGivenNetDeviceIndex, (qint32 devIdx, OAINetStatus body), missingNetDevice(devIdx),
                m_config->insert(devIdx, body))
RELMO_WRITE_KEY(setSystemStatus, (OAISystemStatus body), QString(), m_config->setSystemStatus(body))

#undef RELMO_WRITE
#undef RELMO_WRITE_KEY

void RelmoWebServerApiHandler::setAllFavoriteSources(QList<OAIFavoriteSource> body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (refuseLongList(request, body.size(), RelmoConfig::kMaxFavorites, "favorites"))
        return;
    if (m_config)
        m_config->insert(body);
    replyWhenSaved(request, [](OAIDefaultApiRequest *r) { r->setAllFavoriteSourcesResponse(); });
}

// The discovered systems live in memory only: nothing to wait for.
void RelmoWebServerApiHandler::setAllSystemDiscovers(QList<OAISystemDiscover> body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (!hasApiKey(request)) {
        QString text = kRefusalText;
        request->setAllSystemDiscoversError(QNetworkReply::ContentAccessDenied, text);
        return;
    }
    if (refuseLongList(request, body.size(), RelmoConfig::kMaxSystemDiscovers, "discovered systems"))
        return;
    if (m_config)
        m_config->setAllSystemDiscovers(body);
    request->setAllSystemDiscoversResponse();
}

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
        if (body.is_ndi_config_Set() && body.getNdiConfig().is_discovery_servers_Set()
            && refuseLongList(request, body.getNdiConfig().getDiscoveryServers().size(),
                              RelmoConfig::kMaxDiscoveryServers, "discovery servers"))
            return;
        m_config->setAllSettings(body);
    }
    replyWhenSaved(request, [](OAIDefaultApiRequest *r) { r->setAllSettingsResponse(); });
}

void RelmoWebServerApiHandler::setTimeConfig(OAITimeConfig body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    QString notApplied;
    if (m_config) {
        // Kept: a refused value answers 400 with its reason; a 200 would report a refusal as success.
        if (!m_config->setTimeConfig(body, &notApplied)) {
            sendStatus(request, 400, "BAD REQUEST", m_config->timeConfigMessage().toUtf8());
            return;
        }
    }
    if (!notApplied.isEmpty()) {
        // Sounder: a command the host refused is answered 502 with which step failed and what the host
        // holds, never 200 as if the clock were set; the record, stored as asked, is saved first.
        replyWhenSaved(request, [notApplied](OAIDefaultApiRequest *r) {
            OAIDefaultApiRequest::writeJsonMessage(r->getRawSocket(), 502, "BAD GATEWAY", notApplied);
        });
        return;
    }
    replyWhenSaved(request, [](OAIDefaultApiRequest *r) { r->setTimeConfigResponse(); });
}

void RelmoWebServerApiHandler::acceptEula()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    int error = 0;
    // Kept: a marker that could not be written is reported (507/500), not answered 200 as if recorded.
    if (m_config && !m_config->setEulaAsAccepted(&error)) {
        // No error number: the marker is on disk but the store refused the
        // change.
        QByteArray reason;
        const int status = saveFailureStatus(error, reason);
        const QString why = error != 0 ? QString::fromStdString(std::generic_category().message(error))
                                       : QStringLiteral("the status could not be stored");
        sendStatus(request, status, reason,
                   QStringLiteral("The user agreement could not be recorded: %1.\n").arg(why).toUtf8());
        return;
    }
    request->acceptEulaResponse();
}

// ---- restart, password, support log, previews --------------------------------

void RelmoWebServerApiHandler::setSystemConfig(OAISystemConfig body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    if (!m_config) {
        request->setSystemConfigResponse();
        return;
    }
    m_config->setSystemConfig(body);
    // Kept: a failed save answers 507/500 and does not restart (a restart
    // would lose the change that is not on disk; docs/ARCHITECTURE.md).
    const bool restartRequested = body.is_refresh_Set() && body.isRefresh();
    RelmoConfig *config = m_config;
    const RestartRequest restart = m_restart;
    const int delay = m_restartDelayMs;
    replyWhenSaved(request, [](OAIDefaultApiRequest *r) { r->setSystemConfigResponse(); });
    if (!restartRequested)
        return;
    // The restart follows only once the change is on disk (a stop with
    // unsaved changes would lose them), and it belongs to the save, not to
    // the request: a client that goes away during the save still gets it.
    config->saver().saveThen(this, [config, restart, delay](const zuk::ConfigJson::SaveOutcome &outcome) {
        if (!outcome.ok)
            return;
        config->setReconfigure(true, kRestartMessage, 20);
        QtConcurrent::run([restart, delay] {
            QThread::msleep(static_cast<unsigned long>(delay));
            if (restart)
                restart();
        });
    });
}

void RelmoWebServerApiHandler::setSystemPassword(OAISystemPassword body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    // The reply: a SystemPasswordResponse with 200 whatever the outcome,
    // except a new password that could not be stored (507 or 500, the old
    // one stays in force), a change while another is in progress (409) and
    // an address locked out after failed logins (429 with Retry-After).
    // Kept: a write failure reported as 200 would be a failure reported as
    // success to scripts that read only the status; the body keeps its form.
    const auto answer = [](OAIDefaultApiRequest *r, bool ok, const QString &message, int writeError, int refusal,
                           int retryAfterS) {
        OAISystemPasswordResponse reply;
        reply.setSuccessful(ok);
        reply.setMessage(message);
        if (writeError == 0 && refusal == 0) {
            r->setSystemPasswordResponse(reply);
            return;
        }
        QByteArray reason = refusal == 429 ? "Too Many Requests" : "Conflict";
        const int status = refusal != 0 ? refusal : saveFailureStatus(writeError, reason);
        QHttpSocket *socket = r->getRawSocket();
        QByteArray json = QJsonDocument(reply.asJsonObject()).toJson(QJsonDocument::Compact);
        socket->setStatusCode(status, reason);
        if (status == 429)
            socket->setHeader("Retry-After", QByteArray::number(qMax(1, retryAfterS)));
        socket->setHeader("Content-Type", "application/json");
        socket->setHeader("Content-Length", QByteArray::number(json.size()));
        r->sendCustomResponse(json, QNetworkReply::NoError);
    };
    if (!m_config) {
        answer(request, false, QStringLiteral("Not available for public modification"), 0, 0, 0);
        return;
    }
    if (!m_auth) {
        answer(request, false, QString(), 0, 0, 0);
        return;
    }
    if (!body.is_current_password_Set() || !body.is_new_password_Set()) {
        answer(request, false, QStringLiteral("Missing param, either current or new password missing."), 0, 0, 0);
        return;
    }
    // The slow hashes run on the login worker; the reply follows once the
    // new hash is on disk. The request object goes with its socket when
    // the client leaves early. The current password counts as a login of
    // the client's address (back-off), whatever credential let it in.
    const QPointer<OAIDefaultApiRequest> pending(request);
    m_auth->changePassword(QStringLiteral("admin"), body.getCurrentPassword(), body.getNewPassword(),
                           RelmoWebServerAuth::clientAddress(request->getRawSocket()), request,
                           [pending, answer](bool ok, const QString &message, int writeError, int refusal,
                                             int retryAfterS) {
                               if (pending)
                                   answer(pending, ok, message, writeError, refusal, retryAfterS);
                           },
                           request->getRawSocket());
}

// Support logs are built one at a time on a thread of their own: building
// one runs commands and reads every register of every card, which takes a
// second or more, and the event loop serves other requests meanwhile.
namespace {
struct OneThreadPool : QThreadPool {
    OneThreadPool()
    {
        setMaxThreadCount(1);
        setExpiryTimeout(-1);
    }
};
}  // namespace

static QThreadPool &supportLogPool()
{
    static OneThreadPool pool;
    return pool;
}

// Statistics archives likewise: tar may take up to a minute on a full folder.
static QThreadPool &statsArchivePool()
{
    static OneThreadPool pool;
    return pool;
}

void RelmoWebServerApiHandler::waitForSupportLogs()
{
    supportLogPool().waitForDone();
    statsArchivePool().waitForDone();
}

void RelmoWebServerApiHandler::getSupportLog()
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    // Without the application model there is nothing to write: the reply is
    // the SupportLog with no field set, as when writing fails.
    if (!m_config || !m_supportLog) {
        request->getSupportLogResponse(OAISupportLog());
        return;
    }
    // A build is running: this request takes its result. Requests whose
    // clients left meanwhile cost nothing more than that one build, and
    // the request after them waits for one build at most.
    m_supportLogWaiting.append(QPointer<OAIDefaultApiRequest>(request));
    if (m_supportLogBuilding)
        return;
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
    const QString path = dir + QLatin1Char('/') + name;
    const SupportLogWriter writer = m_supportLog;
    using Result = QPair<bool, QString>;
    auto *watcher = new QFutureWatcher<Result>(this);
    m_supportLogBuilding = true;
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, name] {
        const Result result = watcher->result();
        watcher->deleteLater();
        m_supportLogBuilding = false;
        OAISupportLog log;
        if (result.first) {
            log.setName(name);
            log.setContents(result.second);
        }
        // A request object goes with its socket when the client leaves early.
        const QList<QPointer<OAIDefaultApiRequest>> waiting = std::exchange(m_supportLogWaiting, {});
        for (const QPointer<OAIDefaultApiRequest> &pending : waiting)
            if (pending)
                pending->getSupportLogResponse(log);
    });
    watcher->setFuture(QtConcurrent::run(&supportLogPool(), [writer, path] {
        QString contents;
        const bool written = writer(path, contents);
        return Result(written, contents);
    }));
}

void RelmoWebServerApiHandler::getPreviewsFromTileCoordinateList(QList<OAITileCoordinate> body)
{
    OAIDefaultApiRequest *request = currentRequest();
    if (!request)
        return;
    QList<OAITilePreviewCoordinate> previews;
    if (m_config) {
        // One entry per tile of the system at most: a tile asked for twice is
        // answered once, a list longer than the system's tiles is refused,
        // so that no request makes a reply larger than all previews together.
        const int tiles = qMax(0, m_config->numVideoDevices()) * qMax(0, m_config->numBanksPerDevice()) *
                          qMax(0, m_config->numTilesPerBank());
        if (refuseLongList(request, body.size(), tiles, "tile coordinates"))
            return;
        QSet<QPair<int, QPair<int, int>>> seen;
        QList<OAITileCoordinate> unique;
        for (const OAITileCoordinate &c : body) {
            if (!seen.contains({c.getDeviceIdx(), {c.getBankIdx(), c.getTileIdx()}})) {
                seen.insert({c.getDeviceIdx(), {c.getBankIdx(), c.getTileIdx()}});
                unique.append(c);
            }
        }
        for (const OAITileCoordinate &c : unique) {
            OAITilePreviewCoordinate p;
            p.setDeviceIdx(c.getDeviceIdx());
            p.setBankIdx(c.getBankIdx());
            p.setTileIdx(c.getTileIdx());
            // Kept: the call marks the tile watched, so that its engine
            // makes previews only while someone asks for them (less work
            // for unwatched tiles; docs/ARCHITECTURE.md).
            m_config->markPreviewWatched(c.getDeviceIdx(), c.getBankIdx(), c.getTileIdx());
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
    // Only the message list is stored back, under the store's merge lock, so
    // that a change of the reconfiguring state by a pool thread in between
    // is not lost.
    m_config->addUpdateMessage(message);
}

void RelmoWebServerApiHandler::writeUploadError(QHttpSocket *socket, const QString &message, int status)
{
    // Kept: an upload's refusals carry their reason as {"message": ...}, as every other refusal of the service.
    QByteArray reason;
    if (status == QHttpSocket::BadRequest)
        reason = "BAD REQUEST";
    else if (status == 409)
        reason = "Conflict";
    else
        saveFailureStatus(status == 507 ? ENOSPC : EIO, reason);
    OAIDefaultApiRequest::writeJsonMessage(socket, status, reason, QStringLiteral("Error: ") + message);
}

void RelmoWebServerApiHandler::setUploadErrorMessage(QNetworkReply::NetworkError, const QString &message)
{
    refuseUpload(message, QHttpSocket::BadRequest);
}

void RelmoWebServerApiHandler::refuseUpload(const QString &message, int status)
{
    setUpdateStatusMessage(QStringLiteral("Error: ") + message);
    OAIDefaultApiRequest *request = currentRequest();
    if (!request || !request->getRawSocket()->isOpen())
        return;
    writeUploadError(request->getRawSocket(), message, status);
}

void RelmoWebServerApiHandler::uploadFinished(QHttpSocket *socket, bool ok, const QString &message, int status)
{
    if (!socket->isOpen())
        return;
    if (!ok) {
        setUpdateStatusMessage(QStringLiteral("Error: ") + message);
        writeUploadError(socket, message, status);
        return;
    }
    setUpdateStatusMessage(kUploadComplete);
    const auto answer = [](QHttpSocket *s) {
        s->setStatusCode(QHttpSocket::OK);
        s->writeHeaders();
        s->close();
    };
    if (!m_config) {
        answer(socket);
        return;
    }
    OAISystemConfig change;
    change.setUpdateRequest(true);
    m_config->setSystemConfig(change);
    // The 200 waits until the update request is on disk, like every acknowledged write.
    QPointer<QHttpSocket> guard(socket);
    m_config->saver().saveThen(socket, [guard, answer](const zuk::ConfigJson::SaveOutcome &outcome) {
        if (!guard || !guard->isOpen())
            return;
        if (outcome.ok) {
            answer(guard);
            return;
        }
        QByteArray reason;
        const int status = saveFailureStatus(outcome.errorNumber, reason);
        OAIDefaultApiRequest::writeJsonMessage(
            guard, status, reason, QStringLiteral("The configuration could not be saved: %1.").arg(outcome.errorText));
    });
}

// The folder of the upload is the service's own: made with mode 0700 when
// missing, refused when it is a link or belongs to another user, and made
// private again when it is open to others.
static bool privateFolderReady(const QString &dir)
{
    const QByteArray path = QFile::encodeName(dir);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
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
    // One upload at a time: each holds a file of up to the upload limit.
    if (m_upload && !m_upload->done()) {
        refuseUpload(QStringLiteral("another upload is in progress; try again once it has finished"), 409);
        return;
    }
    const QString folder = QFileInfo(m_uploadPath).absolutePath();
    if (m_uploadPath.isEmpty() || !privateFolderReady(folder)) {
        qWarning() << "upload: the folder" << folder << "is not private to the service";
        setUploadErrorMessage(QNetworkReply::ProtocolFailure, QStringLiteral("unable to open output file"));
        return;
    }
    // The file must fit, with room to spare for the configuration that
    // shares the file system; nothing of the body is read otherwise.
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) == 0) {
        const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
        const qint64 needed = socket->contentLength() + kUploadSpareBytes;
        if (free < needed) {
            qWarning() << "upload: refused," << free << "bytes free in" << folder << "for" << socket->contentLength();
            refuseUpload(QStringLiteral("not enough free space for the upload: %1 MB free, %2 MB needed")
                             .arg(free / (1024 * 1024))
                             .arg((needed + 1024 * 1024 - 1) / (1024 * 1024)),
                         507);
            return;
        }
    }
    auto *job = new RelmoUploadJob(this, socket, m_uploadPath);
    m_upload = job;
    job->start();
}

// A JSON {"message"} reply of the statistics archive: 404 when there is
// nothing to archive, 500 when the archive could not be made.
static void sendArchiveFailure(OAIDefaultApiRequest *request, const QString &message, int status = QHttpSocket::InternalServerError)
{
    qWarning().noquote() << "statistics archive:" << message;
    QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("message"), message}}).toJson(QJsonDocument::Compact);
    QHttpHeaderMap headers;
    headers.insert(QIByteArray("Content-Type"), "application/json");
    headers.insert(QIByteArray("Content-Length"), QByteArray::number(body.size()));
    QHttpSocket *socket = request->getRawSocket();
    socket->setStatusCode(status);
    socket->setHeaders(headers);
    request->sendCustomResponse(body, QNetworkReply::ContentNotFoundError);
}

namespace {

std::atomic<qint64> s_archivePeakQueued {0};

// Sends an open file as the body of a reply whose head is written, in
// bounded chunks: the next chunk goes to the socket only once what the TCP
// socket still holds has drained below kArchiveQueueBytes, so a reply of any
// size holds at most that much plus one chunk in memory. It lives as a child
// of the HTTP socket and goes with it; the file is closed then.
class RelmoFileReply : public QObject
{
public:
    RelmoFileReply(OAIDefaultApiRequest *request, QHttpSocket *socket, QTcpSocket *tcp, int fd, qint64 size)
        : QObject(socket), m_request(request), m_socket(socket), m_tcp(tcp), m_fd(fd), m_left(size)
    {
        connect(tcp, &QTcpSocket::bytesWritten, this, &RelmoFileReply::pump);
        connect(tcp, &QTcpSocket::disconnected, this, &RelmoFileReply::stop);
    }
    ~RelmoFileReply() override { stop(); }

    void pump()
    {
        if (m_fd < 0 || !m_socket->isOpen()) {
            stop();
            return;
        }
        while (m_left > 0 && m_tcp->bytesToWrite() < RelmoWebServerApiHandler::kArchiveQueueBytes) {
            m_chunk.resize(int(qMin<qint64>(m_left, RelmoWebServerApiHandler::kArchiveChunkBytes)));
            const ssize_t got = ::read(m_fd, m_chunk.data(), size_t(m_chunk.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // The client has a Content-Length: a reply cut short must not
                // end like a whole one.
                qWarning().noquote() << "statistics archive: reading it failed -"
                                     << (got < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("it ended early"));
                stop();
                m_tcp->abort();
                return;
            }
            m_chunk.resize(int(got));
            m_socket->write(m_chunk);
            m_left -= got;
            qint64 peak = s_archivePeakQueued.load();
            const qint64 queued = m_tcp->bytesToWrite();
            while (queued > peak && !s_archivePeakQueued.compare_exchange_weak(peak, queued)) {
            }
        }
        if (m_left > 0)
            return;
        stop();
        if (m_request) {
            QByteArray none;
            m_request->sendCustomResponse(none, QNetworkReply::NoError);  // closes once written
        }
    }

private:
    void stop()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_chunk = QByteArray();
    }

    QPointer<OAIDefaultApiRequest> m_request;
    QHttpSocket *m_socket;
    QTcpSocket *m_tcp;
    int m_fd;
    qint64 m_left;
    QByteArray m_chunk;
};

}  // namespace

qint64 RelmoWebServerApiHandler::archiveReplyPeakQueuedBytes()
{
    return s_archivePeakQueued.load();
}

void RelmoWebServerApiHandler::resetArchiveReplyPeak()
{
    s_archivePeakQueued = 0;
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
    if (names.isEmpty()) {
        // 404 with a message instead of 200 with an empty body: an empty
        // body saved as "csvfiles.tgz" is no gzip archive at all, and the
        // operator would get a broken download and no reason.
        sendArchiveFailure(request, QStringLiteral("There are no statistics files yet. Switch statistics logging on "
                                                   "in the settings and let the NDI to SDI channels run."),
                           QHttpSocket::NotFound);
        return;
    }
    // A unique file in a folder of the service's own instead of one fixed
    // "csv.tgz": two requests at once each get their own archive, and no
    // other user can place or read a file there.
    QString archiveDir = m_archiveDir;
    if (archiveDir.isEmpty() && !m_config->configDirPath().isEmpty())
        archiveDir = QDir(m_config->configDirPath()).filePath(QStringLiteral("stats-archive"));
    if (archiveDir.isEmpty()) {
        sendArchiveFailure(request, QStringLiteral("The statistics archive has no folder to be made in."));
        return;
    }
    // tar runs on a thread of its own, and the reply goes out once it is done:
    // the event loop serves other requests meanwhile.
    const QString folder = stats.absolutePath();
    const QPointer<OAIDefaultApiRequest> pending(request);
    struct Result {
        int fd = -1;  // the archive, open for reading, its name already removed
        qint64 size = 0;
        QString message;  // why there is none
    };
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [watcher, pending] {
        Result result = watcher->result();
        watcher->deleteLater();
        if (!pending) {
            if (result.fd >= 0)
                ::close(result.fd);
            return;
        }
        QHttpSocket *socket = pending->getRawSocket();
        if (result.fd < 0) {
            sendArchiveFailure(pending, result.message.isEmpty() ? QStringLiteral("The statistics archive could not be made.")
                                                                  : result.message);
            return;
        }
        QTcpSocket *tcp = socket->findChild<QTcpSocket *>();
        if (!tcp || !socket->isOpen()) {
            ::close(result.fd);
            if (!tcp)
                sendArchiveFailure(pending, QStringLiteral("The statistics archive could not be sent."));
            return;
        }
        QHttpHeaderMap headers;
        headers.insert(QIByteArray("Content-Type"), "application/octet-stream");
        headers.insert(QIByteArray("Content-Length"), QByteArray::number(result.size));
        headers.insert(QIByteArray("Content-Disposition"), "attachment; filename=\"csvfiles.tgz\"");
        socket->setStatusCode(QHttpSocket::OK);
        socket->setHeaders(headers);
        socket->writeHeaders();
        // Streamed from the file, never read whole: an archive of the
        // statistics of many channels runs to hundreds of megabytes.
        (new RelmoFileReply(pending, socket, tcp, result.fd, result.size))->pump();
    });
    const std::function<void()> gate = m_archiveGate;
    watcher->setFuture(QtConcurrent::run(&statsArchivePool(), [folder, names, gate, archiveDir] {
        if (gate)
            gate();
        Result result;
        QString why;
        if (!RelmoWebServerApiHandler::makeArchiveFolder(archiveDir, &why)) {
            qWarning().noquote() << "statistics archive:" << why;
            result.message = QStringLiteral("The statistics archive could not be written.");
            return result;
        }
        QTemporaryFile archive(QDir(archiveDir).filePath(QStringLiteral("csvfiles-XXXXXX.tgz")));
        if (!archive.open()) {
            qWarning().noquote() << "statistics archive: cannot make a file in" << archiveDir << "-" << archive.errorString();
            result.message = QStringLiteral("The statistics archive could not be written.");
            return result;
        }
        archive.close();
        QStringList args{QStringLiteral("czf"), archive.fileName(), QStringLiteral("-C"), folder, QStringLiteral("--")};
        args += names;
        QProcess tar;
        tar.start(QStringLiteral("/bin/tar"), args);
        // Bounded: a tar that hangs must not hold the archive's thread (and
        // the shutdown that waits for it) for ever.
        if (!tar.waitForFinished(60000)) {
            tar.kill();
            tar.waitForFinished(5000);
            return result;
        }
        // Status 1: a file grew while it was read (the channels keep
        // writing); the archive holds what was there then. A failed tar is
        // answered 500 with a reason, not 200 with a broken or empty archive
        // that would read as success.
        if (tar.exitStatus() != QProcess::NormalExit || tar.exitCode() > 1)
            return result;
        const QByteArray name = QFile::encodeName(archive.fileName());
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_size <= 0) {
            if (fd >= 0)
                ::close(fd);
            return result;
        }
        // The name goes now: the open file is all the reply needs, and a
        // kill while it is sent leaves nothing behind (the temporary file's
        // own removal below, and the model's at start, cover a kill before).
        ::unlink(name.constData());
        result.fd = fd;
        result.size = info.st_size;
        return result;
    }));
}

bool RelmoWebServerApiHandler::makeArchiveFolder(const QString &dir, QString *why)
{
    const QByteArray native = QFile::encodeName(dir);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("the folder %1 cannot be made: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        *why = QStringLiteral("%1 is not a folder").arg(dir);
        return false;
    }
    return true;
}

// ---- the application model -----------------------------------------------------

void RelmoWebServerApiHandler::setAppModel(RelmoAppModel *model)
{
    m_model = model;
    m_config = model ? &model->config() : nullptr;
    // Uploads land in a folder of the service's own configuration folder, not
    // /tmp, where another local user could plant a link or read the image.
    if (model && !model->config().uploadedPackagePath().isEmpty()) {
        m_uploadPath = model->config().uploadedPackagePath();
        // An upload a kill cut short (the durable writer's temporary form, or the earlier "<name>.XXXXXX") goes at start.
        zuk::ConfigJson::removeLeftoverTempFiles(m_uploadPath);
    }
    if (model) {
        m_statsDir = model->statsDirectory();
        m_archiveDir = model->archiveDirectory();
    }
    if (model)
        setSupportLogWriter([model](const QString &path, QString &contents) {
            return model->generateAndSaveSupportLog(path, contents);
        }, model->supportLogRootName());
    else
        setSupportLogWriter(nullptr, QString());
}
