// Line fills of any code, width and colour must stay inside the line size the
// code gives (the buffer is exactly that long, so any overrun is caught).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fourcc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 16)
        return 0;
    uint32_t row, width;
    memcpy(&row, data, 4);
    memcpy(&width, data + 4, 4);
    width %= 9000;
    // Either a table row or raw code bytes.
    const uint32_t code = (row & 0x80000000u) ? row : fourccList[row % kStreamsFourccRows].code;
    const StreamsFourcc fourcc(code);
    const StreamsColor colour(double(data[8]) * 300.0 - 2000.0, double(data[9]), double(data[10]) * 0.01,
                              double(data[11]), StreamsColorSpace(data[12] % 12));
    const uint32_t bytes = fourcc.QueryBufferSize(width);
    std::vector<uint8_t> line(bytes ? bytes : 1);
    if (bytes)
        fourcc.BuildScan(line.data(), int(width), colour);
    std::vector<uint8_t> silence(size_t(width) * 8 + 1);
    fourcc.BuildSilence(silence.data(), int(width));
    char text[8];
    StreamsFourcc::QueryFourccString(code, text, int(data[13] % 8));
    return 0;
}
