// FLTK keeps every font it opened until the process ends, and fontconfig its
// configuration: neither is freed at exit by design. The leak checker of a
// sanitised build is told so, rather than failing every run of the window.
// Its fast unwinder cannot see past fontconfig's own frames, so the library
// itself is named.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
