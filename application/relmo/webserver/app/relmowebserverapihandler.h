// Carries out every operation of the REST API on the configuration store of
// the application model.
#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <QString>

#include <functional>

#include "OAIDefaultApiHandler.h"

class RelmoAppModel;
class RelmoConfig;
class RelmoWebServerAuth;
class QHttpSocket;
class RelmoUploadJob;

class RelmoWebServerApiHandler : public OpenAPI::OAIDefaultApiHandler {
    Q_OBJECT

public:
    // Writes a support log to the path and returns its text; false when it
    // could not be written.
    using SupportLogWriter = std::function<bool(const QString &path, QString &contents)>;
    // Ends the process through the orderly shutdown (default: SIGQUIT).
    using RestartRequest = std::function<void()>;

    RelmoWebServerApiHandler();

    void setAppModel(RelmoAppModel *model);
    void setConfig(RelmoConfig *config) { m_config = config; }
    void setAuth(RelmoWebServerAuth *auth) { m_auth = auth; }

    // Places and limits of the upload and the statistics archive.
    void setUploadPath(const QString &path) { m_uploadPath = path; }
    void setStatsDirectory(const QString &dir) { m_statsDir = dir; }
    // The folder the statistics archive is made in (made 0700 when missing;
    // the model's archiveDirectory(), else "stats-archive" in the store's
    // configuration folder).
    void setArchiveDirectory(const QString &dir) { m_archiveDir = dir; }
    static bool makeArchiveFolder(const QString &dir, QString *why);
    // The archive's reply holds at most this much in the TCP socket, and
    // reads the file this much at a time.
    static constexpr qint64 kArchiveQueueBytes = 1024 * 1024;
    static constexpr qint64 kArchiveChunkBytes = 256 * 1024;
    // The most the archive's replies ever held queued in their sockets (tests).
    static qint64 archiveReplyPeakQueuedBytes();
    static void resetArchiveReplyPeak();
    void setSupportLogWriter(SupportLogWriter writer, const QString &rootName);
    void setRestartRequest(RestartRequest request) { m_restart = std::move(request); }
    void setRestartDelayMs(int ms) { m_restartDelayMs = ms; }

    // Waits until no support log or statistics archive is being built any
    // more (at shutdown, before the cards are released).
    static void waitForSupportLogs();
    // Called on the archive's thread before tar runs (tests hold it there).
    void setArchiveGate(std::function<void()> gate) { m_archiveGate = std::move(gate); }

    void setUpdateStatusMessage(const QString &message);
    void setUploadErrorMessage(QNetworkReply::NetworkError kind, const QString &message);

    // Free space an upload leaves on its file system, beyond its own size.
    static constexpr qint64 kUploadSpareBytes = 64LL * 1024 * 1024;

    // The system's messages.
    static const QString kRefusalText;  // body of a refused API-key operation

public slots:
    void acceptEula() override;
    void getActiveParamsForGivenNetDeviceIndex(qint32 devIdx) override;
    void getAllAudioPeaks() override;
    void getAllBanksForGivenVideoDeviceIndex(qint32 devIdx) override;
    void getAllFavoriteSources() override;
    void getAllNetDevices() override;
    void getAllSettings() override;
    void getAllSources() override;
    void getAllStatus() override;
    void getAllStatusOfTiles() override;
    void getAllSystemDiscovers() override;
    void getAllTilesForGivenVideoDeviceAndBankIndex(qint32 devIdx, qint32 bankIdx) override;
    void getAllVideoDevices() override;
    void getBankForGivenVideoDeviceIndex(qint32 devIdx, qint32 bankIdx) override;
    void getBanksPerVideoDevice() override;
    void getBuildInfo() override;
    void getConfigForGivenNetDeviceIndex(qint32 devIdx) override;
    void getCsvFiles() override;
    void getDebug() override;
    void getPreviewsFromTileCoordinateList(QList<OpenAPI::OAITileCoordinate> body) override;
    void getStagedParamsForGivenNetDeviceIndex(qint32 devIdx) override;
    void getStatusForGivenNetDeviceIndex(qint32 devIdx) override;
    void getSupportLog() override;
    void getSystemConfig() override;
    void getSystemStatus() override;
    void getTileForGivenVideoDeviceBankAndTileIndex(qint32 devIdx, qint32 bankIdx, qint32 tileIdx) override;
    void getTilesPerBank() override;
    void getTimeConfig() override;
    void getVideoDeviceAtIndex(qint32 devIdx) override;
    void getVideoDeviceCount() override;
    void setActiveParamsForGivenNetDeviceIndex(qint32 devIdx, OpenAPI::OAINetParams body) override;
    void setAllFavoriteSources(QList<OpenAPI::OAIFavoriteSource> body) override;
    void setAllSettings(OpenAPI::OAISettings body) override;
    void setAllSystemDiscovers(QList<OpenAPI::OAISystemDiscover> body) override;
    void setBankForGivenVideoDeviceAndBankIndex(qint32 devIdx, qint32 bankIdx, OpenAPI::OAIBank body) override;
    void setConfigForGivenNetDeviceIndex(qint32 devIdx, OpenAPI::OAINetConfig body) override;
    void setDebug(OpenAPI::OAIDebug body) override;
    void setStagedParamsForGivenNetDeviceIndex(qint32 devIdx, OpenAPI::OAINetParams body) override;
    void setStatusForGivenNetDeviceIndex(qint32 devIdx, OpenAPI::OAINetStatus body) override;
    void setSystemConfig(OpenAPI::OAISystemConfig body) override;
    void setSystemPassword(OpenAPI::OAISystemPassword body) override;
    void setSystemStatus(OpenAPI::OAISystemStatus body) override;
    void setTileForGivenVideoDeviceBankAndTileIndex(qint32 devIdx, qint32 bankIdx, qint32 tileIdx,
                                                    OpenAPI::OAITile body) override;
    void setTimeConfig(OpenAPI::OAITimeConfig body) override;
    void setVideoDeviceAtIndex(qint32 devIdx, OpenAPI::OAIVideoDevice body) override;
    void uploadFile(OpenAPI::OAIHttpFileElement body) override;

private:
    friend class RelmoUploadJob;
    bool hasApiKey(OpenAPI::OAIDefaultApiRequest *request) const;
    // Sends a JSON body serialised beforehand, with the headers of every
    // JSON reply.
    static void sendJsonBody(OpenAPI::OAIDefaultApiRequest *request, QByteArray body);
    // An upload failure: status 400, 409, 500 or 507 with "Error: " and the
    // message as {"message": ...}.
    static void writeUploadError(QHttpSocket *socket, const QString &message, int status);
    void refuseUpload(const QString &message, int status);
    // A refusal: the status with the text as {"message": ...}.
    void sendStatus(OpenAPI::OAIDefaultApiRequest *request, int status, const QByteArray &reason,
                    const QByteArray &text);
    // 404 with `missing` when it is not empty; then true.
    bool refuseMissingEntry(OpenAPI::OAIDefaultApiRequest *request, const QString &missing);
    // Why the indexes name no entry (a bank or tile of -1 is not asked for);
    // empty when they do or without a model.
    QString missingVideoEntry(int device, int bank = -1, int tile = -1) const;
    QString missingNetDevice(int device) const;
    // Answers a write once its change is on disk: `reply` when the save that
    // carries it succeeded, else 507 (no space) or 500 with the reason.
    void replyWhenSaved(OpenAPI::OAIDefaultApiRequest *request,
                        std::function<void(OpenAPI::OAIDefaultApiRequest *)> reply);
    // 400 with the text when a list is longer than its bound.
    bool refuseLongList(OpenAPI::OAIDefaultApiRequest *request, int size, int bound, const char *what);
    void uploadFinished(QHttpSocket *socket, bool ok, const QString &message, int status);

    RelmoAppModel *m_model = nullptr;
    RelmoConfig *m_config = nullptr;
    RelmoWebServerAuth *m_auth = nullptr;
    // "upload/upload.pkg" in the model's configuration folder; none without.
    QString m_uploadPath;
    QString m_statsDir = QStringLiteral("/mnt/config/stats");
    QString m_archiveDir;
    QPointer<RelmoUploadJob> m_upload;  // the upload in progress, if any
    SupportLogWriter m_supportLog;
    QString m_supportLogRootName;
    // The support log being built, and the requests that take its result:
    // one asked for meanwhile joins it rather than waiting for a build of
    // its own behind it.
    bool m_supportLogBuilding = false;
    QList<QPointer<OpenAPI::OAIDefaultApiRequest>> m_supportLogWaiting;
    RestartRequest m_restart;
    int m_restartDelayMs = 1000;
    std::function<void()> m_archiveGate;
};
