// A discovery announcement file of any content.
#include "standin.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ndistandin::Announcement a;
    if (ndistandin::parseAnnouncement(text, a)) {
        ndistandin::Announcement again;
        // What the parser accepts must, once formatted, parse again with the same name and id; url
        // and groups are not compared.
        if (!ndistandin::parseAnnouncement(ndistandin::formatAnnouncement(a), again) || again.name != a.name
            || again.id != a.id)
            __builtin_trap();
        // Results are dropped: both calls only have to cope with whatever url and groups the
        // parser accepted.
        ndistandin::socketPathForUrl("/run/x", a.url);
        ndistandin::groupsIntersect(a.groups, "public");
    }
    return 0;
}
