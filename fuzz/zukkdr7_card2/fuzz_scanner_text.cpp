// Fuzz entry point of the device scanner's text checks (serial numbers, hex
// serials, decimal indexes from a command line) and of its list comparison
// over records built from the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kdr7devicescanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const uint64_t hex = CKDR7DeviceScanner::IsLegalHexSerialNumber(text);
    const bool serial = CKDR7DeviceScanner::IsLegalSerialNumber(text);
    if (serial && (text.size() < 8 || text.size() > 9))
        __builtin_trap();
    if (hex != 0 && text.size() <= 2)
        __builtin_trap();
    CKDR7DeviceScanner::IsAlphaNumeric(text);
    CKDR7DeviceScanner::IsLegalDecimalNumber(text, size % 5);

    // Two lists of records, 16 bytes each: id, index, serial.
    KDR7DeviceInfoList a, b;
    for (size_t at = 0; at + 16 <= size; at += 16) {
        KDR7DeviceInfo info;
        uint32_t id, index;
        std::memcpy(&id, data + at, 4);
        std::memcpy(&index, data + at + 4, 4);
        std::memcpy(&info.serialNumber, data + at + 8, 8);
        info.deviceId = static_cast<KDR7DeviceID>(id);
        info.deviceIndex = index;
        ((at / 16) % 2 ? b : a).push_back(info);
    }
    KDR7DeviceInfoList added, removed;
    const bool changed = CKDR7DeviceScanner::CompareDeviceInfoLists(a, b, added, removed);
    if (changed != (!added.empty() || !removed.empty()) || removed.size() > a.size() || added.size() > b.size())
        __builtin_trap();
    return 0;
}
