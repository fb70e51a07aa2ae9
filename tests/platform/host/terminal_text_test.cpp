// What the terminal shows when the real program ends early, its standard
// output and standard error on one stream as a terminal has them, compared
// line by line: a break during the banner and during the pictures, SIGTERM,
// and the window closed. Every line is whole and ended: the first break's
// notice and the shell's next prompt never share a line with the banner.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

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
  // During the banner: once a probe's question is out, a second before its
  // answer, so the line is open.
  size_t asked = 0;
  while (asked < writes.size() && writes[asked].find("GUS") == std::string::npos)
    ++asked;
  ASSERT_LT(asked, writes.size());
  const size_t written = c.when == When::kBanner ? asked + 1 : writes.size();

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

  // On a busy machine the ending may reach the show a write or more later
  // during the banner; each such terminal is to hold whole lines as well.
  const size_t last = c.when == When::kBanner ? writes.size() : written;
  bool matched = false;
  for (size_t count = written; count <= last && !matched; ++count)
    matched = shown == ExpectedTerminal(writes, count, c.ending);
  EXPECT_TRUE(matched) << "the terminal showed:\n"
                       << shown << "|\nwhere it should show:\n"
                       << ExpectedTerminal(writes, written, c.ending) << "|";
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
}  // namespace
