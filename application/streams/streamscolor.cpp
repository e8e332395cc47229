#include "streamscolor.h"

#include <cmath>

const StreamsColorEntry ColorEntryTable[StreamsColorSpaceCount] = {
    {{0, 0, 0, 0}, {255, 255, 255, 255}, 1},          // Rgb8
    {{0, 0, 0, 0}, {1023, 1023, 1023, 1023}, 1},      // Rgb10
    {{0, 0, 0, 0}, {65535, 65535, 65535, 65535}, 1},  // Rgb16
    {{64, 64, 64, 0}, {939, 939, 939, 1023}, 1},      // Rgb10Video
    {{0, 0, 0, 0}, {1, 1, 1, 1}, 1},                  // RgbUnit
    {{16, 16, 16, 0}, {239, 239, 239, 255}, 1},       // Rgb8Video
    {{0, 0, 0, 0}, {255, 255, 255, 255}, 0},          // Yuv8
    {{0, 0, 0, 0}, {1023, 1023, 1023, 1023}, 0},      // Yuv10
    {{64, 64, 64, 0}, {959, 939, 939, 1023}, 0},      // Yuv10Video
    {{0, 0, 0, 0}, {1, 1, 1, 1}, 0},                  // YuvUnit
    {{16, 16, 16, 0}, {239, 234, 234, 255}, 0},       // Yuv8Video
};

namespace {

double Clamp(double v, double lo, double hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

// Linear map of every component between two spaces of one family.
void MapRange(const double in[4], int from, int to, double out[4])
{
    const StreamsColorEntry& s = ColorEntryTable[from];
    const StreamsColorEntry& t = ColorEntryTable[to];
    for (int i = 0; i < 4; ++i)
        out[i] = (in[i] - s.minimum[i]) * (t.maximum[i] - t.minimum[i]) / (s.maximum[i] - s.minimum[i]) + t.minimum[i];
}

}  // namespace

StreamsColor::StreamsColor() : mValue{0, 0, 0, 255}, mSpace(StreamsColorSpaceRgb8) {}

StreamsColor::StreamsColor(const double values[4], StreamsColorSpace space) : mValue{0, 0, 0, 0}, mSpace(StreamsColorSpaceRgb8)
{
    Set(values, space);
}

StreamsColor::StreamsColor(double c0, double c1, double c2, double alpha, StreamsColorSpace space)
    : mValue{0, 0, 0, 0}, mSpace(StreamsColorSpaceRgb8)
{
    Set(c0, c1, c2, alpha, space);
}

StreamsColor::StreamsColor(double c0, double c1, double c2, StreamsColorSpace space)
    : mValue{0, 0, 0, 0}, mSpace(StreamsColorSpaceRgb8)
{
    Set(c0, c1, c2, space);
}

StreamsColor::StreamsColor(int32_t c0, int32_t c1, int32_t c2, int32_t alpha, StreamsColorSpace space)
    : mValue{0, 0, 0, 0}, mSpace(StreamsColorSpaceRgb8)
{
    Set(c0, c1, c2, alpha, space);
}

StreamsColor::StreamsColor(int32_t c0, int32_t c1, int32_t c2, StreamsColorSpace space)
    : mValue{0, 0, 0, 0}, mSpace(StreamsColorSpaceRgb8)
{
    Set(c0, c1, c2, space);
}

void StreamsColor::Set(const double values[4], StreamsColorSpace space)
{
    if (!IsValidSpace(space) || values == nullptr)  // safer: a null array changes nothing, like a bad space
        return;
    const StreamsColorEntry& e = ColorEntryTable[space];
    for (int i = 0; i < 4; ++i)
        mValue[i] = Clamp(values[i], e.minimum[i], e.maximum[i]);
    mSpace = space;
}

void StreamsColor::Set(double c0, double c1, double c2, double alpha, StreamsColorSpace space)
{
    const double v[4] = {c0, c1, c2, alpha};
    Set(v, space);
}

void StreamsColor::Set(double c0, double c1, double c2, StreamsColorSpace space)
{
    if (!IsValidSpace(space))
        return;
    Set(c0, c1, c2, ColorEntryTable[space].maximum[3], space);
}

void StreamsColor::Set(int32_t c0, int32_t c1, int32_t c2, int32_t alpha, StreamsColorSpace space)
{
    Set(double(c0), double(c1), double(c2), double(alpha), space);
}

void StreamsColor::Set(int32_t c0, int32_t c1, int32_t c2, StreamsColorSpace space)
{
    Set(double(c0), double(c1), double(c2), 255.0, space);
}

void StreamsColor::Query(double out[4], StreamsColorSpace space) const
{
    if (!IsValidSpace(space)) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    const StreamsColorEntry& s = ColorEntryTable[mSpace];
    const StreamsColorEntry& t = ColorEntryTable[space];
    if (space == mSpace) {
        for (int i = 0; i < 4; ++i)
            out[i] = mValue[i];
    } else if (s.rgbFamily == t.rgbFamily) {
        MapRange(mValue, mSpace, space, out);
    } else if (s.rgbFamily == 0) {
        double yuv[4];
        MapRange(mValue, mSpace, StreamsColorSpaceYuvUnit, yuv);
        const double y = yuv[0], u = yuv[1] - 0.5, v = yuv[2] - 0.5;
        const StreamsColor rgb(y + 1.140 * v, y - 0.395 * u - 0.581 * v, y + 2.032 * u, yuv[3], StreamsColorSpaceRgbUnit);
        rgb.Query(out, space);
    } else {
        double rgb[4];
        MapRange(mValue, mSpace, StreamsColorSpaceRgbUnit, rgb);
        const double y = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
        const StreamsColor yuv(y, 0.492 * (rgb[2] - y) + 0.5, 0.877 * (rgb[0] - y) + 0.5, rgb[3], StreamsColorSpaceYuvUnit);
        yuv.Query(out, space);
    }
    for (int i = 0; i < 4; ++i)
        out[i] = Clamp(out[i], t.minimum[i], t.maximum[i]);
}

void StreamsColor::Query(double& c0, double& c1, double& c2, double& alpha, StreamsColorSpace space) const
{
    double v[4];
    Query(v, space);
    c0 = v[0];
    c1 = v[1];
    c2 = v[2];
    alpha = v[3];
}

void StreamsColor::Query(double& c0, double& c1, double& c2, StreamsColorSpace space) const
{
    double alpha;
    Query(c0, c1, c2, alpha, space);
}

void StreamsColor::Query(int32_t& c0, int32_t& c1, int32_t& c2, int32_t& alpha, StreamsColorSpace space) const
{
    double v[4];
    Query(v, space);
    c0 = int32_t(v[0] + 0.5);
    c1 = int32_t(v[1] + 0.5);
    c2 = int32_t(v[2] + 0.5);
    alpha = int32_t(v[3] + 0.5);
}

void StreamsColor::Query(int32_t& c0, int32_t& c1, int32_t& c2, StreamsColorSpace space) const
{
    int32_t alpha;
    Query(c0, c1, c2, alpha, space);
}

void StreamsColor::Query(double& c0, double& c1, double& c2, double& alpha, StreamsColorSpace* space) const
{
    c0 = mValue[0];
    c1 = mValue[1];
    c2 = mValue[2];
    alpha = mValue[3];
    if (space)
        *space = mSpace;
}

bool StreamsColor::operator==(const StreamsColor& other) const
{
    if (mSpace != other.mSpace)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(mValue[i] - other.mValue[i]) < 0.01))
            return false;
    return true;
}
