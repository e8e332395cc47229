// Host figures of the engines (processor loads, network drops and errors,
// wall-clock time) and the helpers that map NDI frame descriptions onto the
// card's video formats.
#include <ifaddrs.h>
#include <linux/if_link.h>
#include <netpacket/packet.h>
#include <sys/times.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine.h"
#include "kdr7enumstrings.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"
#include "system/zukdebug.h"

QVariant Engine::CpuNumCores()
{
    // Asked once and kept for the life of the process, so processors that go on or off line later
    // are not noticed. A failed query counts as 1, which keeps the division in
    // CpuUsageCurrentProcess away from zero.
    static const long cores = sysconf(_SC_NPROCESSORS_ONLN) > 0 ? sysconf(_SC_NPROCESSORS_ONLN) : 1;
    return QVariant::fromValue<long>(cores);
}

// Load of this process since the previous call for the same channel, as a share of all cores. The
// answer is an empty QVariant when there is no earlier reading or the counters did not advance
// properly.
QVariant Engine::CpuUsageCurrentProcess(int ch)
{
    EngineChannel& c = mChannel[ch];
    struct tms t;
    const int64_t clock = int64_t(times(&t));
    const int64_t user = int64_t(t.tms_utime);
    const int64_t system = int64_t(t.tms_stime);
    QVariant answer;
    if (c.prevClock >= 0 && clock > c.prevClock && user >= c.prevUser && system >= c.prevSystem) {
        const double cores = double(CpuNumCores().value<long>());
        // times() gives elapsed and processor time in the same clock ticks, so no conversion is
        // needed: 200 ticks used within 100 elapsed on 8 cores are 25 percent.
        const double load =
            double((user + system) - (c.prevUser + c.prevSystem)) / double(clock - c.prevClock) / cores * 100.0;
        answer = QVariant(load);
    }
    // Stored even when there was no answer, so that the next call has a fresh reading to start
    // from.
    c.prevClock = clock;
    c.prevUser = user;
    c.prevSystem = system;
    return answer;
}

QVariant Engine::CpuUsageTotal(int ch)
{
    EngineChannel& c = mChannel[ch];
    QList<QByteArray> lines;
    if (!LinuxReadFileContents(mProcStatPath, lines, true) || lines.isEmpty())
        return QVariant();
    QList<QByteArray> items = lines.first().simplified().split(' ');
    // The label and at least four counters are needed, because the idle counter is the fourth.
    if (items.size() < 5)
        return QVariant();
    items.removeFirst();
    uint64_t total = 0;
    uint64_t idle = 0;
    for (int i = 0; i < items.size(); ++i) {
        bool ok = false;
        const uint64_t v = items[i].toULongLong(&ok);
        if (!ok)
            return QVariant();
        total += v;
        // In the "cpu" line of /proc/stat the counters start with user, nice, system and idle.
        // Waiting for I/O is a later one and so counts as load here.
        if (i == 3)
            idle = v;
    }
    if (total == 0)
        return QVariant();
    QVariant answer;
    // Counters that did not move (or went back) give no load instead of a division by zero.
    if (total > c.prevTotal && idle >= c.prevIdle) {
        // If the total rose by 400 and idle by 300, the load is (1 - 300 / 400) * 100 = 25
        // percent.
        const double load = (1.0 - double(idle - c.prevIdle) / double(total - c.prevTotal)) * 100.0;
        answer = QVariant(float(load));
    }
    c.prevIdle = idle;
    c.prevTotal = total;
    return answer;
}

// Empties `lines` first, so a failure never leaves the lines of an earlier file. It also answers
// false when reading stops before the end; the lines read until then stay in the list. Untrimmed
// lines keep their line break.
bool Engine::LinuxReadFileContents(const QString& path, QList<QByteArray>& lines, bool trim)
{
    lines.clear();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.isEmpty())
            break;
        lines.append(trim ? line.trimmed() : line);
    }
    return file.atEnd();
}

int Engine::GetNetworkStatus(int ch)
{
    // Asked with every frame's status: the interfaces are read with the first
    // and then every 50th (a netlink dump each time). The count is the
    // figure's own, not the channel's frame counter: that counter stands
    // still while no frames go out (at 0 before the first), and every status
    // would then read the interfaces.
    EngineChannel& c = mChannel[ch];
    // The 0 for a skipped call means no failure, not new figures; c.net keeps those of the last
    // reading.
    if (c.netCounter++ % 50 != 0)
        return 0;
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        ZUK_REPORT(44, ZUK_DebugSeverity_Error, "GetNetworkStatus failed (%d)\n", ch);
        return 1;
    }
    for (struct ifaddrs* a = list; a; a = a->ifa_next) {
        // The link counters hang on the AF_PACKET entry of an interface. Its entries for other
        // address families are passed over, as their ifa_data is not this structure.
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_PACKET || a->ifa_data == nullptr ||
            a->ifa_name == nullptr)
            continue;
        // Index of the first of four figures: eno1 fills 0 to 3 and eno2 fills 4 to 7. An
        // interface that is not listed leaves its figures as they were.
        int base = -1;
        if (strncmp(a->ifa_name, "eno1", 4) == 0)
            base = 0;
        else if (strncmp(a->ifa_name, "eno2", 4) == 0)
            base = 4;
        if (base < 0)
            continue;
        const auto* s = static_cast<const struct rtnl_link_stats*>(a->ifa_data);
        c.net[base + 0] = int64_t(s->rx_dropped);
        c.net[base + 1] = int64_t(s->tx_dropped);
        c.net[base + 2] = int64_t(s->rx_errors);
        c.net[base + 3] = int64_t(s->tx_errors);
    }
    freeifaddrs(list);
    return 0;
}

long Engine::GetSystemRealTime()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // Milliseconds of wall-clock time, which can jump when the clock is set. EngineSplitEpoc
    // counts in 100 ns units, so this value does not fit there unconverted.
    return long(ts.tv_sec) * 1000 + long(ts.tv_nsec) / 1000000;
}

// Splits a time in 100 ns units. At rate 30, 36615000000 is one hour with 615000000 left, then 1
// minute, 1 second and 5000000 left, which at 333333 a frame is frame 15.
EngineEpocTimecode EngineSplitEpoc(long time, unsigned long rate)
{
    const long day = 864000000000L;
    const long hour = 36000000000L;
    EngineEpocTimecode tc;
    tc.days = time / day;
    tc.hours = (time % day) / hour;
    const long r = (time % day) % hour;
    tc.minutes = r / 600000000L;
    tc.seconds = (r % 600000000L) / 10000000L;
    long d;
    // 29 and 23 are the whole parts of the fractional rates and take the frame length of 30 and
    // 24; the plain division would give 344827 for 29.
    if (rate == 29)
        d = 333333;
    else if (rate == 23)
        d = 416666;
    else
        // Never a division by zero: a rate of 0 counts whole seconds, one
        // above ten million single 100 ns steps.
        d = rate ? std::max(1L, long(10000000UL / rate)) : 10000000L;
    tc.frames = ((r % 600000000L) % 10000000L) / d;
    return tc;
}

void Engine::PrintEpocToTimecode(long time, unsigned long rate)
{
    const EngineEpocTimecode tc = EngineSplitEpoc(time, rate);
    // Goes to standard output and not to the debug log, so no debug group switches it off. The
    // flush makes it appear at once when the output is piped.
    printf("ts=%ld  tc=%d:%d:%d:%d:%d\n", time, int(tc.days), int(tc.hours), int(tc.minutes), int(tc.seconds),
           int(tc.frames));
    fflush(stdout);
}

// ------------------------------------------------------- NDI-format helpers

KDR7FrameRate kdr7FrameRate(const NDIlib_video_frame_v2_t& frame)
{
    if (frame.frame_rate_D <= 0)
        return KDR7_FRAMERATE_UNKNOWN;
    const float x = float(frame.frame_rate_N) / float(frame.frame_rate_D);
    // The tests run from slow to fast and each relies on those before it, so their order matters.
    // The upper bounds are exclusive, which separates fractional from whole rates: 30000/1001 is
    // below 30 and gives 4, while 30/1 gives 3.
    if (x < 14)
        return KDR7FrameRate(6);
    if (x > 14 && x < 15)
        return KDR7FrameRate(14);
    if (x < 16)
        return KDR7FrameRate(13);
    if (x > 23 && x < 24)
        return KDR7FrameRate(7);
    // Also takes the rates from 16 to 23 that passed the tests above, along with 24 itself.
    if (x < 25)
        return KDR7FrameRate(6);
    if (x < 26)
        return KDR7FrameRate(5);
    if (x < 30)
        return KDR7FrameRate(4);
    if (x < 31)
        return KDR7FrameRate(3);
    if (x < 48)
        return KDR7FrameRate(10);
    if (x < 50)
        return KDR7FrameRate(9);
    if (x < 51)
        return KDR7FrameRate(8);
    if (x < 60)
        return KDR7FrameRate(2);
    if (x < 61)
        return KDR7FrameRate(1);
    if (x > 118 && x < 120)
        return KDR7FrameRate(12);
    if (x < 122)
        return KDR7FrameRate(11);
    return KDR7_FRAMERATE_UNKNOWN;
}

KDR7Standard kdr7VideoStandard(const NDIlib_video_frame_v2_t& frame)
{
    const unsigned rate = unsigned(kdr7FrameRate(frame));
    // In terms of kdr7FrameRate these values are all rates from 31 up to below 122. Only the
    // heights from 2160 to 4319 make use of it.
    const bool high = rate == 1 || rate == 2 || (rate >= 8 && rate <= 12);
    const bool progressive = frame.frame_format_type == NDIlib_frame_format_type_progressive;
    const int y = frame.yres;
    const int x = frame.xres;
    // Each limit is the last line before the next size, so a height in between falls to the
    // smaller one: 719 gives 3 and 720 gives 1.
    if (y <= 525)
        return KDR7Standard(2);
    if (y <= 719)
        return KDR7Standard(3);
    if (y <= 1079)
        return KDR7Standard(1);
    if (y <= 2159) {
        if (x <= 2047)
            return KDR7Standard(progressive ? 4 : 0);
        return KDR7Standard(progressive ? 6 : 7);
    }
    if (y <= 4319) {
        // A progressive 3840x2160 picture gives 10 at 60 frames and 8 at 30; an interlaced one
        // gives 14 at either rate.
        if (x <= 4095)
            return KDR7Standard(progressive ? (high ? 10 : 8) : 14);
        return KDR7Standard(progressive ? (high ? 11 : 9) : 15);
    }
    return KDR7Standard(x <= 8191 ? 12 : 13);
}

KDR7VideoFormat kdr7VideoFormat(const NDIlib_video_frame_v2_t& frame)
{
    const KDR7FrameRate rate = kdr7FrameRate(frame);
    const KDR7Standard standard = kdr7VideoStandard(frame);
    // The first format that agrees in rate, size and standard wins, so the order of the
    // enumeration decides between equals. Formats numbered above 414 are not found unless this
    // bound is raised.
    for (uint32_t f = 1; f <= 414; ++f) {
        const auto format = KDR7VideoFormat(f);
        if (IsPSF(format) || GetKDR7FrameRateFromVideoFormat(format) != rate)
            continue;
        if (int(GetDisplayHeight(format)) != frame.yres || int(GetDisplayWidth(format)) != frame.xres)
            continue;
        if (GetKDR7StandardFromVideoFormat(format) != standard)
            continue;
        return format;
    }
    return KDR7_FORMAT_UNKNOWN;
}

void replace(std::string& text, const std::string& from, const std::string& to)
{
    // An empty search text is found at every position, and the loop below would not end.
    if (from.empty())
        return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Goes on behind the inserted text, so a `to` that contains `from` is not replaced again.
        at += to.size();
    }
}

// Tries the name of an exact card format, then the standard with its rate, and last the bare
// numbers of the frame.
std::string toVideoFormatString(const NDIlib_video_frame_v2_t& frame)
{
    const KDR7VideoFormat format = kdr7VideoFormat(frame);
    if (format != KDR7_FORMAT_UNKNOWN) {
        const std::string name = KDR7VideoFormatToString(format, true);
        if (name != "Unknown")
            return name;
    }
    const KDR7FrameRate rate = kdr7FrameRate(frame);
    const KDR7Standard standard = kdr7VideoStandard(frame);
    if (rate != KDR7_FRAMERATE_UNKNOWN && standard != KDR7_STANDARD_INVALID) {
        std::string rateName = KDR7FrameRateToString(rate, true);
        // Whole rates lose their decimals, so 60.00 becomes 60 while 59.94 stays.
        replace(rateName, ".00", "");
        return KDR7StandardToString(standard, true) + rateName;
    }
    char text[96];
    // Anything but progressive prints as i, single fields included.
    const char scan = frame.frame_format_type == NDIlib_frame_format_type_progressive ? 'p' : 'i';
    // A rate kdr7FrameRate does not know can still be printed, for example 1920x1080p144.00.
    // Without a usable denominator the rate is left out instead of dividing by it.
    if (frame.frame_rate_D > 0)
        snprintf(text, sizeof text, "%dx%d%c%.2f", frame.xres, frame.yres, scan,
                 double(frame.frame_rate_N) / double(frame.frame_rate_D));
    else
        snprintf(text, sizeof text, "%dx%d%c", frame.xres, frame.yres, scan);
    return text;
}
