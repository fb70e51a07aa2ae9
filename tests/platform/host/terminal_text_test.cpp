// What the terminal shows when the real program ends early, compared line by
// line: a break during the banner and during the pictures, SIGTERM, and the
// window closed, with standard output and standard error on one stream as a
// terminal has them; and under a real terminal (tmux), whose screen is read
// whole, with each Ctrl+C typed into it or into the window. Every line is
// whole and ended: the first break's notice and the shell's next prompt never
// share a line with the banner or with a "^C", each Ctrl+C shows one "^C",
// and the terminal echoes again once the program has ended.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/terminal_break.h"
#include "platform/pc/cp437.h"
#include "platform/program_exit.h"
#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "x_display.h"

namespace {
constexpr auto kPatience = std::chrono::seconds(60);
constexpr int kBannerDone = -1;

// The banner as the virtual machine's run of the show makes it: its writes
// as the terminal shows them, in order, and how long after the first of them
// the pictures begin.
struct Banner {
  std::vector<std::string> writes;
  double pictures_after_seconds = 0;
};
Banner PlayBanner() {
  VirtualMachine machine;
  TimeUnits pictures_from = 0;
  machine.OnModeChange([&](const DisplayFrame& frame) {
    pictures_from = frame.time;
    throw ProgramExit{kBannerDone};
  });
  machine.Run(RunProgram);
  Banner banner;
  for (const ConsoleEvent& write : machine.ConsoleLog())
    banner.writes.push_back(Cp437ToUtf8(write.text));
  banner.pictures_after_seconds = UnitsToSeconds(pictures_from - machine.ConsoleLog()[0].time);
  return banner;
}

std::string Joined(const std::vector<std::string>& writes, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += writes[i];
  return text;
}

enum class When { kBanner, kPictures };

// How many of the banner's writes are out when the test makes its first
// break: during the banner, up to the question of the probe for GUS, a
// second before its answer, so that its line is open; during the pictures,
// all of them.
size_t WritesBeforeTheBreak(const std::vector<std::string>& writes, When when) {
  if (when == When::kPictures) return writes.size();
  size_t asked = 0;
  while (asked < writes.size() && writes[asked].find("GUS") == std::string::npos)
    ++asked;
  return asked + 1;
}

// Whether `shown` is `expected` after `written` of the banner's writes, or,
// during the banner, after more of them: on a busy machine the ending may
// reach the show a write or more later, and each such text is to hold whole
// lines as well.
::testing::AssertionResult ShowsAfterTheWrites(
    const std::string& shown, const std::vector<std::string>& writes, size_t written, When when,
    const std::function<std::string(size_t written)>& expected) {
  const size_t last = when == When::kBanner ? writes.size() : written;
  for (size_t count = written; count <= last; ++count) {
    if (shown == expected(count)) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the terminal showed:\n"
                                       << shown << "|\nwhere it should show:\n"
                                       << expected(written) << "|";
}

enum class Ending { kBreak, kTerminate, kWindowClosed };

struct TerminalCase {
  const char* name;
  When when;
  Ending ending;
};
void PrintTo(const TerminalCase& c, std::ostream* out) {
  *out << c.name;
}

// The terminal after the banner's first `count` writes and then the ending:
// a break is acted on at the next write, which prints "^C"; during the
// pictures the test ends the show with a second break, which prints it too.
std::string ExpectedTerminal(const std::vector<std::string>& writes, size_t count, Ending ending) {
  std::string text = Joined(writes, count);
  const bool line_open = !text.empty() && text.back() != '\n';
  if (line_open) text += '\n';
  if (ending == Ending::kBreak) text += std::string(kBreakNotice) + "^C\n";
  return text;
}

class TerminalText : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalText, HoldsWholeLinesOnly) {
  const TerminalCase& c = GetParam();
  const Banner banner = PlayBanner();
  const std::vector<std::string>& writes = banner.writes;
  const size_t written = WritesBeforeTheBreak(writes, c.when);
  ASSERT_LE(written, writes.size());

  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  ChildStart start;
  start.program = (BuildDirectory() / "demo").string();
  start.environment = DisplayEnvironment(server.Name());
  start.errors = ErrorStream::kWithOutput;
  ChildProcess demo(start);
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Output();
  ASSERT_TRUE(demo.WaitForOutput(Joined(writes, written), kPatience)) << demo.Output();
  if (c.when == When::kPictures) {
    // The show writes nothing more until its closing line; a moment into
    // the pictures, as a viewer would press the keys.
    const TestClock::time_point first_write = demo.OutputPieces().front().arrived;
    std::this_thread::sleep_until(first_write +
                                  std::chrono::duration<double>(banner.pictures_after_seconds + 1));
  }

  switch (c.ending) {
    case Ending::kBreak:
      demo.Signal(SIGINT);
      if (c.when == When::kPictures) {
        ASSERT_TRUE(demo.WaitForOutput(kBreakNotice, kPatience)) << demo.Output();
        demo.Signal(SIGINT);
      }
      break;
    case Ending::kTerminate:
      demo.Signal(SIGTERM);
      break;
    case Ending::kWindowClosed:
      client.Close(window->id);
      break;
  }
  EXPECT_EQ(demo.WaitForExit(kPatience), 255);
  // The whole text, so that a last line left without its end shows too.
  const std::string shown = demo.Output();

  EXPECT_TRUE(ShowsAfterTheWrites(shown, writes, written, c.when, [&](size_t count) {
    return ExpectedTerminal(writes, count, c.ending);
  }));
  EXPECT_EQ(client.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TerminalText,
    ::testing::Values(
        TerminalCase{"BreakDuringTheBanner", When::kBanner, Ending::kBreak},
        TerminalCase{"TerminatedDuringTheBanner", When::kBanner, Ending::kTerminate},
        TerminalCase{"WindowClosedDuringTheBanner", When::kBanner, Ending::kWindowClosed},
        TerminalCase{"BreakDuringThePictures", When::kPictures, Ending::kBreak},
        TerminalCase{"TerminatedDuringThePictures", When::kPictures, Ending::kTerminate},
        TerminalCase{"WindowClosedDuringThePictures", When::kPictures, Ending::kWindowClosed}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal of the test's own: a tmux server on a socket of its own, with
// one pane of 100 columns in which sh runs the program, then says how it
// ended and whether the terminal echoes again ("echo", or "-echo"), and
// waits, so that the screen stays as the program left it.
class TmuxTerminal {
 public:
  TmuxTerminal(const std::vector<std::string>& program, const std::string& directory)
      : socket_(scratch_.File("tmux")) {
    std::vector<std::string> arguments = {
        "-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "40", "-c", directory, "--",
        "sh", "-c",
        // A handler of sh's own, not an ignored SIGINT, which the program
        // would inherit: sh lives through the Ctrl+C to say how it ended.
        "trap : INT; \"$@\"; echo \"exit $?\"; stty -a | tr ' ;' '\\n\\n' | grep -x -e echo -e "
        "-echo; exec sleep 3600",
        "sh"};
    arguments.insert(arguments.end(), program.begin(), program.end());
    Tmux(arguments);
  }
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;
  ~TmuxTerminal() { Tmux({"kill-server"}); }

  // Types `key` into the pane, as tmux names keys ("C-c").
  void Type(const std::string& key) { Tmux({"send-keys", key}); }

  // The pane's whole text, from the first line it showed (which may have
  // scrolled into its history) to its last line that holds any, each line
  // without the blanks after its text.
  std::string Screen() {
    std::istringstream lines(Tmux({"capture-pane", "-p", "-S", "-"}));
    std::string screen, line, blank_lines;
    while (std::getline(lines, line)) {
      line.erase(line.find_last_not_of(' ') + 1);
      if (line.empty()) {
        blank_lines += '\n';
        continue;
      }
      screen += blank_lines + line + '\n';
      blank_lines.clear();
    }
    return screen;
  }

  // Waits until `done` holds for the screen, and returns the screen then (or
  // at the end of `patience`).
  std::string WaitForScreen(const std::function<bool(const std::string&)>& done) {
    const TestClock::time_point give_up = TestClock::now() + kPatience;
    std::string screen = Screen();
    while (!done(screen) && TestClock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      screen = Screen();
    }
    return screen;
  }

 private:
  std::string Tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-S", socket_});
    ChildStart start;
    start.program = ProgramOnPath("tmux");
    start.arguments = arguments;
    start.no_input = true;
    ChildProcess tmux(start);
    tmux.WaitForExit(kPatience);
    return tmux.Output();
  }

  ScratchDirectory scratch_;
  std::string socket_;
};

// Each line of `text` without the blanks after it, as a terminal's screen
// is read.
std::string AsOnScreen(const std::string& text) {
  std::istringstream lines(text);
  std::string screen, line;
  while (std::getline(lines, line)) {
    line.erase(line.find_last_not_of(' ') + 1);
    screen += line + '\n';
  }
  return screen;
}

enum class TypedInto { kTerminal, kWindow };
struct RealTerminalCase {
  const char* name;
  When when;
  TypedInto into;
};
void PrintTo(const RealTerminalCase& c, std::ostream* out) {
  *out << c.name;
}

// The screen after the banner's first `count` writes and a break, and, during
// the pictures, a second break that quits at once: each "^C" where the break
// came, each notice on a line of its own, then how sh saw it end.
std::string ExpectedScreen(const std::vector<std::string>& writes, size_t count, When when) {
  std::string text = Joined(writes, count) + "^C\n" + kBreakNotice;
  if (when == When::kPictures) text += "^C\n";
  return AsOnScreen(text + "exit 255\necho\n");
}

class RealTerminalText : public ::testing::TestWithParam<RealTerminalCase> {};

TEST_P(RealTerminalText, ShowsOneCaretCForEachCtrlCAndWholeLines) {
  const RealTerminalCase& c = GetParam();
  const Banner banner = PlayBanner();
  const std::vector<std::string>& writes = banner.writes;
  const size_t written = WritesBeforeTheBreak(writes, c.when);
  ASSERT_LE(written, writes.size());

  XvfbServer server(1280, 1024);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  XClient client(server.Name());
  // env's options (the variables it removes) before the ones it sets.
  std::vector<std::string> program = {"env"}, settings;
  for (const auto& [name, value] : DisplayEnvironment(server.Name())) {
    if (value.empty()) {
      program.insert(program.end(), {"-u", name});
    } else {
      settings.push_back(name + "=" + value);
    }
  }
  program.insert(program.end(), settings.begin(), settings.end());
  program.push_back((BuildDirectory() / "demo").string());
  TmuxTerminal terminal(program, BuildDirectory().string());
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << terminal.Screen();
  const std::string shown_before = AsOnScreen(Joined(writes, written));
  terminal.WaitForScreen([&](const std::string& screen) { return screen == shown_before; });
  if (c.when == When::kPictures) {
    // A moment into the pictures, which write nothing until the closing line.
    std::this_thread::sleep_for(std::chrono::duration<double>(1));
  }
  const auto ctrl_c = [&] {
    if (c.into == TypedInto::kTerminal) {
      terminal.Type("C-c");
    } else {
      client.ControlKey(window->id, XK_c);
    }
  };
  ctrl_c();
  if (c.when == When::kPictures) {
    terminal.WaitForScreen(
        [&](const std::string& screen) { return screen.find(kBreakNotice) != std::string::npos; });
    ctrl_c();
  }
  const std::string shown = terminal.WaitForScreen([](const std::string& screen) {
    return screen.size() >= 5 && (screen.substr(screen.size() - 5) == "echo\n");
  });

  EXPECT_TRUE(ShowsAfterTheWrites(shown, writes, written, c.when, [&](size_t count) {
    return ExpectedScreen(writes, count, c.when);
  }));
}

INSTANTIATE_TEST_SUITE_P(Breaks, RealTerminalText,
                         ::testing::Values(RealTerminalCase{"CtrlCInTheTerminalDuringTheBanner",
                                                            When::kBanner, TypedInto::kTerminal},
                                           RealTerminalCase{"CtrlCInTheTerminalDuringThePictures",
                                                            When::kPictures, TypedInto::kTerminal},
                                           RealTerminalCase{"CtrlCInTheWindowDuringTheBanner",
                                                            When::kBanner, TypedInto::kWindow},
                                           RealTerminalCase{"CtrlCInTheWindowDuringThePictures",
                                                            When::kPictures, TypedInto::kWindow}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
