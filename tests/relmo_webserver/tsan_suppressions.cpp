// ThreadSanitizer sees only instrumented code. Qt (QFuture, QThreadPool,
// implicit sharing) and GLib (the allocator behind Qt's event dispatcher,
// whose per-thread caches pass memory between pool threads) synchronise
// inside their own, uninstrumented libraries, so reports whose stacks run
// through them are left out. Races in this project's code still halt the run.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "race:libglib-2.0.so\n";
}
