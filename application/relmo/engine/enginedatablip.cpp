/*
 * Keeps one block of audio samples together with its format and time base, and opens them to
 * callers as numbered items. SetType and QueryType turn an item number into a field of the private
 * Body, and integer items unknown here go on to StreamsData. The ViaSetQuery copies reach both
 * records through those calls alone, while assignment, comparison and appending work on the Bodies
 * directly. No lock is taken here, so the owner of a record must serialise access to it.
 */
#include "enginedatablip.h"

#include "enginerecord.h"

const char* const kEngineDataBlipId = "EngineDataBlip";

EngineDataBlip::EngineDataBlip() : mBody(new Body) { SetId(kEngineDataBlipId); }

// EngineBuffer cannot be copy-constructed, so a default Body is made first and then assigned. The
// new record gets its own mapping with the same bytes, never a shared one.
EngineDataBlip::EngineDataBlip(const EngineDataBlip& other) : StreamsData(other), mBody(new Body)
{
    *mBody = *other.mBody;
}

EngineDataBlip& EngineDataBlip::operator=(const EngineDataBlip& other)
{
    // Assigning the Body copies the sample bytes and keeps the present mapping when the new size
    // fits it, so the buffer address changes only on growth.
    if (&other != this)
        *mBody = *other.mBody;
    return *this;
}

EngineDataBlip::~EngineDataBlip() { delete mBody; }

void EngineDataBlip::Reset()
{
    Body& b = *mBody;
    // Unmaps the samples, unlike setting kSize to 0, which keeps the mapping for reuse. Addresses
    // queried before are invalid from here on.
    b.buffer.Free();
    b.value4 = 0;
    b.format = ZUKAudioBase();
    b.timeBase = ZUKTimeBase();
    b.value13 = 0;
    b.span = 100;
}

int EngineDataBlip::SetType(int type, long value)
{
    Body& b = *mBody;
    switch (type) {
    case kSize:
        // A size the 32-bit item cannot hold is refused, not truncated: a
        // negative one would otherwise ask for a 4 GiB buffer.
        if (value < 0 || value > long(UINT32_MAX))
            return STREAMS_STATUS_RANGE;
        // Shrinking changes only the logical size: from 4000 to 1000 bytes, address and contents
        // stay, and going back to 4000 needs no new mapping. Growing past the mapping releases it,
        // so the old samples are lost and the address must be queried again.
        b.buffer.SetSizeWithReuse(unsigned(value));
        // Sounder: a buffer that could not take the size answers 4, not success over an emptied buffer.
        return b.buffer.GetSize() == unsigned(value) ? STREAMS_STATUS_SUCCESS : STREAMS_STATUS_FULL;
    case kValue4:
        b.value4 = value;
        return STREAMS_STATUS_SUCCESS;
    case kRate:
        b.format.SetRate(uint32_t(value));
        return STREAMS_STATUS_SUCCESS;
    case kSampleSize:
        b.format.SetSize(uint32_t(value));
        return STREAMS_STATUS_SUCCESS;
    case kChannels:
        b.format.SetChannelCount(uint32_t(value));
        return STREAMS_STATUS_SUCCESS;
    case kBigEndian:
        b.format.SetBigEndian(value != 0);
        return STREAMS_STATUS_SUCCESS;
    case kFloat:
        b.format.SetFloat(value != 0);
        return STREAMS_STATUS_SUCCESS;
    case kInterleaved:
        b.format.SetInterleaved(value != 0);
        return STREAMS_STATUS_SUCCESS;
    case kValue13:
        b.value13 = value;
        return STREAMS_STATUS_SUCCESS;
    case kSpan:
        b.span = int32_t(value);
        return STREAMS_STATUS_SUCCESS;
    default:
        return StreamsData::SetType(type, value);
    }
}

int EngineDataBlip::SetType(int type, const ZUKTimeBase& value)
{
    return EngineRecord::SetField(*this, type, kTimeBase, mBody->timeBase, value);
}

int EngineDataBlip::SetType(int type, const ZUKAudioBase& value)
{
    return EngineRecord::SetField(*this, type, kFormat, mBody->format, value);
}

int EngineDataBlip::QueryType(int type, long& value)
{
    const Body& b = *mBody;
    switch (type) {
    // Read-only as an integer item: SetType has no case for it, so samples are placed by setting
    // kSize first and then writing through the address. The address holds until the buffer is
    // mapped anew or freed.
    case kAddress:
        value = EngineRecord::AddressOf(b.buffer);
        return STREAMS_STATUS_SUCCESS;
    case kSize:
        value = long(b.buffer.GetSize());
        return STREAMS_STATUS_SUCCESS;
    case kValue4:
        value = b.value4;
        return STREAMS_STATUS_SUCCESS;
    case kRate:
        value = long(b.format.GetRate());
        return STREAMS_STATUS_SUCCESS;
    case kSampleSize:
        value = long(b.format.GetSize());
        return STREAMS_STATUS_SUCCESS;
    case kChannels:
        value = long(b.format.GetChannelCount());
        return STREAMS_STATUS_SUCCESS;
    case kBigEndian:
        value = long(b.format.GetBigEndian());
        return STREAMS_STATUS_SUCCESS;
    case kFloat:
        value = long(b.format.GetFloat());
        return STREAMS_STATUS_SUCCESS;
    case kInterleaved:
        value = long(b.format.GetInterleaved());
        return STREAMS_STATUS_SUCCESS;
    case kValue13:
        value = b.value13;
        return STREAMS_STATUS_SUCCESS;
    case kSpan:
        value = b.span;
        return STREAMS_STATUS_SUCCESS;
    default:
        return StreamsData::QueryType(type, value);
    }
}

int EngineDataBlip::QueryType(int type, ZUKTimeBase& value)
{
    return EngineRecord::QueryField(*this, type, kTimeBase, mBody->timeBase, value);
}

int EngineDataBlip::QueryType(int type, ZUKAudioBase& value)
{
    return EngineRecord::QueryField(*this, type, kFormat, mBody->format, value);
}

// Works purely on the two arguments; this object's own Body is not touched. The status returned
// for a plain item is that of the destination's SetType, and a null record on either side answers
// unhandled.
int EngineDataBlip::CopyTypeViaSetQuery(StreamsData* source, StreamsData* destination, int type)
{
    if (source == nullptr || destination == nullptr)
        return STREAMS_STATUS_UNHANDLED;
    switch (type) {
    // An address means nothing without its length, so the helper is given both item numbers and
    // the samples travel as one unit.
    case kAddress:
        return EngineRecord::CopyBufferViaSetQuery(source, destination, kAddress, kSize);
    case kFormat:
        return destination->SetType(type, source->QueryAudioBase(type));
    case kTimeBase:
        return destination->SetType(type, source->QueryTimeBase(type));
    case kSize:
    case kValue4:
    case kRate:
    case kSampleSize:
    case kChannels:
    case kBigEndian:
    case kFloat:
    case kInterleaved:
    case kValue13:
    case kSpan:
        return destination->SetType(type, source->QueryInt64(type));
    default:
        return StreamsData::CopyTypeViaSetQuery(source, destination, type);
    }
}

void EngineDataBlip::CopyAllViaSetQuery(StreamsData* source, StreamsData* destination)
{
    // These six items cover each field of the Body once: the size goes along with kAddress, and
    // rate, sample size, channel count and the flags go inside kFormat. A field added to the Body
    // needs its item here too. One failing item does not stop the others, as the statuses are not
    // looked at.
    for (int type : {kAddress, kValue4, kFormat, kTimeBase, kValue13, kSpan})
        CopyTypeViaSetQuery(source, destination, type);
    StreamsData::CopyAllViaSetQuery(source, destination);
}

void EngineDataBlip::CopyPriorViaSetQuery(StreamsData* source, StreamsData* destination)
{
    CopyTypeViaSetQuery(source, destination, kValue4);
    CopyTypeViaSetQuery(source, destination, kValue13);
}

int EngineDataBlip::ResetAllTypes()
{
    return EngineRecord::ResetAll(*this);
}

int EngineDataBlip::Swap(StreamsData& a, StreamsData& b)
{
    // The Body pointer is private, so the member pointer the helper needs has to be formed inside
    // the class.
    return EngineRecord::SwapBodies(*this, a, b, kEngineDataBlipId, &EngineDataBlip::mBody);
}

int EngineDataBlip::Copy(StreamsData& source, StreamsData& destination)
{
    return CopyKind<EngineDataBlip>(source, destination);
}

// Takes over only the channel routing; rate, sample size and channel count of this record stay.
// Each of the kMaxChannels slots is copied, not just those in use, so no entry of the old map
// survives if the channel count is raised later.
void EngineDataBlip::CopyAudioMap(const ZUKAudioBase& format)
{
    ZUKAudioBase& f = mBody->format;
    for (uint32_t ch = 0; ch < ZUKAudioBase::kMaxChannels; ++ch) {
        f.SetChannelMap(ch, format.GetChannelMap(ch));
        f.SetChannelEnabled(ch, format.IsChannelEnabled(ch));
        f.SetChannelPaired(ch, format.IsChannelPaired(ch));
    }
    f.SetMapped(format.GetMapped());
}

void EngineDataBlip::Dump(const char*) {}

// Adds the other block's channels by placing its bytes whole behind the present ones, without
// interleaving them. Two blocks of 2 channels and 8000 bytes give 4 channels and 16000 bytes.
EngineDataBlip& EngineDataBlip::operator+=(const EngineDataBlip& other)
{
    const Body& o = *other.mBody;
    if (o.buffer.GetBuffer() == nullptr || o.buffer.GetSize() == 0)
        return *this;
    // Sounder: the count and the bytes always agree. A sum past the format's 16 channels
    // (which the format would clamp) is refused whole, and the count is raised only once
    // the bytes are appended.
    const uint32_t channels = mBody->format.GetChannelCount() + o.format.GetChannelCount();
    // For example 10 + 8 = 18 channels leaves the record as it was.
    if (channels > ZUKAudioBase::kMaxChannels)
        return *this;
    // Computed before the append, because `other` may be this same record, whose size then grows.
    // The 64-bit sum cannot wrap, so an append refused for passing 32 bits leaves a size that
    // differs from it and the channel count stays.
    const uint64_t wanted = uint64_t(mBody->buffer.GetSize()) + o.buffer.GetSize();
    mBody->buffer += o.buffer;
    if (mBody->buffer.GetSize() == wanted)
        mBody->format.SetChannelCount(channels);
    return *this;
}

bool EngineDataBlip::operator==(const EngineDataBlip& other) const
{
    const Body& a = *mBody;
    const Body& b = *other.mBody;
    // The small fields are compared first, so the sample bytes are read only when everything else
    // agrees.
    if (a.format != b.format || a.timeBase != b.timeBase || a.value4 != b.value4 || a.value13 != b.value13 ||
        a.span != b.span)
        return false;
    return EngineRecord::SameBytes(a.buffer, b.buffer);
}
