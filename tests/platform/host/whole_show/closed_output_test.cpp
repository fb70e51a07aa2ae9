// The real program with its standard output closed early, as `demo | head -2`
// closes it: the copy of the console stops there and the show plays on to its
// normal end, without a word on standard error.
#include <gtest/gtest.h>

#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/platform/host/x_display.h"

namespace {
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kShowPatience = std::chrono::seconds(400);
constexpr int kLinesRead = 2;

TEST(ClosedOutput, TheShowPlaysToItsEndWhenStandardOutputClosesAfterTwoLines) {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  ChildProcess demo((BuildDirectory() / "demo").string(),
                    {{"DISPLAY", server.Name()},
                     {"WAYLAND_DISPLAY", ""},
                     {"SDL_VIDEODRIVER", ""},
                     {"SDL_RENDER_DRIVER", ""}},
                    kLinesRead);
  ASSERT_TRUE(manager.WaitForWindow(kPatience)) << demo.Errors();
  EXPECT_EQ(demo.WaitForExit(kShowPatience), 0);
  const std::string output = demo.Output();
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), kLinesRead) << output;
  EXPECT_EQ(output.rfind("Probing for music-hardware ... \n", 0), 0u) << output;
  EXPECT_EQ(demo.Errors(), "");
}
}  // namespace
