// Internal declarations of the stand-in NDI runtime.
//
// The stand-in carries NDI senders, receivers and discovery between processes
// of one machine, without any network:
//  - discovery: each sender writes an announcement file "<pid>-<n>.json" into
//    the runtime directory (mode 0700, owned by the user); finders rescan the
//    directory on every call and drop announcements of dead processes;
//  - transport: one Unix stream socket "<pid>-<n>.sock" per sender; each
//    receiver opens one connection, says HELLO (its name, bandwidth and
//    tally) and then receives framed messages (128-byte header + payload).
#pragma once

#include "ndi_lib.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ndistandin {

// ---- environment ------------------------------------------------------------

// Runtime directory: $NDI_STANDIN_DIR, else $XDG_RUNTIME_DIR/ndi-standin, else
// /tmp/ndi-standin-<uid>. Created with mode 0700; a directory that is not
// ours (or a symbolic link) is refused: the result is then empty and *error
// says why.
std::string runtimeDirectory(std::string* error = nullptr);
// Host part of source names: $NDI_STANDIN_HOST, else gethostname().
std::string hostName();
// 100 ns units since the Unix epoch (UTC).
int64_t utcNow100ns();
// Monotonic clock in 100 ns units.
int64_t steadyNow100ns();
// True when $NDI_STANDIN_FAULT (a comma list) names the fault.
bool faultEnabled(const char* fault);
// Appends one JSON object line to $NDI_STANDIN_TRACE (no effect when unset).
void trace(const std::string& event, const std::string& fields = std::string());
std::string jsonEscape(const std::string& text);

// ---- announcements ----------------------------------------------------------

struct Announcement
{
    std::string id;      // "<pid>-<n>"
    std::string name;    // "HOST (NAME)"
    std::string url;     // "unix:<pid>-<n>"
    std::string host;
    std::string groups;  // comma list, "public" when none given
    long long pid = 0;
    long long created = 0; // 100 ns since the epoch
};

std::string formatAnnouncement(const Announcement& a);
// Parses one announcement file (a flat JSON object of strings and integers).
// Returns false for anything malformed.
bool parseAnnouncement(const std::string& text, Announcement& out);
// True when the text is a usable announcement/socket id ("<digits>-<digits>").
bool validId(const std::string& id);
// Socket path for a url "unix:<id>" inside dir; empty when the url is not ours.
std::string socketPathForUrl(const std::string& dir, const std::string& url);
// Lists the live announcements of dir sorted by creation time; removes the
// files of processes that no longer exist.
std::vector<Announcement> scanAnnouncements(const std::string& dir);
bool groupsIntersect(const std::string& a, const std::string& b);

// ---- wire format ------------------------------------------------------------

enum WireKind : uint16_t { WireHello = 1, WireVideo = 2, WireAudio = 3, WireTally = 4, WireMetadata = 5 };

constexpr uint32_t kWireMagic = 0x53444E5A; // "ZNDS"
constexpr uint16_t kWireVersion = 1;

struct WireHeader
{
    uint32_t magic = kWireMagic;
    uint16_t version = kWireVersion;
    uint16_t kind = 0;
    uint64_t payload = 0;
    int32_t xres = 0;
    int32_t yres = 0;
    uint32_t fourcc = 0;
    int32_t frameRateN = 0;
    int32_t frameRateD = 0;
    float aspect = 0;
    int32_t frameFormat = 0;
    int32_t metadataLength = 0; // bytes of text at the end of the payload
    int64_t timecode = 0;
    int64_t timestamp = 0;
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t samples = 0;
    int32_t bandwidth = 0;
    uint8_t onProgram = 0;
    uint8_t onPreview = 0;
    uint8_t reserved0[2] = {0, 0};
    int32_t nameLength = 0;
    uint8_t reserved[128 - 88] = {};
};
static_assert(sizeof(WireHeader) == 128, "wire header is 128 bytes");

constexpr int kMaxXres = 8192;
constexpr int kMaxYres = 4320;
constexpr int kMaxChannels = 64;
constexpr int kMaxSamples = 65536;
constexpr int kMaxMetadata = 1 << 20;
constexpr int kMaxName = 1024;

// Bytes of a picture with its planes packed without padding; 0 when the
// FourCC or size is not supported.
size_t packedVideoSize(uint32_t fourcc, int xres, int yres);
// Checks a received header before its payload is read: every length against
// the others and the payload, for every kind.
bool validateHeader(const WireHeader& h, std::string* why);
// Who sent a message. A receiver only says HELLO and TALLY; a sender only
// sends pictures, audio and metadata.
enum class WireFrom { Receiver, Sender };
// validateHeader, plus: the kind is one that peer may send.
bool validateMessage(const WireHeader& h, WireFrom from, std::string* why);

struct Plane
{
    size_t offset;    // in the caller's buffer
    size_t stride;    // of the caller's buffer
    size_t rowBytes;  // packed
    size_t rows;
};
// Planes of a picture in the caller's layout (stride 0 = packed rows).
std::vector<Plane> videoPlanes(uint32_t fourcc, int xres, int yres, int stride);

// ---- pooled buffers ---------------------------------------------------------

struct Block
{
    uint8_t* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
};
using Bytes = std::shared_ptr<Block>;
// A buffer of at least size bytes (contents undefined), returned to a pool
// when the last reference goes.
Bytes allocateBytes(size_t size);

// ---- receiver side ----------------------------------------------------------

enum ItemKind { ItemVideo = 1, ItemAudio = 2, ItemMetadata = 3, ItemStatus = 100 };

// One thing a receiver hands to the application.
struct Item
{
    int kind = 0;
    WireHeader header;
    uint32_t fourcc = 0; // delivered
    Bytes data;
    std::shared_ptr<std::string> metadata;

    // Memory the item holds.
    size_t bytes() const;
};

// Turns the messages of one sender into items: the metadata text, the
// picture in the receiver's colour format and, without fields allowed, a
// field 0 woven with the next field 1 into one picture.
class MessageDecoder
{
public:
    MessageDecoder(int colourFormat, bool allowFields);
    // The header passed validateMessage(.., WireFrom::Sender, ..) and the
    // payload holds its h.payload bytes. False when there is nothing to hand
    // on (a field held for weaving, or a picture that cannot be made).
    bool decode(const WireHeader& h, const Bytes& payload, Item& out);
    // The connection ended: a held field is forgotten.
    void reset();
    // Pictures given up because they could not be made.
    uint64_t dropped() const { return m_dropped; }

private:
    bool weave(Item& item);

    int m_colour;
    bool m_allowFields;
    std::unique_ptr<Item> m_pendingField;
    uint64_t m_dropped = 0;
};

// How much a receiver keeps for an application that does not capture.
struct QueueLimits
{
    int videoItems = 4;
    size_t videoBytes = size_t(256) << 20;
    int audioItems = 256;
    double audioSeconds = 2.0; // of samples at the item's own rate
    size_t audioBytes = size_t(64) << 20;
    int metadataItems = 256;
    size_t metadataBytes = size_t(8) << 20;
};

// The items waiting for capture, in arrival order. Each kind is bounded by
// count and bytes; beyond, the oldest of that kind is dropped and counted.
// The newest item is always kept. Not locked: the owner locks.
class ItemQueue
{
public:
    explicit ItemQueue(const QueueLimits& limits = QueueLimits())
        : m_limits(limits)
    {
    }
    void push(Item&& item);
    bool pop(Item& out);
    bool empty() const { return m_fifo.empty(); }
    int count(int kind) const;
    size_t bytes(int kind) const;
    // Items pushed and dropped, per kind (video, audio, metadata).
    const NDIlib_recv_performance_t& total() const { return m_total; }
    const NDIlib_recv_performance_t& dropped() const { return m_dropped; }
    // A picture lost before it reached the queue.
    void countDroppedVideo() { ++m_dropped.video_frames; }

private:
    struct Tally
    {
        int items = 0;
        size_t bytes = 0;
        int64_t samples = 0;
    };
    Tally& tally(int kind);
    const Tally* tallyOf(int kind) const;
    bool over(int kind, const Tally& t, const Item& incoming) const;
    void counted(const Item& item, int sign);

    QueueLimits m_limits;
    std::deque<Item> m_fifo;
    Tally m_video, m_audio, m_metadata;
    NDIlib_recv_performance_t m_total;
    NDIlib_recv_performance_t m_dropped;
};

// ---- conversions ------------------------------------------------------------

// FourCC that a receiver of the colour format delivers for a source FourCC.
uint32_t deliveredFourCC(uint32_t source, int colorFormat);
// Converts a packed picture; false when the pair is not supported.
bool convertPicture(uint32_t from, const uint8_t* src, uint32_t to, uint8_t* dst, int xres, int yres);
// Row bytes of the first plane of a packed picture.
int packedStride(uint32_t fourcc, int xres);

void v210ToP216(const NDIlib_video_frame_v2_t* src, NDIlib_video_frame_v2_t* dst);
void audioToInterleaved32s(const NDIlib_audio_frame_v2_t* src, NDIlib_audio_frame_interleaved_32s_t* dst);
void audioToInterleaved32f(const NDIlib_audio_frame_v2_t* src, NDIlib_audio_frame_interleaved_32f_t* dst);
void audioFromInterleaved32f(const NDIlib_audio_frame_interleaved_32f_t* src, NDIlib_audio_frame_v2_t* dst);
// Interleaved integer audio to planar float, f = v / 2^(bits-1) * 10^(level/20).
void interleaved32sToPlanar(const int32_t* src, int channels, int samples, int referenceLevel, float* dst);
void interleaved16sToPlanar(const int16_t* src, int channels, int samples, int referenceLevel, float* dst);

// The function table of this runtime (also when built without the entry point);
// with NDI_STANDIN_ACCOUNT_CPU=1 one whose functions count their processor time.
const NDIlib_v4* standinTable();

} // namespace ndistandin
