// The build information compiled into the program. The values come from the
// build system (see this folder's CMakeLists.txt); only this file sees them.
// They are this build's own version, date and time, not fixed texts: the
// System page and support logs must name the program that actually runs.
#include "relmoconfig.h"

#ifndef RELMO_APP_VERSION
#define RELMO_APP_VERSION "0.0.0.0"
#endif
#ifndef RELMO_SOURCE_REVISION
#define RELMO_SOURCE_REVISION ""
#endif
#ifndef RELMO_BUILD_DATE
#define RELMO_BUILD_DATE ""
#endif
#ifndef RELMO_BUILD_TIME
#define RELMO_BUILD_TIME ""
#endif
#ifndef RELMO_BUILD_HOST
#define RELMO_BUILD_HOST ""
#endif
#ifndef RELMO_BUILD_TYPE
#define RELMO_BUILD_TYPE ""
#endif
#ifndef RELMO_SOFTWARE_VERSION
#define RELMO_SOFTWARE_VERSION RELMO_APP_VERSION
#endif

namespace zuk {
namespace relmondi {

const char* const* getBuildInfo()
{
    static const char* const info[7] = {
        "relmondi_proj", RELMO_APP_VERSION, RELMO_SOURCE_REVISION, RELMO_BUILD_DATE,
        RELMO_BUILD_TIME, RELMO_BUILD_HOST, RELMO_BUILD_TYPE,
    };
    return info;
}

const char* softwareVersion()
{
    return RELMO_SOFTWARE_VERSION;
}

} // namespace relmondi
} // namespace zuk
