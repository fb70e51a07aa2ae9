// The ways the real program ends besides playing to the end: no display, a
// break from the terminal or from the window, and the window closed (or q
// pressed in it, as in mpv).
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "platform/host/terminal_break.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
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

TEST(NoDisplay, OneLineSaysNoDisplayWasFoundAndTheExitCodeIs1) {
  struct Case {
    const char* what;
    std::string display;
  };
  const Case cases[] = {{"no DISPLAY at all", ""}, {"a DISPLAY with no server", ":4093"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> environment = DisplayEnvironment(c.display);
    environment["XDG_RUNTIME_DIR"] = "";
    ChildProcess demo((BuildDirectory() / "demo").string(), environment);
    EXPECT_EQ(demo.WaitForExit(kPatience), 1);
    const std::string errors = demo.Errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(errors.back(), '\n');
    EXPECT_EQ(errors.find("demo: no display was found"), 0u) << errors;
    // The hint names the program as it was started.
    EXPECT_NE(errors.find("DISPLAY=:0 " + (BuildDirectory() / "demo").string() + ")"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("demo-capture plays the show without a display"), std::string::npos)
        << errors;
    // The reason SDL gave ends the line.
    const size_t sdl_said = errors.find("SDL said: ");
    ASSERT_NE(sdl_said, std::string::npos) << errors;
    EXPECT_NE(errors.find("not available", sdl_said), std::string::npos) << errors;
    EXPECT_EQ(demo.Output(), "");
  }
}

// How the test ends the run once the first line is there.
enum class Ending { kTerminalInterrupt, kWindowCtrlC, kWindowCtrlBreak, kWindowClosed, kWindowQ };

struct EndingCase {
  Ending ending;
  const char* name;
};
void PrintTo(const EndingCase& c, std::ostream* out) {
  *out << c.name;
}

class EndedEarly : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndedEarly, ExitCodeIs255AndTheShowGoesNoFurther) {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  ChildProcess demo((BuildDirectory() / "demo").string(), DisplayEnvironment(server.Name()));
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput(kFirstLine, kPatience)) << demo.Errors();

  switch (GetParam().ending) {
    case Ending::kTerminalInterrupt:
      demo.Signal(SIGINT);
      break;
    case Ending::kWindowCtrlC:
      client.ControlKey(window->id, XK_c);
      break;
    case Ending::kWindowCtrlBreak:
      client.ControlKey(window->id, XK_Pause);
      break;
    case Ending::kWindowClosed:
      client.Close(window->id);
      break;
    case Ending::kWindowQ:
      // The press alone: the window is gone before a release would come.
      client.Key(window->id, XK_q, true);
      break;
  }
  EXPECT_EQ(demo.WaitForExit(kPatience), 255);
  // A break is acted on at the banner's next write, which prints "^C" and a
  // line end instead; a closed window ends the show at its next wait and
  // only ends the console's line. Before that, the banner as far as it got,
  // which is not to its end.
  const bool closed =
      GetParam().ending == Ending::kWindowClosed || GetParam().ending == Ending::kWindowQ;
  const std::string output = demo.Output();
  std::string before = output;
  if (!closed) {
    ASSERT_GE(output.size(), kFirstLine.size() + 3) << output;
    EXPECT_EQ(output.substr(output.size() - 3), "^C\n") << output;
    before = output.substr(0, output.size() - 3);
  } else {
    EXPECT_EQ(output.find("^C"), std::string::npos) << output;
    ASSERT_GE(output.size(), kFirstLine.size()) << output;
    EXPECT_EQ(output.back(), '\n') << output;
    // Where the banner had a line open, the program has ended it.
    if (kBannerOutput.compare(0, output.size(), output) != 0)
      before = output.substr(0, output.size() - 1);
  }
  EXPECT_EQ(kBannerOutput.substr(0, before.size()), before) << output;
  EXPECT_LT(before.size(), kBannerOutput.size()) << output;
  // A break says at once what it does; a closed window needs no word.
  EXPECT_EQ(demo.Errors(), closed ? "" : kBreakNotice);
  EXPECT_EQ(client.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndedEarly,
    ::testing::Values(EndingCase{Ending::kTerminalInterrupt, "InterruptInTheTerminal"},
                      EndingCase{Ending::kWindowCtrlC, "CtrlCInTheWindow"},
                      EndingCase{Ending::kWindowCtrlBreak, "CtrlBreakInTheWindow"},
                      EndingCase{Ending::kWindowClosed, "WindowClosed"},
                      EndingCase{Ending::kWindowQ, "QInTheWindow"}),
    [](const auto& info) { return std::string(info.param.name); });
// The signals are caught before the window goes on the screen: one that comes
// while it is being mapped (the window manager holding the request) ends the
// run as it says, with 255, rather than the process by the signal.
TEST(SignalWhileTheWindowComes, EndsTheRunWith255) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    XvfbServer server(1280, 1024);
    XWindowManager manager(server.Name(), "demo", 0, 0);
    manager.HoldMapping();
    ChildProcess demo((BuildDirectory() / "demo").string(), DisplayEnvironment(server.Name()));
    ASSERT_TRUE(manager.WaitForMapRequest(kPatience)) << demo.Errors();
    demo.Signal(signal);
    if (signal == SIGINT) {
      // A break lets the show go on, to its first line of text.
      ASSERT_TRUE(demo.WaitForErrors(kBreakNotice, kPatience)) << demo.Errors();
    }
    manager.AnswerHeldRequests();
    EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
  }
}

// --- Signals and breaks once the pictures are on ------------------------------

// What ends the run at once, after the banner: with `first_break`, a break
// comes first, which says so and lets the show go on, and `quit` is the
// second break; otherwise `quit` alone.
enum class Action { kNone, kInterrupt, kWindowCtrlC, kWindowQ, kTerminate, kHangUp };

struct QuitCase {
  const char* name;
  Action first_break;
  Action quit;
};
void PrintTo(const QuitCase& c, std::ostream* out) {
  *out << c.name;
}

void Do(Action action, ChildProcess& demo, XClient& client, Window window) {
  switch (action) {
    case Action::kNone:
      break;
    case Action::kInterrupt:
      demo.Signal(SIGINT);
      break;
    case Action::kWindowCtrlC:
      client.ControlKey(window, XK_c);
      break;
    case Action::kWindowQ:
      // The press alone: the window is gone before a release would come.
      client.Key(window, XK_q, true);
      break;
    case Action::kTerminate:
      demo.Signal(SIGTERM);
      break;
    case Action::kHangUp:
      demo.Signal(SIGHUP);
      break;
  }
}

class QuitNow : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitNow, TheProgramEndsAtOnceWith255) {
  const QuitCase& c = GetParam();
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  ChildProcess demo((BuildDirectory() / "demo").string(), DisplayEnvironment(server.Name()));
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  // Once the banner is done, the show writes nothing until its closing line,
  // far away: whatever ends it now ends it at once.
  ASSERT_TRUE(demo.WaitForOutput(kBannerOutput, kPatience)) << demo.Output() << demo.Errors();

  if (c.first_break != Action::kNone) {
    Do(c.first_break, demo, client, window->id);
    ASSERT_TRUE(demo.WaitForErrors(kBreakNotice, kPatience)) << demo.Errors();
    // The show goes on: without a second break it would end only at its
    // closing line, minutes from here.
    EXPECT_EQ(demo.WaitForExit(std::chrono::seconds(1)), std::nullopt);
  }
  // The keys this test sent reached a window that was there; the window may
  // be gone before the quitting key's release arrives.
  EXPECT_EQ(client.Errors(), 0);
  Do(c.quit, demo, client, window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255);
  // "^C" for a break only; the banner's last line is ended already.
  const bool quit_by_break = c.quit == Action::kInterrupt || c.quit == Action::kWindowCtrlC;
  EXPECT_EQ(demo.Output(), kBannerOutput + (quit_by_break ? "^C\n" : ""));
  EXPECT_EQ(demo.Errors(), c.first_break != Action::kNone ? kBreakNotice : "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitNow,
    ::testing::Values(
        QuitCase{"SecondInterrupt", Action::kInterrupt, Action::kInterrupt},
        QuitCase{"InterruptThenCtrlCInTheWindow", Action::kInterrupt, Action::kWindowCtrlC},
        QuitCase{"SecondCtrlCInTheWindow", Action::kWindowCtrlC, Action::kWindowCtrlC},
        QuitCase{"QInTheWindow", Action::kNone, Action::kWindowQ},
        QuitCase{"BreakThenQInTheWindow", Action::kInterrupt, Action::kWindowQ},
        QuitCase{"Terminate", Action::kNone, Action::kTerminate},
        QuitCase{"HangUp", Action::kNone, Action::kHangUp}),
    [](const auto& info) { return std::string(info.param.name); });

// Started with SIGINT ignored, as under nohup or in a script's background job,
// the program keeps ignoring it: an interrupt during the banner, which would
// end the show at the banner's next line, changes nothing.
TEST(IgnoredInterrupt, StaysIgnored) {
  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  struct sigaction ignore = {}, before = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &before);
  ChildProcess demo((BuildDirectory() / "demo").string(), DisplayEnvironment(server.Name()));
  sigaction(SIGINT, &before, nullptr);
  ASSERT_TRUE(manager.WaitForWindow(kPatience)) << demo.Errors();
  ASSERT_TRUE(demo.WaitForOutput(kFirstLine, kPatience)) << demo.Errors();
  demo.Signal(SIGINT);
  EXPECT_TRUE(demo.WaitForOutput(kBannerOutput, kPatience)) << demo.Output();
  EXPECT_EQ(demo.Errors(), "");
  demo.Signal(SIGTERM);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255);
  EXPECT_EQ(demo.Output(), kBannerOutput);
}
}  // namespace
