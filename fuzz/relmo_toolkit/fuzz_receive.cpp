// A stand-in receiver's handling of what a sender sends: a stream of wire
// messages (header and payload) goes through the direction check, the
// decoder (metadata, colour conversion, field weaving) and the bounded
// queue, as the receiver's reading thread does. The first byte picks the
// colour format, whether fields are allowed and how often the application
// captures. The queue must stay within its limits throughout.
#include "standin.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ndistandin;

namespace {

void checkLimits(const ItemQueue& queue, const QueueLimits& limits)
{
    const struct
    {
        int kind, items;
        size_t bytes;
    } kinds[] = {{ItemVideo, limits.videoItems, limits.videoBytes},
                 {ItemAudio, limits.audioItems, limits.audioBytes},
                 {ItemMetadata, limits.metadataItems, limits.metadataBytes}};
    for (const auto& k : kinds) {
        if (queue.count(k.kind) > k.items)
            __builtin_trap();
        if (queue.count(k.kind) > 1 && queue.bytes(k.kind) > k.bytes)
            __builtin_trap();
        if (queue.count(k.kind) == 0 && queue.bytes(k.kind) != 0)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int colours[] = {NDIlib_recv_color_format_BGRX_BGRA, NDIlib_recv_color_format_UYVY_BGRA,
                                  NDIlib_recv_color_format_RGBX_RGBA, NDIlib_recv_color_format_UYVY_RGBA,
                                  NDIlib_recv_color_format_fastest, NDIlib_recv_color_format_best};
    const uint8_t setup = data[0];
    MessageDecoder decoder(colours[(setup & 7) % 6], (setup & 8) != 0);
    const int captureEvery = (setup >> 4) & 3; // 0: nobody captures
    QueueLimits limits;
    limits.videoItems = 2;
    limits.videoBytes = 4096;
    limits.audioItems = 3;
    limits.audioBytes = 2048;
    limits.metadataItems = 3;
    limits.metadataBytes = 256;
    ItemQueue queue(limits);
    size_t at = 1;
    int messages = 0;
    while (size - at >= sizeof(WireHeader)) {
        WireHeader h;
        std::memcpy(&h, data + at, sizeof(h));
        at += sizeof(h);
        if (!validateMessage(h, WireFrom::Sender, nullptr))
            break; // the receiver hangs up
        if (h.payload > size - at)
            break; // a real connection would wait for the rest
        Bytes payload = allocateBytes(size_t(h.payload));
        if (h.payload)
            std::memcpy(payload->data, data + at, size_t(h.payload));
        at += size_t(h.payload);
        Item item;
        if (decoder.decode(h, payload, item)) {
            // The picture handed on holds at least its packed planes.
            if (item.kind == ItemVideo
                && item.data->size < packedVideoSize(item.fourcc, item.header.xres, item.header.yres))
                __builtin_trap();
            queue.push(std::move(item));
        }
        checkLimits(queue, limits);
        if (captureEvery && ++messages % captureEvery == 0) {
            Item out;
            queue.pop(out);
        }
    }
    decoder.reset();
    Item rest;
    while (queue.pop(rest))
        checkLimits(queue, limits);
    return 0;
}
