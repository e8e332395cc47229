// Stand-in NDI runtime: senders, receivers, frame synchronisers, finders and
// the function table returned by NDIlib_v4_load.
#include "standin.h"
#include "standin_testhooks.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <ctime>
#include <thread>
#include <unordered_map>

#ifndef NDI_STANDIN_MAJOR
// The build may set another value. It selects the version text and the default configuration
// directory: 5 and above use .ndi, lower values .newtek.
#define NDI_STANDIN_MAJOR 5
#endif

namespace ndistandin {
namespace {

using Clock = std::chrono::steady_clock;

// ---- handle registries --------------------------------------------------------

template <typename T>
class Registry
{
public:
    // The object's address serves as the handle, and the registry's shared reference keeps the
    // object alive until remove or takeAll.
    void* add(const std::shared_ptr<T>& object)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_map[object.get()] = object;
        return object.get();
    }
    // Hands out a shared reference, so an object removed by another thread in the middle of a call
    // lives until that call is done. The handle is only compared with the keys and not
    // dereferenced, so a stale value gives null.
    std::shared_ptr<T> get(const void* handle)
    {
        if (!handle)
            return nullptr;
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_map.find(handle);
        return it == m_map.end() ? nullptr : it->second;
    }
    // Gives the registry's reference to the caller, who can then stop the object without holding
    // m_lock. A second removal of the same handle finds nothing and returns null, which the
    // destroy calls report as misuse.
    std::shared_ptr<T> remove(const void* handle)
    {
        if (!handle)
            return nullptr;
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_map.find(handle);
        if (it == m_map.end())
            return nullptr;
        auto object = it->second;
        m_map.erase(it);
        return object;
    }
    // Empties the map in one step under the lock and returns the objects. rt_destroy stops them
    // afterwards; stopping joins threads, and that should not hold up other lookups.
    std::vector<std::shared_ptr<T>> takeAll()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::shared_ptr<T>> all;
        for (auto& entry : m_map)
            all.push_back(entry.second);
        m_map.clear();
        return all;
    }

private:
    std::mutex m_lock;
    // Keyed by address, so a handle of the wrong type or age simply is not found.
    std::unordered_map<const void*, std::shared_ptr<T>> m_map;
};

// Records a call with an unknown handle, or with a missing argument, in the trace. The handle is
// written as a number and not followed; the caller decides what to return.
void misuse(const char* function, const void* handle)
{
    std::ostringstream fields;
    fields << "\"function\":\"" << function << "\",\"handle\":" << reinterpret_cast<uintptr_t>(handle);
    trace("bad-handle", fields.str());
}

// The runtime's own threads carry names of their own, not the name of the
// application thread that happened to start them: per-thread figures then
// tell the runtime's work from the application's.
void nameThread(const char* name)
{
    // Linux takes at most 15 characters and refuses longer names, leaving the old one in place.
    // The longest used here, ndi-send-write, has 14.
    pthread_setname_np(pthread_self(), name);
}

// ---- socket helpers -----------------------------------------------------------

bool sendAll(int fd, const void* head, size_t headLength, const uint8_t* body, size_t bodyLength)
{
    iovec parts[2];
    parts[0].iov_base = const_cast<void*>(head);
    parts[0].iov_len = headLength;
    parts[1].iov_base = const_cast<uint8_t*>(body);
    parts[1].iov_len = bodyLength;
    // Without a body only the header part is sent, as for a tally message.
    int count = bodyLength ? 2 : 1;
    iovec* next = parts;
    while (count > 0) {
        msghdr message {};
        message.msg_iov = next;
        message.msg_iovlen = size_t(count);
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error; without it SIGPIPE would by
        // default end the whole application.
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size_t done = size_t(n);
        // Steps over the parts that went out completely and then shortens the one cut in the
        // middle. With a head of 100 bytes, a body of 1000 and 300 sent, the head is passed, 200
        // remain in done, and the next round starts 200 bytes into the body with 800 to go.
        while (count > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --count;
        }
        if (count > 0) {
            next->iov_base = static_cast<uint8_t*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
    return true;
}

// Fills the whole buffer or returns false. An end of stream counts as failure even between two
// messages, which is how the reading loops learn that the peer has gone. MSG_WAITALL may still
// return early, for example after a signal, hence the loop. A length of 0 succeeds without
// touching the socket.
bool receiveAll(int fd, void* buffer, size_t length)
{
    uint8_t* p = static_cast<uint8_t*>(buffer);
    while (length > 0) {
        const ssize_t n = ::recv(fd, p, length, MSG_WAITALL);
        if (n == 0)
            return false;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        length -= size_t(n);
    }
    return true;
}

// Reads a payload of the given size in pieces: memory grows with what the
// peer really sends, not with what its header claims.
bool receivePayload(int fd, size_t size, Bytes& out)
{
    // 16 MiB to start with, then doubling up to the real size: a payload of 40 MiB is read into
    // blocks of 16, 32 and finally 40 MiB.
    constexpr size_t kFirstPiece = size_t(16) << 20;
    Bytes block = allocateBytes(std::min(size, kFirstPiece));
    size_t done = 0;
    while (done < size) {
        // True only once a block is full. In the first round done is 0, so nothing is copied for
        // payloads that fit in the first piece.
        if (done == block->size) {
            Bytes larger = allocateBytes(std::min(size, 2 * block->size));
            std::memcpy(larger->data, block->data, done);
            block = larger;
        }
        if (!receiveAll(fd, block->data + done, block->size - done))
            return false;
        done = block->size;
    }
    out = block;
    return true;
}

// Asks for 8 MiB each way so that large pictures pass in few wake-ups. The kernel may grant less;
// the results are ignored because sendAll and receiveAll cope with any buffer size.
void setBuffers(int fd)
{
    int size = 8 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size));
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
}

bool fillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero: with the 108 bytes of sun_path on Linux, 107
    // characters are the most that fit.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// ---- sender -------------------------------------------------------------------

struct Message
{
    WireHeader header;
    // Copies of a message refer to the same block, so one packed picture serves the queues of
    // several receivers. It must not be written to once the message has been queued.
    Bytes payload;
    size_t length = 0;
};

// One accepted receiver as the sender sees it. Two locks divide it: the Sender's m_lock covers the
// name, bandwidth, tally flags and hello, while queueLock covers the queue and its counters. Both
// threads hold a shared reference, so the object outlives its entry in the sender's list.
struct Connection
{
    // closeConnection only shuts the socket down. The descriptor is closed after the threads are
    // joined; otherwise its number could be given to another file while a thread still reads or
    // writes through it.
    int fd = -1;
    std::string receiverName;
    int bandwidth = NDIlib_recv_bandwidth_highest;
    bool program = false;
    bool preview = false;
    // Set when the HELLO arrives. Until then the connection receives no frames, is not counted and
    // has no part in the tally.
    bool hello = false;
    // Set under queueLock so the writer cannot miss it, but atomic because other places test it
    // under m_lock or without a lock.
    std::atomic<bool> closed {false};
    // Start of the HELLO deadline checked by dropSilent.
    std::chrono::steady_clock::time_point accepted = std::chrono::steady_clock::now();

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<Message> queue;
    // These two counters follow the number of video and audio messages in the queue. Whoever adds
    // or removes a message must adjust them, since enqueue applies its limits to them and does not
    // recount.
    int queuedVideo = 0;
    int queuedAudio = 0;
    uint64_t dropped = 0;

    std::thread reader;
    std::thread writer;
};

// Together with the process id this gives distinct names to the sockets and announcements of
// several senders in one process.
std::atomic<unsigned> g_senderCounter {0};

// Receivers one sender serves at a time; more are refused. A connection
// must say HELLO within kHelloDeadline or it is closed, and at the limit a
// newcomer takes the place of the oldest connection that has not said HELLO
// yet: silent peers cannot lock the real receivers out.
constexpr int kMaxConnections = 64;
// Checked whenever the accept loop wakes, at least about every 200 ms, so a silent peer is closed
// somewhat after 2 seconds and not at an exact time.
constexpr std::chrono::milliseconds kHelloDeadline {2000};

// One accept thread, plus a reader and a writer thread for each connection. The application's send
// calls pack a frame and put it in the queues; the writers do the socket work, so a slow receiver
// costs frames and not the application's time. m_lock and a connection's queueLock are not held
// together, and threads are joined with neither held. Keep both rules when adding code, because
// the reader takes m_lock on its way out.
class Sender
{
public:
    // Also cleans up after a start that failed halfway: stop checks each resource before giving it
    // back.
    ~Sender() { stop(); }

    // Socket first, announcement second: a receiver that reads the announcement finds a socket
    // already listening. A failure returns false without undoing anything, as the destructor's
    // stop removes the files and closes the descriptors made so far.
    bool start(const NDIlib_send_create_t& create)
    {
        std::string error;
        m_dir = runtimeDirectory(&error);
        if (m_dir.empty()) {
            trace("send-create-failed", "\"reason\":\"" + jsonEscape(error) + "\"");
            return false;
        }
        m_clockVideo = create.clock_video;
        // Both clocks are read together once; now() later adds the elapsed steady time to the UTC
        // anchor.
        m_anchorUtc = utcNow100ns();
        m_anchorSteady = steadyNow100ns();
        // The first sender of process 4711 gets the id 4711-1, which names its socket, its
        // announcement and its URL.
        m_id = std::to_string(::getpid()) + "-" + std::to_string(++g_senderCounter);
        // The full name has the form HOST (Name). Receiver::resolve compares this whole string,
        // not just the part the application gave.
        m_name = hostName() + " (" + create.p_ndi_name + ")";
        m_socketPath = m_dir + "/" + m_id + ".sock";
        m_announcementPath = m_dir + "/" + m_id + ".json";

        sockaddr_un address;
        if (!fillAddress(m_socketPath, address)) {
            trace("send-create-failed", "\"reason\":\"socket path too long\"");
            return false;
        }
        m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::unlink(m_socketPath.c_str());
        // The socket file is unlinked just before because bind fails when the path exists, for
        // example one left by an earlier process with the same id. The conditions run in order, so
        // errno belongs to the first step that failed.
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(m_listen, 64) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
            trace("send-create-failed", "\"reason\":\"" + jsonEscape(std::strerror(errno)) + "\"");
            return false;
        }
        Announcement a;
        a.id = m_id;
        a.name = m_name;
        a.url = "unix:" + m_id;
        a.host = hostName();
        // Null and empty mean the group public, the same default the Finder uses, so a sender and
        // a finder without groups meet.
        a.groups = create.p_groups && *create.p_groups ? create.p_groups : "public";
        a.pid = ::getpid();
        a.created = m_anchorUtc;
        // Written under a temporary name and then renamed. A rename within one directory is
        // atomic, so a scan finds the complete announcement under its final name or none at all.
        const std::string temporary = m_dir + "/." + m_id + ".tmp";
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << formatAnnouncement(a);
            if (!out.good())
                return false;
        }
        if (::rename(temporary.c_str(), m_announcementPath.c_str()) != 0)
            return false;
        // If this fails m_reserve stays -1, and refuseWithoutDescriptors then merely waits.
        m_reserve = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        try {
            // A receiver that connects before the thread runs waits in the listen backlog.
            m_acceptThread = std::thread([this] { acceptLoop(); });
        } catch (const std::system_error&) {
            trace("send-create-failed", "\"reason\":\"cannot start a thread\"");
            return false;
        }
        trace("send-create", "\"name\":\"" + jsonEscape(m_name) + "\",\"url\":\"unix:" + m_id + "\"");
        return true;
    }

    // Can be called repeatedly; the exchange lets one caller through. The order matters: the
    // announcement goes first so no new receiver finds the sender, then the accept thread ends so
    // the list can no longer grow, and then the connections are closed and joined.
    void stop()
    {
        if (m_stopped.exchange(true))
            return;
        if (!m_announcementPath.empty())
            ::unlink(m_announcementPath.c_str());
        if (m_acceptThread.joinable()) {
            const char byte = 1;
            // The byte makes the poll in acceptLoop return at once; otherwise the join could wait
            // for the poll's timeout.
            ssize_t ignored = ::write(m_wake[1], &byte, 1);
            (void)ignored;
            m_acceptThread.join();
        }
        if (!m_socketPath.empty())
            ::unlink(m_socketPath.c_str());
        // The descriptors are closed after the join, because the accept thread polls the listening
        // socket and the pipe until it ends.
        if (m_listen >= 0)
            ::close(m_listen);
        for (int& fd : m_wake)
            if (fd >= 0)
                ::close(fd), fd = -1;
        if (m_reserve >= 0)
            ::close(m_reserve), m_reserve = -1;
        std::vector<std::shared_ptr<Connection>> all;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Taken out under the lock but finished outside it. A reader thread calls
            // connectionChanged before it ends, which needs m_lock; joining it with the lock held
            // would deadlock.
            all.swap(m_connections);
        }
        // First all are shut down, then all are joined, so the threads wind down side by side and
        // the waits do not add up.
        for (auto& c : all)
            closeConnection(c);
        for (auto& c : all)
            finish(c);
        m_changed.notify_all();
    }

    // Packs the frame into one block and queues it for the interested receivers. The picture and
    // the metadata are copied before the return, so the application may reuse its buffers at once.
    // The calling thread sleeps here when the sender was created with clock_video.
    void sendVideo(const NDIlib_video_frame_v2_t& frame)
    {
        // A size of 0 means there is no packed layout for this format and these dimensions. Such a
        // frame is traced and does not take part in the pacing.
        const size_t size = packedVideoSize(uint32_t(frame.FourCC), frame.xres, frame.yres);
        if (!frame.p_data || !size) {
            trace("send-video-rejected", "\"fourcc\":" + std::to_string(uint32_t(frame.FourCC)) + ",\"xres\":"
                                             + std::to_string(frame.xres) + ",\"yres\":" + std::to_string(frame.yres));
            return;
        }
        // Before the look at the connections, so the application keeps its frame rate with no
        // receiver present, and the list is fresh after the sleep.
        pace(frame);
        auto targets = liveConnections(true, false);
        if (targets.empty())
            return;
        const size_t metaLength = frame.p_metadata ? std::strlen(frame.p_metadata) : 0;
        // Metadata beyond the limit stops the whole frame, not just the text.
        if (metaLength > size_t(kMaxMetadata))
            return;
        Message m;
        m.length = size + metaLength;
        m.payload = allocateBytes(m.length);
        uint8_t* out = m.payload->data;
        // Removes the padding at the row ends and lays the planes one behind the other. With 3840
        // bytes of picture in a stride of 4096, the 256 spare bytes of each row are left out, and
        // the receiver can compute the stride from format and width.
        for (const Plane& plane : videoPlanes(uint32_t(frame.FourCC), frame.xres, frame.yres,
                                              frame.line_stride_in_bytes)) {
            const uint8_t* in = frame.p_data + plane.offset;
            // Rows without padding lie back to back, so the plane is copied in one go.
            if (plane.stride == plane.rowBytes) {
                std::memcpy(out, in, plane.rowBytes * plane.rows);
                out += plane.rowBytes * plane.rows;
            } else {
                for (size_t row = 0; row < plane.rows; ++row, out += plane.rowBytes)
                    std::memcpy(out, in + row * plane.stride, plane.rowBytes);
            }
        }
        // Copied without the terminating zero, directly behind the picture, where
        // MessageDecoder::decode looks for it from the end of the payload.
        if (metaLength)
            std::memcpy(out, frame.p_metadata, metaLength);
        WireHeader& h = m.header;
        h.kind = WireVideo;
        // Picture and text together; metadataLength below tells how much of the tail is text.
        h.payload = m.length;
        h.xres = frame.xres;
        h.yres = frame.yres;
        h.fourcc = uint32_t(frame.FourCC);
        h.frameRateN = frame.frame_rate_N;
        h.frameRateD = frame.frame_rate_D;
        h.aspect = frame.picture_aspect_ratio;
        h.frameFormat = int32_t(frame.frame_format_type);
        h.metadataLength = int32_t(metaLength);
        // The special value asks for a timecode made here, taken from the UTC clock. Any other
        // value passes through unchanged.
        h.timecode = frame.timecode == NDIlib_send_timecode_synthesize ? utcNow100ns() : frame.timecode;
        // A timestamp of 0 counts as not set and is filled from now(), which follows the steady
        // clock.
        h.timestamp = frame.timestamp ? frame.timestamp : now();
        for (auto& c : targets)
            enqueue(c, m, true);
    }

    // Common path of the interleaved audio calls. The fill callback writes planar floats, one
    // channel after the other, straight into the message block. It runs at most once, before this
    // method returns, and not at all without an interested receiver, which saves the conversion.
    void sendAudio(int rate, int channels, int samples, int64_t timecode, const std::function<void(float*)>& fill)
    {
        // The limits also keep the size computation below in range. Zero samples are accepted and
        // give a message with an empty payload.
        if (channels <= 0 || channels > kMaxChannels || samples < 0 || samples > kMaxSamples || rate <= 0)
            return;
        auto targets = liveConnections(false, true);
        if (targets.empty())
            return;
        Message m;
        // Two channels of 1920 samples make 2 * 1920 * 4 = 15360 bytes.
        m.length = size_t(channels) * size_t(samples) * sizeof(float);
        m.payload = allocateBytes(m.length);
        fill(reinterpret_cast<float*>(m.payload->data));
        WireHeader& h = m.header;
        h.kind = WireAudio;
        h.payload = m.length;
        h.sampleRate = rate;
        h.channels = channels;
        h.samples = samples;
        h.timecode = timecode == NDIlib_send_timecode_synthesize ? utcNow100ns() : timecode;
        h.timestamp = now();
        for (auto& c : targets)
            enqueue(c, m, false);
    }

    // Waits until a receiver has said HELLO or the time is up, then returns the current number.
    // With a timeout of 0 it is a plain query.
    int connections(uint32_t timeoutMs)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return countLocked() > 0; });
        return countLocked();
    }

    // Returns true when the combined tally has changed since the previous call, waiting up to the
    // timeout for that. The versions remember a change that came between two calls, and several
    // such changes are reported as one. The current tally is written to out even when the answer
    // is false.
    bool tally(NDIlib_tally_t* out, uint32_t timeoutMs)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        bool changed = m_tallyVersion != m_tallyRead;
        if (!changed) {
            changed = m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                                         [this] { return m_tallyVersion != m_tallyRead; });
        }
        m_tallyRead = m_tallyVersion;
        if (out)
            *out = m_tally;
        return changed;
    }

    const std::string& name() const { return m_name; }

private:
    // UTC in units of 100 ns, advanced by the steady clock, so setting the system clock does not
    // make timestamps jump.
    int64_t now() const { return m_anchorUtc + (steadyNow100ns() - m_anchorSteady); }

    // Holds the calling thread back to the frame's own rate when the sender clocks video. A rate
    // without positive numerator and denominator switches the pacing off for that frame.
    void pace(const NDIlib_video_frame_v2_t& frame)
    {
        if (!m_clockVideo || frame.frame_rate_N <= 0 || frame.frame_rate_D <= 0)
            return;
        // In units of 100 ns: 25/1 gives 400000, which is 40 ms, and 30000/1001 gives 333666.
        const int64_t period = int64_t(10000000.0 * frame.frame_rate_D / frame.frame_rate_N);
        const int64_t current = steadyNow100ns();
        // After a gap of more than two periods, 80 ms at 25 frames per second, the schedule starts
        // again from now. Without this the sender would let a burst of frames through to make up
        // for the pause.
        if (m_nextDue == 0 || current - m_nextDue > 2 * period)
            m_nextDue = current;
        if (m_nextDue > current)
            std::this_thread::sleep_for(std::chrono::nanoseconds((m_nextDue - current) * 100));
        // Advances the schedule and not the present time, so a sleep that lasts slightly too long
        // shortens the next one and the errors do not add up.
        m_nextDue += period;
    }

    // The caller must hold m_lock. Connections that have not said HELLO or are already closed are
    // left out, although they still stand in the list.
    int countLocked() const
    {
        int n = 0;
        for (const auto& c : m_connections)
            if (c->hello && !c->closed)
                ++n;
        return n;
    }

    // Picks the connections that want this kind of message: audio-only receivers get no video,
    // metadata-only receivers neither video nor audio. The result holds shared references, so the
    // caller can queue to them after m_lock is released, even if one closes meanwhile.
    std::vector<std::shared_ptr<Connection>> liveConnections(bool video, bool audio)
    {
        std::vector<std::shared_ptr<Connection>> list;
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& c : m_connections) {
            if (!c->hello || c->closed)
                continue;
            if (c->bandwidth == NDIlib_recv_bandwidth_metadata_only && (video || audio))
                continue;
            if (c->bandwidth == NDIlib_recv_bandwidth_audio_only && video)
                continue;
            list.push_back(c);
        }
        return list;
    }

    // Puts a message into one connection's queue without waiting for the socket. When the receiver
    // is too slow, the oldest message of the same kind makes room.
    void enqueue(const std::shared_ptr<Connection>& c, const Message& m, bool video)
    {
        // Lets a test lose a message before it reaches the queue.
        if (testhooks::dropOnSend(video))
            return;
        std::lock_guard<std::mutex> guard(c->queueLock);
        // closeConnection sets the flag under this same lock, so nothing is queued once a
        // connection is closed.
        if (c->closed)
            return;
        // Keeps at most three waiting pictures: with 1, 2 and 3 queued, picture 4 pushes out 1 and
        // leaves 2, 3 and 4. Audio messages in between stay where they are.
        if (video && c->queuedVideo >= 3) {
            for (auto it = c->queue.begin(); it != c->queue.end(); ++it) {
                if (it->header.kind == WireVideo) {
                    c->queue.erase(it);
                    --c->queuedVideo;
                    ++c->dropped;
                    testhooks::countDropped(true);
                    break;
                }
            }
        }
        // Audio has its own, larger limit, so pictures cannot push sound out of the queue.
        if (!video && c->queuedAudio >= 240) {
            for (auto it = c->queue.begin(); it != c->queue.end(); ++it) {
                if (it->header.kind == WireAudio) {
                    c->queue.erase(it);
                    --c->queuedAudio;
                    ++c->dropped;
                    testhooks::countDropped(false);
                    break;
                }
            }
        }
        c->queue.push_back(m);
        (video ? c->queuedVideo : c->queuedAudio)++;
        c->queueChanged.notify_one();
    }

    // Accepts receivers and looks after the connection list. The poll timeout of 200 ms makes the
    // housekeeping run when nobody connects as well. While this thread runs, it alone adds and
    // removes list entries.
    void acceptLoop()
    {
        nameThread("ndi-accept");
        while (!m_stopped.load()) {
            pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            const int ready = ::poll(fds, 2, 200);
            // dropSilent marks late connections closed, and reap then joins them and takes them
            // off the list. Both come before the accept, so the count below leaves these places
            // free.
            dropSilent();
            reap();
            if (ready <= 0)
                continue;
            // The pipe carries nothing but the stop signal, so any event on it ends the loop.
            if (fds[1].revents)
                break;
            if (!(fds[0].revents & POLLIN))
                continue;
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                // These errors mean the process or the system is short of resources, and the peer
                // stays pending. After any other error, such as a peer that has already given up,
                // the loop simply polls again.
                if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                    refuseWithoutDescriptors();
                continue;
            }
            int count = 0;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                count = int(m_connections.size());
            }
            // The count is still right after the lock is released, because no other thread changes
            // the list while this one runs.
            if (count >= kMaxConnections && !makeRoom()) {
                refuse(fd, "too many connections");
                continue;
            }
            setBuffers(fd);
            auto c = std::make_shared<Connection>();
            c->fd = fd;
            {
                // Listed before its threads run: the HELLO's tally counts.
                std::lock_guard<std::mutex> guard(m_lock);
                m_connections.push_back(c);
            }
            // startThreads has already closed the socket and joined what was running, so only the
            // list entry is left to remove.
            if (!startThreads(c)) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_connections.erase(std::find(m_connections.begin(), m_connections.end(), c));
            }
        }
    }

    // Closes the connections that have not said HELLO within the deadline.
    void dropSilent()
    {
        const auto now = std::chrono::steady_clock::now();
        // Collected under m_lock and closed after it is released, because closeConnection takes
        // the connection's queueLock.
        std::vector<std::shared_ptr<Connection>> late;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (const auto& c : m_connections)
                if (!c->hello && !c->closed && now - c->accepted >= kHelloDeadline)
                    late.push_back(c);
        }
        for (auto& c : late) {
            traceDrop("no hello in time");
            closeConnection(c);
        }
    }

    // At the limit: closes the oldest connection without HELLO and takes it
    // out of the list. False when every connection has said HELLO.
    bool makeRoom()
    {
        std::shared_ptr<Connection> oldest;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (const auto& c : m_connections) {
                if (!c->hello && !c->closed) {
                    oldest = c; // the list is in the order of arrival
                    break;
                }
            }
        }
        if (!oldest)
            return false;
        traceDrop("no hello, room for a newcomer");
        closeConnection(oldest);
        // Joins and removes the closed connection right away, so the newcomer finds its place free
        // and the limit holds.
        reap();
        return true;
    }

    void traceDrop(const char* why)
    {
        trace("connection-dropped", "\"sender\":\"" + jsonEscape(m_name) + "\",\"why\":\"" + why + "\"");
    }

    // A connection's two threads; when either cannot be made the peer is
    // refused, never the process.
    bool startThreads(const std::shared_ptr<Connection>& c)
    {
        try {
            // The simulated fault throws what std::thread throws when it cannot start, so a test
            // runs through the real error path.
            if (faultEnabled("thread-create"))
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            c->reader = std::thread([this, c] { readerLoop(c); });
            c->writer = std::thread([this, c] { writerLoop(c); });
            return true;
        } catch (const std::system_error&) {
            traceRefusal("cannot start a thread");
            closeConnection(c);
            // The reader may be running when the writer could not be made. closeConnection has
            // shut the socket down, so its receive returns and the join does not hang. The caller
            // must not hold m_lock here, as the reader needs it to finish.
            if (c->reader.joinable())
                c->reader.join();
            ::close(c->fd);
            // Marks the descriptor as gone, so a later finish would not close it again.
            c->fd = -1;
            return false;
        }
    }

    // The trace line comes before the peer sees its connection end.
    void traceRefusal(const char* why)
    {
        trace("connection-refused", "\"sender\":\"" + jsonEscape(m_name) + "\",\"why\":\"" + why + "\"");
    }

    void refuse(int fd, const char* why)
    {
        traceRefusal(why);
        ::close(fd);
    }

    // Out of file descriptors the pending peer stays in the backlog and the
    // listening socket stays readable: take it with the descriptor kept in
    // reserve and refuse it, then wait a little so the loop does not spin.
    void refuseWithoutDescriptors()
    {
        if (m_reserve >= 0) {
            ::close(m_reserve);
            m_reserve = -1;
            traceRefusal("out of file descriptors"); // while a descriptor is free for the trace file
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            // Taken back for the next shortage. If another thread was faster the value is -1, and
            // the next round only waits.
            m_reserve = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
        // Waits on the stop pipe and not with a plain sleep, so stop cuts the 100 ms short. The
        // byte is not read here and ends the main loop at its next poll.
        pollfd wake = {m_wake[0], POLLIN, 0};
        ::poll(&wake, 1, 100);
    }

    // Takes closed connections off the list under m_lock and joins their threads after releasing
    // it. A reader or writer cannot join itself, so both only mark the connection closed and leave
    // the rest to the accept thread.
    void reap()
    {
        std::vector<std::shared_ptr<Connection>> done;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (auto it = m_connections.begin(); it != m_connections.end();) {
                if ((*it)->closed) {
                    done.push_back(*it);
                    it = m_connections.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto& c : done)
            finish(c);
    }

    // Marks the connection closed and wakes both of its threads: the shutdown ends a blocked
    // receive or send, and the notification ends the writer's wait. Setting the flag under
    // queueLock keeps it from slipping in between the writer's check and its wait. It may be
    // called more than once, from either of the two threads or from outside.
    static void closeConnection(const std::shared_ptr<Connection>& c)
    {
        std::lock_guard<std::mutex> guard(c->queueLock);
        c->closed = true;
        ::shutdown(c->fd, SHUT_RDWR);
        c->queueChanged.notify_all();
    }

    // Waits for both threads and then closes the descriptor. Call it after closeConnection,
    // outside the connection's own threads and without m_lock, or the join would not return. A
    // second call finds nothing left to do.
    static void finish(const std::shared_ptr<Connection>& c)
    {
        if (c->reader.joinable())
            c->reader.join();
        if (c->writer.joinable())
            c->writer.join();
        if (c->fd >= 0)
            ::close(c->fd), c->fd = -1;
    }

    // Recomputes the sender's tally after a HELLO, a tally message or a closure. The result is on
    // program or on preview as soon as one live receiver says so, and the version moves only when
    // it differs. The notification goes out in either case, because connections() waits on the
    // same condition for the number of receivers.
    void connectionChanged()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        NDIlib_tally_t combined;
        for (const auto& c : m_connections) {
            if (!c->hello || c->closed)
                continue;
            combined.on_program = combined.on_program || c->program;
            combined.on_preview = combined.on_preview || c->preview;
        }
        if (combined.on_program != m_tally.on_program || combined.on_preview != m_tally.on_preview) {
            m_tally = combined;
            ++m_tallyVersion;
        }
        m_changed.notify_all();
    }

    // Reads one receiver's messages until the stream ends, a message is invalid or the connection
    // is shut down. The shared pointer is taken by value, so the Connection exists as long as the
    // thread does.
    void readerLoop(std::shared_ptr<Connection> c)
    {
        nameThread("ndi-send-read");
        while (true) {
            WireHeader h;
            std::string why;
            if (!receiveAll(c->fd, &h, sizeof(h)))
                break;
            // Only HELLO and TALLY come from a receiver: a name of at most
            // kMaxName bytes or nothing, so the body is small.
            if (!validateMessage(h, WireFrom::Receiver, &why)) {
                trace("bad-message", "\"side\":\"sender\",\"why\":\"" + why + "\"");
                break;
            }
            // A payload of 0 is valid and leaves the body empty, for instance for a receiver
            // without a name.
            std::string body(size_t(h.payload), '\0');
            if (h.payload && !receiveAll(c->fd, &body[0], body.size()))
                break;
            if (h.kind == WireHello) {
                // Traced before it is counted, so whoever sees the connection
                // finds its line in the trace.
                trace("connect", "\"sender\":\"" + jsonEscape(m_name) + "\",\"receiver\":\"" + jsonEscape(body)
                                     + "\"");
                {
                    // Everything the HELLO carries is stored in one step under m_lock, so
                    // liveConnections cannot see hello set with the old bandwidth.
                    std::lock_guard<std::mutex> guard(m_lock);
                    c->receiverName = body;
                    c->bandwidth = h.bandwidth;
                    c->program = h.onProgram;
                    c->preview = h.onPreview;
                    c->hello = true;
                }
                // Called with the lock released, since connectionChanged takes m_lock itself and
                // the mutex is not recursive.
                connectionChanged();
            } else if (h.kind == WireTally) {
                {
                    std::lock_guard<std::mutex> guard(m_lock);
                    c->program = h.onProgram;
                    c->preview = h.onPreview;
                }
                connectionChanged();
            }
        }
        // Closed first and recounted second: the new tally then leaves this receiver out, and a
        // program light that it alone had set goes off.
        closeConnection(c);
        connectionChanged();
    }

    // Sends the queued messages in order. The message is taken out under queueLock but sent
    // without it, so enqueue does not wait for a slow socket. Messages still queued when the
    // connection closes are discarded.
    void writerLoop(std::shared_ptr<Connection> c)
    {
        nameThread("ndi-send-write");
        while (true) {
            Message m;
            {
                std::unique_lock<std::mutex> guard(c->queueLock);
                c->queueChanged.wait(guard, [&] { return c->closed || !c->queue.empty(); });
                if (c->closed)
                    return;
                // The message in transit no longer counts, so three more pictures can wait behind
                // the one being sent.
                m = std::move(c->queue.front());
                c->queue.pop_front();
                (m.header.kind == WireVideo ? c->queuedVideo : c->queuedAudio)--;
            }
            // After a failed send the peer may hold part of a message and the stream cannot be
            // picked up again, so the whole connection ends.
            if (!sendAll(c->fd, &m.header, sizeof(m.header), m.payload ? m.payload->data : nullptr, m.length)) {
                closeConnection(c);
                connectionChanged();
                return;
            }
        }
    }

    std::string m_dir, m_id, m_name, m_socketPath, m_announcementPath;
    int m_listen = -1;
    // Stop signal for the accept thread: it polls the first descriptor, and stop writes to the
    // second.
    int m_wake[2] = {-1, -1};
    int m_reserve = -1; // a descriptor given up to refuse a peer when none is left
    std::thread m_acceptThread;
    std::atomic<bool> m_stopped {false};
    // Guards the connection list, the tally with its two versions, and the fields a HELLO or tally
    // message sets in each Connection.
    std::mutex m_lock;
    // Used with m_lock and shared by the waits in connections() and tally(); each of them checks
    // its own condition after a wake-up.
    std::condition_variable m_changed;
    std::vector<std::shared_ptr<Connection>> m_connections;
    NDIlib_tally_t m_tally;
    // Raised with each change of the combined tally; m_tallyRead holds the version last reported
    // to the application, and unequal values mean there is news.
    uint64_t m_tallyVersion = 0;
    uint64_t m_tallyRead = 0;
    bool m_clockVideo = false;
    // Steady time, in units of 100 ns, at which the next clocked frame may pass. 0 means that no
    // frame has been paced yet.
    int64_t m_nextDue = 0;
    int64_t m_anchorUtc = 0;
    int64_t m_anchorSteady = 0;
};

// ---- receiver -----------------------------------------------------------------

class Receiver
{
public:
    // A frame synchroniser may hold the last reference; the worker thread is then stopped and
    // joined here.
    ~Receiver() { stop(); }

    // Stores the settings and starts the worker; the connection is made in the background. True
    // therefore does not mean that the source exists, and the worker goes on looking for it until
    // stop.
    bool start(const NDIlib_recv_create_v3_t& create)
    {
        m_sourceName = create.source_to_connect_to.p_ndi_name ? create.source_to_connect_to.p_ndi_name : "";
        m_sourceUrl = create.source_to_connect_to.p_url_address ? create.source_to_connect_to.p_url_address : "";
        m_name = create.p_ndi_recv_name ? create.p_ndi_recv_name : "";
        m_colour = int(create.color_format);
        // A bandwidth of 0 is replaced by the highest one before it goes into the HELLO.
        m_bandwidth = int(create.bandwidth) == 0 ? int(NDIlib_recv_bandwidth_highest) : int(create.bandwidth);
        m_allowFields = create.allow_video_fields;
        // Made before the thread starts, because run uses it without a check.
        m_decoder = std::make_unique<MessageDecoder>(m_colour, m_allowFields);
        try {
            m_worker = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            trace("recv-create-failed", "\"reason\":\"cannot start a thread\"");
            return false;
        }
        return true;
    }

    // Ends the worker and wakes waiting captures. The flag is set before the descriptor is looked
    // at, while run checks the flag under m_fdLock before it stores a new descriptor. So either
    // this method finds the socket and shuts it down, or run sees the flag and gives up the socket
    // itself.
    void stop()
    {
        if (m_stopped.exchange(true))
            return;
        {
            std::lock_guard<std::mutex> guard(m_fdLock);
            if (m_fd >= 0)
                ::shutdown(m_fd, SHUT_RDWR);
        }
        m_changed.notify_all();
        if (m_worker.joinable())
            m_worker.join();
    }

    // Returns the next queued item of a kind the caller gave a structure for. Items of other kinds
    // that stand before it are taken out and discarded: with a null audio pointer, sound queued
    // ahead of a picture is lost. The delivered buffers stay valid until they are released.
    NDIlib_frame_type_e capture(NDIlib_video_frame_v2_t* video, NDIlib_audio_frame_v2_t* audio,
                                NDIlib_metadata_frame_t* metadata, uint32_t timeoutMs)
    {
        // Fixed once, so wake-ups that bring nothing of interest do not lengthen the wait.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        std::unique_lock<std::mutex> guard(m_lock);
        while (true) {
            Item item;
            while (m_queue.pop(item)) {
                // A status change is reported whatever structures were passed, and it fills none
                // of them.
                if (item.kind == ItemStatus)
                    return NDIlib_frame_type_status_change;
                if (item.kind == ItemVideo && video) {
                    deliverVideo(item, *video);
                    return NDIlib_frame_type_video;
                }
                if (item.kind == ItemAudio && audio) {
                    deliverAudio(item, *audio);
                    return NDIlib_frame_type_audio;
                }
                if (item.kind == ItemMetadata && metadata) {
                    deliverMetadata(item, *metadata);
                    return NDIlib_frame_type_metadata;
                }
            }
            // Tested after the queue has run empty, so items that arrived before a stop can still
            // be captured.
            if (m_stopped.load())
                return NDIlib_frame_type_none;
            // An item that came in just at the deadline is still looked at: the call gives up only
            // when the time is over and the queue is empty.
            if (m_changed.wait_until(guard, deadline) == std::cv_status::timeout && m_queue.empty())
                return NDIlib_frame_type_none;
        }
    }

    // Takes every queued item (for a frame synchroniser).
    void drain(std::deque<Item>& out)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        Item item;
        // Taken through pop and not swapped out, so the queue's tallies go down with the items.
        while (m_queue.pop(item))
            out.push_back(std::move(item));
    }

    // Gives up the item whose buffer the application had borrowed. Null and unknown pointers are
    // ignored.
    void release(const void* data)
    {
        if (!data)
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_outstanding.find(data);
        if (it != m_outstanding.end())
            m_outstanding.erase(it);
    }

    // Remembers the tally and sends it when a connection is up. Without one nothing is lost,
    // because run puts the stored value into the next HELLO. Holding m_fdLock also keeps this
    // message from reaching the socket before the HELLO or in the middle of it. A failed send is
    // ignored here; the reading thread notices the broken connection.
    bool setTally(const NDIlib_tally_t& tally)
    {
        std::lock_guard<std::mutex> guard(m_fdLock);
        m_tally = tally;
        if (m_fd >= 0 && m_helloSent) {
            WireHeader h;
            h.kind = WireTally;
            h.onProgram = tally.on_program;
            h.onPreview = tally.on_preview;
            sendAll(m_fd, &h, sizeof(h), nullptr, 0);
        }
        return true;
    }

    // A receiver has a single source, so the answer is 0 or 1.
    int connections()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_connected ? 1 : 0;
    }

    void performance(NDIlib_recv_performance_t* total, NDIlib_recv_performance_t* dropped)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (total)
            *total = m_queue.total();
        if (dropped)
            *dropped = m_queue.dropped();
    }

    // Counts the items waiting to be captured; a queued status change appears in none of the three
    // numbers.
    void queue(NDIlib_recv_queue_t* q)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (q) {
            q->video_frames = m_queue.count(ItemVideo);
            q->audio_frames = m_queue.count(ItemAudio);
            q->metadata_frames = m_queue.count(ItemMetadata);
        }
    }

private:
    // Fills the caller's structure with pointers into the item, without copying the picture. The
    // caller holds m_lock.
    void deliverVideo(const Item& item, NDIlib_video_frame_v2_t& v)
    {
        v.xres = item.header.xres;
        v.yres = item.header.yres;
        v.FourCC = NDIlib_FourCC_video_type_e(item.fourcc);
        v.frame_rate_N = item.header.frameRateN;
        v.frame_rate_D = item.header.frameRateD;
        v.picture_aspect_ratio = item.header.aspect;
        v.frame_format_type = NDIlib_frame_format_type_e(item.header.frameFormat);
        v.timecode = item.header.timecode;
        // Received pictures have no padding, so the stride follows from the format and the width.
        v.line_stride_in_bytes = packedStride(item.fourcc, item.header.xres);
        v.timestamp = item.header.timestamp;
        v.p_metadata = item.metadata ? item.metadata->c_str() : nullptr;
        v.p_data = item.data->data;
        // The stored copy shares the picture and the metadata string with the item, so both
        // pointers remain valid after the item has left the queue. The picture's address is the
        // key that release is later called with.
        m_outstanding[v.p_data] = item;
    }

    void deliverAudio(const Item& item, NDIlib_audio_frame_v2_t& a)
    {
        a.sample_rate = item.header.sampleRate;
        a.no_channels = item.header.channels;
        a.no_samples = item.header.samples;
        a.timecode = item.header.timecode;
        // The channels lie one after the other: with 1920 samples, channel 1 starts 7680 bytes
        // after channel 0.
        a.channel_stride_in_bytes = item.header.samples * int(sizeof(float));
        a.p_metadata = item.metadata ? item.metadata->c_str() : nullptr;
        a.timestamp = item.header.timestamp;
        a.p_data = reinterpret_cast<float*>(item.data->data);
        m_outstanding[a.p_data] = item;
    }

    // Here the text itself is the buffer, so its address is the key for release.
    void deliverMetadata(const Item& item, NDIlib_metadata_frame_t& m)
    {
        m.length = item.metadata ? int(item.metadata->size()) : 0;
        m.timecode = item.header.timecode;
        m.p_data = item.metadata ? &(*item.metadata)[0] : nullptr;
        if (m.p_data)
            m_outstanding[m.p_data] = item;
    }

    // Finds the sender's socket path. A URL takes precedence over a name; with a name, the
    // announcements are read afresh and must match exactly. An empty result means that the source
    // is not there yet.
    std::string resolve()
    {
        const std::string dir = runtimeDirectory();
        if (dir.empty())
            return std::string();
        if (!m_sourceUrl.empty())
            return socketPathForUrl(dir, m_sourceUrl);
        std::string found;
        for (const Announcement& a : scanAnnouncements(dir))
            if (a.name == m_sourceName)
                found = dir + "/" + a.id + ".sock"; // the newest one of that name
        return found;
    }

    // Waits a quarter of a second between two attempts to connect; a stop ends the wait early.
    void pause()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::milliseconds(250), [this] { return m_stopped.load(); });
    }

    // The worker's cycle: find the source, connect, say HELLO, read until the connection ends,
    // clean up and start again after a pause. The source is looked up anew in each round, so a
    // sender that restarts with another socket is found again by its name.
    void run()
    {
        nameThread("ndi-recv");
        while (!m_stopped.load()) {
            const std::string path = resolve();
            sockaddr_un address;
            if (path.empty() || !fillAddress(path, address)) {
                pause();
                continue;
            }
            // A non-blocking connect: a sender that stopped accepting (full
            // backlog) must not hold up this thread, nor a destroy.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            // With a full backlog the connect fails at once with EAGAIN and is tried again after a
            // pause. Blocking mode is restored afterwards, because sendAll and receiveAll take
            // EAGAIN for a failure and would end the connection.
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
                if (fd >= 0)
                    ::close(fd);
                pause();
                continue;
            }
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            setBuffers(fd);
            {
                std::lock_guard<std::mutex> guard(m_fdLock);
                // Second look at the flag, now under m_fdLock: stop may have run before m_fd was
                // set and so found no socket to shut down.
                if (m_stopped.load()) {
                    ::close(fd);
                    break;
                }
                m_fd = fd;
                WireHeader h;
                h.kind = WireHello;
                h.bandwidth = m_bandwidth;
                h.onProgram = m_tally.on_program;
                h.onPreview = m_tally.on_preview;
                // A longer name is cut, because the sender accepts no more than kMaxName bytes in
                // a HELLO.
                h.nameLength = int32_t(std::min<size_t>(m_name.size(), kMaxName));
                h.payload = uint64_t(h.nameLength);
                // Sent with m_fdLock held, so the HELLO is the first message the sender sees. If
                // it fails, the steps below skip the reading and go straight to the cleanup.
                m_helloSent = sendAll(fd, &h, sizeof(h), reinterpret_cast<const uint8_t*>(m_name.data()),
                                      size_t(h.nameLength));
            }
            if (m_helloSent) {
                {
                    std::lock_guard<std::mutex> guard(m_lock);
                    m_connected = true;
                    // For tests: puts a status item into the queue, which capture reports as a
                    // status change.
                    if (faultEnabled("status-change")) {
                        Item status;
                        status.kind = ItemStatus;
                        m_queue.push(std::move(status));
                    }
                    m_changed.notify_all();
                }
                readLoop(fd);
            }
            {
                std::lock_guard<std::mutex> guard(m_fdLock);
                // Cleared under the same lock that covers the close; otherwise stop or setTally
                // could use a number that already belongs to another file.
                m_fd = -1;
                m_helloSent = false;
                ::close(fd);
            }
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_connected = false;
            }
            // The next connection may be to another stream, so a field still waiting for its
            // partner is thrown away.
            m_decoder->reset();
            if (!m_stopped.load())
                pause();
        }
    }

    // Turns the sender's messages into queued items until the connection ends. It returns on a
    // read error or an invalid message, and run then connects again.
    void readLoop(int fd)
    {
        while (!m_stopped.load()) {
            WireHeader h;
            std::string why;
            if (!receiveAll(fd, &h, sizeof(h)))
                return;
            if (!validateMessage(h, WireFrom::Sender, &why)) {
                trace("bad-message", "\"side\":\"receiver\",\"why\":\"" + why + "\"");
                return;
            }
            Bytes payload;
            if (!receivePayload(fd, size_t(h.payload), payload))
                return;
            Item item;
            // Decoding runs without m_lock, so a costly conversion does not hold up capture or
            // release. The drop count is read before and after it, to tell a pair that could not
            // be woven from a field that is merely being held.
            const uint64_t refused = m_decoder->dropped();
            const bool decoded = m_decoder->decode(h, payload, item);
            // The test delay comes before the lock is taken, so captures go on meanwhile.
            if (decoded && (item.kind == ItemVideo || item.kind == ItemAudio))
                testhooks::delayDelivery();
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_decoder->dropped() != refused)
                m_queue.countDroppedVideo();
            // A held field or an unknown kind puts nothing into the queue and wakes nobody.
            if (!decoded)
                continue;
            // A copy, because push changes the counters. One push may throw out several older
            // items; the difference tells the test hooks how many.
            const NDIlib_recv_performance_t before = m_queue.dropped();
            m_queue.push(std::move(item));
            const NDIlib_recv_performance_t& after = m_queue.dropped();
            for (int64_t n = after.video_frames - before.video_frames; n > 0; --n)
                testhooks::countDropped(true);
            for (int64_t n = after.audio_frames - before.audio_frames; n > 0; --n)
                testhooks::countDropped(false);
            m_changed.notify_all();
        }
    }

    std::string m_sourceName, m_sourceUrl, m_name;
    int m_colour = 1;
    int m_bandwidth = 100;
    bool m_allowFields = true;

    std::thread m_worker;
    std::atomic<bool> m_stopped {false};

    std::mutex m_fdLock; // guards m_fd, m_tally, m_helloSent
    int m_fd = -1;
    bool m_helloSent = false;
    NDIlib_tally_t m_tally;

    std::mutex m_lock; // guards everything below
    std::condition_variable m_changed;
    ItemQueue m_queue;
    bool m_connected = false;
    // Items lent to the application, keyed by the pointer it was given. An entry keeps the memory
    // alive until release or the end of the receiver.
    std::unordered_map<const void*, Item> m_outstanding;

    std::unique_ptr<MessageDecoder> m_decoder; // reader thread only
};

// ---- frame synchroniser ---------------------------------------------------------

class FrameSync
{
public:
    // Shares ownership of the receiver, so the receiver's handle may be destroyed first; the
    // captures then go on with what had already arrived.
    explicit FrameSync(std::shared_ptr<Receiver> receiver)
        : m_receiver(std::move(receiver))
    {
    }

    // Does not wait for a picture: it takes in what has arrived and returns the most recent one,
    // the same one again if nothing new came. This lets an application fetch pictures at its own
    // rate.
    void captureVideo(NDIlib_video_frame_v2_t* v, NDIlib_frame_format_type_e type)
    {
        if (!v)
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        drainLocked();
        const Item* chosen = nullptr;
        // A request for field 1 falls back to field 0 and then to the latest picture. Other
        // requests get field 0 while the stream consists of fields, otherwise the latest whole
        // picture.
        if (type == NDIlib_frame_format_type_field_1)
            chosen = m_field1 ? m_field1.get() : m_field0 ? m_field0.get() : m_latest.get();
        else if (m_latest && m_latest->header.frameFormat >= NDIlib_frame_format_type_field_0)
            chosen = m_field0 ? m_field0.get() : m_latest.get();
        else
            chosen = m_latest.get();
        *v = NDIlib_video_frame_v2_t();
        // Nothing received yet: the caller gets a frame with zero size and a null data pointer,
        // and freeing that frame has no effect.
        if (!chosen) {
            v->xres = v->yres = 0;
            v->frame_rate_N = v->frame_rate_D = 0;
            v->timecode = 0;
            v->p_data = nullptr;
            return;
        }
        const Item& item = *chosen;
        v->xres = item.header.xres;
        v->yres = item.header.yres;
        v->FourCC = NDIlib_FourCC_video_type_e(item.fourcc);
        v->frame_rate_N = item.header.frameRateN;
        v->frame_rate_D = item.header.frameRateD;
        v->picture_aspect_ratio = item.header.aspect;
        v->frame_format_type = NDIlib_frame_format_type_e(item.header.frameFormat);
        v->timecode = item.header.timecode;
        v->line_stride_in_bytes = packedStride(item.fourcc, item.header.xres);
        v->timestamp = item.header.timestamp;
        v->p_metadata = item.metadata ? item.metadata->c_str() : nullptr;
        v->p_data = item.data->data;
        // The same picture can be handed out several times, so the entry counts the loans and
        // release takes one back at a time.
        auto& held = m_outstanding[v->p_data];
        held.first = item.data;
        ++held.second;
    }

    // Delivers exactly the number of samples asked for, after the limits below, converting the
    // rate by linear interpolation. It does not wait for sound; what is missing is silence. The
    // stream position is kept between calls, so consecutive blocks join without a gap.
    void captureAudio(NDIlib_audio_frame_v2_t* a, int rate, int channels, int samples)
    {
        if (!a)
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        drainLocked();
        // 0 or less means the source's own value; before any sound has arrived, 48000 Hz and two
        // channels are used.
        rate = rate > 0 ? rate : (m_sourceRate > 0 ? m_sourceRate : 48000);
        channels = channels > 0 ? std::min(channels, kMaxChannels) : (m_sourceChannels > 0 ? m_sourceChannels : 2);
        samples = std::max(0, std::min(samples, kMaxSamples));
        // The extra float keeps the block from being empty when no samples are asked for.
        Bytes data = allocateBytes(size_t(channels) * size_t(samples) * sizeof(float) + sizeof(float));
        float* out = reinterpret_cast<float*>(data->data);
        // Silence first: channels the source does not have, and samples it cannot supply, keep
        // this value.
        std::fill(out, out + size_t(channels) * size_t(samples), 0.0f);
        int64_t timestamp = 0;
        int delivered = 0;
        // The channels have the same length, so the first one stands for all of them. m_read is
        // the number of samples at the front that are already used up.
        const size_t available = m_audio.empty() ? 0 : m_audio[0].size() - m_read;
        if (m_sourceRate > 0 && available > 0) {
            // Time of the first sample delivered: the time of the oldest buffered sample plus the
            // fraction already passed. Half a sample at 48000 Hz adds 104 units of 100 ns.
            timestamp = m_headTimestamp + int64_t(m_position * 1e7 / m_sourceRate);
            // Source samples per output sample. From 48000 to 96000 Hz the step is 0.5, and the
            // output is sample 0, the mean of samples 0 and 1, sample 1, and so on.
            const double step = double(m_sourceRate) / double(rate);
            const int copy = std::min(channels, m_sourceChannels);
            for (; delivered < samples; ++delivered) {
                const size_t index = size_t(m_position);
                const double fraction = m_position - double(index);
                // Between two samples the right-hand neighbour is needed as well; if it has not
                // arrived the loop stops and does not read past the end.
                if (index >= available || (fraction > 0 && index + 1 >= available))
                    break;
                for (int c = 0; c < copy; ++c) {
                    const float* s = m_audio[size_t(c)].data() + m_read;
                    const float value = fraction > 0 ? float(s[index] * (1.0 - fraction) + s[index + 1] * fraction)
                                                     : s[index];
                    // The output is planar with the requested length as the distance between
                    // channels, even when fewer samples are delivered.
                    out[size_t(c) * size_t(samples) + size_t(delivered)] = value;
                }
                m_position += step;
            }
            // Whole samples leave the buffer and the fraction stays for the next call: a position
            // of 1920.5 uses up 1920 samples and leaves 0.5. A step above 1 can carry the position
            // past the end, hence the minimum.
            const size_t consumed = std::min(available, size_t(m_position));
            consume(consumed);
            m_position -= double(consumed);
            if (delivered < samples)
                m_position = 0; // ran dry: the rest is silence
        }
        a->sample_rate = rate;
        a->no_channels = channels;
        a->no_samples = samples;
        a->timecode = NDIlib_send_timecode_synthesize;
        a->channel_stride_in_bytes = samples * int(sizeof(float));
        a->p_metadata = nullptr;
        // Pure silence has no source time, so it is stamped with the present.
        a->timestamp = delivered > 0 ? timestamp : utcNow100ns();
        a->p_data = out;
        auto& held = m_outstanding[out];
        held.first = data;
        ++held.second;
    }

    // Takes back one loan; the block is given up when the last one is returned. Null and unknown
    // pointers are ignored.
    void release(const void* data)
    {
        if (!data)
            return;
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_outstanding.find(data);
        if (it != m_outstanding.end() && --it->second.second <= 0)
            m_outstanding.erase(it);
    }

private:
    // Moves the read position on and the head time with it: 480 samples at 48000 Hz are 100000
    // units, or 10 ms. The caller holds m_lock, and m_sourceRate must not be 0.
    void consume(size_t count)
    {
        if (!count)
            return;
        m_read += count;
        m_headTimestamp += int64_t(double(count) * 1e7 / m_sourceRate);
        // Erasing at the front of a vector moves all that follows, so it is done only after more
        // than 48000 used samples and not on each call. All channels are cut together, since they
        // share m_read.
        if (m_read > 48000) { // compact now and then
            for (auto& channel : m_audio)
                channel.erase(channel.begin(), channel.begin() + long(m_read));
            m_read = 0;
        }
    }

    // Empties the receiver's queue and keeps what the next captures need: the newest picture, the
    // newest fields and the sound. Older pictures, metadata and status items are let go. An
    // application that also captures from the same receiver competes for the same items. The
    // caller holds m_lock.
    void drainLocked()
    {
        std::deque<Item> items;
        m_receiver->drain(items);
        for (Item& item : items) {
            if (item.kind == ItemVideo) {
                auto shared = std::make_shared<Item>(std::move(item));
                // A new field 0 starts a new pair, so the old field 1 goes; otherwise a caller
                // could get fields of two different pictures.
                if (shared->header.frameFormat == NDIlib_frame_format_type_field_0) {
                    m_field0 = shared;
                    m_field1.reset();
                } else if (shared->header.frameFormat == NDIlib_frame_format_type_field_1) {
                    // A field 1 without its field 0 is not kept as half of a pair, but still
                    // becomes the latest picture.
                    if (m_field0)
                        m_field1 = shared;
                } else {
                    // A whole picture ends the field sequence, and the stale fields must not be
                    // offered any longer.
                    m_field0.reset();
                    m_field1.reset();
                }
                m_latest = shared;
            } else if (item.kind == ItemAudio) {
                appendAudio(item);
            }
        }
    }

    // Adds one block of planar sound to the buffer of its channels. It needs at least one channel,
    // as the first one is used to measure the length.
    void appendAudio(const Item& item)
    {
        const int channels = item.header.channels, samples = item.header.samples;
        // The buffer holds one rate and one channel count. When either changes, the old sound is
        // discarded and the position starts from zero.
        if (channels != m_sourceChannels || item.header.sampleRate != m_sourceRate) {
            m_audio.assign(size_t(channels), std::vector<float>());
            m_read = 0;
            m_position = 0;
            m_sourceChannels = channels;
            m_sourceRate = item.header.sampleRate;
        }
        const size_t available = m_audio[0].size() - m_read;
        // Only an empty buffer takes over the incoming time. After that consume moves it forward,
        // so the time follows the number of samples and not small variations in the stamps.
        if (available == 0)
            m_headTimestamp = item.header.timestamp;
        const float* in = reinterpret_cast<const float*>(item.data->data);
        for (int c = 0; c < channels; ++c) {
            auto& channel = m_audio[size_t(c)];
            // Channel c occupies the samples from c * samples up to (c + 1) * samples of the
            // block.
            channel.insert(channel.end(), in + size_t(c) * size_t(samples), in + size_t(c + 1) * size_t(samples));
        }
        // Keep at most about 200 ms: drop the oldest beyond.
        const size_t limit = size_t(m_sourceRate) / 5;
        const size_t now = m_audio[0].size() - m_read;
        // At 48000 Hz the limit is 9600 samples: 9000 waiting and 1920 new ones make 10920, so the
        // oldest 1320 go.
        if (now > limit) {
            consume(now - limit);
            // The old fraction belonged to samples that are now gone.
            m_position = 0;
        }
    }

    std::shared_ptr<Receiver> m_receiver;
    std::mutex m_lock;
    // m_latest may be the same object as one of the fields; the two field pointers are empty while
    // whole pictures arrive.
    std::shared_ptr<Item> m_latest, m_field0, m_field1;
    // One vector for each source channel, all of equal length. The samples before m_read are used
    // up and wait to be erased.
    std::vector<std::vector<float>> m_audio;
    size_t m_read = 0;
    // Place of the next output sample, counted in source samples from m_read; between calls it
    // holds the fraction that was left.
    double m_position = 0;
    int m_sourceRate = 0;
    int m_sourceChannels = 0;
    // Source time of the sample at m_read, in units of 100 ns.
    int64_t m_headTimestamp = 0;
    // Lent blocks with the number of times each was handed out and not yet freed.
    std::unordered_map<const void*, std::pair<Bytes, int>> m_outstanding;
};

// ---- finder ---------------------------------------------------------------------

class Finder
{
public:
    Finder(bool showLocal, const char* groups)
        : m_showLocal(showLocal)
        , m_groups(groups && *groups ? groups : "public")
    {
    }

    // Reads the announcements anew at each call and keeps the result in the finder. The returned
    // array and its texts belong to the finder and are valid until the next call or its end. The
    // result is null when nothing matches.
    const NDIlib_source_t* current(uint32_t* count)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Cleared together with the array, whose entries point into these strings.
        m_current.clear();
        m_array.clear();
        const std::string dir = runtimeDirectory();
        const std::string host = hostName();
        if (!dir.empty()) {
            for (Announcement& a : scanAnnouncements(dir)) {
                // Senders of this machine are recognised by the host name in their announcement
                // and left out on request.
                if (!m_showLocal && a.host == host)
                    continue;
                if (!groupsIntersect(a.groups, m_groups))
                    continue;
                m_current.push_back(std::move(a));
            }
        }
        // The pointers are taken in a second pass, when m_current no longer grows. Growing would
        // move the strings, and the text of a short string can lie inside the string object, so
        // earlier pointers would go stale.
        for (const Announcement& a : m_current) {
            NDIlib_source_t s;
            s.p_ndi_name = a.name.c_str();
            s.p_url_address = a.url.c_str();
            m_array.push_back(s);
        }
        if (count)
            *count = uint32_t(m_array.size());
        return m_array.empty() ? nullptr : m_array.data();
    }

private:
    bool m_showLocal;
    std::string m_groups;
    std::mutex m_lock;
    std::vector<Announcement> m_current;
    std::vector<NDIlib_source_t> m_array;
};

// ---- the runtime ------------------------------------------------------------------

Registry<Sender> g_senders;
Registry<Receiver> g_receivers;
Registry<FrameSync> g_frameSyncs;
Registry<Finder> g_finders;
// These two counters only number the trace lines. They are not a reference count: each rt_destroy
// takes everything down, however often rt_initialize was called.
std::atomic<int> g_initializeCount {0};
std::atomic<int> g_destroyCount {0};

// The environment variable wins when it is set and not empty; otherwise it is a hidden directory
// under HOME whose name depends on the major version.
std::string configDirectory()
{
    if (const char* d = std::getenv("NDI_STANDIN_CONFIG_DIR"); d && *d)
        return d;
    const char* home = std::getenv("HOME");
#if NDI_STANDIN_MAJOR >= 5
    return std::string(home ? home : "") + "/.ndi";
#else
    return std::string(home ? home : "") + "/.newtek";
#endif
}

// Records which configuration a real runtime would find, so a test can check what the application
// wrote. Nothing in this file acts on its contents.
void traceConfiguration()
{
    const std::string path = configDirectory() + "/ndi-config.v1.json";
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        trace("config", "\"path\":\"" + jsonEscape(path) + "\",\"present\":false");
        return;
    }
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keeps the trace line within bounds. The check below then sees the cut text, whose last
    // character need not be the closing brace.
    if (text.size() > 64 * 1024)
        text.resize(64 * 1024);
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    // A rough check, not a parser: the first and last characters that are not blank must be
    // braces. For an empty or blank file the first test fails, and the text is not indexed.
    const bool looksValid = first != std::string::npos && text[first] == '{' && text[last] == '}';
    trace("config", "\"path\":\"" + jsonEscape(path) + "\",\"present\":true,\"mtime\":"
                        + std::to_string(static_cast<long long>(st.st_mtime)) + ",\"valid\":"
                        + (looksValid ? "true" : "false") + ",\"content\":\"" + jsonEscape(text) + "\"");
}

// Traces the call and the configuration. The other functions do not depend on it; false is
// returned only for the simulated fault.
bool rt_initialize()
{
    const int count = ++g_initializeCount;
    trace("initialize", "\"count\":" + std::to_string(count));
    traceConfiguration();
    return !faultEnabled("init-false");
}

// Ends everything the application left open. The frame synchronisers go first, as they hold
// references to receivers; then the receivers and senders are stopped and their threads joined.
// Handles from before are unknown afterwards, and destroying one of them is traced as misuse.
void rt_destroy()
{
    const int count = ++g_destroyCount;
    trace("destroy", "\"count\":" + std::to_string(count));
    for (auto& s : g_frameSyncs.takeAll())
        (void)s;
    for (auto& r : g_receivers.takeAll())
        r->stop();
    for (auto& s : g_senders.takeAll())
        s->stop();
    g_finders.takeAll();
}

const char* rt_version()
{
#if NDI_STANDIN_MAJOR >= 5
    return "NDI stand-in runtime 5.0.0";
#else
    return "NDI stand-in runtime 4.0.0";
#endif
}

// A text argument of a create call in a trace line: null stays null, so a test
// sees whether the caller passed no text or an empty one.
std::string traceText(const char* text)
{
    return text ? "\"" + jsonEscape(text) + "\"" : std::string("null");
}

// A null argument means the defaults. The extra addresses are traced but have no influence on the
// search, which looks at local announcements.
NDIlib_find_instance_t rt_find_create_v2(const NDIlib_find_create_t* create)
{
    NDIlib_find_create_t defaults;
    if (!create)
        create = &defaults;
    trace("find-create",
          "\"groups\":" + traceText(create->p_groups) + ",\"extraIps\":" + traceText(create->p_extra_ips));
    auto finder = std::make_shared<Finder>(create->show_local_sources, create->p_groups);
    return static_cast<NDIlib_find_instance_t>(g_finders.add(finder));
}

void rt_find_destroy(NDIlib_find_instance_t handle)
{
    if (!g_finders.remove(handle))
        misuse("find_destroy", handle);
}

const NDIlib_source_t* rt_find_get_current_sources(NDIlib_find_instance_t handle, uint32_t* count)
{
    // Set before the handle is checked, so a caller with a bad handle reads a count of 0 beside
    // the null result.
    if (count)
        *count = 0;
    auto finder = g_finders.get(handle);
    if (!finder) {
        misuse("find_get_current_sources", handle);
        return nullptr;
    }
    return finder->current(count);
}

// Returns a handle as soon as the worker thread runs, whether or not the source can be reached.
// Null means the simulated fault or a thread that could not be started.
NDIlib_recv_instance_t rt_recv_create_v3(const NDIlib_recv_create_v3_t* create)
{
    if (faultEnabled("null-recv"))
        return nullptr;
    NDIlib_recv_create_v3_t defaults;
    if (!create)
        create = &defaults;
    auto receiver = std::make_shared<Receiver>();
    if (!receiver->start(*create))
        return nullptr;
    trace("recv-create", "\"source\":" + traceText(create->source_to_connect_to.p_ndi_name) + ",\"url\":"
                             + traceText(create->source_to_connect_to.p_url_address) + ",\"name\":"
                             + traceText(create->p_ndi_recv_name));
    return static_cast<NDIlib_recv_instance_t>(g_receivers.add(receiver));
}

// The handle is removed first, so new calls no longer find it, and then the receiver is stopped. A
// capture running in another thread holds its own reference and can return before the object goes.
void rt_recv_destroy(NDIlib_recv_instance_t handle)
{
    auto receiver = g_receivers.remove(handle);
    if (!receiver) {
        misuse("recv_destroy", handle);
        return;
    }
    receiver->stop();
}

NDIlib_frame_type_e rt_recv_capture_v2(NDIlib_recv_instance_t handle, NDIlib_video_frame_v2_t* video,
                                       NDIlib_audio_frame_v2_t* audio, NDIlib_metadata_frame_t* metadata,
                                       uint32_t timeoutMs)
{
    // The reference lasts for the whole wait, so a destroy from another thread does not free the
    // receiver under it.
    auto receiver = g_receivers.get(handle);
    if (!receiver) {
        misuse("recv_capture_v2", handle);
        return NDIlib_frame_type_error;
    }
    return receiver->capture(video, audio, metadata, timeoutMs);
}

// An unknown handle is passed over without a trace line here, and likewise in the other free
// functions.
void rt_recv_free_video_v2(NDIlib_recv_instance_t handle, const NDIlib_video_frame_v2_t* video)
{
    auto receiver = g_receivers.get(handle);
    if (receiver && video)
        receiver->release(video->p_data);
}

void rt_recv_free_audio_v2(NDIlib_recv_instance_t handle, const NDIlib_audio_frame_v2_t* audio)
{
    auto receiver = g_receivers.get(handle);
    if (receiver && audio)
        receiver->release(audio->p_data);
}

void rt_recv_free_metadata(NDIlib_recv_instance_t handle, const NDIlib_metadata_frame_t* metadata)
{
    auto receiver = g_receivers.get(handle);
    if (receiver && metadata)
        receiver->release(metadata->p_data);
}

// A missing tally is traced as misuse, just like a bad handle. For a valid call the result is true
// even when no sender is connected, because the value is kept for later.
bool rt_recv_set_tally(NDIlib_recv_instance_t handle, const NDIlib_tally_t* tally)
{
    auto receiver = g_receivers.get(handle);
    if (!receiver || !tally) {
        misuse("recv_set_tally", handle);
        return false;
    }
    return receiver->setTally(*tally);
}

int rt_recv_get_no_connections(NDIlib_recv_instance_t handle)
{
    auto receiver = g_receivers.get(handle);
    if (!receiver) {
        misuse("recv_get_no_connections", handle);
        return 0;
    }
    return receiver->connections();
}

// With an unknown handle the output structures are left as they were; get_queue below behaves in
// the same way.
void rt_recv_get_performance(NDIlib_recv_instance_t handle, NDIlib_recv_performance_t* total,
                             NDIlib_recv_performance_t* dropped)
{
    if (auto receiver = g_receivers.get(handle))
        receiver->performance(total, dropped);
}

void rt_recv_get_queue(NDIlib_recv_instance_t handle, NDIlib_recv_queue_t* queue)
{
    if (auto receiver = g_receivers.get(handle))
        receiver->queue(queue);
}

// The new object shares the receiver, so the two handles may be destroyed in either order.
NDIlib_framesync_instance_t rt_framesync_create(NDIlib_recv_instance_t handle)
{
    auto receiver = g_receivers.get(handle);
    if (!receiver) {
        misuse("framesync_create", handle);
        return nullptr;
    }
    return static_cast<NDIlib_framesync_instance_t>(g_frameSyncs.add(std::make_shared<FrameSync>(receiver)));
}

// Dropping the registry's reference is enough, as a frame synchroniser has no thread to stop.
// Blocks it still holds for the application go with it, so they must not be used afterwards.
void rt_framesync_destroy(NDIlib_framesync_instance_t handle)
{
    if (!g_frameSyncs.remove(handle))
        misuse("framesync_destroy", handle);
}

void rt_framesync_capture_audio(NDIlib_framesync_instance_t handle, NDIlib_audio_frame_v2_t* audio, int rate,
                                int channels, int samples)
{
    auto fs = g_frameSyncs.get(handle);
    // A bad handle leaves the caller's structure untouched, for video as for audio.
    if (!fs) {
        misuse("framesync_capture_audio", handle);
        return;
    }
    fs->captureAudio(audio, rate, channels, samples);
}

void rt_framesync_free_audio(NDIlib_framesync_instance_t handle, NDIlib_audio_frame_v2_t* audio)
{
    auto fs = g_frameSyncs.get(handle);
    if (fs && audio)
        fs->release(audio->p_data);
}

void rt_framesync_capture_video(NDIlib_framesync_instance_t handle, NDIlib_video_frame_v2_t* video,
                                NDIlib_frame_format_type_e type)
{
    auto fs = g_frameSyncs.get(handle);
    if (!fs) {
        misuse("framesync_capture_video", handle);
        return;
    }
    fs->captureVideo(video, type);
}

void rt_framesync_free_video(NDIlib_framesync_instance_t handle, NDIlib_video_frame_v2_t* video)
{
    auto fs = g_frameSyncs.get(handle);
    if (fs && video)
        fs->release(video->p_data);
}

NDIlib_send_instance_t rt_send_create(const NDIlib_send_create_t* create)
{
    // Traced before the checks, so a call that is refused leaves a line as well. Sender::start
    // writes another line once the sender really runs.
    if (create)
        trace("send-create",
              "\"name\":" + traceText(create->p_ndi_name) + ",\"groups\":" + traceText(create->p_groups));
    // A sender needs a name, since receivers look for it; a null or an empty one gives no handle.
    if (faultEnabled("null-send") || !create || !create->p_ndi_name || !*create->p_ndi_name)
        return nullptr;
    auto sender = std::make_shared<Sender>();
    if (!sender->start(*create))
        return nullptr;
    return static_cast<NDIlib_send_instance_t>(g_senders.add(sender));
}

// Removed first and stopped second, as for receivers. When it returns, the announcement is gone
// and the connection threads have ended.
void rt_send_destroy(NDIlib_send_instance_t handle)
{
    auto sender = g_senders.remove(handle);
    if (!sender) {
        misuse("send_destroy", handle);
        return;
    }
    sender->stop();
}

void rt_send_send_video_v2(NDIlib_send_instance_t handle, const NDIlib_video_frame_v2_t* video)
{
    auto sender = g_senders.get(handle);
    if (!sender || !video) {
        misuse("send_send_video_v2", handle);
        return;
    }
    // The test delay runs on the application's thread, before the frame is copied and paced.
    testhooks::delaySend();
    sender->sendVideo(*video);
}

void rt_send_send_video_async_v2(NDIlib_send_instance_t handle, const NDIlib_video_frame_v2_t* video)
{
    // The copy is made before returning, so the asynchronous form is the
    // synchronous one; a null frame only flushes.
    if (!video)
        return;
    rt_send_send_video_v2(handle, video);
}

// The conversion is handed over as a callback that writes straight into the message. It may refer
// to the caller's frame because sendAudio calls it before returning.
void rt_send_audio_16s(NDIlib_send_instance_t handle, const NDIlib_audio_frame_interleaved_16s_t* audio)
{
    auto sender = g_senders.get(handle);
    if (!sender || !audio || !audio->p_data) {
        misuse("util_send_send_audio_interleaved_16s", handle);
        return;
    }
    sender->sendAudio(audio->sample_rate, audio->no_channels, audio->no_samples, audio->timecode, [&](float* out) {
        interleaved16sToPlanar(audio->p_data, audio->no_channels, audio->no_samples, audio->reference_level, out);
    });
}

// Same path as the 16-bit form, with the conversion for 32-bit integers.
void rt_send_audio_32s(NDIlib_send_instance_t handle, const NDIlib_audio_frame_interleaved_32s_t* audio)
{
    auto sender = g_senders.get(handle);
    if (!sender || !audio || !audio->p_data) {
        misuse("util_send_send_audio_interleaved_32s", handle);
        return;
    }
    sender->sendAudio(audio->sample_rate, audio->no_channels, audio->no_samples, audio->timecode, [&](float* out) {
        interleaved32sToPlanar(audio->p_data, audio->no_channels, audio->no_samples, audio->reference_level, out);
    });
}

void rt_send_audio_32f(NDIlib_send_instance_t handle, const NDIlib_audio_frame_interleaved_32f_t* audio)
{
    auto sender = g_senders.get(handle);
    if (!sender || !audio || !audio->p_data) {
        misuse("util_send_send_audio_interleaved_32f", handle);
        return;
    }
    sender->sendAudio(audio->sample_rate, audio->no_channels, audio->no_samples, audio->timecode, [&](float* out) {
        // The converter writes through a frame description, so one is set up here whose data
        // pointer is the message block and whose stride puts the channels directly behind one
        // another, as the receiver expects.
        NDIlib_audio_frame_v2_t planar;
        planar.channel_stride_in_bytes = audio->no_samples * int(sizeof(float));
        planar.p_data = out;
        audioFromInterleaved32f(audio, &planar);
    });
}

// May block for the given time while there is no receiver; a bad handle returns 0 at once.
int rt_send_get_no_connections(NDIlib_send_instance_t handle, uint32_t timeoutMs)
{
    auto sender = g_senders.get(handle);
    if (!sender) {
        misuse("send_get_no_connections", handle);
        return 0;
    }
    return sender->connections(timeoutMs);
}

// True means that the tally changed since the last query, not that a light is on; that is found in
// the structure.
bool rt_send_get_tally(NDIlib_send_instance_t handle, NDIlib_tally_t* tally, uint32_t timeoutMs)
{
    auto sender = g_senders.get(handle);
    if (!sender) {
        misuse("send_get_tally", handle);
        return false;
    }
    return sender->tally(tally, timeoutMs);
}

// Filled by position, so the order must be that of the members of NDIlib_v4. The compiler would
// not notice two swapped entries of the same type. g_accountedTable lists the same functions in
// the same order, so a change here belongs there too.
const NDIlib_v4 g_table = {
    rt_initialize,
    rt_destroy,
    rt_version,
    rt_find_create_v2,
    rt_find_destroy,
    rt_find_get_current_sources,
    rt_recv_create_v3,
    rt_recv_destroy,
    rt_recv_capture_v2,
    rt_recv_free_video_v2,
    rt_recv_free_audio_v2,
    rt_recv_free_metadata,
    rt_recv_set_tally,
    rt_recv_get_no_connections,
    rt_recv_get_performance,
    rt_recv_get_queue,
    rt_framesync_create,
    rt_framesync_destroy,
    rt_framesync_capture_audio,
    rt_framesync_free_audio,
    rt_framesync_capture_video,
    rt_framesync_free_video,
    rt_send_create,
    rt_send_destroy,
    rt_send_send_video_v2,
    rt_send_send_video_async_v2,
    rt_send_audio_16s,
    rt_send_audio_32s,
    rt_send_audio_32f,
    rt_send_get_no_connections,
    rt_send_get_tally,
    audioToInterleaved32s,
    audioToInterleaved32f,
    audioFromInterleaved32f,
    v210ToP216,
};

// ---- processor time of the calls ------------------------------------------------

// Benchmarks tell the runtime's work on the application's threads apart from
// the application's own: with NDI_STANDIN_ACCOUNT_CPU=1 the entry point hands
// out a table whose functions count the thread's processor time around each
// call. Calls from inside the runtime go to the plain functions, so nothing
// is counted twice; without the variable the plain table is handed out.
bool accountCpu()
{
    // Read once, at the first call; a later change of the environment has no effect. The
    // initialisation of a local static is thread-safe.
    static const bool on = [] {
        const char* v = std::getenv("NDI_STANDIN_ACCOUNT_CPU");
        return v && v[0] == '1';
    }();
    return on;
}

// Processor time of the calling thread, not elapsed time: waiting in a capture or sleeping in
// Sender::pace adds next to nothing.
uint64_t threadCpuNs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return uint64_t(t.tv_sec) * 1000000000ULL + uint64_t(t.tv_nsec);
}

// Measures from construction to destruction, so every way out of a call is covered, an early
// return included. The template argument selects whether the time is booked as a conversion or as
// another call.
template <bool Conversion>
class CallTimer
{
public:
    CallTimer()
        : m_start(threadCpuNs())
    {
    }
    ~CallTimer() { testhooks::countCallCpu(Conversion, threadCpuNs() - m_start); }
    // A copy would book the same span a second time.
    CallTimer(const CallTimer&) = delete;
    CallTimer& operator=(const CallTimer&) = delete;

private:
    uint64_t m_start;
};

// Declared but not defined, so an argument that is not a function pointer of the form below does
// not compile.
template <bool Conversion, auto Function>
struct Timed;

// Takes the return and parameter types from the function pointer, so call has the same signature
// as the function it wraps and fits into the same place of the table.
template <bool Conversion, typename R, typename... Args, R (*Function)(Args...)>
struct Timed<Conversion, Function>
{
    static R call(Args... args)
    {
        CallTimer<Conversion> timer;
        // Also valid when R is void. The timer is destroyed after the function has returned, so
        // the whole call is measured.
        return Function(args...);
    }
};

// Two short names for the tables: Calling books the time as an ordinary call, Converting below as
// a sample or pixel conversion.
template <auto Function>
using Calling = Timed<false, Function>;
template <auto Function>
using Converting = Timed<true, Function>;

// Must stay in step with g_table, entry by entry. The conversion functions come last and use
// Converting, which keeps their time apart from the other calls.
const NDIlib_v4 g_accountedTable = {
    Calling<rt_initialize>::call,
    Calling<rt_destroy>::call,
    Calling<rt_version>::call,
    Calling<rt_find_create_v2>::call,
    Calling<rt_find_destroy>::call,
    Calling<rt_find_get_current_sources>::call,
    Calling<rt_recv_create_v3>::call,
    Calling<rt_recv_destroy>::call,
    Calling<rt_recv_capture_v2>::call,
    Calling<rt_recv_free_video_v2>::call,
    Calling<rt_recv_free_audio_v2>::call,
    Calling<rt_recv_free_metadata>::call,
    Calling<rt_recv_set_tally>::call,
    Calling<rt_recv_get_no_connections>::call,
    Calling<rt_recv_get_performance>::call,
    Calling<rt_recv_get_queue>::call,
    Calling<rt_framesync_create>::call,
    Calling<rt_framesync_destroy>::call,
    Calling<rt_framesync_capture_audio>::call,
    Calling<rt_framesync_free_audio>::call,
    Calling<rt_framesync_capture_video>::call,
    Calling<rt_framesync_free_video>::call,
    Calling<rt_send_create>::call,
    Calling<rt_send_destroy>::call,
    Calling<rt_send_send_video_v2>::call,
    Calling<rt_send_send_video_async_v2>::call,
    Calling<rt_send_audio_16s>::call,
    Calling<rt_send_audio_32s>::call,
    Calling<rt_send_audio_32f>::call,
    Calling<rt_send_get_no_connections>::call,
    Calling<rt_send_get_tally>::call,
    Converting<audioToInterleaved32s>::call,
    Converting<audioToInterleaved32f>::call,
    Converting<audioFromInterleaved32f>::call,
    Converting<v210ToP216>::call,
};


} // namespace

// Both tables are static constants, so the pointer stays valid and the caller has nothing to free.
// The choice is the same for the life of the process.
const NDIlib_v4* standinTable()
{
    return accountCpu() ? &g_accountedTable : &g_table;
}

} // namespace ndistandin

#ifndef NDI_STANDIN_NO_ENTRY
// Exported with C linkage and default visibility, so an application that loads the library at run
// time finds it under its plain name. Defining NDI_STANDIN_NO_ENTRY leaves it out, and a program
// can then use standinTable directly. The null-table fault lets a test see how the application
// copes with a runtime that gives no table.
extern "C" __attribute__((visibility("default"))) const NDIlib_v4* NDIlib_v4_load(void)
{
    if (ndistandin::faultEnabled("null-table"))
        return nullptr;
    return ndistandin::standinTable();
}
#endif
