// Byte-stream encoding of driver messages for remote and plug-in devices.
#include "kdr7rpc.h"

#include <cstring>

#include "kdr7messages.h"
#include "system/zukdebug.h"
#include "system/zukmemory.h"

using kdr7nub::Stream;

namespace kdr7nub {

namespace {
// Appends the low bytes * 8 bits of value, one byte per pass. The result is true on each call,
// which lets callers chain it with && next to calls that can fail.
bool Push(uint64_t value, int bytes, Stream& stream, bool hostOrder) {
    for (int i = 0; i < bytes; ++i) {
        // With bytes = 4 and value 0x12345678 the default shifts are 24, 16, 8, 0, giving 12 34 56
        // 78. With hostOrder they are 0, 8, 16, 24, giving 78 56 34 12. hostOrder therefore means
        // least significant byte first; the machine's own order is not consulted.
        const int shift = hostOrder ? 8 * i : 8 * (bytes - 1 - i);
        stream.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }
    return true;
}

// Mirror of Push: rebuilds a value from the next bytes, with the same meaning of hostOrder. Both
// sides must pass the same flag, since nothing in the stream records the order used.
bool Pop(uint64_t& value, int bytes, const Stream& stream, unsigned long& pos, bool hostOrder) {
    // This test must stay ahead of the indexing below, because stream[pos + i] has no bounds check
    // of its own. Remaining gives 0 for a position past the end, so such a position fails here
    // too.
    if (Remaining(stream, pos) < static_cast<unsigned long>(bytes)) return false;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // The byte is widened to 64 bits before shifting; a shift of up to 56 would be undefined
        // on a promoted int.
        const uint64_t b = stream[pos + i];
        v |= hostOrder ? (b << (8 * i)) : (b << (8 * (bytes - 1 - i)));
    }
    // Value and position change together and only after the loop, so a failed read can be reported
    // without side effects.
    value = v;
    pos += bytes;
    return true;
}
}  // namespace

bool PUSHU8(uint8_t value, Stream& stream) { return Push(value, 1, stream, false); }
bool PUSHU16(uint16_t value, Stream& stream, bool hostOrder) { return Push(value, 2, stream, hostOrder); }
bool PUSHU32(uint32_t value, Stream& stream, bool hostOrder) { return Push(value, 4, stream, hostOrder); }
bool PUSHU64(uint64_t value, Stream& stream, bool hostOrder) { return Push(value, 8, stream, hostOrder); }

// The typed readers go through a 64-bit temporary and narrow it only on success. No bits are lost,
// since Pop filled just the low 8, 16 or 32.
bool POPU8(uint8_t& value, const Stream& stream, unsigned long& pos) {
    uint64_t v;
    if (!Pop(v, 1, stream, pos, false)) return false;
    value = uint8_t(v);
    return true;
}
bool POPU16(uint16_t& value, const Stream& stream, unsigned long& pos, bool hostOrder) {
    uint64_t v;
    if (!Pop(v, 2, stream, pos, hostOrder)) return false;
    value = uint16_t(v);
    return true;
}
bool POPU32(uint32_t& value, const Stream& stream, unsigned long& pos, bool hostOrder) {
    uint64_t v;
    if (!Pop(v, 4, stream, pos, hostOrder)) return false;
    value = uint32_t(v);
    return true;
}
bool POPU64(uint64_t& value, const Stream& stream, unsigned long& pos, bool hostOrder) {
    return Pop(value, 8, stream, pos, hostOrder);
}

// Writes an 8-byte prefix (count, then flags) and the raw bytes after it. The bytes are copied as
// they lie in memory, so a caller whose buffer holds multi-byte words must arrange their order
// first, as the register messages do.
bool EncodeBuffer(const KDR7Buffer& buffer, Stream& stream) {
    const bool hasBytes = !buffer.IsNULL();
    // A null buffer still writes its prefix with a count of 0, which keeps the fields that follow
    // at the place the decoder expects.
    const uint32_t count = hasBytes ? buffer.GetByteCount() : 0;
    PUSHU32(count, stream);
    PUSHU32(buffer.GetFlags(), stream);
    if (hasBytes) {
        const auto* bytes = static_cast<const unsigned char*>(buffer.GetHostPointer());
        stream.insert(stream.end(), bytes, bytes + count);
    }
    return true;
}

// Reads what EncodeBuffer wrote. After a failure past the prefix, pos has already moved 8 bytes
// on, so a caller should abandon the message rather than retry from pos.
bool DecodeBuffer(KDR7Buffer& buffer, const Stream& stream, unsigned long& pos) {
    uint32_t count = 0, flags = 0;
    if (!POPU32(count, stream, pos) || !POPU32(flags, stream, pos)) return false;
    // Both limits must be tested before Allocate, so that a large count cannot trigger a large
    // allocation. With 100 bytes left, a count of 101 is refused here.
    if (count > kMaxBufferBytes || count > Remaining(stream, pos)) return false;
    // Only bit 1 of the received flags is used: flags of 3 gives 3 & 2 = 2 and asks for page
    // alignment, flags of 1 does not. The other bits are read and dropped.
    if (!buffer.Allocate(count, (flags & 2u) != 0)) return false;
    // An empty buffer may be the last thing in the stream, where stream[pos] would index past the
    // end, so the copy is skipped for a count of 0.
    if (count) {
        std::memcpy(buffer.GetHostPointer(), &stream[pos], count);
        pos += count;
    }
    return true;
}

}  // namespace kdr7nub

using namespace kdr7nub;

namespace {

// Every u16-encoded enumeration is read back zero-extended.
template <typename E>
bool PopEnum16(E& value, const Stream& s, unsigned long& pos) {
    uint16_t v;
    if (!POPU16(v, s, pos)) return false;
    value = E(v);
    return true;
}

// Reads a 32-bit field whose own type is not uint32_t, mostly signed frame numbers. A sender's -1
// travels as 0xFFFFFFFF and converts back to -1 in an int32_t.
template <typename T>
bool PopU32As(T& value, const Stream& s, unsigned long& pos) {
    uint32_t v;
    if (!POPU32(v, s, pos)) return false;
    value = T(v);
    return true;
}

// The 64-bit counterpart of PopU32As, used for the time fields that the encoders cast to uint64_t.
template <typename T>
bool PopU64As(T& value, const Stream& s, unsigned long& pos) {
    uint64_t v;
    if (!POPU64(v, s, pos)) return false;
    value = T(v);
    return true;
}

// Grows the capacity once up front so that the many small appends need not reallocate. The figure
// is an estimate and not a limit: a message that turns out longer still encodes, as the vector
// grows by itself.
void Reserve(Stream& s, size_t more) {
    if (s.capacity() < s.size() + more) s.reserve(s.size() + more);
}

// Gives 0 for a null buffer, matching the count that EncodeBuffer sends for it.
size_t BytesOf(const KDR7Buffer& b) { return b.IsNULL() ? 0 : b.GetByteCount(); }

// A received message must carry the header and trailer of its own kind.
bool HeaderIs(const KDR7_HEADER& h, uint32_t type, uint32_t size) {
    // Callers pass sizeof of their own structure as size, so two builds whose layout of a message
    // differs refuse each other's data here, before any body field is read.
    return h.tag == KDR7_HEADER_TAG && h.type == type && h.size == size;
}
// Only the tag is compared; the trailer version is read but not judged.
bool TrailerOk(const KDR7_TRAILER& t) { return t.trailerTag == KDR7_TRAILER_TAG; }

// Every framed message starts decoding here. The header is stored before it is checked, so after a
// mismatch mHeader holds the received words and pos is 32 bytes further on.
bool DecodeFramed(KDR7_HEADER& h, uint32_t type, uint32_t size, const Stream& s, unsigned long& pos) {
    return h.RPCDecode(s, pos) && HeaderIs(h, type, size);
}

}  // namespace

// ---------------------------------------------------------------------------
// Framing and timecodes

bool KDR7_HEADER::RPCEncode(Stream& s) {
    // Eight words of 4 bytes make the 32 bytes that RPCDecode tests for. The order of this list
    // must match the pointer list there; a new word means changing both lists and that number.
    for (uint32_t w : {tag, type, headerVersion, version, size, pointerSize, operation, result}) PUSHU32(w, s);
    return true;
}

bool KDR7_HEADER::RPCDecode(const Stream& s, unsigned long& pos) {
    // One test covers all eight reads, which is why their results are ignored below. It also makes
    // the header all or nothing: a short stream leaves each word as it was.
    if (Remaining(s, pos) < 32) return false;
    uint32_t* words[] = {&tag, &type, &headerVersion, &version, &size, &pointerSize, &operation, &result};
    for (uint32_t* w : words) POPU32(*w, s, pos);
    return true;
}

bool KDR7_TRAILER::RPCEncode(Stream& s) {
    PUSHU32(trailerVersion, s);
    PUSHU32(trailerTag, s);
    return true;
}

bool KDR7_TRAILER::RPCDecode(const Stream& s, unsigned long& pos) {
    // Two words, 8 bytes, tested once for both reads.
    if (Remaining(s, pos) < 8) return false;
    POPU32(trailerVersion, s, pos);
    POPU32(trailerTag, s, pos);
    // The trailer is the last thing read, so a wrong tag here also shows that encoder and decoder
    // disagreed about the length of the body.
    return TrailerOk(*this);
}

bool KDR7_RP188::RPCEncode(Stream& s) {
    PUSHU32(fDBB, s);
    PUSHU32(fLo, s);
    PUSHU32(fHi, s);
    return true;
}

bool KDR7_RP188::RPCDecode(const Stream& s, unsigned long& pos) {
    // Three words of 4 bytes. Like the header, the record is either replaced whole or left
    // untouched.
    if (Remaining(s, pos) < 12) return false;
    POPU32(fDBB, s, pos);
    POPU32(fLo, s, pos);
    POPU32(fHi, s, pos);
    return true;
}

// ---------------------------------------------------------------------------
// Register messages: their buffers travel as network-order words.

bool KDR7GetRegisters::RPCEncode(Stream& s) {
    // The fixed part of this message is 72 bytes: header 32, two counts 8, three buffer prefixes
    // 24, trailer 8. The contents of the three buffers come on top.
    Reserve(s, mHeader.size + BytesOf(mInRegisters) + BytesOf(mOutGoodRegisters) + BytesOf(mOutValues));
    // The swaps must come before EncodeBuffer, which copies memory as it stands. They work in
    // place on the message's own buffers, not on copies.
    mInRegisters.ByteSwap32();
    mOutGoodRegisters.ByteSwap32();
    mOutValues.ByteSwap32();
    bool ok = mHeader.RPCEncode(s) && PUSHU32(mInNumRegisters, s) && EncodeBuffer(mInRegisters, s) &&
              PUSHU32(mOutNumRegisters, s) && EncodeBuffer(mOutGoodRegisters, s) && EncodeBuffer(mOutValues, s) &&
              mTrailer.RPCEncode(s);
    if (!ok) {
        mInRegisters.ByteSwap32();
        mOutGoodRegisters.ByteSwap32();
        mOutValues.ByteSwap32();
    }
    return ok;
}

// Reads in the order RPCEncode wrote. The && chain stops at the first failure, so later fields and
// buffers keep what they held before the call.
bool KDR7GetRegisters::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = DecodeFramed(mHeader, KDR7_TYPE_GET_REGISTERS, sizeof(*this), s, pos) && POPU32(mInNumRegisters, s, pos) &&
              DecodeBuffer(mInRegisters, s, pos) && POPU32(mOutNumRegisters, s, pos) &&
              DecodeBuffer(mOutGoodRegisters, s, pos) && DecodeBuffer(mOutValues, s, pos) && mTrailer.RPCDecode(s, pos);
    // DecodeBuffer has filled these buffers with bytes in stream order, so the swap into host
    // words can only come after the chain.
    mInRegisters.ByteSwap32();
    mOutGoodRegisters.ByteSwap32();
    mOutValues.ByteSwap32();
    return ok;
}

bool KDR7SetRegisters::RPCEncode(Stream& s) {
    Reserve(s, mHeader.size + BytesOf(mInRegInfos) + BytesOf(mOutBadRegIndexes));
    // The register infos are swapped as plain 32-bit words, which is right only while each field
    // of an element is 32 bits wide.
    mInRegInfos.ByteSwap32();
    // The failed-register indexes are 16-bit elements. A 32-bit swap here would also exchange
    // neighbouring entries.
    mOutBadRegIndexes.ByteSwap16();
    bool ok = mHeader.RPCEncode(s) && PUSHU32(mInNumRegisters, s) && EncodeBuffer(mInRegInfos, s) &&
              PUSHU32(mOutNumFailures, s) && EncodeBuffer(mOutBadRegIndexes, s) && mTrailer.RPCEncode(s);
    if (!ok) {
        mInRegInfos.ByteSwap32();
        mOutBadRegIndexes.ByteSwap16();
    }
    return ok;
}

// The swap widths below must stay paired with those of RPCEncode: 32 bits for the infos, 16 for
// the bad indexes.
bool KDR7SetRegisters::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = DecodeFramed(mHeader, KDR7_TYPE_SET_REGISTERS, sizeof(*this), s, pos) &&
              POPU32(mInNumRegisters, s, pos) && DecodeBuffer(mInRegInfos, s, pos) && POPU32(mOutNumFailures, s, pos) &&
              DecodeBuffer(mOutBadRegIndexes, s, pos) && mTrailer.RPCDecode(s, pos);
    mInRegInfos.ByteSwap32();
    mOutBadRegIndexes.ByteSwap16();
    return ok;
}

// The bank infos travel before the register infos, and one message serves both directions, told
// apart by mIsWriting.
bool KDR7BankSelGetSetRegs::RPCEncode(Stream& s) {
    Reserve(s, mHeader.size + BytesOf(mInBankInfos) + BytesOf(mInRegInfos));
    mInBankInfos.ByteSwap32();
    mInRegInfos.ByteSwap32();
    bool ok = mHeader.RPCEncode(s) && PUSHU32(mIsWriting, s) && EncodeBuffer(mInBankInfos, s) &&
              EncodeBuffer(mInRegInfos, s) && mTrailer.RPCEncode(s);
    if (!ok) {
        mInBankInfos.ByteSwap32();
        mInRegInfos.ByteSwap32();
    }
    return ok;
}

// Both buffers are replaced by received ones, whichever direction mIsWriting names, so pointers
// taken into their old memory should not be kept across this call.
bool KDR7BankSelGetSetRegs::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = DecodeFramed(mHeader, KDR7_TYPE_BANK_GET_SET, sizeof(*this), s, pos) && POPU32(mIsWriting, s, pos) &&
              DecodeBuffer(mInBankInfos, s, pos) && DecodeBuffer(mInRegInfos, s, pos) && mTrailer.RPCDecode(s, pos);
    mInBankInfos.ByteSwap32();
    mInRegInfos.ByteSwap32();
    return ok;
}

// ---------------------------------------------------------------------------
// VireRoroveruz status, frame stamp, transfer status

bool VIREROROVERUZ_STATUS::RPCEncode(Stream& s) {
    // This message has no buffers, so its length is fixed at 106 bytes: header 32, two u16 fields
    // 4, frame numbers 12, clocks 32, counters 16, audio system 2, trailer 8.
    Reserve(s, mHeader.size);
    mHeader.RPCEncode(s);
    PUSHU16(uint16_t(mCrosspoint), s);
    PUSHU16(uint16_t(mState), s);
    // The frame numbers are signed and are sent as their 32-bit pattern; PopU32As restores the
    // sign on the other side.
    for (int32_t v : {mStartFrame, mEndFrame, mActiveFrame}) PUSHU32(uint32_t(v), s);
    for (uint64_t v : {mRDTSCStartTime, mAudioClockStartTime, mRDTSCCurrentTime, mAudioClockCurrentTime}) PUSHU64(v, s);
    for (uint32_t v : {mFramesProcessed, mFramesDropped, mBufferLevel, mOptionFlags}) PUSHU32(v, s);
    PUSHU16(uint16_t(mAudioSystem), s);
    return mTrailer.RPCEncode(s);
}

// The chain must name the fields in the exact order of RPCEncode. Swapping two fields of equal
// width would still decode and return true, with the values exchanged.
bool VIREROROVERUZ_STATUS::RPCDecode(const Stream& s, unsigned long& pos) {
    return DecodeFramed(mHeader, KDR7_TYPE_VIREROROVERUZ_STATUS, sizeof(*this), s, pos) &&
           PopEnum16(mCrosspoint, s, pos) && PopEnum16(mState, s, pos) && PopU32As(mStartFrame, s, pos) &&
           PopU32As(mEndFrame, s, pos) && PopU32As(mActiveFrame, s, pos) && POPU64(mRDTSCStartTime, s, pos) &&
           POPU64(mAudioClockStartTime, s, pos) && POPU64(mRDTSCCurrentTime, s, pos) &&
           POPU64(mAudioClockCurrentTime, s, pos) && POPU32(mFramesProcessed, s, pos) &&
           POPU32(mFramesDropped, s, pos) && POPU32(mBufferLevel, s, pos) && POPU32(mOptionFlags, s, pos) &&
           PopEnum16(mAudioSystem, s, pos) && mTrailer.RPCDecode(s, pos);
}

// Writes 168 bytes plus the contents of acTimeCodes. That buffer sits in the middle of the record,
// so the fields after it have no fixed offset and can only be reached by reading in sequence.
bool FRAME_STAMP::RPCEncode(Stream& s) {
    Reserve(s, mHeader.size + BytesOf(acTimeCodes));
    mHeader.RPCEncode(s);
    PUSHU64(uint64_t(acFrameTime), s);
    PUSHU32(acRequestedFrame, s);
    PUSHU64(acAudioClockTimeStamp, s);
    for (uint32_t v : {acAudioExpectedAddress, acAudioInStartAddress, acAudioInStopAddress, acAudioOutStopAddress,
                       acAudioOutStartAddress, acTotalBytesTransferred, acStartSample})
        PUSHU32(v, s);
    EncodeBuffer(acTimeCodes, s);
    PUSHU64(uint64_t(acCurrentTime), s);
    PUSHU32(acCurrentFrame, s);
    PUSHU64(uint64_t(acCurrentFrameTime), s);
    PUSHU64(acAudioClockCurrentTime, s);
    for (uint32_t v : {acCurrentAudioExpectedAddress, acCurrentAudioStartAddress, acCurrentFieldCount,
                       acCurrentLineCount, acCurrentReps})
        PUSHU32(v, s);
    PUSHU64(acCurrentUserCookie, s);
    PUSHU32(acFrame, s);
    acRP188.RPCEncode(s);
    return mTrailer.RPCEncode(s);
}

bool FRAME_STAMP::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = DecodeFramed(mHeader, KDR7_TYPE_FRAME_STAMP, sizeof(*this), s, pos) && PopU64As(acFrameTime, s, pos) &&
              POPU32(acRequestedFrame, s, pos) && POPU64(acAudioClockTimeStamp, s, pos);
    // Looping over pointers keeps the field order visible next to the encoder's list. Once ok is
    // false the && skips the remaining reads, so pos stays where the failure happened.
    for (uint32_t* v : {&acAudioExpectedAddress, &acAudioInStartAddress, &acAudioInStopAddress, &acAudioOutStopAddress,
                        &acAudioOutStartAddress, &acTotalBytesTransferred, &acStartSample})
        ok = ok && POPU32(*v, s, pos);
    ok = ok && DecodeBuffer(acTimeCodes, s, pos) && PopU64As(acCurrentTime, s, pos) && POPU32(acCurrentFrame, s, pos) &&
         PopU64As(acCurrentFrameTime, s, pos) && POPU64(acAudioClockCurrentTime, s, pos);
    for (uint32_t* v : {&acCurrentAudioExpectedAddress, &acCurrentAudioStartAddress, &acCurrentFieldCount,
                        &acCurrentLineCount, &acCurrentReps})
        ok = ok && POPU32(*v, s, pos);
    return ok && POPU64(acCurrentUserCookie, s, pos) && POPU32(acFrame, s, pos) && acRP188.RPCDecode(s, pos) &&
           mTrailer.RPCDecode(s, pos);
}

// The frame stamp is nested as a complete message with its own header and trailer, which brings
// the total to 242 bytes plus the time code contents.
bool VIREROROVERUZ_TRANSFER_STATUS::RPCEncode(Stream& s) {
    Reserve(s, mHeader.size + BytesOf(acFrameStamp.acTimeCodes));
    mHeader.RPCEncode(s);
    PUSHU16(uint16_t(acState), s);
    // The cast gives all list elements one type, which the braced list of a range-for needs.
    for (uint32_t v : {uint32_t(acTransferFrame), acBufferLevel, acFramesProcessed, acFramesDropped}) PUSHU32(v, s);
    acFrameStamp.RPCEncode(s);
    for (uint32_t v : {acAudioTransferSize, acAudioStartSample, acAncTransferSize, acAncField2TransferSize})
        PUSHU32(v, s);
    return mTrailer.RPCEncode(s);
}

// A bad tag, type or size inside the nested frame stamp fails the whole decode, as
// acFrameStamp.RPCDecode is part of the chain.
bool VIREROROVERUZ_TRANSFER_STATUS::RPCDecode(const Stream& s, unsigned long& pos) {
    return DecodeFramed(mHeader, KDR7_TYPE_VIREROROVERUZ_TRANSFER_STATUS, sizeof(*this), s, pos) &&
           PopEnum16(acState, s, pos) && PopU32As(acTransferFrame, s, pos) && POPU32(acBufferLevel, s, pos) &&
           POPU32(acFramesProcessed, s, pos) && POPU32(acFramesDropped, s, pos) && acFrameStamp.RPCDecode(s, pos) &&
           POPU32(acAudioTransferSize, s, pos) && POPU32(acAudioStartSample, s, pos) &&
           POPU32(acAncTransferSize, s, pos) && POPU32(acAncField2TransferSize, s, pos) && mTrailer.RPCDecode(s, pos);
}

// ---------------------------------------------------------------------------
// Transfer

bool KDR7SegmentedDMAInfo::RPCEncode(Stream& s) {
    // This record has no header or trailer of its own and is only 16 bytes of its parent. A
    // mismatch in it shows up only through the fields or trailer read later.
    for (uint32_t v : {acNumSegments, acNumActiveBytesPerRow, acSegmentHostPitch, acSegmentDevicePitch}) PUSHU32(v, s);
    return true;
}

bool KDR7SegmentedDMAInfo::RPCDecode(const Stream& s, unsigned long& pos) {
    return POPU32(acNumSegments, s, pos) && POPU32(acNumActiveBytesPerRow, s, pos) &&
           POPU32(acSegmentHostPitch, s, pos) && POPU32(acSegmentDevicePitch, s, pos);
}

// The lookup tables come last and carry their own count, so the mode and saturation are sent even
// when the tables are empty.
bool KDR7ColorCorrectionData::RPCEncode(Stream& s) {
    PUSHU16(uint16_t(ccMode), s);
    PUSHU32(ccSaturationValue, s);
    return EncodeBuffer(ccLookupTables, s);
}

bool KDR7ColorCorrectionData::RPCDecode(const Stream& s, unsigned long& pos) {
    return PopEnum16(ccMode, s, pos) && POPU32(ccSaturationValue, s, pos) && DecodeBuffer(ccLookupTables, s, pos);
}

bool VireRoroveruzVidProcInfo::RPCEncode(Stream& s) {
    PUSHU16(uint16_t(mode), s);
    // The order is foreground video, background video, foreground key, background key. All four
    // have the same width, so the decoder would not notice a different order.
    for (KDR7Crosspoint x : {foregroundVideoCrosspoint, backgroundVideoCrosspoint, foregroundKeyCrosspoint,
                             backgroundKeyCrosspoint})
        PUSHU16(uint16_t(x), s);
    PUSHU32(uint32_t(transitionCoefficient), s);
    return PUSHU32(uint32_t(transitionSoftness), s);
}

bool VireRoroveruzVidProcInfo::RPCDecode(const Stream& s, unsigned long& pos) {
    return PopEnum16(mode, s, pos) && PopEnum16(foregroundVideoCrosspoint, s, pos) &&
           PopEnum16(backgroundVideoCrosspoint, s, pos) && PopEnum16(foregroundKeyCrosspoint, s, pos) &&
           PopEnum16(backgroundKeyCrosspoint, s, pos) && PopU32As(transitionCoefficient, s, pos) &&
           PopU32As(transitionSoftness, s, pos);
}

namespace {
// Separate slots keep the time spent encoding transfers apart from the time spent decoding them.
enum : uint32_t { kStatSlotTransferEncode = 24, kStatSlotTransferDecode = 25 };
}

// Appends the five main buffers first, then the nested status and the settings, and the HDMI
// auxiliary buffer later among the settings. The buffers are copied whole into the stream, so a
// transfer needs about the size of its video data again while it is encoded.
bool VIREROROVERUZ_TRANSFER::RPCEncode(Stream& s) {
    ZUKDebug::StatTimerStart(kStatSlotTransferEncode);
    // The 64 is slack for fields beyond the structure size. Counting each buffer matters most
    // here, since regrowing the vector would copy video data already appended.
    Reserve(s, mHeader.size + 64 + BytesOf(acVideoBuffer) + BytesOf(acAudioBuffer) + BytesOf(acANCBuffer) +
                   BytesOf(acANCField2Buffer) + BytesOf(acOutputTimeCodes) + BytesOf(acHDMIAuxData) +
                   BytesOf(acColorCorrection.ccLookupTables) + BytesOf(acTransferStatus.acFrameStamp.acTimeCodes));
    mHeader.RPCEncode(s);
    for (KDR7Buffer* b : {&acVideoBuffer, &acAudioBuffer, &acANCBuffer, &acANCField2Buffer, &acOutputTimeCodes})
        EncodeBuffer(*b, s);
    acTransferStatus.RPCEncode(s);
    PUSHU64(acInUserCookie, s);
    PUSHU32(acInVideoDMAOffset, s);
    acInSegmentedDMAInfo.RPCEncode(s);
    acColorCorrection.RPCEncode(s);
    PUSHU16(uint16_t(acFrameBufferFormat), s);
    PUSHU16(uint16_t(acFrameBufferOrientation), s);
    acVidProcInfo.RPCEncode(s);
    PUSHU16(uint16_t(acVideoQuarterSizeExpand), s);
    EncodeBuffer(acHDMIAuxData, s);
    for (uint32_t v : {acPeerToPeerFlags, acFrameRepeatCount, uint32_t(acDesiredFrame)}) PUSHU32(v, s);
    acRP188.RPCEncode(s);
    PUSHU16(uint16_t(acCrosspoint), s);
    mTrailer.RPCEncode(s);
    ZUKDebug::StatTimerStop(kStatSlotTransferEncode);
    return true;
}

// Failure is collected in ok instead of returning early, so each path reaches StatTimerStop. An
// added early return would leave the timer running.
bool VIREROROVERUZ_TRANSFER::RPCDecode(const Stream& s, unsigned long& pos) {
    ZUKDebug::StatTimerStart(kStatSlotTransferDecode);
    bool ok = DecodeFramed(mHeader, KDR7_TYPE_VIREROROVERUZ_TRANSFER, sizeof(*this), s, pos);
    // The buffers carry no label, only their position identifies them, so this list must stay
    // equal to the one in RPCEncode.
    for (KDR7Buffer* b : {&acVideoBuffer, &acAudioBuffer, &acANCBuffer, &acANCField2Buffer, &acOutputTimeCodes})
        ok = ok && DecodeBuffer(*b, s, pos);
    ok = ok && acTransferStatus.RPCDecode(s, pos) && POPU64(acInUserCookie, s, pos) &&
         POPU32(acInVideoDMAOffset, s, pos) && acInSegmentedDMAInfo.RPCDecode(s, pos) &&
         acColorCorrection.RPCDecode(s, pos) && PopEnum16(acFrameBufferFormat, s, pos) &&
         PopEnum16(acFrameBufferOrientation, s, pos) && acVidProcInfo.RPCDecode(s, pos) &&
         PopEnum16(acVideoQuarterSizeExpand, s, pos) && DecodeBuffer(acHDMIAuxData, s, pos) &&
         POPU32(acPeerToPeerFlags, s, pos) && POPU32(acFrameRepeatCount, s, pos) && PopU32As(acDesiredFrame, s, pos) &&
         acRP188.RPCDecode(s, pos) && PopEnum16(acCrosspoint, s, pos) && mTrailer.RPCDecode(s, pos);
    ZUKDebug::StatTimerStop(kStatSlotTransferDecode);
    return ok;
}

// ---------------------------------------------------------------------------
// Bitstream

bool KDR7Bitstream::RPCEncode(Stream& s) {
    Reserve(s, mHeader.size + BytesOf(mBuffer));
    mHeader.RPCEncode(s);
    EncodeBuffer(mBuffer, s);
    PUSHU32(mFlags, s);
    PUSHU32(mStatus, s);
    // No element count is sent for the two arrays. Both sides must have the same lengths, and the
    // reserved words take their place in the stream too.
    for (uint32_t v : mRegisters) PUSHU32(v, s);
    for (uint32_t v : mReserved) PUSHU32(v, s);
    return mTrailer.RPCEncode(s);
}

bool KDR7Bitstream::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = DecodeFramed(mHeader, KDR7_TYPE_BITSTREAM, sizeof(*this), s, pos) && DecodeBuffer(mBuffer, s, pos) &&
              POPU32(mFlags, s, pos) && POPU32(mStatus, s, pos);
    // Each element is stored as soon as it is read, so a stream that ends inside the array leaves
    // the first registers new and the rest old.
    for (uint32_t& v : mRegisters) ok = ok && POPU32(v, s, pos);
    for (uint32_t& v : mReserved) ok = ok && POPU32(v, s, pos);
    return ok && mTrailer.RPCDecode(s, pos);
}

// ---------------------------------------------------------------------------
// Legacy flat records of the older request path

bool VIREROROVERUZ_STATUS_STRUCT::RPCEncode(Stream& s) {
    // The flat records have no header or trailer. This one is always 67 bytes: 4 for the
    // enumerations, 12, 32 and 12 for the numbers, 7 for the flags.
    PUSHU16(uint16_t(crosspoint), s);
    PUSHU16(uint16_t(state), s);
    for (int32_t v : {startFrame, endFrame, activeFrame}) PUSHU32(uint32_t(v), s);
    for (uint64_t v : {rdtscStartTime, audioClockStartTime, rdtscCurrentTime, audioClockCurrentTime}) PUSHU64(v, s);
    for (uint32_t v : {framesProcessed, framesDropped, bufferLevel}) PUSHU32(v, s);
    for (uint8_t v : {bWithAudio, bWithRP188, bFbfChange, bFboChange, bWithColorCorrection, bWithVidProc,
                      bWithCustomAncData})
        PUSHU8(v, s);
    return true;
}

// Without framing, only a stream that is too short can fail here. The caller must already know
// that a status record comes next.
bool VIREROROVERUZ_STATUS_STRUCT::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = PopEnum16(crosspoint, s, pos) && PopEnum16(state, s, pos) && PopU32As(startFrame, s, pos) &&
              PopU32As(endFrame, s, pos) && PopU32As(activeFrame, s, pos) && POPU64(rdtscStartTime, s, pos) &&
              POPU64(audioClockStartTime, s, pos) && POPU64(rdtscCurrentTime, s, pos) &&
              POPU64(audioClockCurrentTime, s, pos) && POPU32(framesProcessed, s, pos) &&
              POPU32(framesDropped, s, pos) && POPU32(bufferLevel, s, pos);
    for (uint8_t* v : {&bWithAudio, &bWithRP188, &bFbfChange, &bFboChange, &bWithColorCorrection, &bWithVidProc,
                       &bWithCustomAncData})
        ok = ok && POPU8(*v, s, pos);
    return ok;
}

// Always 114 bytes. The time code record is written between currentFrame and currentFrameTime, and
// the decoder must read it at that same point.
bool FRAME_STAMP_STRUCT::RPCEncode(Stream& s) {
    PUSHU16(uint16_t(crosspoint), s);
    PUSHU64(uint64_t(frameTime), s);
    PUSHU32(frame, s);
    PUSHU64(audioClockTimeStamp, s);
    for (uint32_t v : {audioExpectedAddress, audioInStartAddress, audioInStopAddress, audioOutStopAddress,
                       audioOutStartAddress, bytesRead, startSample})
        PUSHU32(v, s);
    PUSHU64(uint64_t(currentTime), s);
    PUSHU32(currentFrame, s);
    currentRP188.RPCEncode(s);
    PUSHU64(uint64_t(currentFrameTime), s);
    PUSHU64(audioClockCurrentTime, s);
    for (uint32_t v : {currentAudioExpectedAddress, currentAudioStartAddress, currentFieldCount, currentLineCount,
                       currentReps, currenthUser})
        PUSHU32(v, s);
    return true;
}

bool FRAME_STAMP_STRUCT::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = PopEnum16(crosspoint, s, pos) && PopU64As(frameTime, s, pos) && POPU32(frame, s, pos) &&
              POPU64(audioClockTimeStamp, s, pos);
    for (uint32_t* v : {&audioExpectedAddress, &audioInStartAddress, &audioInStopAddress, &audioOutStopAddress,
                        &audioOutStartAddress, &bytesRead, &startSample})
        ok = ok && POPU32(*v, s, pos);
    ok = ok && PopU64As(currentTime, s, pos) && POPU32(currentFrame, s, pos) && currentRP188.RPCDecode(s, pos) &&
         PopU64As(currentFrameTime, s, pos) && POPU64(audioClockCurrentTime, s, pos);
    for (uint32_t* v : {&currentAudioExpectedAddress, &currentAudioStartAddress, &currentFieldCount,
                        &currentLineCount, &currentReps, &currenthUser})
        ok = ok && POPU32(*v, s, pos);
    return ok;
}

namespace {
// Legacy payload bytes travel only behind a non-zero size, so a sender that has
// a size but no memory announces 0: the two sides never fall out of step.
void EncodeLegacyPayload(uint64_t address, uint32_t size, Stream& s) {
    // The address must be 0 or point to at least size readable bytes, as the bytes are read
    // straight from it.
    const bool hasBytes = address != 0 && size != 0;
    PUSHU32(hasBytes ? size : 0, s);
    if (hasBytes) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(uintptr_t(address));
        s.insert(s.end(), bytes, bytes + size);
    }
}

// Received bytes go into the receiver's own memory when it has enough, else into
// a new page-aligned block that the receiver then owns (free it with
// ZUKMemory::FreeAligned).
bool DecodeLegacyPayload(uint64_t& address, uint32_t& size, const Stream& s, unsigned long& pos) {
    uint32_t announced = 0;
    if (!POPU32(announced, s, pos)) return false;
    // Nothing follows a size of 0. The receiver's address is kept, so memory it had set up still
    // belongs to it, but size no longer tells how large that memory is.
    if (announced == 0) {
        size = 0;
        return true;
    }
    // Checked before allocating or copying, for the same reasons as in DecodeBuffer.
    if (announced > kMaxBufferBytes || announced > Remaining(s, pos)) return false;
    // On entry size is the capacity of the memory at address. With 8192 there and 4096 announced,
    // the bytes go into the existing memory; with 1000 there, a new block is made. A caller can
    // tell the cases apart by comparing the address before and after.
    if (address == 0 || size < announced) {
        void* block = ZUKMemory::AllocateAligned(announced, KDR7Buffer::DefaultPageSize());
        if (!block) return false;
        // The previous address is overwritten without being freed, so a caller that owned memory
        // there must keep its own copy of the pointer.
        address = uint64_t(uintptr_t(block));
    }
    std::memcpy(reinterpret_cast<void*>(uintptr_t(address)), &s[pos], announced);
    pos += announced;
    // From here size is the number of bytes received. Before the same memory is used for another
    // decode, the caller has to set it back to the real capacity.
    size = announced;
    return true;
}
}  // namespace

// Each payload is written at the place of its address and size fields. The addresses themselves
// are not sent, since they mean nothing to the other side.
bool VIREROROVERUZ_TRANSFER_STRUCT::RPCEncode(Stream& s) {
    PUSHU16(uint16_t(crosspoint), s);
    EncodeLegacyPayload(videoBuffer, videoBufferSize, s);
    PUSHU32(videoDmaOffset, s);
    EncodeLegacyPayload(audioBuffer, audioBufferSize, s);
    for (uint32_t v : {audioStartSample, audioNumChannels, frameRepeatCount}) PUSHU32(v, s);
    rp188.RPCEncode(s);
    for (uint32_t v : {uint32_t(desiredFrame), hUser, transferFlags}) PUSHU32(v, s);
    PUSHU8(bDisableExtraAudioInfo, s);
    PUSHU16(uint16_t(frameBufferFormat), s);
    PUSHU16(uint16_t(frameBufferOrientation), s);
    vidProcInfo.RPCEncode(s);
    for (uint32_t v : customAncInfo) PUSHU32(v, s);
    return PUSHU16(uint16_t(videoQuarterSizeExpand), s);
}

// Address and size of both payloads must be set before the call, to 0 or to real memory. If a
// later field fails, a block allocated for the video or audio payload is already stored in the
// record and still has to be freed.
bool VIREROROVERUZ_TRANSFER_STRUCT::RPCDecode(const Stream& s, unsigned long& pos) {
    bool ok = PopEnum16(crosspoint, s, pos) && DecodeLegacyPayload(videoBuffer, videoBufferSize, s, pos) &&
              POPU32(videoDmaOffset, s, pos) && DecodeLegacyPayload(audioBuffer, audioBufferSize, s, pos) &&
              POPU32(audioStartSample, s, pos) && POPU32(audioNumChannels, s, pos) &&
              POPU32(frameRepeatCount, s, pos) && rp188.RPCDecode(s, pos) && PopU32As(desiredFrame, s, pos) &&
              POPU32(hUser, s, pos) && POPU32(transferFlags, s, pos) && POPU8(bDisableExtraAudioInfo, s, pos) &&
              PopEnum16(frameBufferFormat, s, pos) && PopEnum16(frameBufferOrientation, s, pos) &&
              vidProcInfo.RPCDecode(s, pos);
    for (uint32_t& v : customAncInfo) ok = ok && POPU32(v, s, pos);
    return ok && PopEnum16(videoQuarterSizeExpand, s, pos);
}

namespace {
// Gives the number of body words sent for a task: 4 for types 1 and 2, 54 for types 3 and 4, none
// for others. With its type word a task takes 20, 220 or 4 bytes. Encoder and decoder both rely on
// this function, so the two must be built with the same table.
uint32_t TaskBodyWords(uint32_t type) { return (type == 1 || type == 2) ? 4 : (type == 3 || type == 4) ? 54 : 0; }
}  // namespace

// Writes a fixed part of 24 bytes and then the tasks one after another, each as long as its type
// demands.
bool VIREROROVERUZ_TASK_STRUCT::RPCEncode(Stream& s) {
    for (uint32_t v : {taskVersion, taskSize, numTasks, maxTasks}) PUSHU32(v, s);
    PUSHU64(taskArray, s);
    const auto* tasks = reinterpret_cast<const VIREROROVERUZ_TASK*>(uintptr_t(taskArray));
    // A count without an array is an error, but the fixed part has been appended by then; after
    // false the stream should be discarded.
    if (!tasks) return numTasks == 0;
    for (uint32_t t = 0; t < numTasks; ++t) {
        PUSHU32(tasks[t].taskType, s);
        for (uint32_t w = 0; w < TaskBodyWords(tasks[t].taskType); ++w) PUSHU32(tasks[t].body[w], s);
    }
    return true;
}

// Decodes into the array the record already points at and allocates nothing. The caller sets
// taskArray and puts its capacity in numTasks beforehand.
bool VIREROROVERUZ_TASK_STRUCT::RPCDecode(const Stream& s, unsigned long& pos) {
    const uint32_t capacity = taskArray ? numTasks : 0;  // what this record held before decoding
    uint64_t ignoredAddress = 0;
    uint32_t announced = 0;
    if (!POPU32(taskVersion, s, pos) || !POPU32(taskSize, s, pos) || !POPU32(announced, s, pos) ||
        !POPU32(maxTasks, s, pos) || !POPU64(ignoredAddress, s, pos))
        return false;
    // Keeps the loop below inside the caller's array. With room for 8 tasks, 9 are refused and 5
    // are accepted; a null array has capacity 0 and so accepts only an empty list.
    if (announced > capacity) return false;
    // This replaces the capacity with the received count, so a record that is reused needs its
    // numTasks set again first.
    numTasks = announced;
    auto* tasks = reinterpret_cast<VIREROROVERUZ_TASK*>(uintptr_t(taskArray));
    for (uint32_t t = 0; t < numTasks; ++t) {
        if (!POPU32(tasks[t].taskType, s, pos)) return false;
        // The length of the body follows from the type word just read, so the type must be stored
        // before this loop runs.
        for (uint32_t w = 0; w < TaskBodyWords(tasks[t].taskType); ++w)
            if (!POPU32(tasks[t].body[w], s, pos)) return false;
    }
    return true;
}

// Writes a fixed part of 68 bytes, then the sub-records that the command calls for, taken from
// memory that pvVal1 and pvVal2 point at. Those pointers must be 0 or point to live records of the
// kind the command implies.
bool VIREROROVERUZ_DATA::RPCEncode(Stream& s) {
    PUSHU16(uint16_t(eCommand), s);
    PUSHU16(uint16_t(crosspoint), s);
    for (int32_t v : {lVal1, lVal2, lVal3, lVal4, lVal5, lVal6}) PUSHU32(uint32_t(v), s);
    for (uint8_t v : {bVal1, bVal2, bVal3, bVal4, bVal5, bVal6, bVal7, bVal8}) PUSHU8(v, s);
    for (uint64_t v : {pvVal1, pvVal2, pvVal3, pvVal4}) PUSHU64(v, s);
    bool ok = true;
    switch (eCommand) {
        case VIREROROVERUZ_COMMAND_GET_STATUS:
            // No marker tells the receiver whether a sub-record follows. Both sides must therefore
            // agree on which pointers are set for a command.
            if (pvVal1) ok = reinterpret_cast<VIREROROVERUZ_STATUS_STRUCT*>(uintptr_t(pvVal1))->RPCEncode(s);
            break;
        case VIREROROVERUZ_COMMAND_GET_FRAMESTAMP:
        case VIREROROVERUZ_COMMAND_GET_FRAMESTAMP_TASK:
            if (pvVal1) ok = reinterpret_cast<FRAME_STAMP_STRUCT*>(uintptr_t(pvVal1))->RPCEncode(s);
            // The task list follows the frame stamp and is sent for the task variant alone. It
            // does not depend on pvVal1: with only pvVal2 set, the tasks come directly after the
            // fixed part.
            if (ok && eCommand == VIREROROVERUZ_COMMAND_GET_FRAMESTAMP_TASK && pvVal2)
                ok = reinterpret_cast<VIREROROVERUZ_TASK_STRUCT*>(uintptr_t(pvVal2))->RPCEncode(s);
            break;
        case VIREROROVERUZ_COMMAND_TRANSFER:
            if (pvVal1) ok = reinterpret_cast<VIREROROVERUZ_TRANSFER_STRUCT*>(uintptr_t(pvVal1))->RPCEncode(s);
            break;
        default:
            break;
    }
    return ok;
}

bool VIREROROVERUZ_DATA::RPCDecode(const Stream& s, unsigned long& pos) {
    // The pointers of this record were set up for its own command; an answer
    // for another command would be decoded into records of the wrong kind.
    const VireRoroveruzCommand expected = eCommand;
    bool ok = PopEnum16(eCommand, s, pos) && eCommand == expected && PopEnum16(crosspoint, s, pos);
    for (int32_t* v : {&lVal1, &lVal2, &lVal3, &lVal4, &lVal5, &lVal6}) ok = ok && PopU32As(*v, s, pos);
    for (uint8_t* v : {&bVal1, &bVal2, &bVal3, &bVal4, &bVal5, &bVal6, &bVal7, &bVal8}) ok = ok && POPU8(*v, s, pos);
    // Addresses are never taken from the stream: the sub-records decode into
    // the records this command already points at.
    for (int i = 0; i < 4; ++i) {
        // The four words are still read, though unused, to move pos over their 32 bytes to the
        // start of the sub-record.
        uint64_t ignored;
        ok = ok && POPU64(ignored, s, pos);
    }
    // The switch must not run after a failure: pos would not be at a sub-record, and eCommand
    // might not be the command the pointers were set up for.
    if (!ok) return false;
    switch (eCommand) {
        case VIREROROVERUZ_COMMAND_GET_STATUS:
            // With a null pointer the sub-record is not read and the call still succeeds; pos then
            // stays right behind the fixed part.
            if (pvVal1) ok = reinterpret_cast<VIREROROVERUZ_STATUS_STRUCT*>(uintptr_t(pvVal1))->RPCDecode(s, pos);
            break;
        case VIREROROVERUZ_COMMAND_GET_FRAMESTAMP:
        case VIREROROVERUZ_COMMAND_GET_FRAMESTAMP_TASK:
            if (pvVal1) ok = reinterpret_cast<FRAME_STAMP_STRUCT*>(uintptr_t(pvVal1))->RPCDecode(s, pos);
            if (ok && eCommand == VIREROROVERUZ_COMMAND_GET_FRAMESTAMP_TASK && pvVal2)
                ok = reinterpret_cast<VIREROROVERUZ_TASK_STRUCT*>(uintptr_t(pvVal2))->RPCDecode(s, pos);
            break;
        case VIREROROVERUZ_COMMAND_TRANSFER:
            if (pvVal1) ok = reinterpret_cast<VIREROROVERUZ_TRANSFER_STRUCT*>(uintptr_t(pvVal1))->RPCDecode(s, pos);
            break;
        default:
            break;
    }
    return ok;
}
