// Shared library loaded by the run-time loader tests.
extern "C" int zuk_testlib_answer() { return 42; }
extern "C" int zuk_testlib_twice(int v) { return 2 * v; }
