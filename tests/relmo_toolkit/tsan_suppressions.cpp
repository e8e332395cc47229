// ThreadSanitizer sees only instrumented code. Qt's event queue hands posted
// calls from one thread to another under its own, uninstrumented lock (the
// configuration saver answers its writers that way), so reports whose stacks
// run through Qt are left out. Races in this project's code still halt the
// run.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n";
}
