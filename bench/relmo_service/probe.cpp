// Preloaded into ndirelmo by bench/relmo_service: with RELMO_SERVICE_PROBE_FILE
// set, a thread of its own ("bench-probe") writes the simulated cards'
// counters (register reads, the processor time of their requests on the
// callers' threads) and the stand-in NDI runtime's time inside its functions
// into that file every 100 ms, replacing it whole. Both are counted by the
// stand-ins themselves (ZUK_KDR7_SIM_ACCOUNT_CPU=1, NDI_STANDIN_ACCOUNT_CPU=1)
// and read here through their test entry points.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "kdr7simtestapi.h"
#include "standin_testhooks.h"

namespace {

KDR7SimTestAPI* simulator()
{
    const char* path = getenv("ZUK_KDR7_SIMULATOR_LIBRARY");
    void* library = path ? dlopen(path, RTLD_NOW | RTLD_NOLOAD) : nullptr;
    void* entry = library ? dlsym(library, KDR7_SIM_TESTAPI_NAME) : nullptr;
    return entry ? reinterpret_cast<KDR7SimTestAPIEntry>(entry)() : nullptr;
}

NdiStandinTestCallCpuEntry standinCalls()
{
    const char* dir = getenv("NDI_RUNTIME_DIR_V5");
    void* runtime = dir ? dlopen((std::string(dir) + "libndi.so.5").c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
    return runtime ? reinterpret_cast<NdiStandinTestCallCpuEntry>(dlsym(runtime, NDI_STANDIN_TEST_CALL_CPU)) : nullptr;
}

void run(std::string file)
{
    pthread_setname_np(pthread_self(), "bench-probe");
    const std::string temporary = file + ".new";
    KDR7SimTestAPI* sim = nullptr;
    NdiStandinTestCallCpuEntry calls = nullptr;
    for (;;) {
        if (!sim)
            sim = simulator();
        if (!calls)
            calls = standinCalls();
        uint64_t requestNs = 0, reads = 0, inCalls = 0, conversions = 0;
        if (sim)
            for (unsigned card = 0; card < sim->NumCards(); ++card) {
                const KDR7SimCounters c = sim->Counters(card);
                requestNs += c.requestCpuNs;
                reads += c.registerReads;
            }
        if (calls)
            calls(&inCalls, &conversions);
        if (FILE* f = fopen(temporary.c_str(), "w")) {
            fprintf(f, "sim %d\nsim_request_ns %llu\nregister_reads %llu\n"
                       "standin %d\nstandin_calls_ns %llu\nstandin_conversions_ns %llu\n",
                    sim ? 1 : 0, (unsigned long long)requestNs, (unsigned long long)reads, calls ? 1 : 0,
                    (unsigned long long)inCalls, (unsigned long long)conversions);
            fclose(f);
            rename(temporary.c_str(), file.c_str());
        }
        usleep(100000);
    }
}

// Only in the service itself: the programs it starts inherit neither the
// preload nor the file.
__attribute__((constructor)) void start()
{
    const char* file = getenv("RELMO_SERVICE_PROBE_FILE");
    if (!file || !*file)
        return;
    const std::string path = file;
    unsetenv("LD_PRELOAD");
    unsetenv("RELMO_SERVICE_PROBE_FILE");
    std::thread(run, path).detach();
}

}  // namespace
