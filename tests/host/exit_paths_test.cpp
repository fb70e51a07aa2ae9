// The ways the real program ends besides playing to the end: no display, a
// break from the terminal or from the window, and the window closed.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "child_process.h"
#include "x_display.h"

namespace {
constexpr auto kPatience = std::chrono::seconds(60);

// The banner as the terminal shows it.
const std::string kBannerOutput =
    "Probing for music-hardware ... \n"
    "Looking for Sound Blaster ...Failed\n"
    "Looking for GUS ...Failed\n"
    "Looking for MSS driver ...Failed\n"
    "Looking for ESS driver ...Failed\n"
    "Looking for SOMETHING PLAYABLE AT THIS #\"\"#%# MACHINE! !!!Failed!!!\n"
    "Using Nosound driver..\n";
const std::string kFirstLine = "Probing for music-hardware ... \n";

std::map<std::string, std::string> DisplayEnvironment(const std::string& display) {
  // A session's own SDL settings must not pick another way to show the window.
  return {{"DISPLAY", display},
          {"WAYLAND_DISPLAY", ""},
          {"SDL_VIDEODRIVER", ""},
          {"SDL_RENDER_DRIVER", ""}};
}

TEST(NoDisplay, OneLineSaysNoWindowCouldBeOpenedAndTheExitCodeIs1) {
  struct Case {
    const char* what;
    std::string display;
  };
  const Case cases[] = {{"no DISPLAY at all", ""}, {"a DISPLAY with no server", ":4093"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> environment = DisplayEnvironment(c.display);
    environment["XDG_RUNTIME_DIR"] = "";
    ChildProcess demo(BuildDirectory() + "/demo", environment);
    EXPECT_EQ(demo.WaitForExit(kPatience), 1);
    const std::string errors = demo.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.back(), '\n');
    EXPECT_NE(errors.find("no window could be opened"), std::string::npos) << errors;
    EXPECT_NE(errors.find("demo-capture"), std::string::npos) << errors;
    // The reason SDL gave stands in brackets.
    EXPECT_NE(errors.find("not available"), std::string::npos) << errors;
    EXPECT_EQ(demo.Output(), "");
  }
}

// How the test ends the run once the first line is there.
enum class Ending { kTerminalInterrupt, kWindowCtrlC, kWindowCtrlBreak, kWindowClosed };

struct EndingCase {
  Ending ending;
  const char* name;
};
void PrintTo(const EndingCase& c, std::ostream* out) {
  *out << c.name;
}

class EndedEarly : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndedEarly, ExitCodeIs255AfterCaretCAndTheShowGoesNoFurther) {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  ChildProcess demo(BuildDirectory() + "/demo", DisplayEnvironment(server.Name()));
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput(kFirstLine, kPatience)) << demo.Errors();

  switch (GetParam().ending) {
    case Ending::kTerminalInterrupt:
      demo.Signal(SIGINT);
      break;
    case Ending::kWindowCtrlC:
      client.Key(window->id, XK_Control_L, true);
      client.Key(window->id, XK_c, true, ControlMask);
      client.Key(window->id, XK_c, false, ControlMask);
      client.Key(window->id, XK_Control_L, false, ControlMask);
      break;
    case Ending::kWindowCtrlBreak:
      client.Key(window->id, XK_Control_L, true);
      client.Key(window->id, XK_Pause, true, ControlMask);
      client.Key(window->id, XK_Pause, false, ControlMask);
      client.Key(window->id, XK_Control_L, false, ControlMask);
      break;
    case Ending::kWindowClosed:
      client.Close(window->id);
      break;
  }
  EXPECT_EQ(demo.WaitForExit(kPatience), 255);
  // "^C" and a line end come last; before them, the banner as far as it got,
  // which is not to its end: a break is acted on at the banner's next write,
  // and a closed window ends the show at its next wait.
  const std::string output = demo.Output();
  ASSERT_GE(output.size(), kFirstLine.size() + 3) << output;
  EXPECT_EQ(output.substr(output.size() - 3), "^C\n") << output;
  const std::string before = output.substr(0, output.size() - 3);
  EXPECT_EQ(kBannerOutput.substr(0, before.size()), before) << output;
  EXPECT_LT(before.size(), kBannerOutput.size()) << output;
  EXPECT_EQ(demo.Errors(), "");
  EXPECT_EQ(client.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndedEarly,
    ::testing::Values(EndingCase{Ending::kTerminalInterrupt, "InterruptInTheTerminal"},
                      EndingCase{Ending::kWindowCtrlC, "CtrlCInTheWindow"},
                      EndingCase{Ending::kWindowCtrlBreak, "CtrlBreakInTheWindow"},
                      EndingCase{Ending::kWindowClosed, "WindowClosed"}),
    [](const auto& info) { return std::string(info.param.name); });
}  // namespace
