// Fuzz entry point of the bitfile header parser and the reader's stream
// getters: any bytes, parsed from memory and from a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "kdr7bitfile.h"
#include "scratchfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CKDR7Bitfile bitfile;
    const std::string error = bitfile.ParseHeaderFromBuffer(data, size);
    const KDR7BitfileHeaderParser& p = bitfile.Parser();
    if (error.empty()) {
        // A clean parse: the program stream starts inside the bytes given and
        // the fields have their fixed forms.
        if (!p.valid || p.programOffset >= size || p.programSize == 0 || p.date.size() != 10 || p.time.size() != 8 ||
            p.rawDesign.size() > KDR7BitfileHeaderParser::kMaxDesignBytes || bitfile.GetDesignName().empty())
            __builtin_trap();
    } else if (p.valid) {
        __builtin_trap();
    }
    bitfile.GetDeviceID();
    bitfile.CanFlashDevice(KDR7DeviceID(0x10538200));
    bitfile.CanFlashDevice(KDR7DeviceID(0x10798406));

    // The same bytes as a file: the stream getters never read past its end.
    const std::string path = WriteScratchFile(data, size);
    if (path.empty())
        return 0;
    if (bitfile.Open(path)) {
        KDR7Buffer program, whole;
        if (bitfile.GetProgramByteStream(program) && program.GetByteCount() < bitfile.Parser().programSize)
            __builtin_trap();
        if (bitfile.GetFileByteStream(whole) && whole.GetByteCount() != size)
            __builtin_trap();
    }
    return 0;
}
