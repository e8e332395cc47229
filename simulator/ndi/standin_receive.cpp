// Stand-in NDI runtime, receiver side: from a sender's messages to the items
// an application captures, and the bounded queue that holds them meanwhile.
#include "standin.h"

#include <algorithm>
#include <cstring>

namespace ndistandin {

// The picture or sound block plus the separate metadata string; a null pointer adds nothing.
// ItemQueue adds this value when an item enters and subtracts it when the item leaves, so an item
// must not change size in between.
size_t Item::bytes() const
{
    return (data ? data->size : 0) + (metadata ? metadata->size() : 0);
}

// ---- decoder ----------------------------------------------------------------

MessageDecoder::MessageDecoder(int colourFormat, bool allowFields)
    : m_colour(colourFormat)
    , m_allowFields(allowFields)
{
}

// Forgets a held field 0 but keeps the drop count. Receiver::run calls it after a connection ends,
// so a field of the old stream is not woven with one of the next.
void MessageDecoder::reset()
{
    m_pendingField.reset();
}

// Builds the item locally and writes out only on success. False means there is nothing to deliver
// now: a field held or discarded by weave, or an unknown kind.
bool MessageDecoder::decode(const WireHeader& h, const Bytes& payload, Item& out)
{
    Item item;
    item.header = h;
    // The text is the tail of the payload, behind the picture: with 1000 bytes and a
    // metadataLength of 40 it starts at offset 960.
    if (h.metadataLength > 0 && payload && payload->size >= size_t(h.metadataLength)) {
        const uint8_t* text = payload->data + (payload->size - size_t(h.metadataLength));
        item.metadata = std::make_shared<std::string>(reinterpret_cast<const char*>(text), size_t(h.metadataLength));
    }
    switch (h.kind) {
    case WireVideo: {
        item.kind = ItemVideo;
        item.fourcc = deliveredFourCC(h.fourcc, m_colour);
        item.data = payload;
        // When no converted size exists or the conversion refuses, the item keeps the sender's
        // format and the original payload.
        if (item.fourcc != h.fourcc) {
            Bytes converted = allocateBytes(packedVideoSize(item.fourcc, h.xres, h.yres));
            if (converted->size
                && convertPicture(h.fourcc, payload->data, item.fourcc, converted->data, h.xres, h.yres))
                item.data = converted;
            else
                item.fourcc = h.fourcc;
        }
        // Weaving comes after the conversion, so both fields are compared and copied in the
        // delivered format.
        if (!m_allowFields && !weave(item))
            return false;
        break;
    }
    case WireAudio:
        item.kind = ItemAudio;
        item.data = payload;
        break;
    case WireMetadata:
        item.kind = ItemMetadata;
        // An empty string instead of null gives the capturing side a pointer to hand out.
        if (!item.metadata)
            item.metadata = std::make_shared<std::string>();
        break;
    default:
        return false;
    }
    out = std::move(item);
    return true;
}

// Without fields allowed, a field 0 is held and woven with the next field 1
// into one interleaved picture. Returns false while holding, and for a pair
// that cannot be woven (the woven picture would be beyond the largest size).
bool MessageDecoder::weave(Item& item)
{
    const int type = item.header.frameFormat;
    if (type == NDIlib_frame_format_type_field_0) {
        // A newer field 0 replaces one that is still waiting for its partner.
        m_pendingField = std::make_unique<Item>(std::move(item));
        return false;
    }
    if (type != NDIlib_frame_format_type_field_1)
        return true;
    // One plane layout serves both fields in the copy below, so size and format must agree;
    // otherwise both are given up.
    if (!m_pendingField || m_pendingField->header.xres != item.header.xres
        || m_pendingField->header.yres != item.header.yres || m_pendingField->fourcc != item.fourcc) {
        m_pendingField.reset();
        return false;
    }
    const int x = item.header.xres, y = item.header.yres;
    std::unique_ptr<Item> first = std::move(m_pendingField);
    const size_t wovenSize = packedVideoSize(item.fourcc, x, 2 * y);
    if (!wovenSize) {
        // Receiver::readLoop compares this count before and after decode to report the lost
        // picture.
        ++m_dropped;
        return false;
    }
    // The copy brings along field 0's times, rate and metadata; those of field 1 are not carried
    // over.
    Item woven = *first;
    woven.header.yres = 2 * y;
    woven.header.frameFormat = NDIlib_frame_format_type_interleaved;
    woven.data = allocateBytes(wovenSize);
    const auto in = videoPlanes(item.fourcc, x, y, 0);
    const auto out = videoPlanes(item.fourcc, x, 2 * y, 0);
    for (size_t p = 0; p < in.size() && p < out.size(); ++p) {
        for (size_t row = 0; row < in[p].rows; ++row) {
            // Row r of field 0 becomes row 2r and row r of field 1 the one below: row 3 of each
            // ends up in rows 6 and 7.
            uint8_t* even = woven.data->data + out[p].offset + (2 * row) * out[p].stride;
            std::memcpy(even, first->data->data + in[p].offset + row * in[p].stride, in[p].rowBytes);
            std::memcpy(even + out[p].stride, item.data->data + in[p].offset + row * in[p].stride, in[p].rowBytes);
        }
    }
    item = std::move(woven);
    return true;
}

// ---- queue ------------------------------------------------------------------

ItemQueue::Tally& ItemQueue::tally(int kind)
{
    // Anything that is neither video nor audio lands on the metadata tally, so callers ask tallyOf
    // first.
    return kind == ItemVideo ? m_video : kind == ItemAudio ? m_audio : m_metadata;
}

// Null marks a kind without tally or limits, such as ItemStatus.
const ItemQueue::Tally* ItemQueue::tallyOf(int kind) const
{
    switch (kind) {
    case ItemVideo: return &m_video;
    case ItemAudio: return &m_audio;
    case ItemMetadata: return &m_metadata;
    default: return nullptr;
    }
}

int ItemQueue::count(int kind) const
{
    const Tally* t = tallyOf(kind);
    return t ? t->items : 0;
}

size_t ItemQueue::bytes(int kind) const
{
    const Tally* t = tallyOf(kind);
    return t ? t->bytes : 0;
}

// Must run once when an item enters and once when it leaves, or the limits in over drift from the
// real contents.
void ItemQueue::counted(const Item& item, int sign)
{
    if (!tallyOf(item.kind))
        return;
    Tally& t = tally(item.kind);
    t.items += sign;
    if (sign > 0) {
        t.bytes += item.bytes();
        t.samples += item.header.samples;
    } else {
        t.bytes -= item.bytes();
        t.samples -= item.header.samples;
    }
}

// True when the queued items of the kind together with the incoming one go
// beyond the limits.
bool ItemQueue::over(int kind, const Tally& t, const Item& incoming) const
{
    const size_t bytes = t.bytes + incoming.bytes();
    switch (kind) {
    case ItemVideo: return t.items + 1 > m_limits.videoItems || bytes > m_limits.videoBytes;
    case ItemAudio: {
        const double samples = double(t.samples + incoming.header.samples);
        // The duration is judged at the incoming rate: a limit of 0.5 seconds at 48000 Hz allows
        // 24000 samples, the new ones included.
        return t.items + 1 > m_limits.audioItems || bytes > m_limits.audioBytes
            || samples > m_limits.audioSeconds * double(incoming.header.sampleRate);
    }
    case ItemMetadata: return t.items + 1 > m_limits.metadataItems || bytes > m_limits.metadataBytes;
    default: return false;
    }
}

// Makes room by dropping the oldest items of the same kind; other kinds keep their places and
// their order.
void ItemQueue::push(Item&& item)
{
    const int kind = item.kind;
    if (kind == ItemVideo)
        ++m_total.video_frames;
    else if (kind == ItemAudio)
        ++m_total.audio_frames;
    else if (kind == ItemMetadata)
        ++m_total.metadata_frames;
    if (tallyOf(kind)) {
        Tally& t = tally(kind);
        auto it = m_fifo.begin();
        // Once the kind has no items left the loop ends, so a single item beyond the limits is
        // still queued.
        while (t.items > 0 && over(kind, t, item)) {
            // The search goes on from the erased place, since what lies before it is of other
            // kinds.
            it = std::find_if(it, m_fifo.end(), [kind](const Item& i) { return i.kind == kind; });
            if (it == m_fifo.end())
                break;
            counted(*it, -1);
            it = m_fifo.erase(it);
            if (kind == ItemVideo)
                ++m_dropped.video_frames;
            else if (kind == ItemAudio)
                ++m_dropped.audio_frames;
            else
                ++m_dropped.metadata_frames;
        }
    }
    counted(item, +1);
    m_fifo.push_back(std::move(item));
}

bool ItemQueue::pop(Item& out)
{
    if (m_fifo.empty())
        return false;
    out = std::move(m_fifo.front());
    m_fifo.pop_front();
    // Counted from out, because the front element has been moved from and removed.
    counted(out, -1);
    return true;
}

} // namespace ndistandin
