// Fuzz entry point of the MCS package reader: any bytes as a package, then
// every partition fetched the way the flash programmer walks them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kdr7mcsfile.h"
#include "scratchfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteScratchFile(data, size);
    if (path.empty())
        return 0;

    CKDR7MCSfile mcs;
    if (mcs.Open(path)) {
        std::vector<uint8_t> bytes;
        uint16_t first = 0;
        size_t before = 0;
        // Each record carries at most 255 bytes: a partition never outgrows
        // the package's lines.
        if (mcs.GetPartition(bytes, 0, first, false) > 255 * mcs.Lines().size())
            __builtin_trap();
        for (int next = 0; next < 64; ++next) {
            before = bytes.size();
            const uint32_t n = mcs.GetPartition(bytes, 0, first, true);
            if (n == 0)
                break;
            if (n < before)
                __builtin_trap();
        }
        for (uint16_t upper : {0x0100, 0x0200, 0x0300, 0x0400, 0x0410, 0x05F4}) {
            bytes.clear();
            mcs.GetPartition(bytes, upper, first, false);
            IntelRecordInfo record;
            mcs.GetCurrentParsedRecord(record);
        }
        mcs.GetMCSPackageVersionString();
        mcs.GetMCSPackageDateString();
    }
    mcs.GetMCSHeaderInfo(path);
    return 0;
}
