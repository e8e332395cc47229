// A stand-in wire message of any content: the header check must reject
// everything whose payload does not match, and what passes must convert.
#include "standin.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ndistandin::WireHeader h;
    if (size < sizeof(h))
        return 0;
    std::memcpy(&h, data, sizeof(h));
    if (!ndistandin::validateHeader(h, nullptr))
        return 0;
    const uint8_t* payload = data + sizeof(h);
    const size_t available = size - sizeof(h);
    if (h.payload > available || h.kind != ndistandin::WireVideo)
        return 0; // a real connection would wait for the rest
    for (int colour : {0, 1, 2, 3, 100}) {
        const uint32_t to = ndistandin::deliveredFourCC(h.fourcc, colour);
        std::vector<uint8_t> out(ndistandin::packedVideoSize(to, h.xres, h.yres));
        if (!out.empty())
            ndistandin::convertPicture(h.fourcc, payload, to, out.data(), h.xres, h.yres);
    }
    return 0;
}
