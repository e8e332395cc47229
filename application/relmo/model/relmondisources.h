#pragma once

// The NDI sources on the network as the store keeps them ("sources"): the
// discovery cycle that adds newly seen sources and ages out vanished ones,
// the metadata probe of one source, the choice of the next source to probe
// and the marking of the sources that NDI-to-SDI tiles use.
//
// The tasks reach the NDI runtime and the clocks through RelmoNdiAccess and
// RelmoClock, which tests replace.

#include "OAISource.h"
#include "OAIVideoDevice.h"
#include "ndi_lib.h"
#include "ndisource.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace OpenAPI;

// The NDI binding as the discovery and metadata tasks use it.
class RelmoNdiAccess
{
public:
    virtual ~RelmoNdiAccess() = default;
    virtual NDIlib_find_instance_t findCreate();
    virtual void findDestroy(NDIlib_find_instance_t finder);
    virtual std::vector<zuk::NdiSource> currentSources(NDIlib_find_instance_t finder);
    virtual NDIlib_recv_instance_t receiveCreate(const zuk::NdiSource& source);
    virtual int receiveConnections(NDIlib_recv_instance_t receiver);
    virtual NDIlib_frame_type_e receiveCapture(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                               NDIlib_audio_frame_v2_t* audio, uint32_t timeoutMs);
    virtual void receiveFreeVideo(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video);
    virtual void receiveFreeAudio(NDIlib_recv_instance_t receiver, NDIlib_audio_frame_v2_t* audio);
    virtual void receiveDestroy(NDIlib_recv_instance_t receiver);
};

// Wall clock (UTC) and a monotonic millisecond clock.
class RelmoClock
{
public:
    virtual ~RelmoClock() = default;
    virtual QDateTime utcNow() const;
    virtual qint64 monotonicMs() const;
    // Waits `ms` milliseconds of monotonicMs(), less when `running` turns
    // false (looked at every 50 ms at most).
    virtual void waitWhileRunning(const std::atomic<bool>& running, qint64 ms) const;
};

// The discovery task's period, and the age of a last-seen time from which a
// source counts as having been off the network for a cycle or more (one
// period, the whole seconds the store keeps and some delay).
constexpr qint64 kRelmoDiscoveryPeriodMs = 3000;
constexpr qint64 kRelmoSourceAbsentMs = kRelmoDiscoveryPeriodMs + 2000;

// One discovery cycle on a working copy of the list: the reported sources
// (name, URL) refresh their last-seen time or add records; a known name
// reported at another URL takes that URL and is probed next; a known name
// that was off the network for a cycle or more and offline is online again
// and probed next; a record not reported is offline at once and dropped once
// its last-seen time is 45 s or more before `now`. True when the copy
// changed in any way (so the caller stores it: the last-seen times with it).
bool relmoMergeDiscoveredSources(QList<OAISource>& list, const std::vector<zuk::NdiSource>& reported,
                                 const QDateTime& now);

// The index of the source to probe next: the greatest age of its last
// metadata update, the earliest in the list among equals; 0 when no age is
// above 0. -1 for an empty list.
int relmoNextSourceToProbe(const QList<OAISource>& list, const QDateTime& now);

// Puts the result of a probe into the stored list: the probe's own fields
// (video, audio, online, last metadata update) of the record of that name,
// only while it still has the URL that was probed; the name, URL, last-seen
// time and `inUse` stay those of the list. True when the list changed.
bool relmoApplyProbe(QList<OAISource>& list, const OAISource& probed);

// Sets `inUse` of every record from the tiles of the NDI-to-SDI cards; true
// when a value changed or was not set before.
bool relmoMarkSourcesInUse(QList<OAISource>& list, const QList<OAIVideoDevice>& devices);

// Probes one source with a short-lived receiver (at most about 2.2 s plus one
// capture time-out) and writes what it found into the record. The probe lasts
// its full 2.2 s unless both a picture and sound arrived (or `running` turned
// false): a receiver the runtime refuses to create, and captures that fail at
// once, are waited out on the clock, so that probing one bad source again and
// again does not spin.
void relmoProbeSource(RelmoNdiAccess& ndi, const RelmoClock& clock, const std::atomic<bool>& running,
                      OAISource& source);
