// The NDI runtime as the command-line tools load it, like the service does:
// $NDI_RUNTIME_DIR_V5 + "libndi.so.5", else the library next to the program.
#pragma once

#include "standin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ndi_tools {

inline std::string programDirectory()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return "./";
    buffer[n] = '\0';
    std::string path(buffer);
    return path.substr(0, path.rfind('/') + 1);
}

// The runtime's function table, initialised; null (with a message on
// standard error) when it cannot be loaded.
inline const NDIlib_v4* loadRuntime()
{
    const char* dir = std::getenv("NDI_RUNTIME_DIR_V5");
    const std::string path = (dir ? std::string(dir) : programDirectory()) + "libndi.so.5";
    void* library = ::dlopen(path.c_str(), RTLD_LAZY);
    if (!library) {
        std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), ::dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<NDIlib_v4_load_fn>(::dlsym(library, "NDIlib_v4_load"));
    const NDIlib_v4* ndi = entry ? entry() : nullptr;
    if (!ndi || !ndi->initialize()) {
        std::fprintf(stderr, "the NDI runtime in %s is not usable\n", path.c_str());
        return nullptr;
    }
    return ndi;
}

}  // namespace ndi_tools
