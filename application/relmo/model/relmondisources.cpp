#include "relmondisources.h"

#include "engine.h"
#include "ndi.h"
#include "nditext.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <algorithm>

// ---------------------------------------------------------------------------
// The real NDI binding and clocks

NDIlib_find_instance_t RelmoNdiAccess::findCreate()
{
    return zuk::Ndi::findCreate(true, std::string(), std::string());
}

void RelmoNdiAccess::findDestroy(NDIlib_find_instance_t finder)
{
    if (finder)
        zuk::Ndi::findDestroy(finder);
}

std::vector<zuk::NdiSource> RelmoNdiAccess::currentSources(NDIlib_find_instance_t finder)
{
    if (!finder)
        return {};
    return zuk::Ndi::sourceListGet(finder, true, std::string(), std::string());
}

NDIlib_recv_instance_t RelmoNdiAccess::receiveCreate(const zuk::NdiSource& source)
{
    return zuk::Ndi::receiveCreate(source, std::string(), NDIlib_recv_color_format_UYVY_BGRA,
                                   NDIlib_recv_bandwidth_highest, true);
}

int RelmoNdiAccess::receiveConnections(NDIlib_recv_instance_t receiver)
{
    return zuk::Ndi::receiveNumberOfConnections(receiver);
}

NDIlib_frame_type_e RelmoNdiAccess::receiveCapture(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                                   NDIlib_audio_frame_v2_t* audio, uint32_t timeoutMs)
{
    return zuk::Ndi::receiveCapture(receiver, video, audio, nullptr, timeoutMs);
}

void RelmoNdiAccess::receiveFreeVideo(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video)
{
    zuk::Ndi::receiveFreeVideo(receiver, video);
}

void RelmoNdiAccess::receiveFreeAudio(NDIlib_recv_instance_t receiver, NDIlib_audio_frame_v2_t* audio)
{
    zuk::Ndi::receiveFreeAudio(receiver, audio);
}

void RelmoNdiAccess::receiveDestroy(NDIlib_recv_instance_t receiver)
{
    zuk::Ndi::receiveDestroy(receiver);
}

QDateTime RelmoClock::utcNow() const
{
    return QDateTime::currentDateTimeUtc();
}

void RelmoClock::waitWhileRunning(const std::atomic<bool>& running, qint64 ms) const
{
    const qint64 end = monotonicMs() + ms;
    for (qint64 left = ms; left > 0 && running.load(); left = end - monotonicMs())
        QThread::msleep(ulong(std::min<qint64>(left, 50)));
}

qint64 RelmoClock::monotonicMs() const
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// ---------------------------------------------------------------------------
// Discovery, choice of the next probe, sources in use

bool relmoMergeDiscoveredSources(QList<OAISource>& list, const std::vector<zuk::NdiSource>& reported,
                                 const QDateTime& now)
{
    bool changed = false;
    int added = 0;
    // Held in UTC, not local time: it goes out with its Z, as every date-time of a record must.
    const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    QSet<QString> seen;
    for (const zuk::NdiSource& source : reported) {
        const QString name = QString::fromStdString(source.name());
        if (name.isEmpty())
            continue;
        // The runtime naming a source twice in one cycle: the first entry
        // stands.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        const QString url = QString::fromStdString(source.url());
        bool known = false;
        for (OAISource& record : list) {
            if (record.getName() == name) {
                // Stored with every cycle that sees the source (not only with
                // one that adds or drops a record): the list tells when each
                // source was last seen, at most one discovery period ago for
                // a source on the network.
                const bool cameBack = record.is_online_Set() && !record.isOnline() &&
                                      record.getLastSeenTimestamp().msecsTo(now) > kRelmoSourceAbsentMs;
                if (record.getLastSeenTimestamp() != now) {
                    record.setLastSeenTimestamp(now);
                    changed = true;
                }
                // A sender that comes back under its name at another address
                // (a restarted channel, another host) is reached there now;
                // what the last probe found belongs to the old address, so
                // the record is probed again first.
                if (!url.isEmpty() && record.getUrl() != url) {
                    record.setUrl(url);
                    record.setLastMetadataUpdateTimestamp(epoch.addMSecs(added));
                    ++added;
                    changed = true;
                }
                // Back on the network after a cycle or more without it: it
                // answers discovery, so it is online now, and is probed again
                // first for what it sends.
                if (cameBack) {
                    record.setOnline(true);
                    record.setLastMetadataUpdateTimestamp(epoch.addMSecs(added));
                    ++added;
                    changed = true;
                }
                known = true;
                break;
            }
        }
        if (known)
            continue;
        OAISource record;
        record.setName(name);
        record.setUrl(url);
        record.setLastSeenTimestamp(now);
        record.setLastMetadataUpdateTimestamp(epoch.addMSecs(added));
        ++added;
        list.append(record);
        changed = true;
    }
    QList<OAISource> kept;
    for (OAISource& record : list) {
        if (record.getLastSeenTimestamp().secsTo(now) > 44)
            continue;
        // Not on the network now: offline at once, although the record
        // stays listed (with the time it was last seen) until it is 45 s old.
        if (!seen.contains(record.getName()) && (!record.is_online_Set() || record.isOnline())) {
            record.setOnline(false);
            changed = true;
        }
        kept.append(record);
    }
    if (kept.size() != list.size())
        changed = true;
    list = kept;
    return changed;
}

int relmoNextSourceToProbe(const QList<OAISource>& list, const QDateTime& now)
{
    if (list.isEmpty())
        return -1;
    int best = 0;
    qint64 bestAge = 0;
    for (int i = 0; i < list.size(); ++i) {
        const qint64 age = list.at(i).getLastMetadataUpdateTimestamp().msecsTo(now);
        if (age > bestAge) {
            bestAge = age;
            best = i;
        }
    }
    return best;
}

// Only what the probe found goes into the stored record: its last-seen time and
// in-use flag, which other writers keep while the probe runs, are not set back.
bool relmoApplyProbe(QList<OAISource>& list, const OAISource& probed)
{
    for (OAISource& record : list) {
        if (record.getName() != probed.getName())
            continue;
        // Probed at an address the source has left meanwhile: the result
        // says nothing about where it is now.
        if (record.getUrl() != probed.getUrl())
            return false;
        if (probed.is_video_format_Set())
            record.setVideoFormat(probed.getVideoFormat());
        if (probed.is_video_color_space_Set())
            record.setVideoColorSpace(probed.getVideoColorSpace());
        if (probed.is_video_fourcc_Set())
            record.setVideoFourcc(probed.getVideoFourcc());
        if (probed.is_video_frame_type_Set())
            record.setVideoFrameType(probed.getVideoFrameType());
        if (probed.is_audio_present_Set())
            record.setAudioPresent(probed.isAudioPresent());
        if (probed.is_audio_sample_rate_Set())
            record.setAudioSampleRate(probed.getAudioSampleRate());
        if (probed.is_audio_num_channels_Set())
            record.setAudioNumChannels(probed.getAudioNumChannels());
        if (probed.is_audio_num_samples_per_channel_Set())
            record.setAudioNumSamplesPerChannel(probed.getAudioNumSamplesPerChannel());
        record.setOnline(probed.isOnline());
        record.setLastMetadataUpdateTimestamp(probed.getLastMetadataUpdateTimestamp());
        return true;
    }
    return false;
}

bool relmoMarkSourcesInUse(QList<OAISource>& list, const QList<OAIVideoDevice>& devices)
{
    QSet<QString> used;
    for (const OAIVideoDevice& device : devices) {
        if (device.getDirection().getValue() != OAIDirection::DirectionNdiToSdi)
            continue;
        for (const OAIBank& bank : device.getBanks()) {
            for (const OAITile& tile : bank.getTiles()) {
                if (!tile.getNdiSource().isEmpty())
                    used.insert(tile.getNdiSource());
            }
        }
    }
    bool changed = false;
    for (OAISource& record : list) {
        const bool inUse = used.contains(record.getName());
        if (!record.is_in_use_Set() || record.isInUse() != inUse) {
            record.setInUse(inUse);
            changed = true;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// Probe

void relmoProbeSource(RelmoNdiAccess& ndi, const RelmoClock& clock, const std::atomic<bool>& running,
                      OAISource& source)
{
    constexpr qint64 kProbeMs = 2200;
    constexpr uint32_t kCaptureMs = 300;
    const zuk::NdiSource target(source.getName().toStdString(), source.getUrl().toStdString());
    NDIlib_recv_instance_t receiver = ndi.receiveCreate(target);
    const qint64 start = clock.monotonicMs();
    bool connected = false;
    if (!receiver) {
        // Nothing to capture from: the probe still takes its time.
        clock.waitWhileRunning(running, kProbeMs);
    } else {
        bool gotVideo = false, gotAudio = false;
        for (;;) {
            if (!running.load() || clock.monotonicMs() - start >= kProbeMs)
                break;
            if (ndi.receiveConnections(receiver) > 0)
                connected = true;
            NDIlib_video_frame_v2_t video;
            NDIlib_audio_frame_v2_t audio;
            const qint64 captureStart = clock.monotonicMs();
            const NDIlib_frame_type_e type = ndi.receiveCapture(receiver, &video, &audio, kCaptureMs);
            if (type == NDIlib_frame_type_video) {
                source.setVideoFormat(QString::fromStdString(toVideoFormatString(video)));
                source.setVideoColorSpace(QString::fromStdString(zuk::toColorSpaceString(video.FourCC)));
                source.setVideoFourcc(qint32(uint32_t(video.FourCC)));
                source.setVideoFrameType(qint32(video.frame_format_type));
                ndi.receiveFreeVideo(receiver, &video);
                gotVideo = true;
                if (gotAudio)
                    break;
            } else if (type == NDIlib_frame_type_audio) {
                source.setAudioPresent(audio.no_channels > 0);
                source.setAudioSampleRate(audio.sample_rate);
                source.setAudioNumChannels(audio.no_channels);
                source.setAudioNumSamplesPerChannel(audio.no_samples);
                ndi.receiveFreeAudio(receiver, &audio);
                gotAudio = true;
                if (gotVideo)
                    break;
            } else if (gotVideo && gotAudio) {
                break;
            } else if (type == NDIlib_frame_type_error) {
                // A capture that failed at once counts its whole time-out.
                const qint64 left =
                    std::min(qint64(kCaptureMs) - (clock.monotonicMs() - captureStart),
                             kProbeMs - (clock.monotonicMs() - start));
                if (left > 0)
                    clock.waitWhileRunning(running, left);
            }
        }
        ndi.receiveDestroy(receiver);
    }
    source.setOnline(connected);
    source.setLastMetadataUpdateTimestamp(clock.utcNow());
}
