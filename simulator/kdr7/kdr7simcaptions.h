// The caption script of the simulated SDI inputs: a CEA-608 CC1 roll-up of
// two rows, one field-1 byte pair per frame. Message m of input i on card c is
// 16 pairs long: RU2 twice, twelve text pairs of "SIM C<c> I<i> <m>" (padded
// with spaces), then CR twice. Frame k carries pair k mod 16 of message k / 16.
// Header-only so tests can compute what they should decode.
#ifndef KDR7SIMCAPTIONS_H
#define KDR7SIMCAPTIONS_H

#include <cstdint>
#include <string>
#include <utility>

namespace kdr7sim {

inline uint8_t OddParity(uint8_t b)
{
    b &= 0x7F;
    unsigned ones = 0;
    for (unsigned i = 0; i < 7; ++i)
        ones += (b >> i) & 1;
    return (ones % 2 == 0) ? uint8_t(b | 0x80) : b;
}

constexpr unsigned kCaptionPairsPerMessage = 16;

inline std::string CaptionText(unsigned card, unsigned input, uint64_t message)
{
    std::string t = "SIM C" + std::to_string(card) + " I" + std::to_string(input) + " " + std::to_string(message);
    t.resize(24, ' ');
    return t;
}

// The two bytes (with parity) of frame `frame`.
inline std::pair<uint8_t, uint8_t> CaptionPair(unsigned card, unsigned input, uint64_t frame)
{
    const uint64_t message = frame / kCaptionPairsPerMessage;
    const unsigned i = unsigned(frame % kCaptionPairsPerMessage);
    if (i < 2)
        return {OddParity(0x14), OddParity(0x25)};  // RU2
    if (i >= 14)
        return {OddParity(0x14), OddParity(0x2D)};  // CR
    const std::string t = CaptionText(card, input, message);
    const unsigned c = (i - 2) * 2;
    return {OddParity(uint8_t(t[c])), OddParity(uint8_t(t[c + 1]))};
}

}  // namespace kdr7sim

#endif  // KDR7SIMCAPTIONS_H
