// The sanitizer settings of every test program, so that ctest or a test
// program started by hand behaves as ./test does: no leak report (Qt's and
// Mesa's lasting allocations are not the program's), and the first report ends
// the run with a stack trace. ASAN_OPTIONS and UBSAN_OPTIONS still override.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
