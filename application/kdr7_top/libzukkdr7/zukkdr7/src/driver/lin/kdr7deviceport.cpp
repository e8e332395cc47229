#include "lin/kdr7deviceport.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "system/zukdebug.h"

namespace {

class SystemPort : public KDR7DevicePort {
   public:
    int Open(const char* path, int flags) override { return ::open(path, flags); }
    int Close(int fd) override { return ::close(fd); }
    int Ioctl(int fd, unsigned long request, void* argument) override { return ::ioctl(fd, request, argument); }
    void* Mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) override
    {
        return ::mmap(address, length, protection, flags, fd, offset);
    }
    int Munmap(void* address, size_t length) override { return ::munmap(address, length); }
};

// Used when a simulator was asked for but could not be loaded: no device
// node opens, so nothing reaches real hardware by accident.
class RefusingPort : public SystemPort {
   public:
    int Open(const char* path, int flags) override
    {
        if (path && std::strncmp(path, "/dev/zukkdr7", 12) == 0) {
            errno = ENODEV;
            return -1;
        }
        return SystemPort::Open(path, flags);
    }
};

SystemPort gSystemPort;
RefusingPort gRefusingPort;
std::atomic<KDR7DevicePort*> gInstalled{nullptr};
std::once_flag gDefaultOnce;
KDR7DevicePort* gDefault = &gSystemPort;
void* gSimHandle = nullptr;
std::string gSimPath;

std::string ProgramFolder()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return std::string();
    buf[n] = '\0';
    std::string path(buf);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void* TryLoad(const std::string& path)
{
    if (path.empty())
        return nullptr;
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h)
        gSimPath = path;
    return h;
}

void LoadDefault()
{
    const char* description = std::getenv("ZUK_KDR7_SIMULATOR");
    if (!description || !*description)
        return;
    const char* explicitPath = std::getenv("ZUK_KDR7_SIMULATOR_LIBRARY");
    if (explicitPath && *explicitPath) {
        gSimHandle = TryLoad(explicitPath);
    } else {
        // Beside the program, in the lib folder beside its folder, then
        // wherever the dynamic loader looks for a bare library name.
        const std::string folder = ProgramFolder();
        if (!folder.empty())
            gSimHandle = TryLoad(folder + "/libzukkdr7sim.so");
        if (!gSimHandle && !folder.empty())
            gSimHandle = TryLoad(folder + "/../lib/libzukkdr7sim.so");
        if (!gSimHandle)
            gSimHandle = TryLoad("libzukkdr7sim.so");
    }
    if (!gSimHandle) {
        const char* e = ::dlerror();
        ZUKDebug::Report(ZUK_DebugUnit_DriverGeneric, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         "zukkdr7: ZUK_KDR7_SIMULATOR is set but the simulator library could not be loaded%s%s",
                         e ? ": " : "", e ? e : "");
        gDefault = &gRefusingPort;
        return;
    }
    auto factory = reinterpret_cast<KDR7SimFactory>(::dlsym(gSimHandle, KDR7_SIM_FACTORY_NAME));
    char error[512] = {0};
    KDR7DevicePort* port = factory ? factory(description, &gSystemPort, error, sizeof(error)) : nullptr;
    if (!port) {
        ZUKDebug::Report(ZUK_DebugUnit_DriverGeneric, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         "zukkdr7: simulator '%s' refused the description '%s': %s", gSimPath.c_str(), description,
                         factory ? error : "no factory entry point");
        gDefault = &gRefusingPort;
        return;
    }
    gDefault = port;
}

KDR7DevicePort& DefaultPort()
{
    std::call_once(gDefaultOnce, LoadDefault);
    return *gDefault;
}

}  // namespace

KDR7DevicePort& KDR7GetDevicePort()
{
    KDR7DevicePort* p = gInstalled.load(std::memory_order_acquire);
    return p ? *p : DefaultPort();
}

KDR7DevicePort& KDR7GetSystemDevicePort() { return gSystemPort; }

void KDR7SetDevicePort(KDR7DevicePort* port) { gInstalled.store(port, std::memory_order_release); }

bool KDR7DevicePortIsSimulated()
{
    DefaultPort();
    return gDefault != &gSystemPort && gDefault != &gRefusingPort;
}

void* KDR7DevicePortSimulatorSymbol(const char* name)
{
    DefaultPort();
    if (!gSimHandle || !name)
        return nullptr;
    return ::dlsym(gSimHandle, name);
}

std::string KDR7DevicePortSimulatorPath()
{
    DefaultPort();
    return gSimHandle ? gSimPath : std::string();
}
