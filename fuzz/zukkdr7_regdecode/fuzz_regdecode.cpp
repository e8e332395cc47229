// Fuzz entry point of the register value decoders: every decoder kind with any
// register number, value and model, called directly and through the register
// database.
//
// Input: records of 10 bytes: decoder kind, model row (0: no model, past the
// table: an ID made from the value), register number and value (4 bytes each,
// little endian).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kdr7devicefeatures.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerexpert.h"

namespace {

uint32_t Word(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t pos = 0; pos + 10 <= size; pos += 10) {
        const KDR7RegDecoder kind = static_cast<KDR7RegDecoder>(data[pos] % kKDR7RegDecoderCount);
        const unsigned row = data[pos + 1] % (kKDR7NumDeviceModels + 2);
        const uint32_t reg = Word(data + pos + 2);
        const uint32_t value = Word(data + pos + 6);
        KDR7DeviceID model = DEVICE_ID_NOTFOUND;
        if (row >= 1 && row <= kKDR7NumDeviceModels)
            model = KDR7DeviceModelAtRow(row);
        else if (row > kKDR7NumDeviceModels)
            model = static_cast<KDR7DeviceID>(value ^ 0x10000000u);

        const std::string direct = KDR7BuiltInRegisterDecoder(kind)(reg, value, model);
        const std::string viaDatabase = CKDR7RegisterExpert::GetDisplayValue(reg, value, model);
        // The register's own decoder, for numbers in the catalogue's range.
        const std::string own = CKDR7RegisterExpert::GetDisplayValue(reg % 16384, value, model);
        if (direct.size() > (1u << 20) || viaDatabase.size() > (1u << 20) || own.size() > (1u << 20))
            __builtin_trap();  // no decoder writes more than a few lines
    }
    return 0;
}
