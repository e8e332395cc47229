// ThreadSanitizer sees only instrumented code. Qt (implicit sharing of JSON
// values and lists, QFuture and QThreadPool waits) and the PulseAudio client
// behind Qt Multimedia synchronise inside their own, uninstrumented
// libraries, so reports whose stacks run through them are left out; so is
// the C library's time-zone set-up, which localtime serialises under a lock
// of its own. Races in this project's code still halt the run.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "race:libQt5Multimedia.so\n"
           "race:libpulse.so\n"
           "race:libpulsecommon\n"
           "mutex:libpulsecommon\n"
           "race:tzset_internal\n";
}
