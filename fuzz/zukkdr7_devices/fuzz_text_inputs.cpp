// Fuzz entry point: outside text and bytes through the SDK's small parsers and
// the host buffer's comparison and dump routines. Every call must return
// without reading or writing out of bounds, and the documented round trips
// must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "kdr7publicinterface.h"
#include "kdr7sdkutils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    KDR7ACFrameRange range;
    const std::string error = range.setFromString(text);
    if (error.empty()) {
        // A range that parsed prints and parses back to the same frames.
        KDR7ACFrameRange again;
        if (!again.setFromString(range.toString(true)).empty() || again.count() != range.count()) std::abort();
    }
    (void)range.toString(false);

    uint64_t serial = 0;
    if (StringToSerialNum64(text, serial) && SerialNum64ToString(serial).size() > 8) std::abort();

    if (PercentDecode(PercentEncode(text)) != text) std::abort();
    (void)PercentDecode(text);

    // Split the bytes into two buffers of equal size and compare them as rings.
    const size_t half = size / 2;
    if (half > 0) {
        std::vector<uint8_t> a(data, data + half), b(data + half, data + 2 * half);
        const KDR7Buffer ba(a.data(), a.size()), bb(b.data(), b.size());
        uint32_t first = 0, last = 0;
        if (ba.GetRingChangedByteRange(bb, first, last)) {
            if (first > half || last > half) std::abort();
        }
        uint32_t off = 0;
        while (ba.NextDifference(bb, off) && off != 0xFFFFFFFF) ++off;
        std::set<uint32_t> found;
        const KDR7Buffer pattern(b.data(), half > 3 ? 3 : half);
        ba.FindAll(found, pattern);
        std::string dump;
        const size_t radix = (data[0] % 2) ? 16 : 8;
        ba.Dump(dump, data[0] % half, data[half - 1], radix, 1 + data[0] % 5, data[half - 1] % 4, 16, true, 0);
    }
    return 0;
}
