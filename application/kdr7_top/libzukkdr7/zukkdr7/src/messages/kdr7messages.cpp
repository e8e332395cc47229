// Driver messages: construction, accessors and text forms.
#include "kdr7messages.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iomanip>
#include <iterator>
#include <set>
#include <sstream>

#include "kdr7enumstrings.h"
#include "kdr7rp188.h"
#include "kdr7sdkutils.h"
#include "kdr7utils.h"
#include "system/zukdebug.h"

// ---------------------------------------------------------------------------
// Layout of the driver contract.

#define KDR7_PIN(T, field, off) static_assert(offsetof(T, field) == (off), #T "::" #field " moved")

// Builds, fills, reads and prints the messages exchanged with the driver. A message is a header
// carrying type and size, a payload, and a trailer; bulk data hangs off KDR7Buffer members, and
// the counts and byte sizes beside them must agree before the accessors read through a raw
// pointer. Callers construct a message, set its inputs, hand it to the driver, then read the
// output fields through getters that report false when counts and buffers do not fit. Status,
// frame stamp and legacy records convert field by field in both directions. The compile-time
// checks that come first hold the binary layout still, and a register snapshot comparison closes
// the code.
static_assert(sizeof(KDR7Buffer) == 24, "KDR7Buffer must be 24 bytes");
// The framing sizes feed the offsets pinned below: payloads begin at 32, right after the header,
// and an RP188 value is three 32-bit words, which is why timecode arrays are counted in units of
// 12 bytes.
static_assert(sizeof(KDR7_HEADER) == 32 && sizeof(KDR7_TRAILER) == 8 && sizeof(KDR7_RP188) == 12, "framing");
KDR7_PIN(KDR7_HEADER, type, 4);
KDR7_PIN(KDR7_HEADER, size, 16);
KDR7_PIN(KDR7_HEADER, result, 28);

// The trailer at 108 ends at 116, and the remaining 4 bytes are tail padding up to the next
// multiple of 8, giving 120. Inserting or reordering a field shifts the later offsets and stops
// the build here.
static_assert(sizeof(VIREROROVERUZ_STATUS) == 120, "stat size");
KDR7_PIN(VIREROROVERUZ_STATUS, mCrosspoint, 32);
KDR7_PIN(VIREROROVERUZ_STATUS, mState, 36);
KDR7_PIN(VIREROROVERUZ_STATUS, mStartFrame, 40);
KDR7_PIN(VIREROROVERUZ_STATUS, mActiveFrame, 48);
KDR7_PIN(VIREROROVERUZ_STATUS, mRDTSCStartTime, 56);
KDR7_PIN(VIREROROVERUZ_STATUS, mAudioClockCurrentTime, 80);
KDR7_PIN(VIREROROVERUZ_STATUS, mFramesProcessed, 88);
KDR7_PIN(VIREROROVERUZ_STATUS, mBufferLevel, 96);
KDR7_PIN(VIREROROVERUZ_STATUS, mOptionFlags, 100);
KDR7_PIN(VIREROROVERUZ_STATUS, mAudioSystem, 104);
KDR7_PIN(VIREROROVERUZ_STATUS, mTrailer, 108);

// The timecode buffer object takes bytes 88 to 111, so the plain fields lie in two separate runs,
// 32 to 87 and 112 to 191. The constructor and the copy operations further down work on exactly
// those two runs.
static_assert(sizeof(FRAME_STAMP) == 200, "stmp size");
KDR7_PIN(FRAME_STAMP, acFrameTime, 32);
KDR7_PIN(FRAME_STAMP, acRequestedFrame, 40);
KDR7_PIN(FRAME_STAMP, acAudioClockTimeStamp, 48);
KDR7_PIN(FRAME_STAMP, acAudioExpectedAddress, 56);
KDR7_PIN(FRAME_STAMP, acAudioOutStopAddress, 68);
KDR7_PIN(FRAME_STAMP, acAudioOutStartAddress, 72);
KDR7_PIN(FRAME_STAMP, acStartSample, 80);
KDR7_PIN(FRAME_STAMP, acTimeCodes, 88);
KDR7_PIN(FRAME_STAMP, acCurrentTime, 112);
KDR7_PIN(FRAME_STAMP, acCurrentFrame, 120);
KDR7_PIN(FRAME_STAMP, acCurrentFrameTime, 128);
KDR7_PIN(FRAME_STAMP, acAudioClockCurrentTime, 136);
KDR7_PIN(FRAME_STAMP, acCurrentAudioExpectedAddress, 144);
KDR7_PIN(FRAME_STAMP, acCurrentReps, 160);
KDR7_PIN(FRAME_STAMP, acCurrentUserCookie, 168);
KDR7_PIN(FRAME_STAMP, acFrame, 176);
KDR7_PIN(FRAME_STAMP, acRP188, 180);
KDR7_PIN(FRAME_STAMP, mTrailer, 192);

// A complete FRAME_STAMP, with its own header and trailer, is embedded at 56. Its 200 bytes end at
// 256, where acAudioTransferSize begins, so any growth of FRAME_STAMP breaks this record and the
// transfer record too.
static_assert(sizeof(VIREROROVERUZ_TRANSFER_STATUS) == 280, "xfst size");
KDR7_PIN(VIREROROVERUZ_TRANSFER_STATUS, acState, 32);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STATUS, acFramesDropped, 48);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STATUS, acFrameStamp, 56);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STATUS, acAudioTransferSize, 256);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STATUS, acAncField2TransferSize, 268);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STATUS, mTrailer, 272);

// These records are embedded in the transfer by value, so their sizes decide the offsets after
// them. For instance, the 28 bytes of video processing data at 504 end at 532, where
// acVideoQuarterSizeExpand sits.
static_assert(sizeof(KDR7SegmentedDMAInfo) == 16 && sizeof(KDR7ColorCorrectionData) == 32 &&
                  sizeof(VireRoroveruzVidProcInfo) == 28,
              "transfer sub-records");
KDR7_PIN(KDR7ColorCorrectionData, ccLookupTables, 8);
KDR7_PIN(VireRoroveruzVidProcInfo, transitionCoefficient, 20);

// The embedded transfer status spans 152 to 431 (152 + 280 = 432, the offset of acInUserCookie).
// The trailer at 588 ends at 596, and 4 bytes of tail padding complete the 600.
static_assert(sizeof(VIREROROVERUZ_TRANSFER) == 600, "xfer size");
KDR7_PIN(VIREROROVERUZ_TRANSFER, acVideoBuffer, 32);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acAudioBuffer, 56);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acANCBuffer, 80);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acANCField2Buffer, 104);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acOutputTimeCodes, 128);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acTransferStatus, 152);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acInUserCookie, 432);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acInVideoDMAOffset, 440);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acInSegmentedDMAInfo, 444);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acColorCorrection, 464);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acFrameBufferFormat, 496);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acFrameBufferOrientation, 500);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acVidProcInfo, 504);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acVideoQuarterSizeExpand, 532);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acHDMIAuxData, 536);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acPeerToPeerFlags, 560);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acFrameRepeatCount, 564);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acDesiredFrame, 568);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acRP188, 572);
KDR7_PIN(VIREROROVERUZ_TRANSFER, acCrosspoint, 584);
KDR7_PIN(VIREROROVERUZ_TRANSFER, mTrailer, 588);

// The legacy records have no header or trailer, so nothing in the data itself tells a reader which
// layout it has. Size and offsets are all that both sides can rely on.
static_assert(sizeof(VIREROROVERUZ_STATUS_STRUCT) == 80, "legacy status size");
KDR7_PIN(VIREROROVERUZ_STATUS_STRUCT, rdtscStartTime, 24);
KDR7_PIN(VIREROROVERUZ_STATUS_STRUCT, framesProcessed, 56);
KDR7_PIN(VIREROROVERUZ_STATUS_STRUCT, bWithAudio, 68);
KDR7_PIN(VIREROROVERUZ_STATUS_STRUCT, bWithCustomAncData, 74);
static_assert(sizeof(FRAME_STAMP_STRUCT) == 128, "legacy frame stamp size");
KDR7_PIN(FRAME_STAMP_STRUCT, frameTime, 8);
KDR7_PIN(FRAME_STAMP_STRUCT, audioClockTimeStamp, 24);
KDR7_PIN(FRAME_STAMP_STRUCT, startSample, 56);
KDR7_PIN(FRAME_STAMP_STRUCT, currentTime, 64);
KDR7_PIN(FRAME_STAMP_STRUCT, currentFrame, 72);
KDR7_PIN(FRAME_STAMP_STRUCT, currentRP188, 76);
KDR7_PIN(FRAME_STAMP_STRUCT, currentFrameTime, 88);
KDR7_PIN(FRAME_STAMP_STRUCT, currenthUser, 124);
static_assert(sizeof(VIREROROVERUZ_DATA) == 72, "legacy command size");
KDR7_PIN(VIREROROVERUZ_DATA, lVal1, 8);
KDR7_PIN(VIREROROVERUZ_DATA, bVal1, 32);
KDR7_PIN(VIREROROVERUZ_DATA, pvVal1, 40);
KDR7_PIN(VIREROROVERUZ_DATA, pvVal4, 64);
static_assert(sizeof(VIREROROVERUZ_TRANSFER_STRUCT) == 168, "legacy transfer size");
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, videoBuffer, 8);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, videoDmaOffset, 20);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, audioBufferSize, 32);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, rp188, 48);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, desiredFrame, 60);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, bDisableExtraAudioInfo, 72);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, frameBufferFormat, 76);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, colorCorrectionInfo, 84);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, vidProcInfo, 104);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, customAncInfo, 132);
KDR7_PIN(VIREROROVERUZ_TRANSFER_STRUCT, videoQuarterSizeExpand, 160);
static_assert(sizeof(VIREROROVERUZ_TASK_STRUCT) == 24 && sizeof(VIREROROVERUZ_TASK) == 220, "legacy tasks");

// In the register messages a 4-byte count is followed by 4 bytes of padding so that the buffer
// object lands on a multiple of 8: count at 32, buffer at 40, next count at 40 + 24 = 64.
static_assert(sizeof(KDR7RegInfo) == 16, "register record");
static_assert(sizeof(KDR7GetRegisters) == 128, "regR size");
KDR7_PIN(KDR7GetRegisters, mInNumRegisters, 32);
KDR7_PIN(KDR7GetRegisters, mInRegisters, 40);
KDR7_PIN(KDR7GetRegisters, mOutNumRegisters, 64);
KDR7_PIN(KDR7GetRegisters, mOutGoodRegisters, 72);
KDR7_PIN(KDR7GetRegisters, mOutValues, 96);
KDR7_PIN(KDR7GetRegisters, mTrailer, 120);
static_assert(sizeof(KDR7SetRegisters) == 104, "regW size");
KDR7_PIN(KDR7SetRegisters, mInNumRegisters, 32);
KDR7_PIN(KDR7SetRegisters, mInRegInfos, 40);
KDR7_PIN(KDR7SetRegisters, mOutNumFailures, 64);
KDR7_PIN(KDR7SetRegisters, mOutBadRegIndexes, 72);
KDR7_PIN(KDR7SetRegisters, mTrailer, 96);
static_assert(sizeof(KDR7BankSelGetSetRegs) == 96, "bnkS size");
KDR7_PIN(KDR7BankSelGetSetRegs, mIsWriting, 32);
KDR7_PIN(KDR7BankSelGetSetRegs, mInBankInfos, 40);
KDR7_PIN(KDR7BankSelGetSetRegs, mInRegInfos, 64);
KDR7_PIN(KDR7BankSelGetSetRegs, mTrailer, 88);
static_assert(sizeof(KDR7VirtualData) == 72, "vdat size");
KDR7_PIN(KDR7VirtualData, mTag, 32);
KDR7_PIN(KDR7VirtualData, mIsWriting, 36);
KDR7_PIN(KDR7VirtualData, mVirtualData, 40);
KDR7_PIN(KDR7VirtualData, mTrailer, 64);

// The per-input record is pinned down to its single-byte flags (24 to 27) because the statistics
// buffer is a packed array of these 32-byte records, indexed by multiplying the input number by
// the record size.
static_assert(sizeof(KDR7SDIInputStatus) == 32 && sizeof(KDR7SDIInStatistics) == 64, "sdiS sizes");
KDR7_PIN(KDR7SDIInputStatus, mFrameRefClockCount, 8);
KDR7_PIN(KDR7SDIInputStatus, mGlobalClockCount, 16);
KDR7_PIN(KDR7SDIInputStatus, mFrameTRSError, 24);
KDR7_PIN(KDR7SDIInputStatus, mVPIDValidB, 27);
KDR7_PIN(KDR7SDIInStatistics, mInStatistics, 32);
KDR7_PIN(KDR7SDIInStatistics, mTrailer, 56);
static_assert(sizeof(KDR7HDMIOutputStatus) == 40, "HDMI status size");
KDR7_PIN(KDR7HDMIOutputStatus, mColorSpace, 4);
KDR7_PIN(KDR7HDMIOutputStatus, mAudioChannels, 36);

// The register area covers 64 to 127 and the reserved area 128 to 255. Both lie between mFlags and
// the trailer, which is the span the constructor zeroes.
static_assert(sizeof(KDR7Bitstream) == 264, "btst size");
KDR7_PIN(KDR7Bitstream, mBuffer, 32);
KDR7_PIN(KDR7Bitstream, mFlags, 56);
KDR7_PIN(KDR7Bitstream, mRegisters, 64);
KDR7_PIN(KDR7Bitstream, mReserved, 128);
KDR7_PIN(KDR7Bitstream, mTrailer, 256);
static_assert(sizeof(KDR7BufferLock) == 200, "bflk size");
KDR7_PIN(KDR7BufferLock, mFlags, 56);
KDR7_PIN(KDR7BufferLock, mMaxLockSize, 64);
KDR7_PIN(KDR7BufferLock, mTrailer, 192);
static_assert(sizeof(KDR7DebugLogging) == 192, "dblg size");
KDR7_PIN(KDR7DebugLogging, mSharedMemory, 32);
KDR7_PIN(KDR7DebugLogging, mTrailer, 184);

#undef KDR7_PIN

namespace {

// Restores decimal base, blank fill and lower case after hexadecimal output.
struct StreamReset {
    std::ostream& os;
    explicit StreamReset(std::ostream& s) : os(s) {}
    ~StreamReset() {
        os << std::dec << std::setfill(' ') << std::nouppercase;
    }
};

// Writes upper-case hexadecimal padded with zeros, without a 0x prefix: 0x1F with 8 digits gives
// 0000001F. The width is a minimum, so a larger value is printed whole. Base, fill and case stick
// to a stream, hence the reset at the end; it goes to decimal and blank fill whatever the caller
// had set before.
void Hex(std::ostream& os, uint64_t value, int digits) {
    os << std::hex << std::uppercase << std::setw(digits) << std::setfill('0') << value << std::dec
       << std::setfill(' ') << std::nouppercase;
}

// Takes the most significant byte first, so 0x61626364 becomes "abcd". Bytes are passed through
// even when unprintable; KDR7_HEADER::Print therefore calls this for known types and writes other
// values in hexadecimal.
std::string FourCCText(uint32_t word) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s += char((word >> shift) & 0xFF);
    return s;
}

// The usable whole entries of a timecode array.
uint32_t UsableEntries(const KDR7Buffer& array) {
    // A null buffer counts as zero entries, a trailing partial entry is dropped (30 bytes / 12
    // gives 2), and the result is capped at the number of timecode indexes. An index below this
    // count can be used with Entries.
    if (array.IsNULL()) return 0;
    uint32_t n = array.GetByteCount() / uint32_t(sizeof(KDR7_RP188));
    return n < KDR7_MAX_NUM_TIMECODE_INDEXES ? n : uint32_t(KDR7_MAX_NUM_TIMECODE_INDEXES);
}

// Reinterprets the buffer memory without checking for null or length. Callers bound their index
// with UsableEntries first, or test for null before using the pointer.
KDR7_RP188* Entries(KDR7Buffer& array) { return reinterpret_cast<KDR7_RP188*>(array.GetHostPointer()); }
const KDR7_RP188* Entries(const KDR7Buffer& array) {
    return reinterpret_cast<const KDR7_RP188*>(array.GetHostPointer());
}

// Fills a freshly constructed message with zeros between header and trailer so
// that the driver never sees stale heap bytes in pads and reserved words.
template <typename T>
void ZeroBetween(T* msg, void* from, void* to) {
    (void)msg;
    // The range includes the member at `from` and stops just before `to`, which must lie later in
    // the same object. It is a raw overwrite, so no KDR7Buffer or other member with a constructor
    // may sit inside the range: its pointer and state would be wiped. Constructors with a buffer
    // in the middle call this once on either side of it.
    std::memset(from, 0, size_t(static_cast<char*>(to) - static_cast<char*>(from)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Framing

bool KDR7IsKnownMessageType(uint32_t type) {
    // Serves as the gate for printing a type as four characters. A new message type has to be
    // added here as well as in KDR7MessageSizeForType, since the two lists are kept separately.
    switch (type) {
        case KDR7_TYPE_VIREROROVERUZ_STATUS:
        case KDR7_TYPE_VIREROROVERUZ_TRANSFER:
        case KDR7_TYPE_VIREROROVERUZ_TRANSFER_STATUS:
        case KDR7_TYPE_FRAME_STAMP:
        case KDR7_TYPE_TASK:
        case KDR7_TYPE_GET_REGISTERS:
        case KDR7_TYPE_SET_REGISTERS:
        case KDR7_TYPE_BANK_GET_SET:
        case KDR7_TYPE_VIRTUAL_DATA:
        case KDR7_TYPE_SDI_STATISTICS:
        case KDR7_TYPE_DEBUG_LOGGING:
        case KDR7_TYPE_BUFFER_LOCK:
        case KDR7_TYPE_BITSTREAM:
            return true;
        default:
            return false;
    }
}

uint32_t KDR7MessageSizeForType(uint32_t type) {
    // The literals repeat the sizes asserted at the top and have to change together with them.
    // Zero does not by itself mean an unknown type: KDR7_TYPE_TASK is accepted by
    // KDR7IsKnownMessageType but has no entry here, so it also yields 0.
    switch (type) {
        case KDR7_TYPE_VIREROROVERUZ_STATUS: return 120;
        case KDR7_TYPE_VIREROROVERUZ_TRANSFER: return 600;
        case KDR7_TYPE_VIREROROVERUZ_TRANSFER_STATUS: return 280;
        case KDR7_TYPE_FRAME_STAMP: return 200;
        case KDR7_TYPE_GET_REGISTERS: return 128;
        case KDR7_TYPE_SET_REGISTERS: return 104;
        case KDR7_TYPE_BANK_GET_SET: return 96;
        case KDR7_TYPE_VIRTUAL_DATA: return 72;
        case KDR7_TYPE_SDI_STATISTICS: return 64;
        case KDR7_TYPE_DEBUG_LOGGING: return 192;
        case KDR7_TYPE_BUFFER_LOCK: return 200;
        case KDR7_TYPE_BITSTREAM: return 264;
        default: return 0;
    }
}

// The caller passes the sizeof of the whole message, header and trailer included. Version,
// operation and result words begin at zero, so a result of 0 is also what a message shows before
// anything has written to it.
KDR7_HEADER::KDR7_HEADER(unsigned int inType, unsigned int inSize)
    : tag(KDR7_HEADER_TAG),
      type(inType),
      headerVersion(0),
      version(0),
      size(inSize),
      pointerSize(KDR7_MESSAGE_POINTER_SIZE),
      operation(0),
      result(0) {}

// Damaged headers stay printable: a wrong tag or an unknown type appears as BAD- followed by eight
// hexadecimal digits, and the version and size fields are printed in either case.
std::ostream& KDR7_HEADER::Print(std::ostream& os) const {
    os << "[";
    if (tag == KDR7_HEADER_TAG) {
        os << "KDR7";
    } else {
        os << "BAD-";
        Hex(os, tag, 8);
    }
    if (KDR7IsKnownMessageType(type)) {
        os << FourCCText(type);
    } else {
        os << "|BAD-";
        Hex(os, type, 8);
    }
    os << " v" << headerVersion << " vers=" << version << " sz=" << size << "]";
    return os;
}

// Unlike FourCCText, this one copes with arbitrary values. Bytes outside 0x20 to 0x7E become dots,
// and one such byte is enough to append the full number, because the dots alone lose information:
// 0x41420043 gives 'AB.C' (0x41420043).
std::string KDR7_HEADER::FourCCToString(unsigned int fourCC) {
    std::ostringstream oss;
    oss << "'";
    bool replaced = false;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = (fourCC >> shift) & 0xFF;
        if (c >= 0x20 && c <= 0x7E) {
            oss << char(c);
        } else {
            oss << ".";
            replaced = true;
        }
    }
    oss << "'";
    if (replaced) {
        oss << " (0x";
        Hex(oss, fourCC, 8);
        oss << ")";
    }
    return oss.str();
}

std::ostream& operator<<(std::ostream& os, const KDR7_HEADER& h) { return h.Print(os); }

KDR7_TRAILER::KDR7_TRAILER() : trailerVersion(KDR7_TRAILER_VERSION), trailerTag(KDR7_TRAILER_TAG) {}

// The raw version is printed beside its decoded form because the decoding drops the top three
// bits. From the high end the fields are 7, 6, 6 and 10 bits wide: 0x04410805 reads as 17.1.2.5.
std::ostream& operator<<(std::ostream& os, const KDR7_TRAILER& t) {
    os << "[";
    if (t.trailerTag == KDR7_TRAILER_TAG) {
        os << "kdr7";
    } else {
        os << "BAD-";
        Hex(os, t.trailerTag, 8);
    }
    os << " rawVers=0x";
    Hex(os, t.trailerVersion, 8);
    const uint32_t v = t.trailerVersion;
    os << " clientSDK=" << ((v >> 22) & 0x7F) << "." << ((v >> 16) & 0x3F) << "." << ((v >> 10) & 0x3F) << "."
       << (v & 0x3FF) << "]";
    return os;
}

// ---------------------------------------------------------------------------
// Timecodes

const KDR7_RP188 INVALID_TIMECODE_VALUE(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);

std::ostream& operator<<(std::ostream& os, const KDR7_RP188& tc) {
    // An invalid value is replaced by a fixed word, so its three raw words cannot be seen in the
    // output.
    if (!tc.IsValid()) return os << "{invalid}";
    os << "{Dx";
    Hex(os, tc.fDBB, 8);
    os << "|Lx";
    Hex(os, tc.fLo, 8);
    os << "|Hx";
    Hex(os, tc.fHi, 8);
    return os << "}";
}

// The element count comes first, so an empty vector prints as 0:[] and not as nothing.
std::ostream& operator<<(std::ostream& os, const std::vector<KDR7_RP188>& tcs) {
    os << tcs.size() << ":[";
    for (size_t i = 0; i < tcs.size(); ++i) os << (i ? ", " : "") << tcs[i];
    return os << "]";
}

// Entries appear in ascending index order, the order of the map, with the timecode index name in
// front of each value.
std::ostream& operator<<(std::ostream& os, const std::map<KDR7TCIndex, KDR7_RP188>& tcs) {
    os << tcs.size() << ":[";
    bool first = true;
    for (const auto& entry : tcs) {
        os << (first ? "" : ", ") << KDR7TCIndexToString(entry.first, true) << "=" << entry.second;
        first = false;
    }
    return os << "]";
}

// Unlike the vector and map forms, no count or brackets are written, so an empty set prints
// nothing at all.
std::ostream& operator<<(std::ostream& os, const std::set<KDR7TCIndex>& indexes) {
    bool first = true;
    for (KDR7TCIndex index : indexes) {
        os << (first ? "" : ", ") << KDR7TCIndexToString(index, false);
        first = false;
    }
    return os;
}

// Merges in place. Indexes already present are left as they are, and the reference returned allows
// further merging in one expression.
std::set<KDR7TCIndex>& operator+=(std::set<KDR7TCIndex>& lhs, const std::set<KDR7TCIndex>& rhs) {
    lhs.insert(rhs.begin(), rhs.end());
    return lhs;
}

// With a vector on the left, << appends instead of printing. Order and duplicates are kept, and
// calls can be chained.
std::vector<KDR7_RP188>& operator<<(std::vector<KDR7_RP188>& v, const KDR7_RP188& tc) {
    v.push_back(tc);
    return v;
}

const char* KDR7VireRoroveruzStateToString(KDR7VireRoroveruzState state) {
    // The names are looked up by numeric value, so their order has to follow the enumeration from
    // 0 to 6. The unsigned comparison also catches negative values, which turn into large numbers
    // and give <invalid>.
    static const char* const kNames[] = {"Disabled", "Initializing", "Starting", "Paused",
                                         "Stopping", "Running",      "StartingAtTime"};
    return uint32_t(state) <= 6 ? kNames[state] : "<invalid>";
}

// ---------------------------------------------------------------------------
// SDI and HDMI status

void KDR7SDIInputStatus::Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

// The tallies are printed in decimal, while the unlock word and the two clock counts are
// zero-padded hexadecimal at the full width of their fields, 8 and 16 digits, so successive dumps
// line up.
std::ostream& KDR7SDIInputStatus::Print(std::ostream& os) const {
    os << "[CRCA=" << mCRCTallyA << " CRCB=" << mCRCTallyB << " unlk=0x";
    Hex(os, mUnlockTally, 8);
    os << " frmRefClkCnt=0x";
    Hex(os, mFrameRefClockCount, 16);
    os << " globalClkCnt=0x";
    Hex(os, mGlobalClockCount, 16);
    os << " frmTRS=" << (mFrameTRSError ? "Y" : "N") << " locked=" << (mLocked ? "Y" : "N")
       << " VPIDA=" << (mVPIDValidA ? "Y" : "N") << " VPIDB=" << (mVPIDValidB ? "Y" : "N") << "]";
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7SDIInputStatus& s) { return s.Print(os); }

KDR7SDIInStatistics::KDR7SDIInStatistics()
    : mHeader(KDR7_TYPE_SDI_STATISTICS, sizeof(KDR7SDIInStatistics)),
      mInStatistics(kNumInputs * sizeof(KDR7SDIInputStatus)) {
    // The buffer holds raw memory after construction, so the records are zeroed before anyone can
    // read them. Clear skips the work if the buffer did not get its expected size.
    Clear();
}

bool KDR7SDIInStatistics::HoldsAllInputs() const {
    // Demands the exact size, so a larger buffer is refused just like a smaller one. The accessors
    // below go through this test before they turn the pointer into records.
    return !mInStatistics.IsNULL() && mInStatistics.GetByteCount() == kNumInputs * sizeof(KDR7SDIInputStatus);
}

void KDR7SDIInStatistics::Clear() {
    // Zeroes the records in place and leaves the message header, trailer and buffer size
    // untouched. With a null or differently sized buffer nothing is written.
    if (!HoldsAllInputs()) return;
    auto* records = reinterpret_cast<KDR7SDIInputStatus*>(mInStatistics.GetHostPointer());
    for (uint32_t i = 0; i < kNumInputs; ++i) records[i].Clear();
}

bool KDR7SDIInStatistics::GetSDIInputStatus(KDR7SDIInputStatus& out, unsigned short inputIndex) const {
    // Clearing the output first means a caller that ignores the return value sees zeros, not
    // figures left from an earlier call. On success the caller owns a copy that later changes to
    // the buffer do not affect.
    out.Clear();
    if (inputIndex >= kNumInputs || !HoldsAllInputs()) return false;
    std::memcpy(static_cast<void*>(&out), static_cast<const char*>(mInStatistics.GetHostPointer()) +
                                              inputIndex * sizeof(KDR7SDIInputStatus),
                sizeof(out));
    return true;
}

// Hands out a writable reference into the statistics buffer for a valid index. That reference
// lasts no longer than the buffer memory, so it must not be kept across a reallocation or beyond
// the life of the message.
KDR7SDIInputStatus& KDR7SDIInStatistics::operator[](unsigned long inputIndex) {
    if (inputIndex < kNumInputs && HoldsAllInputs())
        return reinterpret_cast<KDR7SDIInputStatus*>(mInStatistics.GetHostPointer())[inputIndex];
    // One placeholder per thread: a bad index never reaches outside the buffer
    // and never hands one writable object to several threads.
    thread_local KDR7SDIInputStatus placeholder;
    // The placeholder is wiped on each bad access, so values written to it are not seen by the
    // next one. References obtained from two bad indexes on one thread name the same object.
    placeholder.Clear();
    return placeholder;
}

std::ostream& KDR7SDIInStatistics::Print(std::ostream& os) const {
    return os << mHeader << ", " << mInStatistics << ", " << mTrailer;
}

std::ostream& operator<<(std::ostream& os, const KDR7SDIInStatistics& s) { return s.Print(os); }

void KDR7HDMIOutputStatus::Clear() {
    // The cleared state is more than zero bytes: several fields get explicit numbers or INVALID
    // and UNKNOWN enumerators. SetFromRegValue starts from this state and returns with it intact
    // when the frame rate is unknown.
    mEnabled = 0;
    mPixel420 = 0;
    mPad[0] = mPad[1] = 0;
    mColorSpace = KDR7HDMIColorSpace(3);
    mRGBRange = KDR7HDMIRange(2);
    mProtocol = KDR7HDMIProtocol(2);
    mVideoStandard = KDR7_STANDARD_INVALID;
    mVideoRate = KDR7_FRAMERATE_UNKNOWN;
    mVideoBitDepth = KDR7HDMIBitDepth(3);
    mAudioFormat = KDR7AudioFormat(2);
    mAudioRate = KDR7_AUDIO_RATE_INVALID;
    mAudioChannels = KDR7HDMIAudioChannels(2);
}

// Unpacks one 32-bit register: standard in bits 0-3, rate in 4-7, bit depth in 8-11, single flags
// in 12-15, audio format, rate and channels in 16-19, 20-23 and 24-27; bits 28-31 are ignored. For
// 0x01203140 that is standard 0, rate 4, depth 1, RGB with range 1, audio format 0, audio rate 2
// and channels 1.
bool KDR7HDMIOutputStatus::SetFromRegValue(unsigned int v) {
    Clear();
    mVideoRate = KDR7FrameRate((v >> 4) & 0xF);
    // The rate decides whether the output counts as enabled. An unknown rate ends the decoding
    // with mEnabled still 0, and this also returns true, so callers have to test mEnabled and not
    // the result.
    if (mVideoRate == KDR7_FRAMERATE_UNKNOWN) return true;
    mEnabled = 1;
    mPixel420 = (v >> 14) & 1;
    mColorSpace = (v & (1u << 12)) ? KDR7_HDMIColorSpaceRGB : KDR7_HDMIColorSpaceYCbCr;
    mRGBRange = KDR7HDMIRange((v >> 13) & 1);
    mProtocol = KDR7HDMIProtocol((v >> 15) & 1);
    mVideoStandard = KDR7Standard(v & 0xF);
    // The four-bit fields are cast straight to their enumerations without a range check, so code
    // that switches on them needs to handle numbers it does not recognise.
    mVideoBitDepth = KDR7HDMIBitDepth((v >> 8) & 0xF);
    mAudioFormat = KDR7AudioFormat((v >> 16) & 0xF);
    mAudioRate = KDR7AudioRate((v >> 20) & 0xF);
    mAudioChannels = KDR7HDMIAudioChannels((v >> 24) & 0xF);
    return true;
}

// The 4:2:0 and colour space lines depend on mEnabled, while the RGB range line depends on the
// colour space alone. The remaining lines are printed for a disabled output too, showing what
// Clear put there. The last line ends without a newline.
std::ostream& KDR7HDMIOutputStatus::Print(std::ostream& os) const {
    os << "Enabled: " << (mEnabled ? "Y" : "N") << std::endl;
    if (mEnabled) {
        os << "Is 4:2:0: " << (mPixel420 ? "Y" : "N") << std::endl;
        os << "Color Space: " << KDR7HDMIColorSpaceToString(mColorSpace, true) << std::endl;
    }
    if (mColorSpace == KDR7_HDMIColorSpaceRGB)
        os << "RGB Range: " << KDR7HDMIRangeToString(mRGBRange, true) << std::endl;
    os << "Protocol: " << KDR7HDMIProtocolToString(mProtocol, true) << std::endl
       << "Video Standard: " << KDR7StandardToString(mVideoStandard, true) << std::endl
       << "Frame Rate: " << KDR7FrameRateToString(mVideoRate, true) << std::endl
       << "Bit Depth: " << KDR7HDMIBitDepthToString(mVideoBitDepth, true) << std::endl
       << "Audio Format: " << KDR7AudioFormatToString(mAudioFormat, true) << std::endl
       << "Audio Rate: " << KDR7AudioRateToString(mAudioRate, true) << std::endl
       << "Audio Channels: " << KDR7HDMIAudioChannelsToString(mAudioChannels, true);
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7HDMIOutputStatus& s) { return s.Print(os); }

// ---------------------------------------------------------------------------
// VireRoroveruz status

VIREROROVERUZ_STATUS::VIREROROVERUZ_STATUS(KDR7Crosspoint crosspoint)
    : mHeader(KDR7_TYPE_VIREROROVERUZ_STATUS, sizeof(VIREROROVERUZ_STATUS)) {
    // Zeroes bytes 32 to 107, from the crosspoint up to the trailer, padding included. It has to
    // run before the assignments below, which would otherwise be wiped again.
    ZeroBetween(this, &mCrosspoint, &mTrailer);
    mCrosspoint = crosspoint;
    mState = KDR7_VIREROROVERUZSTATE_DISABLED;
    mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    mPad1 = 0;
}

void VIREROROVERUZ_STATUS::Clear() {
    // Header and trailer survive, so the object remains a well-formed message that can be used
    // again. The state becomes 0, which KDR7VireRoroveruzStateToString prints as Disabled, and the
    // crosspoint is invalid until it is set or filled in.
    ZeroBetween(this, &mCrosspoint, &mTrailer);
    mCrosspoint = KDR7CROSSPOINT_INVALID;
    mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
}

KDR7Channel VIREROROVERUZ_STATUS::GetChannel() const { return KDR7CrosspointToKDR7Channel(mCrosspoint); }

bool VIREROROVERUZ_STATUS::CopyTo(VIREROROVERUZ_STATUS_STRUCT& out) const {
    // Every field of the legacy status is written below: the clear only zeroes its pads.
    std::memset(static_cast<void*>(&out), 0, sizeof(out));
    out.crosspoint = mCrosspoint;
    out.state = mState;
    out.startFrame = mStartFrame;
    out.endFrame = mEndFrame;
    out.activeFrame = mActiveFrame;
    out.rdtscStartTime = mRDTSCStartTime;
    out.audioClockStartTime = mAudioClockStartTime;
    out.rdtscCurrentTime = mRDTSCCurrentTime;
    out.audioClockCurrentTime = mAudioClockCurrentTime;
    out.framesProcessed = mFramesProcessed;
    out.framesDropped = mFramesDropped;
    out.bufferLevel = mBufferLevel;
    // Bits 16 to 18 are masked off before the range test, so an audio system with extra bits there
    // still counts: 0x00020003 reduces to 3 and gives 1, while 9 gives 0. The legacy record
    // receives just this yes or no, not the system number.
    const uint32_t audio = uint32_t(mAudioSystem) & ~(7u << 16);
    out.bWithAudio = audio <= 7 ? 1 : 0;
    // Six option bits have a legacy flag. The LTC, HDMI auxiliary and field mode bits have no
    // counterpart and do not survive a trip through the legacy record.
    out.bWithRP188 = (mOptionFlags & VIREROROVERUZ_WITH_RP188) ? 1 : 0;
    out.bFbfChange = (mOptionFlags & VIREROROVERUZ_WITH_FBF_CHANGE) ? 1 : 0;
    out.bFboChange = (mOptionFlags & VIREROROVERUZ_WITH_FBO_CHANGE) ? 1 : 0;
    out.bWithColorCorrection = (mOptionFlags & VIREROROVERUZ_WITH_COLOR) ? 1 : 0;
    out.bWithVidProc = (mOptionFlags & VIREROROVERUZ_WITH_VIDEO_PROC) ? 1 : 0;
    out.bWithCustomAncData = (mOptionFlags & VIREROROVERUZ_WITH_ANC) ? 1 : 0;
    return true;
}

bool VIREROROVERUZ_STATUS::CopyFrom(const VIREROROVERUZ_STATUS_STRUCT& in) {
    mCrosspoint = KDR7Crosspoint(in.crosspoint);
    mState = KDR7VireRoroveruzState(in.state);
    mStartFrame = in.startFrame;
    mEndFrame = in.endFrame;
    mActiveFrame = in.activeFrame;
    mRDTSCStartTime = in.rdtscStartTime;
    mAudioClockStartTime = in.audioClockStartTime;
    mRDTSCCurrentTime = in.rdtscCurrentTime;
    mAudioClockCurrentTime = in.audioClockCurrentTime;
    mFramesProcessed = in.framesProcessed;
    mFramesDropped = in.framesDropped;
    mBufferLevel = in.bufferLevel;
    // The legacy record does not say which audio system was in use, so bWithAudio is not consulted
    // and the system becomes invalid. A status copied out and back therefore loses its audio
    // system.
    mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    // The whole option word is rebuilt from the six legacy flags and not merged with the old
    // value, so bits without a legacy flag end up cleared.
    mOptionFlags = (in.bWithRP188 ? uint32_t(VIREROROVERUZ_WITH_RP188) : 0u) | (in.bFbfChange ? uint32_t(VIREROROVERUZ_WITH_FBF_CHANGE) : 0u) |
                   (in.bFboChange ? uint32_t(VIREROROVERUZ_WITH_FBO_CHANGE) : 0u) |
                   (in.bWithColorCorrection ? uint32_t(VIREROROVERUZ_WITH_COLOR) : 0u) |
                   (in.bWithVidProc ? uint32_t(VIREROROVERUZ_WITH_VIDEO_PROC) : 0u) |
                   (in.bWithCustomAncData ? uint32_t(VIREROROVERUZ_WITH_ANC) : 0u);
    return true;
}

std::string VIREROROVERUZ_STATUS::operator[](unsigned int column) const {
    // The order of these tests matters. A column past 21 gives an empty string whatever the state,
    // column 0 names the state even when disabled, and the remaining columns of a disabled channel
    // show dashes because their values would mean nothing.
    if (column > 21) return std::string();
    if (column == 0) return KDR7VireRoroveruzStateToString(mState);
    if (mState == KDR7_VIREROROVERUZSTATE_DISABLED) return "---";
    std::ostringstream oss;
    auto yesNo = [this](uint32_t mask) { return (mOptionFlags & mask) ? "Yes" : "No"; };
    switch (column) {
        case 1: oss << (uint32_t(mStartFrame) & 0xFFFF); break;
        case 2: oss << (uint32_t(mEndFrame) & 0xFFFF); break;
        // Both ends of the range are counted: start 0 and end 6 give 7. The sum is done in
        // unsigned arithmetic, where wrapping is well defined for unusual values such as an end
        // below the start.
        case 3: oss << uint32_t(uint32_t(mEndFrame) - uint32_t(mStartFrame) + 1u); break;
        case 4: oss << mActiveFrame; break;
        case 5: oss << "0x"; Hex(oss, mRDTSCStartTime, 16); break;
        case 6: oss << "0x"; Hex(oss, mAudioClockStartTime, 16); break;
        case 7: oss << mRDTSCCurrentTime; break;
        case 8: oss << mAudioClockCurrentTime; break;
        case 9: oss << CommaStr(mFramesProcessed); break;
        case 10: oss << CommaStr(mFramesDropped); break;
        case 11: oss << mBufferLevel; break;
        case 12: oss << KDR7AudioSystemToString(mAudioSystem, true); break;
        case 20: oss << yesNo(VIREROROVERUZ_WITH_HDMI_AUX); break;
        case 21: oss << yesNo(VIREROROVERUZ_WITH_FIELDS); break;
        // Columns 13 to 19 map onto consecutive option bits, so column 15 tests 1 << 2. The two
        // options outside that run have cases of their own above and must stay there.
        default: oss << yesNo(1u << (column - 13)); break;  // 13..19: option bits 0..6
    }
    return oss.str();
}

std::ostream& operator<<(std::ostream& os, const VIREROROVERUZ_STATUS& s) {
    // A disabled channel writes nothing, not even a line end, so a caller printing one channel per
    // line has to allow for an empty result.
    if (s.mState == KDR7_VIREROROVERUZSTATE_DISABLED) return os;
    const uint32_t xpt = s.mCrosspoint;
    // The direction is derived from the crosspoint number. Values in neither list, including large
    // ones made by converting a negative number to unsigned, are marked *BAD*. New crosspoints
    // have to be added to one of these two lists.
    const bool playout = xpt == 0 || xpt == 1 || xpt == 6 || xpt == 7 || (xpt >= 10 && xpt <= 13);
    const bool capture = xpt == 2 || xpt == 3 || xpt == 8 || xpt == 9 || (xpt >= 14 && xpt <= 17);
    // A field width applies to the next item alone, so it is repeated before each column. Frame
    // numbers are cut to their low 16 bits, as in the start and end columns of operator[].
    os << KDR7ChannelToString(s.GetChannel(), true) << ": " << (capture ? "Input " : playout ? "Output" : "*BAD* ")
       << std::setw(12) << KDR7VireRoroveruzStateToString(s.mState) << "\t " << std::setw(5)
       << (uint32_t(s.mStartFrame) & 0xFFFF) << std::setw(6) << (uint32_t(s.mEndFrame) & 0xFFFF) << std::setw(6)
       << s.mActiveFrame << std::setw(8) << s.mFramesProcessed << std::setw(8) << s.mFramesDropped << std::setw(7)
       << s.mBufferLevel << std::setw(10) << KDR7AudioSystemToString(s.mAudioSystem, true);
    struct Opt {
        uint32_t mask;
        const char* on;
        const char* off;
    };
    // The table order is the print order. Each entry carries text for both states so that an
    // option that is off still fills its column.
    static const Opt kOpts[] = {
        {VIREROROVERUZ_WITH_RP188, "+RP188", "-RP188"},         {VIREROROVERUZ_WITH_LTC, "+LTC", "-LTC"},
        {VIREROROVERUZ_WITH_FBF_CHANGE, "+FBFchg", "-FBFchg"},   {VIREROROVERUZ_WITH_FBO_CHANGE, "+FBOchg", "-FBOchg"},
        {VIREROROVERUZ_WITH_COLOR, "+ColCor", "-ColCor"}, {VIREROROVERUZ_WITH_VIDEO_PROC, "+VidProc", "-VidProc"},
        {VIREROROVERUZ_WITH_ANC, "+AncData", "-AncData"},       {VIREROROVERUZ_WITH_HDMI_AUX, "+HDMIAux", "-HDMIAux"},
        {VIREROROVERUZ_WITH_FIELDS, "+FldMode", "-FldMode"},
    };
    // The longest labels have eight characters, so a width of ten leaves at least two blanks
    // between columns and keeps rows aligned across channels.
    for (const Opt& o : kOpts) os << std::setw(10) << ((s.mOptionFlags & o.mask) ? o.on : o.off);
    return os;
}

// ---------------------------------------------------------------------------
// Frame stamp

FRAME_STAMP::FRAME_STAMP() : mHeader(KDR7_TYPE_FRAME_STAMP, sizeof(FRAME_STAMP)), acTimeCodes(KDR7_TIMECODE_ARRAY_BYTES) {
    // Two calls are needed because acTimeCodes, a live buffer object set up in the initializer
    // list, sits between the ranges: bytes 32 to 87 are cleared first, then 112 to 179. One call
    // over the whole span would destroy its pointer and length.
    ZeroBetween(this, &acFrameTime, &acTimeCodes);
    ZeroBetween(this, &acCurrentTime, &acRP188);
    // Zero words would look like a real timecode, so the single RP188 value begins as the invalid
    // marker.
    acRP188 = INVALID_TIMECODE_VALUE;
}

FRAME_STAMP::FRAME_STAMP(const FRAME_STAMP& other) : mHeader(other.mHeader), acTimeCodes(other.acTimeCodes) {
    // The plain fields are copied as raw bytes in two runs, with acTimeCodes left to its own copy
    // constructor. The second run reaches up to the trailer and so includes acRP188. A member
    // added inside either run must be trivially copyable, or it has to be handled separately like
    // acTimeCodes.
    std::memcpy(static_cast<void*>(&acFrameTime), &other.acFrameTime,
                size_t(reinterpret_cast<const char*>(&other.acTimeCodes) - reinterpret_cast<const char*>(&other.acFrameTime)));
    std::memcpy(static_cast<void*>(&acCurrentTime), &other.acCurrentTime,
                size_t(reinterpret_cast<const char*>(&other.mTrailer) - reinterpret_cast<const char*>(&other.acCurrentTime)));
    mTrailer = other.mTrailer;
}

FRAME_STAMP& FRAME_STAMP::operator=(const FRAME_STAMP& other) {
    // Needed because memcpy may not be given overlapping source and destination, which
    // self-assignment would do in both copies below.
    if (this == &other) return *this;
    mHeader = other.mHeader;
    std::memcpy(static_cast<void*>(&acFrameTime), &other.acFrameTime,
                size_t(reinterpret_cast<const char*>(&other.acTimeCodes) - reinterpret_cast<const char*>(&other.acFrameTime)));
    // The buffer goes through its own assignment so that memory it already holds is dealt with
    // there; copying its bytes would duplicate the pointer.
    acTimeCodes = other.acTimeCodes;
    std::memcpy(static_cast<void*>(&acCurrentTime), &other.acCurrentTime,
                size_t(reinterpret_cast<const char*>(&other.mTrailer) - reinterpret_cast<const char*>(&other.acCurrentTime)));
    mTrailer = other.mTrailer;
    return *this;
}

FRAME_STAMP::~FRAME_STAMP() = default;

uint32_t FRAME_STAMP::NumUsableTimeCodes() const { return UsableEntries(acTimeCodes); }

bool FRAME_STAMP::GetInputTimeCode(KDR7_RP188& out, KDR7TCIndex index) const {
    // The output is made invalid before the checks, so a failed call leaves a recognisable value.
    // True means the entry exists in the array, not that its timecode is valid; callers test
    // IsValid themselves.
    out = INVALID_TIMECODE_VALUE;
    if (uint32_t(index) >= KDR7_MAX_NUM_TIMECODE_INDEXES || uint32_t(index) >= NumUsableTimeCodes()) return false;
    out = Entries(acTimeCodes)[index];
    return true;
}

// Overwrites one array entry and leaves acRP188 alone. For the default index CopyTo will still
// report the new value, since it prefers the array.
bool FRAME_STAMP::SetInputTimecode(KDR7TCIndex index, const KDR7_RP188& tc) {
    if (uint32_t(index) >= NumUsableTimeCodes()) return false;
    Entries(acTimeCodes)[index] = tc;
    return true;
}

bool FRAME_STAMP::GetInputTimeCodes(std::vector<KDR7_RP188>& out) const {
    out.clear();
    // A missing array is a failure, whereas an array too short for even one entry succeeds with an
    // empty vector.
    if (acTimeCodes.IsNULL()) return false;
    const uint32_t n = NumUsableTimeCodes();
    out.assign(Entries(acTimeCodes), Entries(acTimeCodes) + n);
    return true;
}

// Collects the timecodes that belong to one SDI connector. It works on a copy from the vector
// overload, so the array is read once and the null check is shared.
bool FRAME_STAMP::GetInputTimeCodes(std::map<KDR7TCIndex, KDR7_RP188>& out, KDR7Channel sdiInput,
                                    bool validOnly) const {
    out.clear();
    // Connectors are numbered 0 to 7. Converting to unsigned also rejects negative channel values
    // before they reach the lookup.
    if (uint32_t(sdiInput) >= 8) return false;
    std::vector<KDR7_RP188> all;
    if (!GetInputTimeCodes(all)) return false;
    for (KDR7TCIndex index : GetTCIndexesForSDIConnector(sdiInput)) {
        // An index beyond a short array is skipped without an error, so the map may hold fewer
        // entries than the connector has. With validOnly it can even be empty while the call
        // returns true.
        if (size_t(index) >= all.size()) continue;
        if (validOnly && !all[index].IsValid()) continue;
        out[index] = all[index];
    }
    return true;
}

bool FRAME_STAMP::GetSDIInputStatus(KDR7SDIInputStatus&, unsigned short) const { return true; }

// Fills the fields that have a legacy counterpart. The frame number acFrame has none and keeps its
// value, as do the timecode entries other than the default one.
bool FRAME_STAMP::SetFrom(const FRAME_STAMP_STRUCT& in) {
    acFrameTime = in.frameTime;
    acRequestedFrame = in.frame;
    acAudioClockTimeStamp = in.audioClockTimeStamp;
    acAudioExpectedAddress = in.audioExpectedAddress;
    acAudioInStartAddress = in.audioInStartAddress;
    acAudioInStopAddress = in.audioInStopAddress;
    acAudioOutStopAddress = in.audioOutStopAddress;
    acAudioOutStartAddress = in.audioOutStartAddress;
    acTotalBytesTransferred = in.bytesRead;
    acStartSample = in.startSample;
    acCurrentTime = in.currentTime;
    acCurrentFrame = in.currentFrame;
    acCurrentFrameTime = in.currentFrameTime;
    acAudioClockCurrentTime = in.audioClockCurrentTime;
    acCurrentAudioExpectedAddress = in.currentAudioExpectedAddress;
    acCurrentAudioStartAddress = in.currentAudioStartAddress;
    acCurrentFieldCount = in.currentFieldCount;
    acCurrentLineCount = in.currentLineCount;
    acCurrentReps = in.currentReps;
    acCurrentUserCookie = in.currenthUser;
    acRP188 = in.currentRP188;
    // The legacy record has a single timecode, which is stored twice: in acRP188 and, when there
    // is room, in the default array entry. Both are needed because GetInputTimeCode and CopyTo
    // read the array.
    if (NumUsableTimeCodes() >= 1) Entries(acTimeCodes)[KDR7_TCINDEX_DEFAULT] = acRP188;
    return true;
}

bool FRAME_STAMP::CopyTo(FRAME_STAMP_STRUCT& out) const {
    // Only the fields with a counterpart: the legacy crosspoint and pads keep their values.
    out.frameTime = acFrameTime;
    out.frame = acRequestedFrame;
    out.audioClockTimeStamp = acAudioClockTimeStamp;
    out.audioExpectedAddress = acAudioExpectedAddress;
    out.audioInStartAddress = acAudioInStartAddress;
    out.audioInStopAddress = acAudioInStopAddress;
    out.audioOutStopAddress = acAudioOutStopAddress;
    out.audioOutStartAddress = acAudioOutStartAddress;
    out.bytesRead = acTotalBytesTransferred;
    out.startSample = acStartSample;
    out.currentTime = acCurrentTime;
    out.currentFrame = acCurrentFrame;
    out.currentFrameTime = acCurrentFrameTime;
    out.audioClockCurrentTime = acAudioClockCurrentTime;
    out.currentAudioExpectedAddress = acCurrentAudioExpectedAddress;
    out.currentAudioStartAddress = acCurrentAudioStartAddress;
    out.currentFieldCount = acCurrentFieldCount;
    out.currentLineCount = acCurrentLineCount;
    out.currentReps = acCurrentReps;
    // The cookie is 64 bits here and 32 bits in the legacy record, so the high half is lost:
    // 0x100000002 arrives as 2.
    out.currenthUser = uint32_t(acCurrentUserCookie);
    out.currentRP188 = acRP188;
    // The default array entry overrides acRP188, which serves only when the array has no usable
    // entry. The assignment order of these two lines sets that precedence.
    if (NumUsableTimeCodes() >= 1) out.currentRP188 = Entries(acTimeCodes)[KDR7_TCINDEX_DEFAULT];
    return true;
}

std::string FRAME_STAMP::operator[](unsigned int tcIndex) const {
    // An index outside the known range gives an empty string, and an entry that is absent or
    // invalid gives dashes, so a table can tell a column that does not exist from one without a
    // value.
    if (tcIndex >= KDR7_MAX_NUM_TIMECODE_INDEXES) return std::string();
    KDR7_RP188 tc;
    if (!GetInputTimeCode(tc, KDR7TCIndex(tcIndex)) || !tc.IsValid()) return "---";
    std::ostringstream oss;
    // The text is formed with the 30-frame format whatever the real video rate is, because the
    // stamp carries no rate to choose by.
    oss << CRP188(tc, TimecodeFormat30);
    return oss.str();
}

std::ostream& operator<<(std::ostream& os, const FRAME_STAMP& s) {
    // Audio addresses and the cookie are written in hexadecimal without a prefix, so each std::hex
    // has to be matched by std::dec or the counters after it would change base. The timecode array
    // is not part of this text; just acRP188 is.
    os << s.mHeader << " frmTime=" << s.acFrameTime << " reqFrm=" << s.acRequestedFrame
       << " audClkTS=" << s.acAudioClockTimeStamp << std::hex << " audExpAdr=" << s.acAudioExpectedAddress
       << " audInStrtAdr=" << s.acAudioInStartAddress << " audInStopAdr=" << s.acAudioInStopAddress
       << " audOutStrtAdr=" << s.acAudioOutStartAddress << " audOutStopAdr=" << s.acAudioOutStopAddress << std::dec
       << " totBytes=" << s.acTotalBytesTransferred << " strtSamp=" << s.acStartSample
       << " curTime=" << s.acCurrentTime << " curFrm=" << s.acCurrentFrame << " curFrmTime=" << s.acCurrentFrameTime
       << " audClkCurTime=" << s.acAudioClockCurrentTime << std::hex
       << " curAudExpAdr=" << s.acCurrentAudioExpectedAddress << " curAudStrtAdr=" << s.acCurrentAudioStartAddress
       << std::dec << " curFldCnt=" << s.acCurrentFieldCount << " curLnCnt=" << s.acCurrentLineCount
       << " curReps=" << s.acCurrentReps << std::hex << " curUsrCookie=" << s.acCurrentUserCookie << std::dec
       << " acFrame=" << s.acFrame << " acRP188=" << s.acRP188 << " " << s.mTrailer;
    return os;
}

// acFrameStamp is missing from the initializer list because its own default constructor prepares
// its header, timecode array and trailer. The counters start at zero.
VIREROROVERUZ_TRANSFER_STATUS::VIREROROVERUZ_TRANSFER_STATUS()
    : mHeader(KDR7_TYPE_VIREROROVERUZ_TRANSFER_STATUS, sizeof(VIREROROVERUZ_TRANSFER_STATUS)),
      acState(KDR7_VIREROROVERUZSTATE_DISABLED),
      acTransferFrame(0),
      acBufferLevel(0),
      acFramesProcessed(0),
      acFramesDropped(0),
      mPad0(0),
      acAudioTransferSize(0),
      acAudioStartSample(0),
      acAncTransferSize(0),
      acAncField2TransferSize(0) {}

std::ostream& operator<<(std::ostream& os, const VIREROROVERUZ_TRANSFER_STATUS& s) {
    // The embedded stamp prints its own header and trailer, so two pairs of brackets of each kind
    // in one line are expected.
    return os << s.mHeader << " state=" << KDR7VireRoroveruzStateToString(s.acState) << " xferFrm=" << s.acTransferFrame
              << " bufLvl=" << s.acBufferLevel << " frms=" << s.acFramesProcessed << " drops=" << s.acFramesDropped
              << " " << s.acFrameStamp << " audXfrSz=" << s.acAudioTransferSize
              << " audStrtSamp=" << s.acAudioStartSample << " ancF1Siz=" << s.acAncTransferSize
              << " ancF2Siz=" << s.acAncField2TransferSize << " " << s.mTrailer;
}

// ---------------------------------------------------------------------------
// Transfer sub-records

KDR7SegmentedDMAInfo::KDR7SegmentedDMAInfo(unsigned int numSegments, unsigned int activeBytesPerRow,
                                           unsigned int hostPitch, unsigned int devicePitch) {
    // Goes through Set so that a count below two is normalised in the constructor as well.
    Set(numSegments, activeBytesPerRow, hostPitch, devicePitch);
}

void KDR7SegmentedDMAInfo::Set(unsigned int numSegments, unsigned int activeBytesPerRow, unsigned int hostPitch,
                               unsigned int devicePitch) {
    // One segment is an ordinary transfer, so 0 and 1 both mean that segmenting is off, and the
    // pitches passed along are dropped. After Set the count is either 0 with zero pitches or at
    // least 2.
    if (numSegments < 2) {
        Reset();
        return;
    }
    acNumSegments = numSegments;
    acNumActiveBytesPerRow = activeBytesPerRow;
    acSegmentHostPitch = hostPitch;
    acSegmentDevicePitch = devicePitch;
}

void KDR7SegmentedDMAInfo::Reset() { acNumSegments = acNumActiveBytesPerRow = acSegmentHostPitch = acSegmentDevicePitch = 0; }

std::ostream& operator<<(std::ostream& os, const KDR7SegmentedDMAInfo& s) {
    // Uses the same threshold as Set, so a record with a count of 1 written directly into the
    // field also shows as n/a.
    if (s.acNumSegments < 2) return os << "n/a";
    return os << "segs=" << s.acNumSegments << " numActBPR=" << s.acNumActiveBytesPerRow
              << " segHostPitc=" << s.acSegmentHostPitch << " segDevPitc=" << s.acSegmentDevicePitch;
}

KDR7ColorCorrectionData::KDR7ColorCorrectionData() : ccMode(KDR7_CCMODE_INVALID), ccSaturationValue(0) {}

KDR7ColorCorrectionData::~KDR7ColorCorrectionData() { Clear(); }

// Returns the record to its constructed state and detaches the lookup tables. Set and the
// destructor both rely on it.
void KDR7ColorCorrectionData::Clear() {
    ccMode = KDR7_CCMODE_INVALID;
    ccSaturationValue = 0;
    ccLookupTables.Set(nullptr, 0);
}

bool KDR7ColorCorrectionData::Set(KDR7ColorCorrectionMode mode, unsigned int saturation, const void* tables) {
    // Old settings go first, so a failure below leaves the mode invalid and not the previous
    // correction in force. The table copy comes before the mode is stored for the same reason: a
    // valid mode appears only after the tables succeeded.
    Clear();
    if (uint32_t(mode) > KDR7_CCMODE_3WAY) return false;
    // Null tables are accepted and set the mode with an empty buffer. When given, the pointer must
    // cover at least kTableBytes readable bytes, since no length is passed to check against.
    if (tables && !ccLookupTables.CopyFrom(tables, kTableBytes)) return false;
    ccMode = mode;
    // Saturation is kept for the three-way mode alone; for the other accepted modes the argument
    // is ignored and 0 is stored.
    ccSaturationValue = mode == KDR7_CCMODE_3WAY ? saturation : 0;
    return true;
}

std::ostream& operator<<(std::ostream& os, const KDR7ColorCorrectionData& c) {
    return os << "{ccMode=" << KDR7ColorCorrectionModeToString(c.ccMode, false) << ", ccSatVal=" << c.ccSaturationValue
              << ", ccTables=" << c.ccLookupTables << "}";
}

// The four crosspoints all start at channel 1 and the transition values at 0, so a caller setting
// up a mix or key has to name its sources explicitly.
VireRoroveruzVidProcInfo::VireRoroveruzVidProcInfo()
    : mode(VIREROROVERUZVIDPROCMODE_MIX),
      foregroundVideoCrosspoint(KDR7CROSSPOINT_CHANNEL1),
      backgroundVideoCrosspoint(KDR7CROSSPOINT_CHANNEL1),
      foregroundKeyCrosspoint(KDR7CROSSPOINT_CHANNEL1),
      backgroundKeyCrosspoint(KDR7CROSSPOINT_CHANNEL1),
      transitionCoefficient(0),
      transitionSoftness(0) {}

std::ostream& operator<<(std::ostream& os, const VireRoroveruzVidProcInfo& v) {
    return os << "{mode=" << VireRoroveruzVidProcModeToString(v.mode, true)
              << ", FGvid=" << KDR7CrosspointToString(v.foregroundVideoCrosspoint)
              << ", BGvid=" << KDR7CrosspointToString(v.backgroundVideoCrosspoint)
              << ", FGkey=" << KDR7CrosspointToString(v.foregroundKeyCrosspoint)
              << ", BGkey=" << KDR7CrosspointToString(v.backgroundKeyCrosspoint)
              << ", transCoeff=" << v.transitionCoefficient << ", transSoftn=" << v.transitionSoftness << "}";
}

// ---------------------------------------------------------------------------
// Transfer

VIREROROVERUZ_TRANSFER::VIREROROVERUZ_TRANSFER()
    : mHeader(KDR7_TYPE_VIREROROVERUZ_TRANSFER, sizeof(VIREROROVERUZ_TRANSFER)),
      acOutputTimeCodes(KDR7_TIMECODE_ARRAY_BYTES),
      acInUserCookie(0),
      acInVideoDMAOffset(0),
      mPad0(0),
      acFrameBufferFormat(KDR7FrameBufferFormat(0)),
      acFrameBufferOrientation(0),
      acVideoQuarterSizeExpand(0),
      acPeerToPeerFlags(0),
      acFrameRepeatCount(1),
      acDesiredFrame(-1),
      acRP188(INVALID_TIMECODE_VALUE),
      acCrosspoint(KDR7CROSSPOINT_INVALID),
      mPad1(0) {
    // Filling with 0xFF bytes makes each 12-byte entry equal INVALID_TIMECODE_VALUE, whose three
    // words are 0xFFFFFFFF. Entries the caller does not set are thus recognisable as absent; zeros
    // would pass for a timecode.
    if (!acOutputTimeCodes.IsNULL())
        std::memset(acOutputTimeCodes.GetHostPointer(), 0xFF, acOutputTimeCodes.GetByteCount());
}

VIREROROVERUZ_TRANSFER::VIREROROVERUZ_TRANSFER(unsigned int* video, unsigned int videoBytes, unsigned int* audio,
                                               unsigned int audioBytes, unsigned int* ancF1, unsigned int ancF1Bytes,
                                               unsigned int* ancF2, unsigned int ancF2Bytes)
    : VIREROROVERUZ_TRANSFER() {
    // The delegated constructor has already put the defaults in place, so just the four data
    // buffers remain to be set.
    SetBuffers(video, videoBytes, audio, audioBytes, ancF1, ancF1Bytes, ancF2, ancF2Bytes);
}

// Records where the video data lies and how long it is. Segmented transfer settings are kept apart
// from the buffer and are not changed by giving a new address.
bool VIREROROVERUZ_TRANSFER::SetVideoBuffer(unsigned int* address, unsigned int bytes) {
    acVideoBuffer.Set(address, bytes);
    return true;
}

bool VIREROROVERUZ_TRANSFER::SetAudioBuffer(unsigned int* address, unsigned int bytes) {
    acAudioBuffer.Set(address, bytes);
    return true;
}

bool VIREROROVERUZ_TRANSFER::SetAncBuffers(unsigned int* f1, unsigned int f1Bytes, unsigned int* f2,
                                           unsigned int f2Bytes) {
    acANCBuffer.Set(f1, f1Bytes);
    acANCField2Buffer.Set(f2, f2Bytes);
    return true;
}

// Replaces the four buffers together. A null address with length 0 for one of them, as Clear
// passes, means there is no such data in this transfer.
bool VIREROROVERUZ_TRANSFER::SetBuffers(unsigned int* video, unsigned int videoBytes, unsigned int* audio,
                                        unsigned int audioBytes, unsigned int* ancF1, unsigned int ancF1Bytes,
                                        unsigned int* ancF2, unsigned int ancF2Bytes) {
    SetVideoBuffer(video, videoBytes);
    SetAudioBuffer(audio, audioBytes);
    SetAncBuffers(ancF1, ancF1Bytes, ancF2, ancF2Bytes);
    return true;
}

// Empties the four data buffers and nothing else. Timecodes, pixel format, colour correction,
// cookie and segment settings carry over to the next use of the object.
void VIREROROVERUZ_TRANSFER::Clear() { SetBuffers(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0); }

bool VIREROROVERUZ_TRANSFER::SetFrameBufferFormat(KDR7FrameBufferFormat fbf) {
    // Accepts 0 to 31 and leaves the current format in place on refusal. The unsigned conversion
    // turns a negative value into a large one, so it is refused as well.
    if (uint32_t(fbf) > 31) return false;
    acFrameBufferFormat = fbf;
    return true;
}

bool VIREROROVERUZ_TRANSFER::SetOutputTimeCode(const KDR7_RP188& tc, KDR7TCIndex index) {
    // The index has to fit the real size of the array, which may be shorter than the full set of
    // indexes. On failure the array is unchanged.
    if (uint32_t(index) >= KDR7_MAX_NUM_TIMECODE_INDEXES || uint32_t(index) >= UsableEntries(acOutputTimeCodes))
        return false;
    Entries(acOutputTimeCodes)[index] = tc;
    return true;
}

bool VIREROROVERUZ_TRANSFER::SetOutputTimeCodes(const std::map<KDR7TCIndex, KDR7_RP188>& tcs) {
    if (acOutputTimeCodes.IsNULL()) return false;
    const uint32_t n = UsableEntries(acOutputTimeCodes);
    // The map describes the complete new state: entries without a key are overwritten with the
    // invalid marker, not left alone. A map holding just index 1 therefore invalidates entry 0 and
    // those from 2 on. Keys past the end of the array are ignored.
    for (uint32_t i = 0; i < n; ++i) {
        auto it = tcs.find(KDR7TCIndex(i));
        Entries(acOutputTimeCodes)[i] = it != tcs.end() ? it->second : INVALID_TIMECODE_VALUE;
    }
    return true;
}

bool VIREROROVERUZ_TRANSFER::SetAllOutputTimeCodes(const KDR7_RP188& tc, bool includeF2) {
    if (acOutputTimeCodes.IsNULL()) return false;
    const uint32_t n = UsableEntries(acOutputTimeCodes);
    for (uint32_t i = 0; i < n; ++i) {
        // Treats SDI1_2 to SDI8_2 as one continuous run of indexes, so the test depends on their
        // numbering. Without includeF2 those entries are made invalid, which also removes values
        // set earlier.
        const bool secondField = i >= KDR7_TCINDEX_SDI1_2 && i <= KDR7_TCINDEX_SDI8_2;
        Entries(acOutputTimeCodes)[i] = (secondField && !includeF2) ? INVALID_TIMECODE_VALUE : tc;
    }
    return true;
}

bool VIREROROVERUZ_TRANSFER::GetInputTimeCode(KDR7_RP188& out, KDR7TCIndex index) const {
    // Captured timecodes live in the frame stamp nested in the transfer status, not in
    // acOutputTimeCodes, which goes the other way. Before that stamp has been filled, these
    // getters return whatever its array holds.
    return acTransferStatus.acFrameStamp.GetInputTimeCode(out, index);
}

bool VIREROROVERUZ_TRANSFER::GetInputTimeCodes(std::vector<KDR7_RP188>& out) const {
    return acTransferStatus.acFrameStamp.GetInputTimeCodes(out);
}

bool VIREROROVERUZ_TRANSFER::GetInputTimeCodes(std::map<KDR7TCIndex, KDR7_RP188>& out, KDR7Channel sdiInput,
                                               bool validOnly) const {
    return acTransferStatus.acFrameStamp.GetInputTimeCodes(out, sdiInput, validOnly);
}

bool VIREROROVERUZ_TRANSFER::EnableSegmentedDMAs(unsigned int numSegments, unsigned int activeBytesPerRow,
                                                 unsigned int hostPitch, unsigned int devicePitch) {
    // Refused while the video buffer is memory allocated by the SDK, so the video buffer has to be
    // chosen before this call. In that case earlier segment settings remain as they were.
    if (acVideoBuffer.IsAllocatedBySDK()) return false;
    // A count below two passes through Set as a reset, so the call then returns true with
    // segmenting switched off; SegmentedDMAsEnabled tells the outcome.
    acInSegmentedDMAInfo.Set(numSegments, activeBytesPerRow, hostPitch, devicePitch);
    return true;
}

bool VIREROROVERUZ_TRANSFER::DisableSegmentedDMAs() {
    acInSegmentedDMAInfo.Reset();
    return true;
}

bool VIREROROVERUZ_TRANSFER::SegmentedDMAsEnabled() const { return acInSegmentedDMAInfo.acNumSegments > 1; }

std::ostream& operator<<(std::ostream& os, const VIREROROVERUZ_TRANSFER& x) {
    std::string fbf = KDR7FrameBufferFormatToString(x.acFrameBufferFormat, true);
    // Blanks are removed from the format name so that it stays a single token in a line whose
    // fields are separated by spaces.
    fbf.erase(std::remove(fbf.begin(), fbf.end(), ' '), fbf.end());
    return os << x.mHeader << " vid=" << x.acVideoBuffer << " aud=" << x.acAudioBuffer << " ancF1=" << x.acANCBuffer
              << " ancF2=" << x.acANCField2Buffer << " outTC(" << x.acOutputTimeCodes << ")"
              << " cookie=" << x.acInUserCookie << " vidDMAoff=" << x.acInVideoDMAOffset
              << " segDMA=" << x.acInSegmentedDMAInfo << " colcor=" << x.acColorCorrection << " fbf=" << fbf
              << " fbo=" << (x.acFrameBufferOrientation == 1 ? "flip" : "norm") << " vidProc=" << x.acVidProcInfo
              << " quartsz=" << x.acVideoQuarterSizeExpand << " p2p=" << x.acPeerToPeerFlags
              << " repCnt=" << x.acFrameRepeatCount << " desFrm=" << x.acDesiredFrame << " rp188=" << x.acRP188
              << " xpt=" << uint32_t(x.acCrosspoint) << " status{" << x.acTransferStatus << "} " << x.mTrailer;
}

// ---------------------------------------------------------------------------
// Legacy command records

VIREROROVERUZ_DATA::VIREROROVERUZ_DATA(VireRoroveruzCommand command, KDR7Crosspoint xpt) {
    // Zeroing the record comes before the assignments, so pointers, values and padding that a
    // command does not use reach the receiver as zero and not as leftover memory.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    eCommand = command;
    crosspoint = xpt;
}

VIREROROVERUZ_TRANSFER_STRUCT::VIREROROVERUZ_TRANSFER_STRUCT() {
    // Works on raw bytes, so the members of this legacy record have to stay plain data; a member
    // with its own constructor would be overwritten here.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

// ---------------------------------------------------------------------------
// Registers

bool KDR7RegInfo::operator<(const KDR7RegInfo& o) const {
    // Compares number, value, mask and shift in that order. Records sort by register number, yet
    // two entries for one register with different values count as distinct, so a set of records
    // can hold both.
    if (registerNumber != o.registerNumber) return registerNumber < o.registerNumber;
    if (registerValue != o.registerValue) return registerValue < o.registerValue;
    if (registerMask != o.registerMask) return registerMask < o.registerMask;
    return registerShift < o.registerShift;
}

std::set<unsigned int> GetRegisterNumbers(const std::vector<KDR7RegInfo>& regs) {
    // Repeated register numbers collapse into one and the result is ascending. KDR7GetRegisters
    // uses this to request a register once however many records name it.
    std::set<unsigned int> out;
    for (const KDR7RegInfo& r : regs) out.insert(r.registerNumber);
    return out;
}

std::vector<KDR7RegInfo>::const_iterator FindFirstMatchingRegisterNumber(unsigned int reg,
                                                                         const std::vector<KDR7RegInfo>& regs) {
    // A linear search that returns the first match when a register occurs more than once. The
    // iterator belongs to the vector passed in, so it must be compared with the end of that same
    // vector and is lost when the vector reallocates.
    for (auto it = regs.begin(); it != regs.end(); ++it)
        if (it->registerNumber == reg) return it;
    return regs.end();
}

namespace {
// Gives the buffer as 32-bit words without checks; the getters below test for null and length
// before they use it.
const uint32_t* Words(const KDR7Buffer& b) { return reinterpret_cast<const uint32_t*>(b.GetHostPointer()); }
}  // namespace

KDR7GetRegisters::KDR7GetRegisters(const std::set<unsigned int>& regs)
    : mHeader(KDR7_TYPE_GET_REGISTERS, sizeof(KDR7GetRegisters)), mInNumRegisters(0), mPad0(0), mOutNumRegisters(0), mPad1(0) {
    ResetUsing(regs);
}

KDR7GetRegisters::KDR7GetRegisters(const std::vector<KDR7RegInfo>& regs)
    : mHeader(KDR7_TYPE_GET_REGISTERS, sizeof(KDR7GetRegisters)), mInNumRegisters(0), mPad0(0), mOutNumRegisters(0), mPad1(0) {
    ResetUsing(GetRegisterNumbers(regs));
}

bool KDR7GetRegisters::ResetUsing(const std::set<unsigned int>& regs) {
    // Forgets the previous answer before the buffers change, so the getters for good registers and
    // values fail until a new count has been written.
    mOutNumRegisters = 0;
    mInNumRegisters = uint32_t(regs.size());
    // The three arrays have the same size, one 32-bit word per register: three registers take 12
    // bytes each. The driver's answers cannot outnumber the requests, so the output arrays need no
    // extra room.
    const unsigned long bytes = regs.size() * sizeof(uint32_t);
    const bool ok = mInRegisters.Allocate(bytes, false) && mOutGoodRegisters.Allocate(bytes, false) &&
                    mOutValues.Allocate(bytes, false);
    if (!ok || mInRegisters.IsNULL()) return false;
    auto* words = reinterpret_cast<uint32_t*>(mInRegisters.GetHostPointer());
    size_t i = 0;
    // Numbers are written in ascending order, the order of the set. The return value then confirms
    // that the buffer has exactly the requested size.
    for (unsigned int r : regs) words[i++] = r;
    return mInRegisters.GetByteCount() == bytes;
}

bool KDR7GetRegisters::GetRequestedRegisterNumbers(std::set<unsigned int>& out) const {
    out.clear();
    // An empty request is a valid answer and needs no buffer. Otherwise the count must fit in the
    // buffer, which guards against a count that was set although the allocation after it failed.
    if (mInNumRegisters == 0) return true;
    if (mInRegisters.IsNULL() || mInRegisters.GetByteCount() / 4 < mInNumRegisters) return false;
    out.insert(Words(mInRegisters), Words(mInRegisters) + mInNumRegisters);
    return true;
}

bool KDR7GetRegisters::GetGoodRegisters(std::set<unsigned int>& out) const {
    out.clear();
    // The count comes from the driver and is checked against both the number requested and the
    // buffer length before use. A count of zero is reported as failure, so an empty result does
    // not come with true.
    if (mOutGoodRegisters.IsNULL() || mOutNumRegisters == 0 || mOutNumRegisters > mInNumRegisters ||
        mOutGoodRegisters.GetByteCount() / 4 < mOutNumRegisters)
        return false;
    out.insert(Words(mOutGoodRegisters), Words(mOutGoodRegisters) + mOutNumRegisters);
    return true;
}

bool KDR7GetRegisters::GetRegisterValues(std::map<unsigned int, unsigned int>& out) const {
    out.clear();
    // Numbers and values are two parallel arrays paired by position. Requiring equal byte sizes
    // lets the single length check on the number array cover reads from the value array too.
    if (mOutGoodRegisters.IsNULL() || mOutNumRegisters == 0 || mOutNumRegisters > mInNumRegisters ||
        mOutValues.IsNULL() || mOutValues.GetByteCount() != mOutGoodRegisters.GetByteCount() ||
        mOutGoodRegisters.GetByteCount() / 4 < mOutNumRegisters)
        return false;
    for (uint32_t i = 0; i < mOutNumRegisters; ++i) out[Words(mOutGoodRegisters)[i]] = Words(mOutValues)[i];
    return true;
}

// Has two modes. An empty vector is filled with one record per good register, with a full mask and
// shift 0; a filled one keeps its entries and order and has their values updated. When no values
// can be read at all, the vector is left unchanged.
bool KDR7GetRegisters::GetRegisterValues(std::vector<KDR7RegInfo>& inOut) const {
    std::map<unsigned int, unsigned int> values;
    if (!GetRegisterValues(values)) return false;
    if (inOut.empty()) {
        for (const auto& v : values) inOut.push_back(KDR7RegInfo(v.first, v.second, 0xFFFFFFFF, 0));
        return true;
    }
    uint32_t misses = 0;
    for (KDR7RegInfo& r : inOut) {
        auto it = values.find(r.registerNumber);
        if (it != values.end()) {
            r.registerValue = it->second;
        } else {
            // A register without an answer is set to 0 so that an old value cannot be taken for a
            // fresh one. The loop continues, so the others are updated even when the call ends
            // with false.
            r.registerValue = 0;
            ++misses;
        }
    }
    return misses == 0;
}

// Computes requested minus good: with 1, 2, 3 requested and 1, 3 good, the result is 2. Since
// GetGoodRegisters fails on a zero count, a read in which no register was good returns false with
// an empty set, so check the result before concluding that none failed.
bool KDR7GetRegisters::GetBadRegisters(std::set<unsigned int>& out) const {
    out.clear();
    std::set<unsigned int> requested, good;
    if (!GetRequestedRegisterNumbers(requested) || !GetGoodRegisters(good)) return false;
    for (unsigned int r : requested)
        if (!good.count(r)) out.insert(r);
    return true;
}

std::ostream& KDR7GetRegisters::Print(std::ostream& os) const {
    return os << mHeader << ", numRegs=" << mInNumRegisters << ", inRegs=" << mInRegisters
              << ", outNumGoodRegs=" << mOutNumRegisters << ", outGoodRegs=" << mOutGoodRegisters
              << ", outValues=" << mOutValues << ", " << mTrailer;
}

std::ostream& operator<<(std::ostream& os, const KDR7GetRegisters& m) { return m.Print(os); }

KDR7SetRegisters::KDR7SetRegisters(const std::vector<KDR7RegInfo>& regs)
    : mHeader(KDR7_TYPE_SET_REGISTERS, sizeof(KDR7SetRegisters)), mInNumRegisters(0), mPad0(0), mOutNumFailures(0), mPad1(0) {
    ResetUsing(regs);
}

bool KDR7SetRegisters::ResetUsing(const std::vector<KDR7RegInfo>& regs) {
    // The failure count goes back to zero with the new list, because the stored indexes would
    // otherwise refer to positions in the old one.
    mOutNumFailures = 0;
    mInNumRegisters = uint32_t(regs.size());
    // Sizes follow the register count: three writes need 48 bytes of records and 6 bytes of 16-bit
    // indexes. The index array has room for each write to fail.
    if (!mInRegInfos.Allocate(regs.size() * sizeof(KDR7RegInfo), false) ||
        !mOutBadRegIndexes.Allocate(regs.size() * sizeof(uint16_t), false))
        return false;
    // An empty list is skipped because the pointers on both sides may be null then, and memcpy and
    // memset require valid pointers even for zero bytes.
    if (!regs.empty()) {
        std::memcpy(mInRegInfos.GetHostPointer(), regs.data(), regs.size() * sizeof(KDR7RegInfo));
        std::memset(mOutBadRegIndexes.GetHostPointer(), 0, regs.size() * sizeof(uint16_t));
    }
    return true;
}

bool KDR7SetRegisters::GetRequestedRegisterWrites(std::vector<KDR7RegInfo>& out) const {
    out.clear();
    // Unlike the read request, an empty write list returns false, so GetFailedRegisterWrites gets
    // here only after it has dealt with a zero failure count.
    if (mInNumRegisters == 0 || mInRegInfos.IsNULL() || mInRegInfos.GetByteCount() / sizeof(KDR7RegInfo) < mInNumRegisters)
        return false;
    const auto* recs = reinterpret_cast<const KDR7RegInfo*>(mInRegInfos.GetHostPointer());
    out.assign(recs, recs + mInNumRegisters);
    return true;
}

// The writes the driver names as failed are handed back: answering "none
// failed" whatever the driver said would hide a register that was never set.
bool KDR7SetRegisters::GetFailedRegisterWrites(std::vector<KDR7RegInfo>& out) const {
    out.clear();
    if (mOutNumFailures == 0) return true;
    std::vector<KDR7RegInfo> requested;
    if (!GetRequestedRegisterWrites(requested)) return false;
    // Indexes are 16-bit, hence the division by 2. The count is checked against the buffer before
    // the loop so that it cannot read past the end.
    if (mOutBadRegIndexes.IsNULL() || mOutBadRegIndexes.GetByteCount() / 2 < mOutNumFailures) return false;
    const auto* indexes = reinterpret_cast<const uint16_t*>(mOutBadRegIndexes.GetHostPointer());
    for (uint32_t i = 0; i < mOutNumFailures; ++i) {
        // An index outside the request makes the whole answer unusable, so the entries already
        // collected are dropped: indexes 1 and 5 with three requested writes give an empty list
        // and false, not a partial one.
        if (indexes[i] >= requested.size()) {
            out.clear();
            return false;
        }
        out.push_back(requested[indexes[i]]);
    }
    return true;
}

KDR7BankSelGetSetRegs::KDR7BankSelGetSetRegs(const KDR7RegInfo& bankSelect, const KDR7RegInfo& reg, bool isWriting)
    : mHeader(KDR7_TYPE_BANK_GET_SET, sizeof(KDR7BankSelGetSetRegs)),
      mIsWriting(isWriting ? 1 : 0),
      mPad0(0),
      mInBankInfos(sizeof(KDR7RegInfo)),
      mInRegInfos(sizeof(KDR7RegInfo)) {
    // Each buffer holds exactly one record, the bank selection and the register used under it. The
    // records are copied in, so the arguments may go away after construction.
    if (!mInBankInfos.IsNULL()) std::memcpy(mInBankInfos.GetHostPointer(), &bankSelect, sizeof(KDR7RegInfo));
    if (!mInRegInfos.IsNULL()) std::memcpy(mInRegInfos.GetHostPointer(), &reg, sizeof(KDR7RegInfo));
}

KDR7RegInfo KDR7BankSelGetSetRegs::GetRegInfo(unsigned short index) const {
    // A bad index or missing buffer gives a default-constructed record and no error signal, so a
    // caller that has to tell the two apart must check the index itself.
    if (mInRegInfos.IsNULL() || index >= mInRegInfos.GetByteCount() / sizeof(KDR7RegInfo)) return KDR7RegInfo();
    KDR7RegInfo out;
    std::memcpy(&out, static_cast<const char*>(mInRegInfos.GetHostPointer()) + index * sizeof(KDR7RegInfo), sizeof(out));
    return out;
}

// The tag names the item and isWriting gives the direction. The length is in bytes and must match
// the memory behind the address, since nothing here can verify it.
KDR7VirtualData::KDR7VirtualData(unsigned int tag, const void* address, unsigned long length, bool isWriting)
    : mHeader(KDR7_TYPE_VIRTUAL_DATA, sizeof(KDR7VirtualData)),
      mTag(tag),
      mIsWriting(isWriting ? 1 : 0),
      mVirtualData(address, length) {}

std::ostream& KDR7VirtualData::Print(std::ostream& os) const {
    // Shows neither the data buffer nor the trailer, unlike the other messages' text forms.
    return os << mHeader << ", mTag=" << mTag << ", mIsWriting=" << mIsWriting;
}

std::ostream& operator<<(std::ostream& os, const KDR7VirtualData& m) { return m.Print(os); }

// ---------------------------------------------------------------------------
// Bitstream, buffer lock, debug logging

KDR7Bitstream::KDR7Bitstream() : mHeader(KDR7_TYPE_BITSTREAM, sizeof(KDR7Bitstream)) {
    // Flags, status and reserved words start at zero: the driver never reads
    // stale stack bytes as a request, and the status reads 0 until it answers.
    ZeroBetween(this, &mFlags, &mTrailer);
}

KDR7Bitstream::KDR7Bitstream(const KDR7Buffer& bitstream, unsigned int flags) : KDR7Bitstream() {
    // Delegating to the default constructor comes first because it zeroes mFlags together with the
    // reserved words; flags assigned before that would be lost.
    SetBuffer(bitstream);
    mFlags = flags;
}

KDR7Bitstream::KDR7Bitstream(const unsigned int* address, unsigned int byteCount, unsigned int flags)
    : KDR7Bitstream() {
    mBuffer.Set(address, byteCount);
    mFlags = flags;
}

bool KDR7Bitstream::SetBuffer(const KDR7Buffer& bitstream) {
    // Passes on the address and length of the given buffer, not the KDR7Buffer object itself.
    return mBuffer.Set(bitstream.GetHostPointer(), bitstream.GetByteCount());
}

namespace {
// Shared by the bitstream and buffer lock messages, whose text forms have the same shape: header,
// buffer, flags as eight hexadecimal digits, trailer. Other payload fields, such as mMaxLockSize,
// do not appear.
std::ostream& PrintBufferAndFlags(std::ostream& os, const KDR7_HEADER& h, const KDR7Buffer& b, uint32_t flags,
                                  const KDR7_TRAILER& t) {
    os << h << b << " flags=0x";
    Hex(os, flags, 8);
    return os << " " << t;
}
}  // namespace

std::ostream& KDR7Bitstream::Print(std::ostream& os) const {
    return PrintBufferAndFlags(os, mHeader, mBuffer, mFlags, mTrailer);
}

std::ostream& operator<<(std::ostream& os, const KDR7Bitstream& m) { return m.Print(os); }

KDR7BufferLock::KDR7BufferLock() : mHeader(KDR7_TYPE_BUFFER_LOCK, sizeof(KDR7BufferLock)) {
    // Starts at mFlags, after mBuffer, so the buffer object keeps its constructed state while
    // flags, maximum lock size and reserved words become zero.
    ZeroBetween(this, &mFlags, &mTrailer);
}

KDR7BufferLock::KDR7BufferLock(const KDR7Buffer& memory, unsigned int flags) : KDR7BufferLock() {
    SetBuffer(memory);
    mFlags = flags;
}

KDR7BufferLock::KDR7BufferLock(const unsigned int* address, unsigned int byteCount, unsigned int flags)
    : KDR7BufferLock() {
    mBuffer.Set(address, byteCount);
    mFlags = flags;
}

// Carries a size limit in place of memory to lock: mBuffer keeps its default state and the flags
// tell the receiver what is meant.
KDR7BufferLock::KDR7BufferLock(unsigned long maxLockSize, unsigned int flags) : KDR7BufferLock() {
    mFlags = flags;
    mMaxLockSize = maxLockSize;
}

bool KDR7BufferLock::SetBuffer(const KDR7Buffer& memory) {
    return mBuffer.Set(memory.GetHostPointer(), memory.GetByteCount());
}

std::ostream& KDR7BufferLock::Print(std::ostream& os) const {
    return PrintBufferAndFlags(os, mHeader, mBuffer, mFlags, mTrailer);
}

std::ostream& operator<<(std::ostream& os, const KDR7BufferLock& m) { return m.Print(os); }

KDR7DebugLogging::KDR7DebugLogging(bool attachLog) : mHeader(KDR7_TYPE_DEBUG_LOGGING, sizeof(KDR7DebugLogging)) {
    ZeroBetween(this, &mReserved[0], &mTrailer);
    if (attachLog) {
        void* loc = ZUKDebug::GetPrivateDataLoc();
        const size_t len = ZUKDebug::GetPrivateDataLen();
        // Both the address and the length have to be nonzero. Otherwise mSharedMemory keeps its
        // default state, the same as when attachLog is false, so a caller that asked to attach has
        // to look at the buffer to see whether it did.
        if (loc && len) mSharedMemory.Set(loc, len);
    }
}

std::ostream& KDR7DebugLogging::Print(std::ostream& os) const {
    return os << mHeader << " shMem=" << mSharedMemory << " " << mTrailer;
}

std::ostream& operator<<(std::ostream& os, const KDR7DebugLogging& m) { return m.Print(os); }

// ---------------------------------------------------------------------------
// Register dumps
// ---------------------------------------------------------------------------

std::set<uint32_t> ToRegNumSet(const std::vector<KDR7RegInfo>& regs) {
    // Gives the same result as GetRegisterNumbers: sorted, without repeats. The sorted order is
    // what the set intersection in GetChangedRegisters needs.
    std::set<uint32_t> s;
    for (const KDR7RegInfo& r : regs) s.insert(r.registerNumber);
    return s;
}

// The reverse of ToRegNumSet as far as numbers go; values start at 0 with a full mask and no
// shift. The result can be passed to KDR7GetRegisters::GetRegisterValues to have the values filled
// in.
std::vector<KDR7RegInfo> FromRegNumSet(const std::set<uint32_t>& regNums) {
    std::vector<KDR7RegInfo> v;
    v.reserve(regNums.size());
    for (uint32_t n : regNums) v.push_back(KDR7RegInfo(n, 0, 0xFFFFFFFF, 0));
    return v;
}

// Compares two register snapshots and collects the numbers present in both whose values differ.
// Registers found in one snapshot alone are not reported. With 1=5, 2=7 before and 1=5, 2=8, 3=0
// after, the sizes differ, the common numbers are 1 and 2, and the result is 2.
bool GetChangedRegisters(const std::vector<KDR7RegInfo>& before, const std::vector<KDR7RegInfo>& after,
                         std::set<uint32_t>& changed) {
    changed.clear();
    // The same object cannot differ from itself. The output has been cleared already, so this
    // early exit and the one for two empty lists leave no old entries behind.
    if (&before == &after) return false;
    if (before.size() == after.size()) {
        if (before.empty()) return false;
        // Equal length with matching first and last numbers is taken to mean the same registers in
        // the same order, so values are compared by position without searching. Callers must keep
        // both snapshots in one common order for this to hold.
        if (before.front().registerNumber == after.front().registerNumber &&
            before.back().registerNumber == after.back().registerNumber) {
            for (size_t n = 0; n < before.size(); ++n)
                if (before[n].registerValue != after[n].registerValue) changed.insert(before[n].registerNumber);
        } else {
            for (size_t n = 0; n < before.size(); ++n) {
                if (before[n].registerNumber == after[n].registerNumber) {
                    if (before[n].registerValue != after[n].registerValue) changed.insert(before[n].registerNumber);
                } else {
                    // Where the positions do not match, the register is looked up in the later
                    // snapshot. This makes reordered lists work at the cost of a linear search per
                    // mismatch, and a register that is gone is passed over.
                    const auto it = FindFirstMatchingRegisterNumber(before[n].registerNumber, after);
                    if (it != after.end() && it->registerValue != before[n].registerValue)
                        changed.insert(before[n].registerNumber);
                }
            }
        }
    } else {
        // With different lengths, positions say nothing, so the comparison goes by number. If a
        // register is listed more than once, the first record in each snapshot is the one
        // compared.
        const std::set<uint32_t> a = ToRegNumSet(before), b = ToRegNumSet(after);
        std::set<uint32_t> common;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(common, common.end()));
        for (uint32_t reg : common) {
            const auto x = FindFirstMatchingRegisterNumber(reg, before);
            const auto y = FindFirstMatchingRegisterNumber(reg, after);
            if (x != before.end() && y != after.end() && x->registerValue != y->registerValue) changed.insert(reg);
        }
    }
    return !changed.empty();
}
