// Helpers of the test-pattern tests: frames with guard bytes after them,
// descriptors for arbitrary geometries, and readers for the drawn pixels.
#pragma once

#include "kdr7enumstrings.h"
#include "kdr7formatdescriptor.h"
#include "kdr7lineconvert.h"
#include "kdr7publicinterface.h"
#include "kdr7testpatterngen.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tpgtest {

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 256;

inline KDR7FormatDescriptor Descriptor(uint32_t width, uint32_t lines, KDR7FrameBufferFormat format,
                                       uint32_t firstActive = 0) {
    const uint32_t rowBytes = CalcRowBytesForFormat(format, width);
    KDR7FormatDescriptor fd(lines, width, rowBytes / 4, firstActive);
    fd.mPixelFormat = format;
    return fd;
}

// A frame of the descriptor's size followed by guard bytes; every byte of
// the frame starts as `fill`.
struct GuardedFrame {
    explicit GuardedFrame(const KDR7FormatDescriptor& fd, uint8_t fill = 0x5A)
        : rowBytes(fd.GetBytesPerRow(0)), frameBytes(size_t(fd.numLines) * fd.GetBytesPerRow(0)),
          bytes(frameBytes + kGuardBytes, kGuard), buffer(bytes.data(), frameBytes) {
        std::memset(bytes.data(), fill, frameBytes);
    }
    bool GuardIntact() const {
        for (size_t i = frameBytes; i < bytes.size(); ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
    const uint8_t* Row(uint32_t row) const { return bytes.data() + size_t(row) * rowBytes; }

    size_t rowBytes;
    size_t frameBytes;
    std::vector<uint8_t> bytes;
    KDR7Buffer buffer;
};

struct Ycc {
    uint16_t y, cb, cr;
    bool operator==(const Ycc& o) const { return y == o.y && cb == o.cb && cr == o.cr; }
};

// Unpacks a v210 row of `pixels` pixels into components.
inline std::vector<uint16_t> UnpackRow(const uint8_t* row, uint32_t pixels) {
    std::vector<uint16_t> c(2 * size_t(pixels) + 4);
    std::vector<uint32_t> words(KDR7V210WordsForPixels(pixels) + 1);
    std::memcpy(words.data(), row, KDR7V210WordsForPixels(pixels) * 4);
    UnPack10BitYCbCrBuffer(words.data(), c.data(), pixels);
    c.resize(2 * size_t(pixels));
    return c;
}

// Y, Cb and Cr of pixel k of an unpacked line (chroma of its pixel pair).
inline Ycc PixelAt(const std::vector<uint16_t>& c, uint32_t k) {
    const uint32_t pair = k / 2;
    return Ycc{c[2 * size_t(k) + 1], c[4 * size_t(pair)], c[4 * size_t(pair) + 2]};
}

// A stored line, unpacked.
inline std::vector<uint16_t> StoredLine(const char* name) {
    uint32_t pixels = 0;
    const uint32_t* words = KDR7GetTestPatternLine(name, pixels);
    if (!words)
        return {};
    std::vector<uint16_t> c(2 * size_t(pixels) + 4);
    UnPack10BitYCbCrBuffer(words, c.data(), pixels);
    c.resize(2 * size_t(pixels));
    return c;
}

// 16-bit little-endian word `index` of a row.
inline uint16_t Word16(const uint8_t* row, size_t index) {
    return uint16_t(row[2 * index] | (row[2 * index + 1] << 8));
}

// Red, green, blue 12-bit code values of pixel x of a packed 12-bit RGB row
// (two pixels in nine bytes, big-endian 12-bit fields).
inline void Packed12(const uint8_t* row, uint32_t x, uint16_t& r, uint16_t& g, uint16_t& b) {
    const uint8_t* p = row + (x / 2) * 9;
    uint16_t v[6];
    for (int k = 0; k < 3; ++k) {
        v[2 * k] = uint16_t((p[3 * k] << 4) | (p[3 * k + 1] >> 4));
        v[2 * k + 1] = uint16_t(((p[3 * k + 1] & 0xF) << 8) | p[3 * k + 2]);
    }
    const int o = (x & 1) ? 3 : 0;
    r = v[o];
    g = v[o + 1];
    b = v[o + 2];
}

}  // namespace tpgtest
