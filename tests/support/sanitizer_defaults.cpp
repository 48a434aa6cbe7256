// The sanitizers' defaults of the headless test programs, built into each
// of them: the allocations libsmbclient (through talloc) keeps until the
// process ends by design are no leaks, and undefined behaviour shows its
// stack.
extern "C" const char* __lsan_default_suppressions() { return "leak:libtalloc.so\n"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
