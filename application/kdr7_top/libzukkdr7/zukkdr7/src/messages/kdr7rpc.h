// Byte-stream encoding of driver messages for remote and plug-in devices.
//
// Values travel in network byte order (most significant byte first). The
// readers never trust the stream: every read checks the bytes that remain
// first, and a short or malformed stream makes the decoder return false
// without reading past the end, allocating on the peer's word, or throwing.
#ifndef KDR7RPC_H
#define KDR7RPC_H

#include <cstdint>
#include <vector>

#include "kdr7publicinterface.h"

namespace kdr7nub {

typedef std::vector<unsigned char> Stream;

// The largest buffer a peer may announce (the biggest payload any message
// carries is a 4096x2160 frame of 64-bit pixels plus headroom).
const uint32_t kMaxBufferBytes = 128u * 1024u * 1024u;

bool PUSHU16(uint16_t value, Stream& stream, bool hostOrder = false);
bool PUSHU32(uint32_t value, Stream& stream, bool hostOrder = false);
bool PUSHU64(uint64_t value, Stream& stream, bool hostOrder = false);
bool PUSHU8(uint8_t value, Stream& stream);

// Each reader stores the value and advances the position only when the whole
// value is there; otherwise it returns false and leaves both untouched.
bool POPU8(uint8_t& value, const Stream& stream, unsigned long& pos);
bool POPU16(uint16_t& value, const Stream& stream, unsigned long& pos, bool hostOrder = false);
bool POPU32(uint32_t& value, const Stream& stream, unsigned long& pos, bool hostOrder = false);
bool POPU64(uint64_t& value, const Stream& stream, unsigned long& pos, bool hostOrder = false);

// A buffer travels as its byte count, its flags word and, when it has memory,
// its bytes. Decoding gives the buffer an owned block of the announced size
// (page-aligned when flag bit 1 arrives set); memory a buffer borrowed is never
// written. A count beyond kMaxBufferBytes or beyond the stream is refused.
bool EncodeBuffer(const KDR7Buffer& buffer, Stream& stream);
bool DecodeBuffer(KDR7Buffer& buffer, const Stream& stream, unsigned long& pos);

// Bytes left to read at a position (0 when the position is past the end).
inline unsigned long Remaining(const Stream& stream, unsigned long pos) {
    return pos < stream.size() ? stream.size() - pos : 0;
}

}  // namespace kdr7nub

#endif  // KDR7RPC_H
