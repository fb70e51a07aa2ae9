// In a build with the address sanitizer, the window's program is checked for
// leaks at its end without the checker's own crash: a block of a loaded
// library's thread-local data where the checker's hook on __tls_get_addr reads
// the heap's words as the block's bounds (the GL driver's blocks land there
// now and then) no longer ends the check, a heap block held only in such
// thread-local data is no leak, and a block lost is still one.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"

namespace {
constexpr auto kPatience = std::chrono::seconds(60);

struct Checked {
  int exit_code;
  std::string errors;
};

// demo --version, the thread-local block placed before its main.
Checked RunWithTheBlockAtAPageEdge(bool leak_one) {
  const std::string tests = (BuildDirectory() / "tests").string();
  ChildStart start;
  start.program = (BuildDirectory() / "demo").string();
  start.arguments = {"--version"};
  start.environment = {
      {"LD_PRELOAD", tests + "/libdynamic_tls_at_page_edge.so"},
      {"DEMO_THREAD_LOCAL_LIBRARY", tests + "/libthread_local_block.so"},
      // The library preloaded comes before the sanitizer's runtime.
      {"ASAN_OPTIONS", "detect_leaks=1:verify_asan_link_order=0"},
      {"DEMO_LEAK_ONE", leak_one ? "1" : ""},
  };
  start.no_input = true;
  ChildProcess demo(start);
  return {demo.WaitForExit(kPatience).value_or(-1), demo.Errors()};
}

TEST(LeakChecker, ABlockOfThreadLocalDataAtAPageEdgeEndsNoCheck) {
  const Checked run = RunWithTheBlockAtAPageEdge(false);
  ASSERT_NE(run.errors.find("the thread-local block is 16 bytes past a page"), std::string::npos)
      << "the block was not placed where the hook is wrong: " << run.errors;
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.errors.find("LeakSanitizer"), std::string::npos) << run.errors;
}

TEST(LeakChecker, ABlockLostIsALeakAndOneHeldInThreadLocalDataIsNot) {
  const Checked run = RunWithTheBlockAtAPageEdge(true);
  ASSERT_NE(run.errors.find("the thread-local block is 16 bytes past a page"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.errors.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("leak of 777 byte(s) in 1 object(s)"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("1000 byte(s)"), std::string::npos)
      << "the block held in thread-local data was taken for a leak: " << run.errors;
  EXPECT_EQ(run.errors.find("LeakSanitizer has encountered a fatal error"), std::string::npos)
      << run.errors;
}
}  // namespace
