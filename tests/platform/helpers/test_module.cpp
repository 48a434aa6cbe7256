// A loadable library for the dynamic-library tests.
extern "C" int duopanTestEntry() { return 4711; }
