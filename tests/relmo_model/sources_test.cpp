// NDI sources: discovery cycles with ageing, the choice of the next probe,
// sources in use, and the probe of one source through a scripted binding.
#include <gtest/gtest.h>

#include "relmondisources.h"

#include <QJsonArray>
#include <QJsonObject>

#include <deque>
#include <iterator>

namespace {

// A fixed instant keeps every expected time a plain offset from it. It lies on a whole second, so
// cutting a stamp to seconds leaves kNow itself unchanged.
const QDateTime kNow = QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0), Qt::UTC);

// One age fills both stamps: last-seen drives ageing and the metadata stamp drives the choice of
// the next probe. A negative age puts both stamps in the future.
OAISource source(const QString& name, int seenSecondsAgo, const QString& url = "unix:1")
{
    OAISource s;
    s.setName(name);
    s.setUrl(url);
    s.setLastSeenTimestamp(kNow.addSecs(-seenSecondsAgo));
    s.setLastMetadataUpdateTimestamp(kNow.addSecs(-seenSecondsAgo));
    return s;
}

// Reduces a list to its names in list order, so one comparison checks membership, order and the
// absence of duplicates.
QStringList names(const QList<OAISource>& list)
{
    QStringList out;
    for (const OAISource& s : list)
        out.append(s.getName());
    return out;
}

} // namespace

TEST(SourceDiscovery, NewSourcesAreAppendedInRuntimeOrderWithEpochStamps)
{
    QList<OAISource> list{source("HOST (A)", 1)};
    // The reports hold one known name with a new URL, one empty name and one name given twice. The
    // empty name is skipped, and the second "HOST (C)" is ignored, so C keeps "u3" and not "u4".
    const std::vector<zuk::NdiSource> reported = {{"HOST (C)", "u3"}, {"HOST (A)", "changed"}, {"", "u0"},
                                                  {"HOST (B)", "u2"}, {"HOST (C)", "u4"}, {"HOST (D)", "u5"}};
    EXPECT_TRUE(relmoMergeDiscoveredSources(list, reported, kNow));
    EXPECT_EQ(names(list), (QStringList{"HOST (A)", "HOST (C)", "HOST (B)", "HOST (D)"}));
    EXPECT_EQ(list.at(0).getUrl(), "changed") << "a known source follows its live URL";
    EXPECT_EQ(list.at(0).getLastSeenTimestamp(), kNow);
    // Epoch stamps count up in report order over the sources that need a probe: C gets 0 ms, A
    // with its changed URL 1, B 2 and D 3. The skipped empty name and the repeated C use up no
    // number.
    EXPECT_EQ(list.at(0).getLastMetadataUpdateTimestamp().toMSecsSinceEpoch(), 1) << "probed again soon";
    EXPECT_EQ(list.at(1).getUrl(), "u3");
    for (int i = 1; i <= 3; ++i) {
        // Index 1 is C, which was reported before A and so holds 0. B and D sit at indexes 2 and
        // 3, which happen to equal their stamps.
        EXPECT_EQ(list.at(i).getLastMetadataUpdateTimestamp().toMSecsSinceEpoch(), i == 1 ? 0 : i);
        EXPECT_EQ(list.at(i).getLastSeenTimestamp(), kNow);
    }
    // A cycle that only sees the same sources again still changes the list:
    // their last-seen times are the time of this cycle.
    EXPECT_TRUE(relmoMergeDiscoveredSources(list, reported, kNow.addSecs(3)));
    for (const OAISource& s : list)
        EXPECT_EQ(s.getLastSeenTimestamp(), kNow.addSecs(3)) << s.getName().toStdString();
    // Same reports and same time leave nothing to change. This also needs the repeated C to stay
    // ignored: if "u4" replaced "u3" and was then replaced again, the merge would report a change.
    EXPECT_FALSE(relmoMergeDiscoveredSources(list, reported, kNow.addSecs(3))) << "the same cycle again";
}

TEST(SourceDiscovery, AgeingKeeps44AndDrops45Seconds)
{
    struct Case {
        int age;
        bool kept;
    };
    // The limit is exclusive: 44 seconds is still kept, 45 is already dropped. HOST (NEW) with age
    // 0 stays in each case and shows that only the old entry is affected.
    for (const Case c : {Case{0, true}, Case{44, true}, Case{45, false}, Case{300, false}}) {
        QList<OAISource> list{source("HOST (OLD)", c.age), source("HOST (NEW)", 0)};
        // The result is true even where nothing is dropped, because an empty report also turns the
        // listed sources offline.
        EXPECT_TRUE(relmoMergeDiscoveredSources(list, {}, kNow)) << c.age;
        EXPECT_EQ(names(list).contains("HOST (OLD)"), c.kept) << c.age;
        EXPECT_EQ(names(list).last(), "HOST (NEW)");
        // Kept while not reported: offline, with the time it was last seen.
        for (const OAISource& s : list) {
            // Both conditions are needed: the flag has to be set explicitly, since an online value
            // that was never set does not count as marked offline.
            EXPECT_TRUE(s.is_online_Set() && !s.isOnline()) << c.age << s.getName().toStdString();
            EXPECT_EQ(s.getLastSeenTimestamp(), kNow.addSecs(s.getName() == "HOST (OLD)" ? -c.age : 0));
        }
    }
    // A reported source is refreshed first and never aged out.
    QList<OAISource> list{source("HOST (OLD)", 100)};
    // At 100 seconds the source is well over the limit, yet being reported in this cycle gives it
    // the time kNow and keeps its single entry.
    EXPECT_TRUE(relmoMergeDiscoveredSources(list, {{"HOST (OLD)", "unix:1"}}, kNow));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).getLastSeenTimestamp(), kNow);
}

// Discovery every 3 s on a list stored between cycles (whole seconds, as the
// store keeps date-times): when each source was last seen, offline as soon as
// it is off the network, online again at the first cycle that sees it back;
// a source that is listed but did not answer its probe stays offline.
TEST(SourceDiscovery, LastSeenAndOnlineFollowTheCycles)
{
    // Mimics a round trip through the store by cutting the last-seen time to whole seconds, so
    // 12:00:03.100 comes back as 12:00:03. The list is taken by value and the caller's list keeps
    // its milliseconds.
    const auto stored = [](QList<OAISource> list) {
        for (OAISource& s : list) {
            const QDateTime t = s.getLastSeenTimestamp();
            s.setLastSeenTimestamp(QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch(), Qt::UTC));
        }
        return list;
    };
    const zuk::NdiSource cam("HOST (CAM)", "unix:cam");
    const zuk::NdiSource mute("HOST (MUTE)", "unix:mute");
    // One row is one discovery cycle: what the network reports, then what CAM must look like
    // afterwards. MUTE is reported in all rows, so it needs no columns of its own.
    struct Cycle {
        std::vector<zuk::NdiSource> reported;
        bool camOnline;        // expected after the cycle (not marked offline)
        qint64 camSeenAtMs;    // expected last-seen time of CAM, ms after kNow
    };
    // Cycles at 0, 3.1, 6.2, ... s (a cycle takes a little more than its pause).
    const Cycle cycles[] = {
        {{cam, mute}, true, 0},
        {{cam, mute}, true, 3100},
        {{mute}, false, 3100},     // CAM left: offline at once, its time kept
        {{mute}, false, 3100},
        {{cam, mute}, true, 12400},  // back: online at the first cycle that sees it
        {{cam, mute}, true, 15500},
    };
    QList<OAISource> list;
    for (size_t i = 0; i < std::size(cycles); ++i) {
        // Cycle i runs at i times 3100 ms, so the return of CAM at index 4 falls on 12400 ms. Its
        // last sighting was at 3100 ms, a gap far below the 45 seconds that would drop it.
        const QDateTime now = kNow.addMSecs(qint64(i) * 3100);
        // Each cycle works on the stored form of the previous result, so the merge has to cope
        // with last-seen times that lost up to 999 ms.
        QList<OAISource> copy = stored(list);
        if (i == 1) {
            // Probes: CAM answered, MUTE did not.
            copy[0].setOnline(true);
            // This answer has to survive the later merges: being reported again must not turn a
            // source online when it was listed and reported all along.
            copy[1].setOnline(false);
        }
        EXPECT_TRUE(relmoMergeDiscoveredSources(copy, cycles[i].reported, now)) << i;
        list = copy;
        // The checks below index the list, so a wrong size or order has to end the test here. CAM
        // stays at index 0 during its absence and does not move when it returns.
        ASSERT_EQ(names(list), (QStringList{"HOST (CAM)", "HOST (MUTE)"})) << i;
        const OAISource& c = list.at(0);
        // Offline means set and false. In the first cycle no probe has run yet, and CAM then only
        // has to be not marked offline.
        EXPECT_EQ(c.is_online_Set() && !c.isOnline(), !cycles[i].camOnline) << i;
        // The stored time may lie up to 999 ms before the exact one but not after it. For an
        // expected 3100 ms the stored value is 3000 ms, a distance of 100. Cutting it again in
        // later cycles changes nothing more.
        EXPECT_LE(stored({c}).at(0).getLastSeenTimestamp().msecsTo(kNow.addMSecs(cycles[i].camSeenAtMs)), 999) << i;
        EXPECT_GE(stored({c}).at(0).getLastSeenTimestamp().msecsTo(kNow.addMSecs(cycles[i].camSeenAtMs)), 0) << i;
        // MUTE is compared with the exact time, because the list holds the merge result before it
        // is cut to seconds for the next cycle.
        EXPECT_EQ(list.at(1).getLastSeenTimestamp(), now) << i;
        if (i >= 1) {
            EXPECT_FALSE(list.at(1).isOnline()) << i << ": listed all along, no answer to its probe";
        }
    }
    // CAM came back: probed before MUTE for what it sends now.
    EXPECT_EQ(relmoNextSourceToProbe(list, kNow.addSecs(20)), 0);
}

TEST(SourceMetadata, OldestFirstNewOnesInListOrder)
{
    // B and C are equally old at 30 seconds, and the tie goes to the one listed first, index 1.
    QList<OAISource> list{source("A", 10), source("B", 30), source("C", 30)};
    EXPECT_EQ(relmoNextSourceToProbe(list, kNow), 1);
    // One millisecond decides here: C has stamp 1 and A has 0, so A is the older. Discovery relies
    // on this when it numbers new sources 0, 1, 2 and so on.
    list[2].setLastMetadataUpdateTimestamp(QDateTime::fromMSecsSinceEpoch(1));
    list[0].setLastMetadataUpdateTimestamp(QDateTime::fromMSecsSinceEpoch(0));
    EXPECT_EQ(relmoNextSourceToProbe(list, kNow), 0);
    // Both ages are negative, -5 and -1. The larger one belongs to index 1, yet index 0 is
    // expected, so ages below zero are not compared with each other.
    QList<OAISource> future{source("A", -5), source("B", -1)};
    EXPECT_EQ(relmoNextSourceToProbe(future, kNow), 0) << "no age above 0: the first";
    // An empty list gives -1, which a caller has to check before using the result as an index.
    EXPECT_EQ(relmoNextSourceToProbe({}, kNow), -1);
}

TEST(SourceMetadata, InUseFollowsTheNdiToSdiTiles)
{
    // Builds a device from JSON with a single bank, one tile for each given source name. An empty
    // name makes a tile with no source chosen.
    const auto device = [](const char* direction, const QStringList& sources) {
        QJsonArray tiles;
        for (const QString& s : sources)
            tiles.append(QJsonObject{{"ndiSource", s}});
        OAIVideoDevice d;
        d.fromJsonObject(QJsonObject{{"direction", direction},
                                     {"banks", QJsonArray{QJsonObject{{"tiles", tiles}}}}});
        return d;
    };
    // The first device names a listed source but runs in the other direction, so it must not
    // count. The second adds an empty tile and a name that is not in the list, and both have to be
    // passed over.
    QList<OAIVideoDevice> devices{device("DirectionSdiToNdi", {"H (SDI ONLY)"}),
                                  device("DirectionNdiToSdi", {"H (A)", "", "H (MISSING)"})};
    QList<OAISource> list{source("H (A)", 0), source("H (SDI ONLY)", 0), source("h (a)", 0)};
    EXPECT_TRUE(relmoMarkSourcesInUse(list, devices));
    EXPECT_TRUE(list.at(0).isInUse());
    EXPECT_FALSE(list.at(1).isInUse());
    EXPECT_FALSE(list.at(2).isInUse()) << "names match exactly";
    EXPECT_FALSE(relmoMarkSourcesInUse(list, devices)) << "nothing changed";
    // Moving the tile to another source has to clear the old mark as well as set the new one,
    // because the marks are worked out afresh from the devices given.
    devices[1] = device("DirectionNdiToSdi", {"H (SDI ONLY)"});
    EXPECT_TRUE(relmoMarkSourcesInUse(list, devices));
    EXPECT_FALSE(list.at(0).isInUse());
}

namespace {

// A scripted NDI binding: each capture takes the next scripted frame type and
// advances the clock by the time-out when nothing comes.
class ScriptedNdi : public RelmoNdiAccess, public RelmoClock
{
public:
    // Makes receiveCreate return null, the case where no receiver can be had.
    bool refuseReceiver = false;
    std::deque<NDIlib_frame_type_e> script;
    int connections = 1;
    // Records creation, frees and destruction in order, so a test can compare the whole life of
    // the receiver. Captures are counted separately and do not appear here.
    QStringList calls;
    // Milliseconds since kNow, shared by the wall clock and the monotonic clock. It is mutable
    // because the const waitWhileRunning moves it forward; no test really sleeps.
    mutable qint64 now = 0;
    int captures = 0;

    NDIlib_recv_instance_t receiveCreate(const zuk::NdiSource& source) override
    {
        calls.append("create " + QString::fromStdString(source.name()));
        // The address of the member serves as an opaque handle. It is only compared in check() and
        // not read through.
        return refuseReceiver ? nullptr : reinterpret_cast<NDIlib_recv_instance_t>(&handle);
    }
    int receiveConnections(NDIlib_recv_instance_t r) override
    {
        check(r);
        return connections;
    }
    NDIlib_frame_type_e receiveCapture(NDIlib_recv_instance_t r, NDIlib_video_frame_v2_t* v,
                                       NDIlib_audio_frame_v2_t* a, uint32_t timeoutMs) override
    {
        check(r);
        ++captures;
        if (script.empty()) {
            // An exhausted script behaves like a silent source: the capture uses up its whole
            // time-out.
            now += timeoutMs;
            return NDIlib_frame_type_none;
        }
        const NDIlib_frame_type_e type = script.front();
        script.pop_front();
        // A scripted entry costs 20 ms whatever its type, including a scripted none or error, so
        // those return long before the time-out.
        now += 20;
        if (type == NDIlib_frame_type_video) {
            *v = NDIlib_video_frame_v2_t();
            v->xres = 1920;
            v->yres = 1080;
            v->FourCC = NDIlib_FourCC_video_type_UYVY;
            // 60000/1001 is about 59.94 frames per second.
            v->frame_rate_N = 60000;
            v->frame_rate_D = 1001;
            v->frame_format_type = NDIlib_frame_format_type_progressive;
        } else if (type == NDIlib_frame_type_audio) {
            *a = NDIlib_audio_frame_v2_t();
            a->sample_rate = 48000;
            a->no_channels = 2;
            a->no_samples = 800;
        }
        return type;
    }
    void receiveFreeVideo(NDIlib_recv_instance_t r, NDIlib_video_frame_v2_t*) override { check(r), calls.append("free video"); }
    void receiveFreeAudio(NDIlib_recv_instance_t r, NDIlib_audio_frame_v2_t*) override { check(r), calls.append("free audio"); }
    void receiveDestroy(NDIlib_recv_instance_t r) override { check(r), calls.append("destroy"); }
    QDateTime utcNow() const override { return kNow.addMSecs(now); }
    qint64 monotonicMs() const override { return now; }
    // Jumps over the whole wait at once if the flag is set at the call. With the flag cleared no
    // time passes, which lets a test see that stopping does not wait.
    void waitWhileRunning(const std::atomic<bool>& running, qint64 ms) const override
    {
        if (running.load())
            now += ms;
    }

private:
    // Each receiver call must carry the handle that receiveCreate gave out. The pointers are
    // compared as void*, so a null or foreign handle fails the test.
    void check(NDIlib_recv_instance_t r) { EXPECT_EQ(static_cast<void*>(r), static_cast<void*>(&handle)); }
    int handle = 0;
};

} // namespace

TEST(SourceMetadata, ProbeEndsWhenVideoAndAudioHaveArrived)
{
    // One object plays both the binding and the clock, which is why it is passed twice to the
    // probe: captures then move the same time that the probe measures.
    ScriptedNdi ndi;
    // The probe has both kinds after the fourth entry and must leave the fifth untaken. Two videos
    // come first, so a repeated kind does not end it.
    ndi.script = {NDIlib_frame_type_none, NDIlib_frame_type_video, NDIlib_frame_type_video, NDIlib_frame_type_audio,
                  NDIlib_frame_type_video};
    std::atomic<bool> running{true};
    OAISource s = source("HOST (CAM)", 0);
    relmoProbeSource(ndi, ndi, running, s);
    // Each captured frame is freed before the receiver is destroyed. Only two videos are freed,
    // which shows that the third was not fetched.
    EXPECT_EQ(ndi.calls, (QStringList{"create HOST (CAM)", "free video", "free video", "free audio", "destroy"}));
    EXPECT_TRUE(s.isOnline());
    EXPECT_EQ(s.getVideoColorSpace(), "UYVY");
    // The four characters packed with the first in the lowest byte: U 0x55, Y 0x59, V 0x56, Y 0x59
    // give 0x59565955, which is 1498831189.
    EXPECT_EQ(s.getVideoFourcc(), 1498831189);
    EXPECT_EQ(s.getVideoFrameType(), 1);
    EXPECT_FALSE(s.getVideoFormat().isEmpty());
    EXPECT_TRUE(s.isAudioPresent());
    EXPECT_EQ(s.getAudioSampleRate(), 48000);
    EXPECT_EQ(s.getAudioNumChannels(), 2);
    EXPECT_EQ(s.getAudioNumSamplesPerChannel(), 800);
    // The stamp is the time at the end of the probe. Four captures of 20 ms put it at kNow plus 80
    // ms.
    EXPECT_EQ(s.getLastMetadataUpdateTimestamp(), ndi.utcNow());
}

TEST(SourceMetadata, ProbeOfASilentSourceEndsAfterItsTimeAndKeepsOldValues)
{
    ScriptedNdi ndi;
    ndi.connections = 0;
    ndi.script = {NDIlib_frame_type_video};
    std::atomic<bool> running{true};
    OAISource s = source("HOST (VIDEO ONLY)", 0);
    // Differs from the 48000 that a scripted audio frame would bring, so the value can only
    // survive if the probe leaves fields alone for which no frame came.
    s.setAudioSampleRate(44100);
    relmoProbeSource(ndi, ndi, running, s);
    EXPECT_GE(ndi.now, 2200);
    // The time is checked between captures, so one that starts just before 2200 ms may run over by
    // its time-out of up to 300 ms, and the scripted video adds 20.
    EXPECT_LT(ndi.now, 2200 + 300 + 20);
    EXPECT_FALSE(s.isOnline());
    EXPECT_EQ(s.getAudioSampleRate(), 44100);
    EXPECT_EQ(ndi.calls.last(), "destroy");
}

TEST(SourceMetadata, RefusedReceiverProbeTakesItsTimeWithoutCalls)
{
    ScriptedNdi ndi;
    ndi.refuseReceiver = true;
    std::atomic<bool> running{true};
    OAISource s = source("HOST (GONE)", 0);
    relmoProbeSource(ndi, ndi, running, s);
    // With no receiver there is nothing to capture from or destroy, so creation is the only call.
    EXPECT_EQ(ndi.calls, QStringList{"create HOST (GONE)"});
    EXPECT_EQ(ndi.now, 2200) << "the probe lasts its full time";
    EXPECT_FALSE(s.isOnline());
    // A failed probe still moves the stamp. As the oldest stamp is probed first, a source that
    // kept its old one would be chosen again and again ahead of the others.
    EXPECT_EQ(s.getLastMetadataUpdateTimestamp(), kNow.addMSecs(2200));

    // Stopping the model does not wait for the probe's time.
    ScriptedNdi stopped;
    stopped.refuseReceiver = true;
    // With the flag already cleared, the same refused receiver leads to no wait at all.
    std::atomic<bool> off{false};
    relmoProbeSource(stopped, stopped, off, s);
    EXPECT_EQ(stopped.now, 0);
}

TEST(SourceMetadata, FailingCapturesCountTheirTimeOut)
{
    ScriptedNdi ndi;
    // More errors than a paced probe can use up. A loop without pauses would run through all 100
    // in 2000 ms.
    ndi.script.assign(100, NDIlib_frame_type_error);  // each fails after 20 ms
    std::atomic<bool> running{true};
    OAISource s = source("HOST (BROKEN)", 0);
    relmoProbeSource(ndi, ndi, running, s);
    EXPECT_EQ(ndi.now, 2200);
    // Each failure takes 20 ms and the rest of its 300 ms is waited out. Seven rounds reach 2100
    // ms; the eighth fails at 2120 and waits only the remaining 80, which ends exactly at 2200.
    EXPECT_EQ(ndi.captures, 8) << "one capture per 300 ms, not a spin";
    EXPECT_EQ(ndi.calls.last(), "destroy");
}

TEST(SourceMetadata, ProbeStopsWithTheRunningFlag)
{
    ScriptedNdi ndi;
    std::atomic<bool> running{false};
    OAISource s = source("HOST (CAM)", 0);
    relmoProbeSource(ndi, ndi, running, s);
    // The cleared flag does not prevent the receiver from being created, so it has to be destroyed
    // even though no capture was made.
    EXPECT_EQ(ndi.calls, (QStringList{"create HOST (CAM)", "destroy"}));
}

TEST(SourceDiscovery, ASourceReannouncedAtANewAddressIsProbedThere)
{
    // A channel switched off and on again announces its name at a new
    // address; the record follows it, and a probe of the dead address that
    // ends meanwhile does not mark the live source offline.
    QList<OAISource> list{source("HOST (HD CH 02)", 1, "unix:old")};
    list[0].setOnline(true);
    list[0].setLastMetadataUpdateTimestamp(kNow.addSecs(-1));
    // A copy taken while the record still had the old URL stands for a probe in flight, which then
    // ends without an answer.
    OAISource probedAtOldAddress = list.at(0);
    probedAtOldAddress.setOnline(false);
    probedAtOldAddress.setLastMetadataUpdateTimestamp(kNow);

    EXPECT_TRUE(relmoMergeDiscoveredSources(list, {{"HOST (HD CH 02)", "unix:new"}}, kNow));
    EXPECT_EQ(list.at(0).getUrl(), "unix:new");
    // The changed URL put the stamp back to the epoch, so this source goes before the other one,
    // whose stamp is only a second old.
    EXPECT_EQ(relmoNextSourceToProbe(list + QList<OAISource>{source("HOST (OTHER)", 1)}, kNow), 0);
    EXPECT_FALSE(relmoMergeDiscoveredSources(list, {{"HOST (HD CH 02)", "unix:new"}}, kNow)) << "no change twice";
    EXPECT_FALSE(relmoMergeDiscoveredSources(list, {{"HOST (HD CH 02)", ""}}, kNow)) << "an empty URL is no address";
    EXPECT_EQ(list.at(0).getUrl(), "unix:new");

    // The result is matched by URL as well as by name: "unix:old" no longer fits the record, so
    // neither the offline flag nor the new stamp is taken over.
    EXPECT_FALSE(relmoApplyProbe(list, probedAtOldAddress));
    EXPECT_TRUE(list.at(0).isOnline());
    EXPECT_EQ(list.at(0).getLastMetadataUpdateTimestamp().toMSecsSinceEpoch(), 0) << "still waits for its probe";

    ScriptedNdi ndi;
    ndi.script = {NDIlib_frame_type_video, NDIlib_frame_type_audio};
    std::atomic<bool> running{true};
    // This copy is taken after the merge and carries the new URL, so its result may be applied.
    OAISource probed = list.at(0);
    relmoProbeSource(ndi, ndi, running, probed);
    ASSERT_EQ(ndi.calls.first(), "create HOST (HD CH 02)");
    // The two sides are made to disagree on purpose: the probe's copy says in use, the list says
    // not. Only the fields a probe finds out may be copied back.
    probed.setInUse(true);  // the probe's copy is older than the list's own fields
    list[0].setInUse(false);
    EXPECT_TRUE(relmoApplyProbe(list, probed));
    EXPECT_TRUE(list.at(0).isOnline());
    EXPECT_EQ(list.at(0).getAudioSampleRate(), 48000);
    EXPECT_FALSE(list.at(0).getVideoFormat().isEmpty());
    EXPECT_FALSE(list.at(0).isInUse()) << "inUse stays the list's";
    EXPECT_EQ(list.at(0).getLastMetadataUpdateTimestamp(), ndi.utcNow());

    // A name that is not in the list is refused and does not bring the source back as a new entry.
    OAISource gone = probed;
    gone.setName("HOST (GONE)");
    EXPECT_FALSE(relmoApplyProbe(list, gone)) << "a dropped source's probe is dropped";
}
