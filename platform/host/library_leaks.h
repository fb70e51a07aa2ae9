// SDL, Xlib, D-Bus and the GL drivers keep allocations for the life of the
// process, and SDL unloads some of those libraries when it quits, so a leak
// checker reports them as leaks of the program's own. When the program is
// built with the leak checker, allocations made on the window's thread are not
// reported; the show's thread and the tick thread are still checked in full.
// The checker's own settings for the program are in leak_checker_options.cpp.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define DEMO_LEAK_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DEMO_LEAK_CHECKER 1
#endif

#if defined(DEMO_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
using IgnoreLibraryLeaks = __lsan::ScopedDisabler;
#else
struct IgnoreLibraryLeaks {
  IgnoreLibraryLeaks() {}  // user-provided, so a scope holding one is not "unused"
};
#endif
