// The files through which a reader in another process asks a simulated card
// what an SDI output plays out (kdr7simplayout.cpp, kdr7sim-playout): the
// request "card output links\n" and the answer's first line
// "KDR7SIM-UYVY width height frames division key\n" (the picture follows) or
// "KDR7SIM-NONE\n". Both sides read them strictly: decimal numbers of a few
// digits, single spaces, one line end.
#ifndef KDR7SIMPLAYOUTFILE_H
#define KDR7SIMPLAYOUTFILE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kdr7sim {

struct PlayoutRequest {
    unsigned card = 0, output = 0, links = 0;
};

struct PlayoutHeader {
    bool kept = false;  // false: "KDR7SIM-NONE"
    unsigned width = 0, height = 0, division = 0, key = 0;
    unsigned long long frames = 0;
    size_t length = 0;  // bytes of the line, its end included
};

// Reads `count` numbers separated by single spaces and ended by '\n' from
// t[at, n), each of at most `digits[i]` digits.
inline bool PlayoutNumbers(const char* t, size_t n, size_t& at, unsigned long long* out, size_t count,
                           const unsigned* digits)
{
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (at >= n || t[at] != ' ')
                return false;
            ++at;
        }
        unsigned long long v = 0;
        unsigned d = 0;
        while (at < n && t[at] >= '0' && t[at] <= '9' && d < digits[i]) {
            v = v * 10 + unsigned(t[at] - '0');
            ++at;
            ++d;
        }
        if (d == 0)
            return false;
        out[i] = v;
    }
    if (at >= n || t[at] != '\n')
        return false;
    ++at;
    return true;
}

// A request: card 0-31, output 1-8, links 1, 2 (two outputs of two streams)
// or 4, the outputs within 1-8.
inline bool ParsePlayoutRequest(const char* t, size_t n, PlayoutRequest& r)
{
    static const unsigned digits[3] = {2, 1, 1};
    unsigned long long v[3];
    size_t at = 0;
    if (!t || !PlayoutNumbers(t, n, at, v, 3, digits) || at != n)
        return false;
    if (v[0] > 31 || v[1] < 1 || v[1] > 8 || (v[2] != 1 && v[2] != 2 && v[2] != 4) || v[1] + v[2] - 1 > 8)
        return false;
    r.card = unsigned(v[0]);
    r.output = unsigned(v[1]);
    r.links = unsigned(v[2]);
    return true;
}

// An answer's first line: an even width and a height of 2-16384, division
// 0-2, key 0 or 1.
inline bool ParsePlayoutHeader(const char* t, size_t n, PlayoutHeader& h)
{
    static const char kNone[] = "KDR7SIM-NONE\n", kUyvy[] = "KDR7SIM-UYVY ";
    h = PlayoutHeader();
    if (!t)
        return false;
    if (n >= sizeof(kNone) - 1 && std::memcmp(t, kNone, sizeof(kNone) - 1) == 0) {
        h.length = sizeof(kNone) - 1;
        return true;
    }
    if (n < sizeof(kUyvy) - 1 || std::memcmp(t, kUyvy, sizeof(kUyvy) - 1) != 0)
        return false;
    static const unsigned digits[5] = {5, 5, 19, 1, 1};
    unsigned long long v[5];
    size_t at = sizeof(kUyvy) - 1;
    if (!PlayoutNumbers(t, n, at, v, 5, digits))
        return false;
    if (v[0] < 2 || v[0] > 16384 || v[0] % 2 || v[1] < 1 || v[1] > 16384 || v[3] > 2 || v[4] > 1)
        return false;
    h.kept = true;
    h.width = unsigned(v[0]);
    h.height = unsigned(v[1]);
    h.frames = v[2];
    h.division = unsigned(v[3]);
    h.key = unsigned(v[4]);
    h.length = at;
    return true;
}

}  // namespace kdr7sim

#endif  // KDR7SIMPLAYOUTFILE_H
