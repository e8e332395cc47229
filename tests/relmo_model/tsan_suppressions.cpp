// ThreadSanitizer sees only instrumented code. Qt (implicit sharing of JSON
// values and lists, QFuture and QThreadPool waits) and the PulseAudio client
// behind Qt Multimedia synchronise inside their own, uninstrumented
// libraries, so reports whose stacks run through them are left out; so is
// the C library's time-zone set-up, which localtime serialises under a lock
// of its own. Races in this project's code still halt the run.
//
// A QMutex's contended lock and unlock also run inside Qt, so the checker
// misses the order they give: the configuration store's tree, read by many
// threads at once, is therefore guarded by a std::mutex, which it sees (with
// a QMutex there it reported the readers' release of shared JSON blocks as
// races in our own frames, with the writer's stack lost). No rule here
// covers that.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "race:libQt5Multimedia.so\n"
           "race:libpulse.so\n"
           "race:libpulsecommon\n"
           "mutex:libpulsecommon\n"
           "race:tzset_internal\n";
}
