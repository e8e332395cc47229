// Feeds arbitrary bytes to the decoders of every driver message that can
// arrive from a remote or plug-in device.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kdr7messages.h"
#include "kdr7rpc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the message; the rest is the stream.
    const std::vector<unsigned char> stream(data + 1, data + size);
    unsigned long pos = 0;
    switch (data[0] % 9) {
        case 0: { VIREROROVERUZ_TRANSFER m; m.RPCDecode(stream, pos); break; }
        case 1: { VIREROROVERUZ_STATUS m; m.RPCDecode(stream, pos); break; }
        case 2: { FRAME_STAMP m; m.RPCDecode(stream, pos); break; }
        case 3: { KDR7GetRegisters m(std::set<unsigned int>{1}); m.RPCDecode(stream, pos); std::set<unsigned int> bad; m.GetBadRegisters(bad); break; }
        case 4: { KDR7SetRegisters m(std::vector<KDR7RegInfo>{}); m.RPCDecode(stream, pos); std::vector<KDR7RegInfo> f; m.GetFailedRegisterWrites(f); break; }
        case 5: { KDR7BankSelGetSetRegs m(KDR7RegInfo(), KDR7RegInfo(), false); m.RPCDecode(stream, pos); m.GetRegInfo(0); break; }
        case 6: { KDR7Bitstream m; m.RPCDecode(stream, pos); break; }
        case 7: { VIREROROVERUZ_TRANSFER_STATUS m; m.RPCDecode(stream, pos); break; }
        default: {
            VIREROROVERUZ_STATUS_STRUCT st{};
            VIREROROVERUZ_DATA d(VIREROROVERUZ_COMMAND_GET_STATUS, KDR7CROSSPOINT_INPUT1);
            d.pvVal1 = reinterpret_cast<uint64_t>(&st);
            d.RPCDecode(stream, pos);
            break;
        }
    }
    if (pos > stream.size()) __builtin_trap();
    return 0;
}
