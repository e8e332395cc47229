// Driver messages: the header-framed records the program exchanges with the
// KDR7 kernel driver through its generic message request, plus the legacy flat
// records of the driver's older VireRoroveruz request path.
//
// These records are a binary contract with the driver. Every size and field
// offset is pinned by the static_asserts at the end of this header; nothing
// here may change layout.
#ifndef KDR7MESSAGES_H
#define KDR7MESSAGES_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kdr7publicinterface.h"
#include "kdr7types.h"

// Every record that can travel to a remote or plug-in device encodes itself
// into a byte stream (network byte order) and decodes itself back; see
// kdr7rpc.h. Decoding never trusts the stream.
#define KDR7_RPC_MEMBERS                                  \
    bool RPCEncode(std::vector<unsigned char>& stream); \
    bool RPCDecode(const std::vector<unsigned char>& stream, unsigned long& pos);

// ---------------------------------------------------------------------------
// Framing

#define KDR7_FOURCC(a, b, c, d) \
    ((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d)))

// The two tags spell the same letters in upper and lower case, so a start tag cannot match an end
// tag. The first character lands in the top byte, so on a little-endian machine a memory dump
// shows KDR7_HEADER_TAG reversed, as the bytes 37 52 44 4B.
enum : uint32_t {
    KDR7_HEADER_TAG = KDR7_FOURCC('K', 'D', 'R', '7'),   // 0x4B445237
    KDR7_TRAILER_TAG = KDR7_FOURCC('k', 'd', 'r', '7'),  // 0x6B647237
    // The number is 17 shifted left by 22 bits: 17 * 0x400000 = 0x04400000.
    KDR7_TRAILER_VERSION = 0x04400000,                   // SDK 17.0.0.0
    KDR7_MESSAGE_POINTER_SIZE = 8,
};

// Message type codes (first letter in the most significant byte).
enum : uint32_t {
    // These values compare as plain integers: 's', 't', 'a', 't' gives 0x73746174. Case matters,
    // because 'regR' and 'regW' differ in one letter and so do requests that read and write
    // registers.
    KDR7_TYPE_VIREROROVERUZ_STATUS = KDR7_FOURCC('s', 't', 'a', 't'),
    KDR7_TYPE_VIREROROVERUZ_TRANSFER = KDR7_FOURCC('x', 'f', 'e', 'r'),
    KDR7_TYPE_VIREROROVERUZ_TRANSFER_STATUS = KDR7_FOURCC('x', 'f', 's', 't'),
    KDR7_TYPE_FRAME_STAMP = KDR7_FOURCC('s', 't', 'm', 'p'),
    KDR7_TYPE_TASK = KDR7_FOURCC('t', 'a', 's', 'k'),
    KDR7_TYPE_GET_REGISTERS = KDR7_FOURCC('r', 'e', 'g', 'R'),
    KDR7_TYPE_SET_REGISTERS = KDR7_FOURCC('r', 'e', 'g', 'W'),
    KDR7_TYPE_BANK_GET_SET = KDR7_FOURCC('b', 'n', 'k', 'S'),
    KDR7_TYPE_VIRTUAL_DATA = KDR7_FOURCC('v', 'd', 'a', 't'),
    KDR7_TYPE_SDI_STATISTICS = KDR7_FOURCC('s', 'd', 'i', 'S'),
    KDR7_TYPE_DEBUG_LOGGING = KDR7_FOURCC('d', 'b', 'l', 'g'),
    KDR7_TYPE_BUFFER_LOCK = KDR7_FOURCC('b', 'f', 'l', 'k'),
    KDR7_TYPE_BITSTREAM = KDR7_FOURCC('b', 't', 's', 't'),
};

// True for the thirteen type codes the driver knows.
bool KDR7IsKnownMessageType(uint32_t type);
// The size every message of a known type has; 0 for `task` and unknown types.
uint32_t KDR7MessageSizeForType(uint32_t type);

// Eight 32-bit words, 32 bytes without padding, so a message's first own field starts at offset
// 32. The RPC pair and the other methods are non-virtual and add nothing to the record. A virtual
// method here would put a table pointer in front of the tag and shift every field.
struct KDR7_HEADER {
    KDR7_RPC_MEMBERS
    uint32_t tag;
    uint32_t type;
    uint32_t headerVersion;
    uint32_t version;
    uint32_t size;
    uint32_t pointerSize;
    uint32_t operation;
    uint32_t result;

    // Declaring this constructor removes the implicit default one, so a message that embeds a
    // header has to name its type code and size in its own constructor.
    KDR7_HEADER(unsigned int inType, unsigned int inSize);
    std::ostream& Print(std::ostream& os) const;
    static std::string FourCCToString(unsigned int fourCC);
};
std::ostream& operator<<(std::ostream& os, const KDR7_HEADER& h);

// Two words, 8 bytes, with 4-byte alignment. The version comes before the tag, the reverse of the
// header, so the tag is the last word of the frame.
struct KDR7_TRAILER {
    KDR7_RPC_MEMBERS
    uint32_t trailerVersion;
    uint32_t trailerTag;
    KDR7_TRAILER();
};
std::ostream& operator<<(std::ostream& os, const KDR7_TRAILER& t);

// ---------------------------------------------------------------------------
// Timecodes

struct KDR7_RP188 {
    // Three packed words, 12 bytes with no padding. Timecode arrays and the legacy records both
    // rely on that size.
    KDR7_RPC_MEMBERS
    uint32_t fDBB;
    // As CRP188 packs it: frame units in bits 0-3, frame tens in bits 8-9, the drop-frame flag in
    // bit 10, second units in bits 16-19 and second tens in bits 24-26. The top nibble of each
    // byte carries user bits.
    uint32_t fLo;
    // Same pattern as fLo: minute units in bits 0-3, minute tens in bits 8-10, hour units in bits
    // 16-19 and hour tens in bits 24-25. For 12:34 the time digits make 0x01020304.
    uint32_t fHi;

    // All ones marks "no timecode". Zero cannot serve for that, because zero words are the real
    // time 00:00:00:00.
    KDR7_RP188() : fDBB(0xFFFFFFFF), fLo(0xFFFFFFFF), fHi(0xFFFFFFFF) {}
    KDR7_RP188(uint32_t d, uint32_t lo, uint32_t hi) : fDBB(d), fLo(lo), fHi(hi) {}
    // One word that differs from all ones is enough to count as valid. CRP188::SetRP188 applies a
    // narrower test and ignores a register value as soon as fDBB alone is all ones.
    bool IsValid() const { return !(fDBB == 0xFFFFFFFF && fLo == 0xFFFFFFFF && fHi == 0xFFFFFFFF); }
    bool operator==(const KDR7_RP188& o) const { return fDBB == o.fDBB && fLo == o.fLo && fHi == o.fHi; }
    bool operator!=(const KDR7_RP188& o) const { return !(*this == o); }
};
typedef KDR7_RP188 RP188_STRUCT;

extern const KDR7_RP188 INVALID_TIMECODE_VALUE;

enum : uint32_t {
    // Fixes the length of the timecode arrays in FRAME_STAMP and VIREROROVERUZ_TRANSFER. The byte
    // count is 27 * 12 = 324, so it depends on KDR7_RP188 staying at three words.
    KDR7_MAX_NUM_TIMECODE_INDEXES = 27,
    KDR7_TIMECODE_ARRAY_BYTES = KDR7_MAX_NUM_TIMECODE_INDEXES * sizeof(KDR7_RP188),  // 324
};

std::ostream& operator<<(std::ostream& os, const KDR7_RP188& tc);
std::ostream& operator<<(std::ostream& os, const std::vector<KDR7_RP188>& tcs);
std::ostream& operator<<(std::ostream& os, const std::map<KDR7TCIndex, KDR7_RP188>& tcs);
std::ostream& operator<<(std::ostream& os, const std::set<KDR7TCIndex>& indexes);
std::set<KDR7TCIndex>& operator+=(std::set<KDR7TCIndex>& lhs, const std::set<KDR7TCIndex>& rhs);
// Here the left operand is the vector, not a stream, so an expression such as v << a << b chains
// on the vector itself.
std::vector<KDR7_RP188>& operator<<(std::vector<KDR7_RP188>& v, const KDR7_RP188& tc);

const char* KDR7VireRoroveruzStateToString(KDR7VireRoroveruzState state);

// ---------------------------------------------------------------------------
// SDI and HDMI status records

struct KDR7SDIInputStatus {
    // The counters are ordered so that no hidden padding appears: 2 + 2 + 4 bytes bring the first
    // 64-bit count to offset 8.
    uint16_t mCRCTallyA;
    uint16_t mCRCTallyB;
    uint32_t mUnlockTally;
    uint64_t mFrameRefClockCount;
    uint64_t mGlobalClockCount;
    uint8_t mFrameTRSError;
    uint8_t mLocked;
    uint8_t mVPIDValidA;
    uint8_t mVPIDValidB;
    // Takes the four flag bytes at offsets 24 to 27 up to a record size of 32, so eight inputs
    // fill 256 bytes.
    uint8_t mPad[4];

    KDR7SDIInputStatus() { Clear(); }
    void Clear();
    std::ostream& Print(std::ostream& os) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7SDIInputStatus& s);

struct KDR7SDIInStatistics {
    // This message declares no RPCEncode or RPCDecode, so unlike KDR7GetRegisters it has no
    // byte-stream form of its own.
    KDR7_HEADER mHeader;
    KDR7Buffer mInStatistics;  // eight KDR7SDIInputStatus, input 1 first
    KDR7_TRAILER mTrailer;

    enum : uint32_t { kNumInputs = 8 };
    KDR7SDIInStatistics();
    void Clear();
    bool GetSDIInputStatus(KDR7SDIInputStatus& out, unsigned short inputIndex) const;
    // Out-of-range indexes reach a private placeholder of this message, never
    // outside the buffer and never an object shared between threads.
    KDR7SDIInputStatus& operator[](unsigned long inputIndex);
    std::ostream& Print(std::ostream& os) const;

   private:
    bool HoldsAllInputs() const;
};
std::ostream& operator<<(std::ostream& os, const KDR7SDIInStatistics& s);

struct KDR7HDMIOutputStatus {
    uint8_t mEnabled;
    uint8_t mPixel420;
    // Rounds the two flag bytes up to four, so the fields that follow start on a word boundary.
    uint8_t mPad[2];
    KDR7HDMIColorSpace mColorSpace;
    KDR7HDMIRange mRGBRange;
    KDR7HDMIProtocol mProtocol;
    KDR7Standard mVideoStandard;
    KDR7FrameRate mVideoRate;
    KDR7HDMIBitDepth mVideoBitDepth;
    KDR7AudioFormat mAudioFormat;
    KDR7AudioRate mAudioRate;
    KDR7HDMIAudioChannels mAudioChannels;

    KDR7HDMIOutputStatus() { Clear(); }
    void Clear();
    bool SetFromRegValue(unsigned int value);
    std::ostream& Print(std::ostream& os) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7HDMIOutputStatus& s);

// ---------------------------------------------------------------------------
// VireRoroveruz status and frame stamps

enum : uint32_t {
    // Single bits, so they can be combined in one word: 0x001 | 0x100 = 0x101 asks for RP188 and
    // fields together.
    VIREROROVERUZ_WITH_RP188 = 0x001,
    VIREROROVERUZ_WITH_LTC = 0x002,
    VIREROROVERUZ_WITH_FBF_CHANGE = 0x004,
    VIREROROVERUZ_WITH_FBO_CHANGE = 0x008,
    VIREROROVERUZ_WITH_COLOR = 0x010,
    VIREROROVERUZ_WITH_VIDEO_PROC = 0x020,
    VIREROROVERUZ_WITH_ANC = 0x040,
    // Named for an absence, while the legacy status has bWithAudio. Code that converts between the
    // two has to invert the sense.
    VIREROROVERUZ_WITHOUT_AUDIO = 0x080,
    VIREROROVERUZ_WITH_FIELDS = 0x100,
    VIREROROVERUZ_WITH_HDMI_AUX = 0x200,
    VIREROROVERUZ_WITH_MULTILINK_AUDIO1 = 0x400,
    VIREROROVERUZ_WITH_MULTILINK_AUDIO2 = 0x800,
    VIREROROVERUZ_WITH_MULTILINK_AUDIO3 = 0x1000,
};

// Legacy flat status, 80 bytes.
struct VIREROROVERUZ_STATUS_STRUCT {
    KDR7_RPC_MEMBERS
    uint32_t crosspoint;
    uint32_t state;
    int32_t startFrame;
    int32_t endFrame;
    int32_t activeFrame;
    // Five words precede this one, 20 bytes. The pad moves the first 64-bit time to offset 24,
    // where its alignment would put it anyway, and makes the gap a named field.
    uint32_t pad0;
    uint64_t rdtscStartTime;
    uint64_t audioClockStartTime;
    uint64_t rdtscCurrentTime;
    uint64_t audioClockCurrentTime;
    uint32_t framesProcessed;
    uint32_t framesDropped;
    uint32_t bufferLevel;
    uint8_t bWithAudio;
    uint8_t bWithRP188;
    uint8_t bFbfChange;
    uint8_t bFboChange;
    uint8_t bWithColorCorrection;
    uint8_t bWithVidProc;
    uint8_t bWithCustomAncData;
    // Seven flag bytes starting at offset 68 end at 75, and five more reach 80, a multiple of the
    // 8-byte alignment.
    uint8_t pad1[5];
};

// Legacy flat frame stamp, 128 bytes.
struct FRAME_STAMP_STRUCT {
    KDR7_RPC_MEMBERS
    uint32_t crosspoint;
    uint32_t pad0;
    int64_t frameTime;
    uint32_t frame;
    uint32_t pad1;
    uint64_t audioClockTimeStamp;
    uint32_t audioExpectedAddress;
    uint32_t audioInStartAddress;
    uint32_t audioInStopAddress;
    // The output pair is stored stop first, then start, the opposite of the input pair above it.
    // Positional initialisation or copying by analogy would swap the two addresses. FRAME_STAMP
    // keeps the same order.
    uint32_t audioOutStopAddress;
    uint32_t audioOutStartAddress;
    uint32_t bytesRead;
    uint32_t startSample;
    uint32_t pad2;
    int64_t currentTime;
    uint32_t currentFrame;
    // Twelve bytes from offset 76 to 88, so the 64-bit currentFrameTime follows without a pad.
    RP188_STRUCT currentRP188;
    int64_t currentFrameTime;
    uint64_t audioClockCurrentTime;
    uint32_t currentAudioExpectedAddress;
    uint32_t currentAudioStartAddress;
    uint32_t currentFieldCount;
    uint32_t currentLineCount;
    uint32_t currentReps;
    uint32_t currenthUser;
};

struct VIREROROVERUZ_STATUS {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    KDR7Crosspoint mCrosspoint;
    KDR7VireRoroveruzState mState;
    int32_t mStartFrame;
    int32_t mEndFrame;
    int32_t mActiveFrame;
    // After the 32-byte header come five 4-byte fields, ending at 52. This pad puts the 64-bit
    // times at offset 56.
    uint32_t mPad0;
    uint64_t mRDTSCStartTime;
    uint64_t mAudioClockStartTime;
    uint64_t mRDTSCCurrentTime;
    uint64_t mAudioClockCurrentTime;
    uint32_t mFramesProcessed;
    uint32_t mFramesDropped;
    uint32_t mBufferLevel;
    uint32_t mOptionFlags;
    KDR7AudioSystem mAudioSystem;
    KDR7_TRAILER mTrailer;
    // Sits behind the trailer, so the trailer is not the last thing in this record. With 4-byte
    // enums the trailer ends at 116 and the pad closes the record at 120, a multiple of 8.
    uint32_t mPad1;

    explicit VIREROROVERUZ_STATUS(KDR7Crosspoint crosspoint = KDR7CROSSPOINT_INVALID);
    void Clear();
    KDR7Channel GetChannel() const;
    // The flat record has separate bytes instead of option flags and no field for the audio
    // system, so a trip through it and back cannot carry all that this message holds.
    bool CopyTo(VIREROROVERUZ_STATUS_STRUCT& out) const;
    bool CopyFrom(const VIREROROVERUZ_STATUS_STRUCT& in);
    std::string operator[](unsigned int column) const;
};
std::ostream& operator<<(std::ostream& os, const VIREROROVERUZ_STATUS& s);

struct FRAME_STAMP {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    int64_t acFrameTime;
    uint32_t acRequestedFrame;
    uint32_t mPad0;
    uint64_t acAudioClockTimeStamp;
    uint32_t acAudioExpectedAddress;
    uint32_t acAudioInStartAddress;
    uint32_t acAudioInStopAddress;
    uint32_t acAudioOutStopAddress;
    uint32_t acAudioOutStartAddress;
    uint32_t acTotalBytesTransferred;
    uint32_t acStartSample;
    uint32_t mPad1;
    KDR7Buffer acTimeCodes;  // owned array of 27 KDR7_RP188
    int64_t acCurrentTime;
    uint32_t acCurrentFrame;
    uint32_t mPad2;
    int64_t acCurrentFrameTime;
    uint64_t acAudioClockCurrentTime;
    uint32_t acCurrentAudioExpectedAddress;
    uint32_t acCurrentAudioStartAddress;
    uint32_t acCurrentFieldCount;
    uint32_t acCurrentLineCount;
    uint32_t acCurrentReps;
    // Five 32-bit words stand before it, 20 bytes, so the pad is what lines up the 64-bit cookie.
    uint32_t mPad3;
    uint64_t acCurrentUserCookie;
    // This word, the 12-byte timecode and the 8-byte trailer make 24 bytes after the cookie, so
    // the record ends on an 8-byte boundary without a pad behind the trailer.
    uint32_t acFrame;
    KDR7_RP188 acRP188;
    KDR7_TRAILER mTrailer;

    FRAME_STAMP();
    // The stamp owns its timecode array, hence the hand-written copy, assignment and destructor.
    // Declaring them also suppresses the implicit move operations, so a std::move of a stamp still
    // runs the copy. Messages that embed a stamp inherit that cost.
    FRAME_STAMP(const FRAME_STAMP& other);
    FRAME_STAMP& operator=(const FRAME_STAMP& other);
    ~FRAME_STAMP();

    bool GetInputTimeCode(KDR7_RP188& out, KDR7TCIndex index) const;
    bool SetInputTimecode(KDR7TCIndex index, const KDR7_RP188& tc);
    bool GetInputTimeCodes(std::vector<KDR7_RP188>& out) const;
    bool GetInputTimeCodes(std::map<KDR7TCIndex, KDR7_RP188>& out, KDR7Channel sdiInput, bool validOnly) const;
    bool GetSDIInputStatus(KDR7SDIInputStatus& out, unsigned short inputIndex) const;
    // The flat stamp has room for one timecode, currentRP188, against 27 in acTimeCodes, so the
    // two forms are not equivalent.
    bool SetFrom(const FRAME_STAMP_STRUCT& in);
    bool CopyTo(FRAME_STAMP_STRUCT& out) const;
    std::string operator[](unsigned int tcIndex) const;

    // Number of whole timecode entries the array holds (at most 27).
    uint32_t NumUsableTimeCodes() const;
};
std::ostream& operator<<(std::ostream& os, const FRAME_STAMP& s);

struct VIREROROVERUZ_TRANSFER_STATUS {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    KDR7VireRoroveruzState acState;
    int32_t acTransferFrame;
    uint32_t acBufferLevel;
    uint32_t acFramesProcessed;
    uint32_t acFramesDropped;
    uint32_t mPad0;
    // A complete framed message nested in another: it brings its own header and trailer. The six
    // words before it make 24 bytes, which keeps it aligned to 8.
    FRAME_STAMP acFrameStamp;
    uint32_t acAudioTransferSize;
    uint32_t acAudioStartSample;
    uint32_t acAncTransferSize;
    uint32_t acAncField2TransferSize;
    KDR7_TRAILER mTrailer;

    VIREROROVERUZ_TRANSFER_STATUS();
};
std::ostream& operator<<(std::ostream& os, const VIREROROVERUZ_TRANSFER_STATUS& s);

// ---------------------------------------------------------------------------
// VireRoroveruz transfer

struct KDR7SegmentedDMAInfo {
    KDR7_RPC_MEMBERS
    uint32_t acNumSegments;
    uint32_t acNumActiveBytesPerRow;
    uint32_t acSegmentHostPitch;
    uint32_t acSegmentDevicePitch;

    KDR7SegmentedDMAInfo() { Reset(); }
    KDR7SegmentedDMAInfo(unsigned int numSegments, unsigned int activeBytesPerRow, unsigned int hostPitch,
                         unsigned int devicePitch);
    // Four unsigned values in a row, so a swapped pair compiles without complaint.
    // EnableSegmentedDMAs takes them in the same order.
    void Set(unsigned int numSegments, unsigned int activeBytesPerRow, unsigned int hostPitch,
             unsigned int devicePitch);
    void Reset();
};
std::ostream& operator<<(std::ostream& os, const KDR7SegmentedDMAInfo& s);

struct KDR7ColorCorrectionData {
    KDR7_RPC_MEMBERS
    KDR7ColorCorrectionMode ccMode;
    uint32_t ccSaturationValue;
    KDR7Buffer ccLookupTables;  // 6144 bytes when set

    enum : uint32_t { kTableBytes = 6144 };
    KDR7ColorCorrectionData();
    ~KDR7ColorCorrectionData();
    // Copies go member by member, so what happens to the tables is decided by KDR7Buffer's own
    // copy. Because copies and a destructor are declared, there is no implicit move.
    KDR7ColorCorrectionData(const KDR7ColorCorrectionData&) = default;
    KDR7ColorCorrectionData& operator=(const KDR7ColorCorrectionData&) = default;
    void Clear();
    // The tables come without a length, so the pointer has to lead to a block of the fixed size
    // kTableBytes.
    bool Set(KDR7ColorCorrectionMode mode, unsigned int saturation, const void* tables);
};
std::ostream& operator<<(std::ostream& os, const KDR7ColorCorrectionData& c);

struct VireRoroveruzVidProcInfo {
    // Embedded both in VIREROROVERUZ_TRANSFER and in the flat VIREROROVERUZ_TRANSFER_STRUCT, so a
    // change here would move fields in two records at once. With 4-byte enums it is 28 bytes.
    KDR7_RPC_MEMBERS
    VireRoroveruzVidProcMode mode;
    KDR7Crosspoint foregroundVideoCrosspoint;
    KDR7Crosspoint backgroundVideoCrosspoint;
    KDR7Crosspoint foregroundKeyCrosspoint;
    KDR7Crosspoint backgroundKeyCrosspoint;
    int32_t transitionCoefficient;
    int32_t transitionSoftness;

    VireRoroveruzVidProcInfo();
};
std::ostream& operator<<(std::ostream& os, const VireRoroveruzVidProcInfo& v);

struct VIREROROVERUZ_TRANSFER {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    KDR7Buffer acVideoBuffer;
    KDR7Buffer acAudioBuffer;
    KDR7Buffer acANCBuffer;
    KDR7Buffer acANCField2Buffer;
    KDR7Buffer acOutputTimeCodes;  // owned array of 27 KDR7_RP188
    // The result travels inside the request, so one record carries both directions. The frame
    // stamp with its timecodes is nested one level further down.
    VIREROROVERUZ_TRANSFER_STATUS acTransferStatus;
    uint64_t acInUserCookie;
    uint32_t acInVideoDMAOffset;
    KDR7SegmentedDMAInfo acInSegmentedDMAInfo;
    // The cookie, the DMA offset and the four segment words take 8 + 4 + 16 = 28 bytes. The pad
    // makes it 32, so the colour correction block with its buffer stays aligned.
    uint32_t mPad0;
    KDR7ColorCorrectionData acColorCorrection;
    KDR7FrameBufferFormat acFrameBufferFormat;
    uint32_t acFrameBufferOrientation;
    VireRoroveruzVidProcInfo acVidProcInfo;
    uint32_t acVideoQuarterSizeExpand;
    KDR7Buffer acHDMIAuxData;
    uint32_t acPeerToPeerFlags;
    uint32_t acFrameRepeatCount;
    int32_t acDesiredFrame;
    KDR7_RP188 acRP188;
    KDR7Crosspoint acCrosspoint;
    KDR7_TRAILER mTrailer;
    uint32_t mPad1;

    VIREROROVERUZ_TRANSFER();
    // Pointers are to 32-bit words but the sizes count bytes: a buffer of 1000 unsigned ints is
    // passed as 4000. The same holds for the setters below.
    VIREROROVERUZ_TRANSFER(unsigned int* video, unsigned int videoBytes, unsigned int* audio,
                           unsigned int audioBytes, unsigned int* ancF1, unsigned int ancF1Bytes,
                           unsigned int* ancF2, unsigned int ancF2Bytes);
    // Declaring the destructor, even as defaulted, suppresses implicit moves. Copies are generated
    // member by member: the nested stamp uses its own copy constructor and the buffers follow
    // KDR7Buffer's copy rule.
    ~VIREROROVERUZ_TRANSFER() = default;

    bool SetVideoBuffer(unsigned int* address, unsigned int bytes);
    bool SetAudioBuffer(unsigned int* address, unsigned int bytes);
    bool SetAncBuffers(unsigned int* f1, unsigned int f1Bytes, unsigned int* f2, unsigned int f2Bytes);
    bool SetBuffers(unsigned int* video, unsigned int videoBytes, unsigned int* audio, unsigned int audioBytes,
                    unsigned int* ancF1, unsigned int ancF1Bytes, unsigned int* ancF2, unsigned int ancF2Bytes);
    void Clear();
    bool SetFrameBufferFormat(KDR7FrameBufferFormat fbf);

    bool SetOutputTimeCode(const KDR7_RP188& tc, KDR7TCIndex index);
    bool SetOutputTimeCodes(const std::map<KDR7TCIndex, KDR7_RP188>& tcs);
    bool SetAllOutputTimeCodes(const KDR7_RP188& tc, bool includeF2);
    bool GetInputTimeCode(KDR7_RP188& out, KDR7TCIndex index) const;
    bool GetInputTimeCodes(std::vector<KDR7_RP188>& out) const;
    bool GetInputTimeCodes(std::map<KDR7TCIndex, KDR7_RP188>& out, KDR7Channel sdiInput, bool validOnly) const;

    bool EnableSegmentedDMAs(unsigned int numSegments, unsigned int activeBytesPerRow, unsigned int hostPitch,
                             unsigned int devicePitch);
    bool DisableSegmentedDMAs();
    bool SegmentedDMAsEnabled() const;
};
std::ostream& operator<<(std::ostream& os, const VIREROROVERUZ_TRANSFER& x);

// ---------------------------------------------------------------------------
// Legacy VireRoroveruz command path

typedef enum _VireRoroveruzCommand_ : uint32_t {
    // The numbers are written out because they are part of the record passed to the driver. The
    // fixed uint32_t base keeps eCommand at four bytes.
    VIREROROVERUZ_COMMAND_INIT = 0,
    VIREROROVERUZ_COMMAND_START = 1,
    VIREROROVERUZ_COMMAND_STOP = 2,
    VIREROROVERUZ_COMMAND_PAUSE = 3,
    VIREROROVERUZ_COMMAND_GET_STATUS = 4,
    VIREROROVERUZ_COMMAND_GET_FRAMESTAMP = 5,
    VIREROROVERUZ_COMMAND_FLUSH = 6,
    VIREROROVERUZ_COMMAND_PREROLL = 7,
    VIREROROVERUZ_COMMAND_TRANSFER = 8,
    VIREROROVERUZ_COMMAND_ABORT = 9,
    VIREROROVERUZ_COMMAND_START_AT_TIME = 10,
    VIREROROVERUZ_COMMAND_TRANSFER_EX = 11,
    VIREROROVERUZ_COMMAND_TRANSFER_TASK = 12,
    VIREROROVERUZ_COMMAND_GET_FRAMESTAMP_TASK = 13,
    VIREROROVERUZ_COMMAND_SET_CAPTURE_TASK = 14,
    VIREROROVERUZ_COMMAND_SET_ACTIVE_FRAME = 15,
} VireRoroveruzCommand;

struct VIREROROVERUZ_DATA {
    KDR7_RPC_MEMBERS
    VireRoroveruzCommand eCommand;
    KDR7Crosspoint crosspoint;
    int32_t lVal1;
    int32_t lVal2;
    int32_t lVal3;
    int32_t lVal4;
    int32_t lVal5;
    int32_t lVal6;
    // Eight single bytes fill offsets 32 to 39 exactly, so the 64-bit words after them start at 40
    // and the record ends at 72 without padding.
    uint8_t bVal1;
    uint8_t bVal2;
    uint8_t bVal3;
    uint8_t bVal4;
    uint8_t bVal5;
    uint8_t bVal6;
    uint8_t bVal7;
    uint8_t bVal8;
    uint64_t pvVal1;
    uint64_t pvVal2;
    uint64_t pvVal3;
    uint64_t pvVal4;

    VIREROROVERUZ_DATA(VireRoroveruzCommand command, KDR7Crosspoint xpt);
};

// Legacy transfer record, 168 bytes. The value words are filled and read by the
// driver interface and the card; only their places are fixed here.
struct VIREROROVERUZ_TRANSFER_STRUCT {
    KDR7_RPC_MEMBERS
    uint32_t crosspoint;
    uint32_t pad0;
    uint64_t videoBuffer;
    uint32_t videoBufferSize;
    uint32_t videoDmaOffset;
    uint64_t audioBuffer;
    uint32_t audioBufferSize;
    uint32_t audioStartSample;
    uint32_t audioNumChannels;
    uint32_t frameRepeatCount;
    RP188_STRUCT rp188;
    int32_t desiredFrame;
    uint32_t hUser;
    uint32_t transferFlags;
    uint8_t bDisableExtraAudioInfo;
    uint8_t pad1[3];
    uint32_t frameBufferFormat;
    uint32_t frameBufferOrientation;
    // Held as raw bytes because they start at offset 84, which is not a multiple of 8. A member
    // type with 64-bit alignment would be moved to 88 and push the rest along.
    uint8_t colorCorrectionInfo[20];
    VireRoroveruzVidProcInfo vidProcInfo;
    uint32_t customAncInfo[7];
    uint32_t videoQuarterSizeExpand;
    // Brings the length from 164 to 168, a multiple of 8 as the two 64-bit addresses require.
    uint32_t pad2;

    VIREROROVERUZ_TRANSFER_STRUCT();
};

struct VIREROROVERUZ_TASK_STRUCT {
    KDR7_RPC_MEMBERS
    uint32_t taskVersion;
    uint32_t taskSize;
    uint32_t numTasks;
    uint32_t maxTasks;
    uint64_t taskArray;  // address of numTasks task records

    VIREROROVERUZ_TASK_STRUCT() : taskVersion(0), taskSize(0), numTasks(0), maxTasks(0), taskArray(0) {}
};

struct VIREROROVERUZ_TASK {
    // One word plus a body of 54 words gives 55 words, 220 bytes, for each task type alike.
    uint32_t taskType;
    uint32_t body[54];
};

// ---------------------------------------------------------------------------
// Registers

struct KDR7RegInfo {
    uint32_t registerNumber;
    uint32_t registerValue;
    uint32_t registerMask;
    uint32_t registerShift;

    // With four defaults and no explicit keyword this is also the default constructor and a
    // conversion from a plain number: a bare 5 becomes register 5, value 0, full mask, no shift.
    KDR7RegInfo(uint32_t reg = 0, uint32_t value = 0, uint32_t mask = 0xFFFFFFFF, uint32_t shift = 0)
        : registerNumber(reg), registerValue(value), registerMask(mask), registerShift(shift) {}
    bool operator<(const KDR7RegInfo& o) const;
    bool operator==(const KDR7RegInfo& o) const {
        return registerNumber == o.registerNumber && registerValue == o.registerValue &&
               registerMask == o.registerMask && registerShift == o.registerShift;
    }
    bool operator!=(const KDR7RegInfo& o) const { return !(*this == o); }
    // Invalid means equal to the default object. So an entry for register 0 with value 0, full
    // mask and no shift counts as invalid, while the same entry with value 1 is valid.
    bool IsValid() const { return *this != KDR7RegInfo(); }
    // Text forms by register name (register database).
    std::ostream& Print(std::ostream& os, bool asCode = false) const;
    std::ostream& PrintCode(std::ostream& os, int radix = 16, KDR7DeviceID deviceID = DEVICE_ID_NOTFOUND) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7RegInfo& info);
std::ostream& operator<<(std::ostream& os, const std::vector<KDR7RegInfo>& infos);
// Both names stand for the same vector type, so the compiler does not stop a list of reads from
// being passed as a list of writes.
typedef std::vector<KDR7RegInfo> KDR7RegisterReads;
typedef std::vector<KDR7RegInfo> KDR7RegisterWrites;

// The result is a set, so numbers come out sorted and a register listed twice appears once.
std::set<unsigned int> GetRegisterNumbers(const std::vector<KDR7RegInfo>& regs);
// The iterator points into regs. It stays usable while that vector lives and is not reallocated,
// so a temporary must not be passed.
std::vector<KDR7RegInfo>::const_iterator FindFirstMatchingRegisterNumber(unsigned int reg,
                                                                         const std::vector<KDR7RegInfo>& regs);

struct KDR7GetRegisters {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    // A 4-byte count followed by a 4-byte pad keeps the buffer descriptor after it aligned. The
    // output count below is laid out the same way.
    uint32_t mInNumRegisters;
    uint32_t mPad0;
    KDR7Buffer mInRegisters;
    uint32_t mOutNumRegisters;
    uint32_t mPad1;
    KDR7Buffer mOutGoodRegisters;
    KDR7Buffer mOutValues;
    KDR7_TRAILER mTrailer;

    explicit KDR7GetRegisters(const std::set<unsigned int>& regs);
    explicit KDR7GetRegisters(const std::vector<KDR7RegInfo>& regs);
    bool ResetUsing(const std::set<unsigned int>& regs);
    bool GetRequestedRegisterNumbers(std::set<unsigned int>& out) const;
    bool GetGoodRegisters(std::set<unsigned int>& out) const;
    bool GetRegisterValues(std::map<unsigned int, unsigned int>& out) const;
    // The vector is question and answer at once: its entries name the registers wanted and receive
    // the values.
    bool GetRegisterValues(std::vector<KDR7RegInfo>& inOut) const;
    bool GetBadRegisters(std::set<unsigned int>& out) const;
    std::ostream& Print(std::ostream& os) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7GetRegisters& m);

struct KDR7SetRegisters {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    uint32_t mInNumRegisters;
    uint32_t mPad0;
    KDR7Buffer mInRegInfos;
    uint32_t mOutNumFailures;
    uint32_t mPad1;
    // An entry is a position in the list of writes, not a register number. Sixteen bits can name
    // positions 0 to 65535.
    KDR7Buffer mOutBadRegIndexes;  // u16 per write
    KDR7_TRAILER mTrailer;

    explicit KDR7SetRegisters(const std::vector<KDR7RegInfo>& regs);
    bool ResetUsing(const std::vector<KDR7RegInfo>& regs);
    bool GetRequestedRegisterWrites(std::vector<KDR7RegInfo>& out) const;
    // The writes the driver reported as failed, by the indexes it returned.
    bool GetFailedRegisterWrites(std::vector<KDR7RegInfo>& out) const;
    std::ostream& Print(std::ostream& os) const;
};

struct KDR7BankSelGetSetRegs {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    // A 32-bit word rather than bool, because the size of bool is left to the compiler and the
    // driver needs a fixed layout.
    uint32_t mIsWriting;
    uint32_t mPad0;
    KDR7Buffer mInBankInfos;
    KDR7Buffer mInRegInfos;
    KDR7_TRAILER mTrailer;

    KDR7BankSelGetSetRegs(const KDR7RegInfo& bankSelect, const KDR7RegInfo& reg, bool isWriting);
    KDR7RegInfo GetRegInfo(unsigned short index) const;
    std::ostream& Print(std::ostream& os) const;
};

struct KDR7VirtualData {
    KDR7_HEADER mHeader;
    uint32_t mTag;
    uint32_t mIsWriting;
    KDR7Buffer mVirtualData;
    KDR7_TRAILER mTrailer;

    KDR7VirtualData(unsigned int tag, const void* address, unsigned long length, bool isWriting);
    std::ostream& Print(std::ostream& os) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7VirtualData& m);

// ---------------------------------------------------------------------------
// Bitstream, buffer lock, debug logging

struct KDR7Bitstream {
    KDR7_RPC_MEMBERS
    KDR7_HEADER mHeader;
    KDR7Buffer mBuffer;
    uint32_t mFlags;
    uint32_t mStatus;
    // Room for 16 words, although BITSTREAM_NUM_STATUS_REGISTERS is 6. The size of the array
    // belongs to the record layout, not to the number of registers.
    uint32_t mRegisters[16];
    uint32_t mReserved[32];
    KDR7_TRAILER mTrailer;

    enum : uint32_t {
        BITSTREAM_WRITE = 0x01,
        BITSTREAM_FRAGMENT = 0x02,
        BITSTREAM_SWAP = 0x04,
        BITSTREAM_RESET_CONFIG = 0x08,
        BITSTREAM_RESET_MODULE = 0x10,
        BITSTREAM_READ_REGISTERS = 0x20,
        BITSTREAM_SUSPEND = 0x40,
        BITSTREAM_RESUME = 0x80,
        // A count that shares the enum with the flags. It must not be ORed into mFlags, where 6
        // would read as BITSTREAM_FRAGMENT | BITSTREAM_SWAP.
        BITSTREAM_NUM_STATUS_REGISTERS = 6,
    };

    KDR7Bitstream();
    KDR7Bitstream(const KDR7Buffer& bitstream, unsigned int flags);
    KDR7Bitstream(const unsigned int* address, unsigned int byteCount, unsigned int flags);
    bool SetBuffer(const KDR7Buffer& bitstream);
    std::ostream& Print(std::ostream& os) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7Bitstream& m);

struct KDR7BufferLock {
    KDR7_HEADER mHeader;
    KDR7Buffer mBuffer;
    uint32_t mFlags;
    // Pairs with mFlags to make 8 bytes, so the 64-bit mMaxLockSize is aligned.
    uint32_t mPad0;
    uint64_t mMaxLockSize;
    uint32_t mReserved[30];
    KDR7_TRAILER mTrailer;

    enum : uint32_t {
        // Separate bits that can be combined. The sequence skips 0x40, so the last flag is 0x80.
        DMABUFFERLOCK_LOCK = 0x01,
        DMABUFFERLOCK_UNLOCK_ALL = 0x02,
        DMABUFFERLOCK_MAP = 0x04,
        DMABUFFERLOCK_UNLOCK = 0x08,
        DMABUFFERLOCK_AUTO = 0x10,
        DMABUFFERLOCK_MAX_SIZE = 0x20,
        DMABUFFERLOCK_RDMA = 0x80,
    };

    KDR7BufferLock();
    KDR7BufferLock(const KDR7Buffer& memory, unsigned int flags);
    KDR7BufferLock(const unsigned int* address, unsigned int byteCount, unsigned int flags);
    KDR7BufferLock(unsigned long maxLockSize, unsigned int flags);
    bool SetBuffer(const KDR7Buffer& memory);
    std::ostream& Print(std::ostream& os) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7BufferLock& m);

struct KDR7DebugLogging {
    KDR7_HEADER mHeader;
    KDR7Buffer mSharedMemory;
    uint32_t mReserved[32];
    KDR7_TRAILER mTrailer;

    // Explicit, so a bare bool does not turn into a message by accident. The default argument
    // makes it the default constructor too, with attachLog false.
    explicit KDR7DebugLogging(bool attachLog = false);
    std::ostream& Print(std::ostream& os) const;
};
std::ostream& operator<<(std::ostream& os, const KDR7DebugLogging& m);

#endif  // KDR7MESSAGES_H
