#pragma once

// The one store of the service's configuration and live state. Every piece is
// a REST record kept in its JSON form under a fixed key path of the JSON
// configuration document, which is saved to "<configDir>/ndirelmo.json".
// Readers return fresh copies; merges copy only the fields a partial record
// sets; every successful store of a kind of record is announced by its change
// signal (receivers compare for themselves). Beside the document the store
// keeps sixteen per-tile live slots (preview, audio peaks, tile status) that
// are never saved.

#include <mutex>

#include "configjson.h"
#include "configsaver.h"

#include "OAIBank.h"
#include "OAIBankMode.h"
#include "OAIBuildInfo.h"
#include "OAIDebug.h"
#include "OAIFavoriteSource.h"
#include "OAINdiConfig.h"
#include "OAINetConfig.h"
#include "OAINetDevice.h"
#include "OAINetParams.h"
#include "OAINetStatus.h"
#include "OAISettings.h"
#include "OAISource.h"
#include "OAIStatus.h"
#include "OAISystemConfig.h"
#include "OAISystemDiscover.h"
#include "OAISystemStatus.h"
#include "OAITile.h"
#include "OAITileAudioPeaks.h"
#include "OAITileStatus.h"
#include "OAITimeConfig.h"
#include "OAIVideoDevice.h"

#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace OpenAPI;

class RelmoConfig : public zuk::ConfigJson
{
    Q_OBJECT

public:
    // Number of per-tile live slots: two cards of two banks of four tiles.
    static constexpr int kLiveSlots = 16;

    // Bounds of the lists a client can grow through the API. The update
    // messages (newest first) keep the newest kMaxUpdateMessages; longer
    // lists of the others are refused.
    static constexpr int kMaxUpdateMessages = 50;
    static constexpr int kMaxFavorites = 256;
    static constexpr int kMaxSystemDiscovers = 256;
    static constexpr int kMaxDiscoveryServers = 16;
    // The audio channel counts the engines take, and the smallest of them
    // that holds `count` (16 for more than 16).
    static constexpr int kEngineAudioChannelCounts[] = {2, 8, 16};
    static int engineAudioChannelCount(int count);

    // Runs a program with its arguments as separate arguments (never through
    // a shell) and waits for it; the result is its exit code (-2 when it could
    // not be started, -1 when it crashed). Tests replace it to record the
    // commands.
    using CommandRunner = std::function<int(const QString& program, const QStringList& arguments)>;

    // Option keys read: "configFileName", "configFileExtension", "configDir",
    // "configReset" (bool), "logDir". Test hooks: "timesyncdConfPath" (where
    // the NTP servers are written; default /etc/systemd/timesyncd.conf) and
    // "serialNumber" (the unit's serial number, skipping the host query).
    explicit RelmoConfig(const QMap<QString, QVariant>& options);
    ~RelmoConfig() override;

    RelmoConfig(const RelmoConfig&) = delete;
    RelmoConfig& operator=(const RelmoConfig&) = delete;

    void load(bool reset) override;

    const QMap<QString, QVariant>& options() const { return m_options; }

    // Saves the store on a thread of its own: writers that answer only once
    // their change is on disk wait through it, and the save timer asks it
    // for the changes the service makes itself. The file is never erased or
    // taken silently: a save writes a new file, syncs it and renames it over
    // the old one, an operator's copy beside it ("ndirelmo.json.backup") is
    // left alone, and a save that fails is reported to its writer and the
    // log (a REST write is then never answered 2xx).
    zuk::ConfigSaver& saver() { return *m_saver; }

    // ---- Counts and index arithmetic (read from the store at every call) ----
    int numVideoDevices() const;
    int numBanksPerDevice() const;
    int numTilesPerBank() const;
    int absTileIndex(int device, int bank, int tile) const;
    int absIndexForTile(int device, int bank, int tile) const { return absTileIndex(device, bank, tile); }
    int absTileForUI(int device, int bank, int tile) const { return absTileIndex(device, bank, tile) + 1; }
    int absStartOfBankIndex(int device, int bank) const { return absTileIndex(device, bank, 0); }
    int absStartOfBankForUI(int device, int bank) const { return absStartOfBankIndex(device, bank) + 1; }

    // ---- Readers: fresh copies; empty lists / default records when absent ----
    OAIBuildInfo buildInfo() const;
    OAISettings settings() const;
    OAIStatus status() const;
    OAISystemConfig systemConfig() const;
    OAISystemStatus systemStatus() const;
    OAITimeConfig timeConfig() const;
    OAIDebug debug() const;

    QList<OAIVideoDevice> allVideoDevices() const;
    QList<OAINetDevice> allNetDevices() const;
    QList<OAIFavoriteSource> allFavorites() const;
    QList<OAISource> allSources() const;
    QList<OAISystemDiscover> allSystemDiscovers() const;

    QList<OAIBank> allBanks(int device) const;
    QList<OAITile> allTiles(int device, int bank) const;
    OAIVideoDevice videoDeviceAt(int device) const;
    OAIBank bankAt(int device, int bank) const;
    OAITile tileAt(int device, int bank, int tile) const;

    OAINetStatus netStatusAt(int index) const;
    OAINetConfig netConfigAt(int index) const;
    OAINetParams netActiveParamsAt(int index) const;
    OAINetParams netStagedParamsAt(int index) const;

    bool eulaAcceptedFileExists() const;
    bool hasReconfigureTimedOut(qint64& elapsedSecs) const;

    // ---- Whole stores ----
    bool insert(const OAIBuildInfo& value);
    bool insert(const OAISettings& value);
    bool insert(const OAIStatus& value);
    bool insert(const OAISystemConfig& value);
    bool insert(const OAISystemStatus& value);
    bool insert(const OAITimeConfig& value);
    bool insert(const OAIDebug& value);
    bool insert(const QList<OAIVideoDevice>& value);
    bool insert(const QList<OAINetDevice>& value);
    bool insert(const QList<OAIFavoriteSource>& value);
    bool insert(const QList<OAISource>& value);
    bool insert(const QList<OAISystemDiscover>& value);
    bool setAllSystemDiscovers(const QList<OAISystemDiscover>& value) { return insert(value); }

    // ---- Merges: only the set fields; false (nothing stored, nothing
    // signalled) for an index out of range ----
    bool insert(int device, const OAIVideoDevice& value);
    bool insert(int device, int bank, const OAIBank& value);
    bool insert(int device, int bank, int tile, const OAITile& value);
    bool insert(int netDevice, const OAINetConfig& value);
    bool insert(int netDevice, const OAINetStatus& value);
    bool insert(int netDevice, bool active, const OAINetParams& value);
    bool setAllSettings(const OAISettings& value);
    bool setSystemConfig(const OAISystemConfig& value);
    bool setSystemStatus(const OAISystemStatus& value);
    // Puts `message` at the front of the stored update messages, removing
    // none but the oldest beyond kMaxUpdateMessages (the upload's lines).
    bool addUpdateMessage(const QString& message);
    // Time configuration: takes the set fields, checks them (time zone from
    // the table, NTP servers as host names or addresses, manual date-time in
    // ISO form; only the fields the request sets), applies the result to the
    // host and stores it with an empty dateTime. A refused value changes no
    // record and runs nothing; it is logged and kept as the
    // time-configuration message (the caller's answer); the result is then
    // false. A record taken is stored as asked; when the host did not take
    // it all (a command failed), `notApplied` receives which step failed, why,
    // and what the host holds now (empty when every step was done).
    bool setTimeConfig(const OAITimeConfig& request, QString* notApplied = nullptr);
    QString timeConfigMessage() const;
    // The time zone the host runs now, as the time-zone list names it (the
    // host's own zone name when the list has none for it). Tests set it with
    // the option "hostTimeZone".
    QString hostTimeZone() const;
    // Where an uploaded software package is stored: "upload/upload.pkg" in
    // the configuration folder (empty without one).
    QString uploadedPackagePath() const;

    // Runs "read, change, store" of one key as one step against every other
    // such step (the status task, the reconfiguration tasks and REST requests
    // all update "system/status" and "status").
    void setReconfigure(bool on, const QString& message, int seconds);
    // A change the engines have not taken yet: the state says reconfiguring
    // (with this message) from the first begin until the last end, however
    // long that takes; the timed lapse applies only when none is held.
    void beginReconfigure(const QString& message, int seconds);
    void endReconfigure();
    int reconfigureHolds() const;
    // The status task's end of a reconfiguring state whose time ran out and
    // that no change holds.
    void clearLapsedReconfigure();
    // Reads the status record, lets `change` edit it and stores it, as one
    // step against every other change of the status record.
    bool updateStatus(const std::function<void(OAIStatus&)>& change);
    // Creates the user-agreement marker durably (synced with its folder) and
    // marks the agreement in the status. False, with the errno of the failed
    // step in `error` when given, when the marker could not be made: the
    // failure is logged and reported, never taken as an accepted agreement.
    bool setEulaAsAccepted(int* error = nullptr);

    // Generic integer store (the counts).
    using zuk::ConfigJson::insert;

    // ---- Stored defaults ----
    void filloutDefaults(OAIVideoDevice& value);
    void filloutDefaults(OAIBank& value);
    void filloutDefaults(OAITile& value);
    void filloutDefaults(OAISettings& value);
    void filloutDefaults(OAINdiConfig& value);
    void filloutDefaults(int netIndex, OAINetDevice& value);
    void filloutDefaults(OAINetConfig& value);
    void filloutDefaults(OAINetStatus& value);
    void filloutDefaults(int netIndex, bool active, OAINetParams& value);
    void filloutDefaults(OAISystemConfig& value);
    void filloutDefaults(OAISystemStatus& value);
    void filloutDefaults(OAISystemDiscover& value);
    void filloutDefaults(OAITimeConfig& value);
    void filloutDefaults(OAIDebug& value);
    static QString labelForBankMode(const OAIBankMode& mode);
    QString defaultTileDescription(int device, int bank, int tile, const OAIBankMode& mode) const;

    // ---- Per-tile live slots (never saved) ----
    bool insertVideoPreview(int absIndex, const QString& data, const QString& timecode);
    bool insertVideoPreview(int device, int bank, int tile, const QString& data, const QString& timecode);
    // A preview picture, stored as it is and turned into a JPEG data URL
    // when first read, once per picture: readers ask a few times a second,
    // pictures come up to thirty times a second. It replaces the slot's
    // preview as insertVideoPreview does, but emits nothing (the data URL is
    // not made yet). false for a bad index or a null picture.
    bool insertVideoPicture(int absIndex, const QImage& picture, const QString& timecode, int quality);
    // The same for 8-bit RGB rows of the given stride, copied once into a
    // picture the slot hands back when nobody reads it any more: a tile
    // refills the same few pictures instead of making one per frame.
    bool insertVideoPicture(int absIndex, const unsigned char* rgb, int width, int height, int rowBytes,
                            const QString& timecode, int quality);
    // "data:image/jpeg;base64, " and the Base64 form of the picture as a
    // JPEG of the given quality; empty when it cannot be encoded.
    static QString jpegDataUrl(const QImage& picture, int quality);
    bool videoPreviewAt(int absIndex, QString& data, QString& timecode) const;
    bool videoPreviewAt(int device, int bank, int tile, QString& data, QString& timecode) const;
    bool insert(int absIndex, const OAITileAudioPeaks& value);
    bool insert(int device, int bank, int tile, const OAITileAudioPeaks& value);
    bool insert(int absIndex, const OAITileStatus& value);
    OAITileStatus tileStatusAt(int absIndex) const;
    QList<OAITileAudioPeaks> allPeaks() const;
    QList<OAITileStatus> allTileStatus() const;
    // Whether a tile's channel is being restarted for a change of its
    // settings: its engine says so from the moment a restart is posted until
    // the channel runs with every change. The tile status readers report it
    // as `restarting` true (left out otherwise).
    void setTileRestarting(int absIndex, bool restarting);
    bool tileRestarting(int absIndex) const;
    // The number of audio channels a tile's channel carries, as its latest
    // audio block has them (0: none seen yet). The tile status readers report
    // it as `audioChannels` (left out while 0), so that a client draws one
    // meter per channel that goes out, whatever the settings say.
    void setTileAudioChannels(int absIndex, int channels);
    int tileAudioChannels(int absIndex) const;
    // Whether anyone looks at a tile's previews: the REST preview operations
    // mark the tiles they are asked for, and a tile's engine makes preview
    // pictures only while its tile was marked within kPreviewWatchMs. Times
    // are of the steady clock, in ms; the *At forms take one (tests).
    static constexpr int64_t kPreviewWatchMs = 3000;
    void markPreviewWatched(int absIndex);
    void markPreviewWatched(int device, int bank, int tile);
    bool previewWatched(int absIndex) const;
    void markPreviewWatchedAt(int absIndex, int64_t nowMs);
    bool previewWatchedAt(int absIndex, int64_t nowMs) const;
    static int64_t steadyMs();

    // ---- Reply snapshots ----
    // The bodies of the REST replies for the status record and for the video
    // device list, byte for byte as they are sent (indented JSON). Each is
    // serialised once after a change of its key and then shared by every
    // read; the store's lock is held only to copy the record out. A store or
    // removal of the key, of a key above it or below it, and a load, mark the
    // body stale before they return, so the next read sees the change.
    QByteArray statusReply() const;
    QByteArray videoDevicesReply() const;
    // The same bodies, built from the records at this call.
    QByteArray freshStatusReply() const;
    QByteArray freshVideoDevicesReply() const;

    // ---- Time configuration on the host ----
    // Empty when every step was done (or none runs on a development unit);
    // else the step that failed with its reason, what the host holds now and
    // what was not done, as logged. The steps after a failed command are not
    // run; a timesyncd file that cannot be written is reported and the steps
    // go on.
    QString doTimeConfig(const OAITimeConfig& config);
    // Test hook for every store of the process; a null runner restores the
    // real one.
    static void setCommandRunner(CommandRunner runner);
    QString timesyncdConfPath() const;

signals:
    void bankChanged(int deviceIndex, int bankIndex, const OAIBank& value);
    void tileChanged(int deviceIndex, int bankIndex, int tileIndex, const OAITile& value);
    void videoDeviceChanged(int deviceIndex, const OAIVideoDevice& value);
    void settingsChanged(const OAISettings& value);
    void statusChanged(const OAIStatus& value);
    void systemConfigChanged(const OAISystemConfig& value);
    void previewChanged(int absIndex, const QString& data, const QString& timecode);
    void peaksChanged(int absIndex, const OAITileAudioPeaks& value);
    void tileStatusChanged(int absIndex, const OAITileStatus& value);
    void debugChanged(const OAIDebug& value);

private:
    // After load: the values of the file not taken as stored, kept aside and
    // reported.
    void reportUnreadValues();
    // Before the records are read at load: stored values that a request
    // would be refused are taken out (their defaults follow) and lists cut
    // to their bounds, by the request's own rules; logged with the reasons.
    void fitStoredValues();
    // Takes out of a stored time configuration each member the time rules
    // refuse on its own; returns "member: reason" for each.
    QStringList refusedStoredTimeValues(QJsonObject& stored) const;
    // Sets a tile status copy's restarting and audioChannels from its slot.
    void mergeSlotFlags(int absIndex, OAITileStatus& status) const;
    // The slots are taken by the engines' preview threads and the REST
    // handlers at once; std::mutex keeps every hand-over visible to the
    // thread checker (Qt's mutex waits inside its uninstrumented library).
    struct PreviewSlot
    {
        mutable std::mutex lock;
        QString data;
        QString timecode;
        // A picture with the number of readers encoding it; both are only
        // touched under the slot's lock. The pixels are written by the one
        // writer before the picture is stored and after it came back as the
        // spare, so a reader never sees them change.
        struct HeldPicture
        {
            QImage image;
            int readers = 0;
        };
        // The newest picture while it waits to be encoded (none otherwise).
        // Held through a shared pointer, never copied: a reader encodes the
        // very object the slot may drop meanwhile.
        std::shared_ptr<HeldPicture> picture;
        // A picture that is neither waiting nor being read: the next one
        // stored is copied into it.
        std::shared_ptr<HeldPicture> spare;
        QString pictureTimecode;
        int quality = 0;
        uint64_t serial = 0;
    };
    struct PeaksSlot
    {
        mutable std::mutex lock;
        OAITileAudioPeaks value;
    };
    struct StatusSlot
    {
        mutable std::mutex lock;
        OAITileStatus value;
    };

    // One serialised reply and the change count of its key it was built at.
    struct ReplySnapshot
    {
        explicit ReplySnapshot(const QString& keyPath) : key(keyPath) {}
        const QString key;
        // Changes of its key begun and ended; equal while none is under way.
        std::atomic<quint64> started {1};
        std::atomic<quint64> generation {1};
        std::mutex lock; // guards the two below, never held while serialising
        quint64 builtGeneration = 0;
        QByteArray bytes;
    };
    QByteArray snapshotReply(ReplySnapshot& snapshot, QByteArray (RelmoConfig::*build)() const) const;
    void markSnapshotsStale(const QString& keyPath);
    void aboutToChange(const QString& keyPath) override;
    static bool touches(const ReplySnapshot& snapshot, const QString& keyPath);
    void markAllSnapshotsStale();

    bool storeVideoDevices(const QList<OAIVideoDevice>& devices);
    // tileChanged for each tile the given bank record carries (in range),
    // then bankChanged, with the merged records.
    void emitNestedChanges(int device, int bank, const OAIBank& given, const OAIBank& merged);
    bool storeNetDevices(const QList<OAINetDevice>& devices);
    QString unitSerialNumber() const;
    // Checks a time configuration; an empty result means accepted.
    QString refusedTimeValue(const OAITimeConfig& config) const;
    // `output` receives what the command wrote to its error channel (the
    // reason it gives), or why it could not be started.
    static int runCommand(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QMap<QString, QVariant> m_options;
    std::vector<std::unique_ptr<PreviewSlot>> m_previews;
    std::vector<std::unique_ptr<PeaksSlot>> m_peaks;
    std::vector<std::unique_ptr<StatusSlot>> m_statuses;
    // Per slot, when a client last asked for its previews (0: never).
    std::array<std::atomic<int64_t>, kLiveSlots> m_previewWatchedMs{};
    std::array<std::atomic<bool>, kLiveSlots> m_tileRestarting{};
    std::array<std::atomic<int>, kLiveSlots> m_tileAudioChannels{};
    int m_reconfigureTimeoutSecs = 20;
    // The changes that hold the reconfiguring state, and the lock that keeps
    // a count and the stored state it gives together.
    mutable QMutex m_reconfigureLock;
    int m_reconfigureHolds = 0;
    // Serialises every read-modify-write of one key (merges, the reconfigure
    // state, the user agreement); never held while a signal is emitted.
    mutable QMutex m_mergeLock;
    mutable QMutex m_messageLock;
    QString m_timeConfigMessage;
    mutable ReplySnapshot m_statusReply;
    mutable ReplySnapshot m_videoDevicesReply;
    // Last, so that its thread ends before anything else of the store goes.
    std::unique_ptr<zuk::ConfigSaver> m_saver;
};

QJsonArray videoDeviceListAsJsonArray(const QList<OAIVideoDevice>& devices);
void updateOnlySetParams(OAITile& target, const OAITile& source);
void updateOnlySetParams(OAIBank& target, const OAIBank& source);
void updateOnlySetParams(OAIVideoDevice& target, const OAIVideoDevice& source);
QString eulaPath(const RelmoConfig* config);

// The build information compiled into the program: project, version, source
// revision, build date, build time, build machine, build type.
namespace zuk {
namespace relmondi {
const char* const* getBuildInfo();
// The software version shown on the System page: the program version and,
// when built from a git checkout, its "git describe" text in parentheses.
const char* softwareVersion();
}
} // namespace zuk

// The IANA zone of a time-zone display name of the time configuration; empty
// when the name is not in the table (names match exactly, case included).
QString relmoTimeZoneFor(const QString& displayName);
// The display name of the time-zone list for an IANA zone (every name of UTC
// gives the list's UTC entry); the zone itself when the list has none.
QString relmoTimeZoneDisplayName(const QString& zone);
int relmoTimeZoneCount();
// Whether a text is usable as an NTP server: a host name or an IP address.
bool relmoIsHostNameOrAddress(const QString& text);
