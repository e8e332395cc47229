// Colour value: four components in one of eleven colour spaces (RGB and YUV
// families), always held clamped to the range of its space, readable in any space.
#pragma once

#include <cstdint>

enum StreamsColorSpace : int32_t {
    StreamsColorSpaceRgb8 = 0,
    StreamsColorSpaceRgb10 = 1,
    StreamsColorSpaceRgb16 = 2,
    StreamsColorSpaceRgb10Video = 3,
    StreamsColorSpaceRgbUnit = 4,
    StreamsColorSpaceRgb8Video = 5,
    StreamsColorSpaceYuv8 = 6,
    StreamsColorSpaceYuv10 = 7,
    StreamsColorSpaceYuv10Video = 8,
    StreamsColorSpaceYuvUnit = 9,
    StreamsColorSpaceYuv8Video = 10,
    StreamsColorSpaceCount = 11,
};

struct StreamsColorEntry {
    double minimum[4];
    double maximum[4];
    int32_t rgbFamily;  // 1 RGB, 0 YUV
};

extern const StreamsColorEntry ColorEntryTable[StreamsColorSpaceCount];

class StreamsColor {
public:
    // Opaque RGB black in StreamsColorSpaceRgb8.
    StreamsColor();
    StreamsColor(const double values[4], StreamsColorSpace space);
    StreamsColor(double c0, double c1, double c2, double alpha, StreamsColorSpace space);
    StreamsColor(double c0, double c1, double c2, StreamsColorSpace space);
    StreamsColor(int32_t c0, int32_t c1, int32_t c2, int32_t alpha, StreamsColorSpace space);
    StreamsColor(int32_t c0, int32_t c1, int32_t c2, StreamsColorSpace space);
    StreamsColor(const StreamsColor& other) = default;
    StreamsColor& operator=(const StreamsColor& other) = default;
    virtual ~StreamsColor() = default;

    // Each form clamps the components into the space; an unknown space changes nothing.
    void Set(const double values[4], StreamsColorSpace space);
    void Set(double c0, double c1, double c2, double alpha, StreamsColorSpace space);
    // Alpha is the space's alpha maximum.
    void Set(double c0, double c1, double c2, StreamsColorSpace space);
    void Set(int32_t c0, int32_t c1, int32_t c2, int32_t alpha, StreamsColorSpace space);
    // Alpha is 255, clamped into the space's alpha range.
    void Set(int32_t c0, int32_t c1, int32_t c2, StreamsColorSpace space);

    // The colour converted into `space` (four zeros for an unknown space).
    void Query(double values[4], StreamsColorSpace space) const;
    void Query(double& c0, double& c1, double& c2, double& alpha, StreamsColorSpace space) const;
    void Query(double& c0, double& c1, double& c2, StreamsColorSpace space) const;
    // Rounded: integer part of value + 0.5.
    void Query(int32_t& c0, int32_t& c1, int32_t& c2, int32_t& alpha, StreamsColorSpace space) const;
    void Query(int32_t& c0, int32_t& c1, int32_t& c2, StreamsColorSpace space) const;
    // The stored components unconverted, and the stored space when `space` is not null.
    void Query(double& c0, double& c1, double& c2, double& alpha, StreamsColorSpace* space) const;

    StreamsColorSpace QueryColorSpace() const { return mSpace; }

    // Same space and every component within 0.01 (no conversion).
    bool operator==(const StreamsColor& other) const;
    bool operator!=(const StreamsColor& other) const { return !(*this == other); }

    static bool IsValidSpace(int32_t space) { return space >= 0 && space < StreamsColorSpaceCount; }

private:
    double mValue[4];
    StreamsColorSpace mSpace;
};
