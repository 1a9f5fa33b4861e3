// The engine test program opens windows; the one leak that brings is libdbus's (SDL keeps its
// session connection). The same list for other programs: tests/lsan.supp.

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
