// Arbitrary text through the device-specification parser and its printers.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "kdr7devicespecparser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The explicit length keeps zero bytes inside the text, so the input need not be terminated.
    KDR7DeviceSpecParser parser(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream oss;
    parser.Print(oss, true);
    parser.PrintErrors(oss);
    parser.DeviceSerial();
    parser.DeviceID();
    parser.DeviceIndex();
    // The position may equal the length but not exceed it: for 5 bytes, 5 passes and 6 traps.
    if (parser.Position() > size) __builtin_trap();
    return 0;
}
