// The device-node seam under the Linux back end.
//
// Every system call that the back end makes on a card's device node
// ("/dev/zukkdr7" + index) goes through a KDR7DevicePort: open, close, ioctl,
// mmap and munmap. The default port is the operating system. When the
// environment variable ZUK_KDR7_SIMULATOR is set ("default", or the path of a
// JSON description of simulated cards), the first use of the port loads the
// simulated-card library and routes the calls for "/dev/zukkdr7<n>" (and for
// the descriptors and mappings it hands out) to it; everything else still
// reaches the operating system.
//
// The simulator library is found at run time, in this order (nothing of the
// build is compiled in):
//   1. the path in ZUK_KDR7_SIMULATOR_LIBRARY (the only place looked at when set);
//   2. "libzukkdr7sim.so" in the folder of the running program;
//   3. "libzukkdr7sim.so" in "../lib" from that folder;
//   4. "libzukkdr7sim.so" wherever the dynamic loader looks for a bare name
//      (LD_LIBRARY_PATH, the program's run path, the system's library folders).
// A simulator that cannot be loaded is reported once to the debug log (driver
// group, error); the port then refuses every device node (open fails with
// ENODEV), so a program never falls back to real hardware when a simulator
// was asked for.
#ifndef KDR7DEVICEPORT_H
#define KDR7DEVICEPORT_H

#include <sys/types.h>

#include <cstddef>
#include <string>

class KDR7DevicePort {
   public:
    virtual ~KDR7DevicePort() = default;
    // Same contracts as the POSIX calls: -1 / MAP_FAILED with errno on failure.
    virtual int Open(const char* path, int flags) = 0;
    virtual int Close(int fd) = 0;
    virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual void* Mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) = 0;
    virtual int Munmap(void* address, size_t length) = 0;
};

// The port in use: a test-installed one, else the simulator when
// ZUK_KDR7_SIMULATOR is set, else the operating system.
KDR7DevicePort& KDR7GetDevicePort();
// The plain operating-system port.
KDR7DevicePort& KDR7GetSystemDevicePort();
// Installs a port (not owned) for the whole process; null restores the
// default. For tests that script the driver's answers.
void KDR7SetDevicePort(KDR7DevicePort* port);

// True when the simulator was asked for and loaded.
bool KDR7DevicePortIsSimulated();
// A symbol of the loaded simulator library (its test interface), or null.
void* KDR7DevicePortSimulatorSymbol(const char* name);
// The simulator library path that was loaded (empty when none).
std::string KDR7DevicePortSimulatorPath();

// Name of the factory the simulator library exports:
//   extern "C" KDR7DevicePort* ZukKdr7SimCreatePort(const char* description,
//                                                   KDR7DevicePort* system,
//                                                   char* error, size_t errorSize);
// description is the value of ZUK_KDR7_SIMULATOR; system is the OS port that
// the simulator uses for everything that is not a simulated node.
#define KDR7_SIM_FACTORY_NAME "ZukKdr7SimCreatePort"
typedef KDR7DevicePort* (*KDR7SimFactory)(const char* description, KDR7DevicePort* system, char* error,
                                          size_t errorSize);

#endif  // KDR7DEVICEPORT_H
