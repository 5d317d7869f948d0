// The system's D-Bus library, which SDL's X11 driver loads, keeps one buffer past its own
// shutdown; it is not ours to free, so the leak checker of this test binary ignores it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
