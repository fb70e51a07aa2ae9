// The leak checker's settings for the window's program, in a build with one
// (library_leaks.h).
//
// The GL driver SDL loads, Mesa's even for the software renderer, keeps
// thread-local data in blocks glibc allocates on the heap when a thread first
// touches them. The checker hooks glibc's look-up of those blocks
// (__tls_get_addr) to learn their bounds, and takes a block that begins 16
// bytes past a page boundary for one laid out as glibc laid them out before
// 2.25: it reads the two words before the block as the block's start and
// size. Those words are the heap's own, so at exit the checker's tracer
// scans a range that is not there and dies, and the program fails with
// "LeakSanitizer has encountered a fatal error" whatever it leaked. Where
// the window's blocks land moves with Mesa's shader cache, the locale and the
// threads' timing, so it happens now and then. With the glibc of today the
// hook learns nothing else (every other block is "static" or of a size it
// cannot guess, and left out), so it is turned off: the blocks are heap
// blocks that each thread's vector of them points to, and they are searched
// for pointers as the rest of the heap is. tests/sanitizers/ holds both: a
// block at that place no longer ends the check, and leaks are still found.
#include "platform/host/library_leaks.h"

#if defined(DEMO_LEAK_CHECKER)
extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif
