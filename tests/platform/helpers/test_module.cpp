// A loadable library for the dynamic-library tests.
extern "C" int duopan_test_entry() { return 4711; }
