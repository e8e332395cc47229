// Parses arbitrary text as a routing (arrow lines or call lines), and when it
// parses, renders it back through every text and register form; the listing
// of a parsed table must parse again to the same table when every crosspoint
// in it has a short name.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kdr7signalrouter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CKDR7SignalRouter table;
    if (!CKDR7SignalRouter::CreateFromString(text, table))
        return 0;
    std::ostringstream listing, display;
    table.Print(listing, false);
    table.Print(display, true);
    std::string code;
    table.PrintCode(code, CKDR7SignalRouter::PrintCodeConfig());
    std::vector<KDR7RegInfo> writes;
    table.GetRegisterWrites(writes);

    bool allNamed = true;
    for (const auto& pair : table.GetConnections())
        allNamed = allNamed && !CKDR7SignalRouter::KDR7InputCrosspointIDToString(pair.first).empty() &&
                   !CKDR7SignalRouter::KDR7OutputCrosspointIDToString(pair.second).empty();
    if (allNamed && !table.IsEmpty()) {
        CKDR7SignalRouter again;
        if (!CKDR7SignalRouter::CreateFromString(listing.str(), again) || again != table)
            std::abort();
    }
    return 0;
}
