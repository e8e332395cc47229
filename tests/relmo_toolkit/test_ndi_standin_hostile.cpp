// The stand-in NDI runtime against hostile peers and exhausted resources:
// a fake receiver speaking to a real sender, a fake sender feeding a real
// receiver, discovery files that are not what they claim. Afterwards the
// real sender and receiver still work.
#include "ndi.h"
#include "standin.h"
#include "standin_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

using zuk::Ndi;
using zuk::NdiSource;
using ndistandin::WireHeader;

namespace {

std::string g_runtimeDir;
std::string g_traceFile;
const char* kHost = "hostile-test";

// Runs before main: the binding reads its environment on first use.
struct Environment
{
    Environment()
    {
        g_runtimeDir = testsupport::makeTempDir("hostile");
        g_traceFile = testsupport::makeTempDir("hostile-trace") + "/trace.jsonl";
        standintest::useStandin(g_runtimeDir, g_traceFile, g_runtimeDir, kHost);
    }
} g_environment;

std::string listed(const std::string& name)
{
    return std::string(kHost) + " (" + name + ")";
}

template <typename Predicate>
bool waitFor(Predicate predicate)
{
    return standintest::waitFor(predicate, 10000);
}

int countInTrace(const std::string& needle)
{
    const std::string text = testsupport::readFile(g_traceFile);
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

// A connection to a sender's socket, as a receiver would open it. Reads give
// up after a while so a peer that never answers fails the test, not hangs it.
int connectTo(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    timeval patience {30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    return fd;
}

bool sendHeader(int fd, const WireHeader& h, const std::string& body = std::string())
{
    return ::send(fd, &h, sizeof(h), MSG_NOSIGNAL) == ssize_t(sizeof(h))
        && (body.empty() || ::send(fd, body.data(), body.size(), MSG_NOSIGNAL) == ssize_t(body.size()));
}

// True when the other side closed the connection (rather than waiting).
bool closedByPeer(int fd)
{
    char byte;
    return ::recv(fd, &byte, 1, 0) == 0;
}

WireHeader hello(const std::string& name)
{
    WireHeader h;
    h.kind = ndistandin::WireHello;
    h.bandwidth = NDIlib_recv_bandwidth_highest;
    h.nameLength = int32_t(name.size());
    h.payload = name.size();
    return h;
}

WireHeader picture(int xres, int yres, uint32_t fourcc, int frameFormat)
{
    WireHeader h;
    h.kind = ndistandin::WireVideo;
    h.xres = xres;
    h.yres = yres;
    h.fourcc = fourcc;
    h.frameRateN = 30000;
    h.frameRateD = 1001;
    h.frameFormat = frameFormat;
    h.payload = ndistandin::packedVideoSize(fourcc, xres, yres);
    return h;
}

void sendSmallPicture(NDIlib_send_instance_t sender)
{
    std::vector<uint8_t> data(ndistandin::packedVideoSize(NDIlib_FourCC_video_type_UYVY, 16, 4), 100);
    NDIlib_video_frame_v2_t v;
    v.xres = 16;
    v.yres = 4;
    v.FourCC = NDIlib_FourCC_video_type_UYVY;
    v.frame_rate_N = 30000;
    v.frame_rate_D = 1001;
    v.frame_format_type = NDIlib_frame_format_type_progressive;
    v.line_stride_in_bytes = 32;
    v.p_data = data.data();
    Ndi::sendVideo(sender, &v);
}

// A real sender and the path of its socket.
struct RealSender
{
    NDIlib_send_instance_t handle = nullptr;
    std::string name, socket;

    explicit RealSender(const std::string& n)
        : name(n)
    {
        handle = Ndi::sendCreate(n, "", false, false);
        auto finder = Ndi::findCreate(true, "", "");
        for (const auto& s : Ndi::sourceListGet(finder, true, "", ""))
            if (s.name() == listed(n))
                socket = ndistandin::socketPathForUrl(g_runtimeDir, s.url());
        Ndi::findDestroy(finder);
    }
    ~RealSender() { Ndi::sendDestroy(handle); }

    // A real receiver connects and gets a picture.
    void servesAGoodReceiver()
    {
        auto r = Ndi::receiveCreate(NdiSource(listed(name), ""), "good", NDIlib_recv_color_format_fastest,
                                    NDIlib_recv_bandwidth_highest, true);
        ASSERT_TRUE(waitFor([&] { return Ndi::receiveNumberOfConnections(r) == 1; }));
        NDIlib_video_frame_v2_t v;
        bool got = false;
        for (int i = 0; i < 200 && !got; ++i) {
            sendSmallPicture(handle);
            got = Ndi::receiveCapture(r, &v, nullptr, nullptr, 50) == NDIlib_frame_type_video;
        }
        EXPECT_TRUE(got) << "no picture reached the good receiver";
        if (got)
            Ndi::receiveFreeVideo(r, &v);
        Ndi::receiveDestroy(r);
    }
};

// A fake sender: an announcement and a listening socket, for a real receiver
// to connect to.
struct FakeSender
{
    std::string id, socketPath, announcementPath;
    int listener = -1;
    int peer = -1;

    explicit FakeSender(const std::string& name, int serial)
    {
        id = std::to_string(::getpid()) + "-" + std::to_string(serial);
        socketPath = g_runtimeDir + "/" + id + ".sock";
        announcementPath = g_runtimeDir + "/" + id + ".json";
        listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = addressOf(socketPath);
        ::unlink(socketPath.c_str());
        EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(listener, 4), 0);
        ndistandin::Announcement a;
        a.name = listed(name);
        a.url = "unix:" + id;
        a.host = kHost;
        a.groups = "public";
        a.pid = ::getpid();
        a.created = 1;
        std::ofstream(announcementPath) << ndistandin::formatAnnouncement(a);
    }
    ~FakeSender()
    {
        if (peer >= 0)
            ::close(peer);
        ::close(listener);
        ::unlink(socketPath.c_str());
        ::unlink(announcementPath.c_str());
    }
    // Takes the receiver's connection and its HELLO.
    bool acceptReceiver()
    {
        peer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return false;
        timeval patience {30, 0};
        ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        WireHeader h;
        if (::recv(peer, &h, sizeof(h), MSG_WAITALL) != ssize_t(sizeof(h)))
            return false;
        std::vector<char> name(size_t(h.payload));
        return name.empty() || ::recv(peer, name.data(), name.size(), MSG_WAITALL) == ssize_t(name.size());
    }
    bool send(const WireHeader& h, const std::vector<uint8_t>& payload = {})
    {
        return ::send(peer, &h, sizeof(h), MSG_NOSIGNAL) == ssize_t(sizeof(h))
            && (payload.empty()
                || ::send(peer, payload.data(), payload.size(), MSG_NOSIGNAL) == ssize_t(payload.size()));
    }
};

NDIlib_recv_instance_t receiverOf(const std::string& name, bool fields = true)
{
    return Ndi::receiveCreate(NdiSource(listed(name), ""), "victim", NDIlib_recv_color_format_fastest,
                              NDIlib_recv_bandwidth_highest, fields);
}

// ---- the sender against hostile receivers -----------------------------------------

// A receiver may say only HELLO and TALLY. Any other kind, here with the
// largest payload a picture may declare, is refused at its header: the
// sender hangs up without reading (or allocating) the payload.
TEST(NdiStandinHostile, SenderRefusesKindsOnlyASenderSends)
{
    ASSERT_TRUE(Ndi::isValid());
    RealSender sender("KINDS");
    ASSERT_FALSE(sender.socket.empty());
    WireHeader metadata;
    metadata.kind = ndistandin::WireMetadata;
    metadata.metadataLength = ndistandin::kMaxMetadata;
    metadata.payload = uint64_t(ndistandin::kMaxMetadata);
    WireHeader audio;
    audio.kind = ndistandin::WireAudio;
    audio.sampleRate = 48000;
    audio.channels = ndistandin::kMaxChannels;
    audio.samples = ndistandin::kMaxSamples;
    audio.payload = uint64_t(audio.channels) * uint64_t(audio.samples) * 4;
    const WireHeader cases[] = {
        picture(ndistandin::kMaxXres, ndistandin::kMaxYres, NDIlib_FourCC_video_type_PA16, 1), audio, metadata};
    for (const WireHeader& h : cases) {
        ASSERT_TRUE(ndistandin::validateHeader(h, nullptr));
        const int fd = connectTo(sender.socket);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(sendHeader(fd, hello("fake"), "fake"));
        ASSERT_TRUE(sendHeader(fd, h));
        EXPECT_TRUE(closedByPeer(fd)) << "kind " << h.kind;
        ::close(fd);
    }
    EXPECT_GE(countInTrace("\"why\":\"unexpected kind\""), 3);
    sender.servesAGoodReceiver();
}

// Beyond its limit of connections a sender refuses the newcomer and says so;
// the ones it has keep working.
TEST(NdiStandinHostile, SenderRefusesConnectionsBeyondItsLimit)
{
    RealSender sender("CROWD");
    ASSERT_FALSE(sender.socket.empty());
    const int before = countInTrace("\"why\":\"too many connections\"");
    std::vector<int> crowd;
    for (int i = 0; i < 64; ++i) {
        const int fd = connectTo(sender.socket);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(sendHeader(fd, hello("crowd"), "crowd"));
        crowd.push_back(fd);
    }
    EXPECT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(sender.handle, 0) == 64; }));
    const int extra = connectTo(sender.socket);
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(closedByPeer(extra));
    ::close(extra);
    EXPECT_EQ(countInTrace("\"why\":\"too many connections\""), before + 1);
    EXPECT_EQ(Ndi::sendNumberOfConnections(sender.handle, 0), 64);
    // The crowd leaves; a good receiver is served again.
    for (int fd : crowd)
        ::close(fd);
    EXPECT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(sender.handle, 0) == 0; }));
    sender.servesAGoodReceiver();
}

// Connections that never say HELLO cannot lock the receivers out: with 64 of
// them held open a real receiver is still served (it takes the place of the
// oldest silent one, or finds them gone), and each silent one is closed by
// the sender once its time for the HELLO has passed.
TEST(NdiStandinHostile, SilentConnectionsDoNotLockReceiversOut)
{
    RealSender sender("SILENT");
    ASSERT_FALSE(sender.socket.empty());
    const int before = countInTrace("\"why\":\"no hello");
    std::vector<int> silent;
    for (int i = 0; i < 64; ++i) {
        const int fd = connectTo(sender.socket);
        ASSERT_GE(fd, 0);
        silent.push_back(fd);
    }
    sender.servesAGoodReceiver();
    // Within a generous bound for a loaded machine (not a timing check).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int closed = 0;
    for (int fd : silent) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p {fd, POLLIN, 0};
        char byte;
        closed += ::poll(&p, 1, int(std::max<int64_t>(0, left.count()))) == 1 && ::recv(fd, &byte, 1, 0) == 0;
        ::close(fd);
    }
    EXPECT_EQ(closed, 64);
    EXPECT_EQ(countInTrace("\"why\":\"no hello"), before + 64);
    EXPECT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(sender.handle, 0) == 0; }));

    // A connection that said HELLO has no deadline.
    const int prompt = connectTo(sender.socket);
    ASSERT_GE(prompt, 0);
    ASSERT_TRUE(sendHeader(prompt, hello("prompt"), "prompt"));
    EXPECT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(sender.handle, 0) == 1; }));
    // A silent connection made after it is closed once its time for the
    // HELLO has passed; by then the prompt one's would have passed too.
    const int late = connectTo(sender.socket);
    ASSERT_GE(late, 0);
    pollfd p {late, POLLIN, 0};
    char byte;
    EXPECT_TRUE(::poll(&p, 1, 60000) == 1 && ::recv(late, &byte, 1, 0) == 0) << "the silent connection stayed open";
    ::close(late);
    EXPECT_TRUE(waitFor([&] { return countInTrace("\"why\":\"no hello") == before + 65; }));
    EXPECT_EQ(Ndi::sendNumberOfConnections(sender.handle, 0), 1);
    ::close(prompt);
    EXPECT_TRUE(waitFor([&] { return Ndi::sendNumberOfConnections(sender.handle, 0) == 0; }));
}

// When a connection's threads cannot be made, that peer is refused and the
// process goes on.
TEST(NdiStandinHostile, ThreadCreationFailureRefusesThePeerNotTheProcess)
{
    RealSender sender("THREADS");
    ASSERT_FALSE(sender.socket.empty());
    ::setenv("NDI_STANDIN_FAULT", "thread-create", 1);
    const int fd = connectTo(sender.socket);
    ASSERT_GE(fd, 0);
    const bool refused = closedByPeer(fd);
    ::unsetenv("NDI_STANDIN_FAULT");
    EXPECT_TRUE(refused);
    ::close(fd);
    EXPECT_GE(countInTrace("\"why\":\"cannot start a thread\""), 1);
    sender.servesAGoodReceiver();
}

// Out of file descriptors, a pending peer is refused (it does not sit in the
// backlog while the accept loop spins on it), and once descriptors are back
// a good receiver is served.
TEST(NdiStandinHostile, SenderOutOfDescriptorsRefusesPeersAndRecovers)
{
    RealSender sender("NOFILES");
    ASSERT_FALSE(sender.socket.empty());
    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(peer, 0);
    timeval patience {30, 0};
    ::setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
    const sockaddr_un address = addressOf(sender.socket);
    const int before = countInTrace("\"why\":\"out of file descriptors\"");

    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0 && filler.size() < 100000;)
        filler.push_back(fd);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(filler.back() + 1);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // The peer's connection lands in the backlog; the sender cannot take it.
    const bool connected = ::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    const bool refused = connected && closedByPeer(peer);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    for (int fd : filler)
        ::close(fd);
    ::close(peer);
    EXPECT_TRUE(connected);
    EXPECT_TRUE(refused);
    EXPECT_EQ(countInTrace("\"why\":\"out of file descriptors\""), before + 1);
    sender.servesAGoodReceiver();
}

// ---- the receiver against hostile senders -----------------------------------------

// HELLO and TALLY never come from a sender, and a metadata length beyond
// the payload is refused for them as for every kind: the receiver hangs up
// without reading outside its buffer, and connects again.
TEST(NdiStandinHostile, ReceiverRefusesReceiverKindsWithBadMetadataLengths)
{
    int serial = 100;
    for (uint16_t kind : {uint16_t(ndistandin::WireHello), uint16_t(ndistandin::WireTally)}) {
        FakeSender fake("LIAR", ++serial);
        auto r = receiverOf("LIAR");
        ASSERT_TRUE(fake.acceptReceiver());
        WireHeader h;
        h.kind = kind;
        h.metadataLength = 4096;
        h.payload = 0;
        ASSERT_TRUE(fake.send(h));
        EXPECT_TRUE(closedByPeer(fake.peer)) << "kind " << kind;
        ::close(fake.peer);
        fake.peer = -1;
        EXPECT_TRUE(fake.acceptReceiver()); // it tries again
        NDIlib_metadata_frame_t m;
        EXPECT_EQ(Ndi::receiveCapture(r, nullptr, nullptr, &m, 10), NDIlib_frame_type_none);
        Ndi::receiveDestroy(r);
    }
}

// An application that does not capture: metadata and audio without samples
// stay bounded, and what was dropped is counted.
TEST(NdiStandinHostile, ReceiverQueuesStayBoundedWhileNobodyCaptures)
{
    FakeSender fake("FLOOD", 200);
    auto r = receiverOf("FLOOD");
    ASSERT_TRUE(fake.acceptReceiver());
    const int flood = 2000;
    const std::string text = "<flood/>";
    for (int i = 0; i < flood; ++i) {
        WireHeader m;
        m.kind = ndistandin::WireMetadata;
        m.metadataLength = int32_t(text.size());
        m.payload = text.size();
        ASSERT_TRUE(fake.send(m, std::vector<uint8_t>(text.begin(), text.end())));
        WireHeader a;
        a.kind = ndistandin::WireAudio;
        a.sampleRate = 48000;
        a.channels = 2;
        a.samples = 0;
        ASSERT_TRUE(fake.send(a));
    }
    const WireHeader last = picture(16, 4, NDIlib_FourCC_video_type_UYVY, 1);
    ASSERT_TRUE(fake.send(last, std::vector<uint8_t>(size_t(last.payload), 7)));
    NDIlib_recv_performance_t total, dropped;
    EXPECT_TRUE(waitFor([&] {
        Ndi::recvGetPerformance(r, &total, &dropped);
        return total.video_frames == 1;
    }));
    NDIlib_recv_queue_t queue;
    Ndi::recvGetQueue(r, &queue);
    const ndistandin::QueueLimits limits;
    EXPECT_EQ(queue.metadata_frames, limits.metadataItems);
    EXPECT_EQ(queue.audio_frames, limits.audioItems);
    EXPECT_EQ(total.metadata_frames, flood);
    EXPECT_EQ(total.audio_frames, flood);
    EXPECT_EQ(dropped.metadata_frames, flood - limits.metadataItems);
    EXPECT_EQ(dropped.audio_frames, flood - limits.audioItems);
    Ndi::receiveDestroy(r);
}

// Without fields allowed, two fields whose woven picture would be beyond the
// largest height are dropped and counted; the next picture arrives.
TEST(NdiStandinHostile, FieldsTooTallToWeaveAreDroppedNotOverflowed)
{
    FakeSender fake("TALL", 300);
    auto r = receiverOf("TALL", false);
    ASSERT_TRUE(fake.acceptReceiver());
    const int tall = ndistandin::kMaxYres / 2 + 8;
    const WireHeader f0 = picture(16, tall, NDIlib_FourCC_video_type_UYVY, NDIlib_frame_format_type_field_0);
    const WireHeader f1 = picture(16, tall, NDIlib_FourCC_video_type_UYVY, NDIlib_frame_format_type_field_1);
    const WireHeader ok = picture(16, 4, NDIlib_FourCC_video_type_UYVY, NDIlib_frame_format_type_progressive);
    ASSERT_TRUE(fake.send(f0, std::vector<uint8_t>(size_t(f0.payload), 1)));
    ASSERT_TRUE(fake.send(f1, std::vector<uint8_t>(size_t(f1.payload), 2)));
    ASSERT_TRUE(fake.send(ok, std::vector<uint8_t>(size_t(ok.payload), 3)));
    NDIlib_video_frame_v2_t v;
    NDIlib_frame_type_e type = NDIlib_frame_type_none;
    for (int i = 0; i < 200 && type != NDIlib_frame_type_video; ++i)
        type = Ndi::receiveCapture(r, &v, nullptr, nullptr, 50);
    ASSERT_EQ(type, NDIlib_frame_type_video);
    EXPECT_EQ(v.yres, 4);
    Ndi::receiveFreeVideo(r, &v);
    NDIlib_recv_performance_t total, dropped;
    Ndi::recvGetPerformance(r, &total, &dropped);
    EXPECT_EQ(dropped.video_frames, 1);
    Ndi::receiveDestroy(r);
}

// A FIFO named like an announcement neither blocks the source list nor a
// receiver resolving by name, whose destroy then returns.
TEST(NdiStandinHostile, AFifoInTheRuntimeDirectoryBlocksNobody)
{
    const std::string fifo = g_runtimeDir + "/" + std::to_string(::getpid()) + "-999.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto work = std::async(std::launch::async, [] {
        auto finder = Ndi::findCreate(true, "", "");
        Ndi::sourceListGet(finder, true, "", "");
        Ndi::findDestroy(finder);
        auto r = receiverOf("NOBODY");
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // it scans meanwhile
        Ndi::receiveDestroy(r);
    });
    // The bound only turns a hang into a failure.
    if (work.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked on the FIFO";
        std::_Exit(1);
    }
    ::unlink(fifo.c_str());
    RealSender sender("AFTERFIFO");
    sender.servesAGoodReceiver();
}

// ---- ndi-tool --------------------------------------------------------------------

// Runs ndi-tool with its output in a file; the exit status, or -1 when it
// had not ended within the bound (then it is killed).
struct ToolRun
{
    int status = -1;
    std::string output;
};

ToolRun runTool(const std::vector<std::string>& args, int boundSeconds)
{
    const std::string out = testsupport::makeTempDir("tool") + "/out.txt";
    const pid_t pid = standintest::spawnTool(args, out);
    ToolRun run;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            run.output = testsupport::readFile(out);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = testsupport::readFile(out);
    return run;
}

// A source that is not there: the tool says so and gives up, without
// printing a format it never received.
TEST(NdiToolHostile, RecvOfAMissingSourceGivesUp)
{
    const ToolRun run = runTool({"recv", "--source", listed("NOT THERE"), "--wait", "2"}, 60);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no connection to " + listed("NOT THERE")), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("recv "), std::string::npos) << run.output;
}

// Through the frame synchroniser the tool counts new frames (not the
// repeats) and ends once it has the expected number.
TEST(NdiToolHostile, RecvThroughTheFrameSynchroniserCountsAndEnds)
{
    // Another ndi-tool sends, paced, pictures that carry their frame numbers.
    const pid_t sender =
        standintest::spawnTool({"send", "--name", "FS TOOL", "--size", "64x36", "--clock", "--seconds", "120"});
    ASSERT_GT(sender, 0);
    const ToolRun run = runTool({"recv", "--source", listed("FS TOOL"), "--framesync", "--expect-frames", "3"}, 120);
    ::kill(sender, SIGKILL);
    ::waitpid(sender, nullptr, 0);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("total frames 3,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("repeated"), std::string::npos) << run.output;
}

} // namespace
