// What the real program says of a command line it cannot use, as a user
// reads it in an 80-column terminal: every line fits, a long value is cut,
// one wording for every malformed time, and times past the show's end told
// apart from the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/options/command_line.h"
#include "platform/options/instant_text.h"
#include "platform/virtual/machine.h"
#include "platform/virtual/show_settings.h"
#include "sequencer/program_frame.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/support/text_lines.h"
#include "x_display.h"

namespace {
constexpr auto kPatience = std::chrono::seconds(60);
constexpr uint32_t kSeed = 4242424;

// demo with `arguments`, and no display: a refusal comes before any window.
ProgramRun RunDemo(const std::vector<std::string>& arguments) {
  ChildStart start;
  start.program = (BuildDirectory() / "demo").string();
  start.arguments = arguments;
  start.environment = DisplayEnvironment("");
  start.no_input = true;
  return RunToEnd(start, kPatience);
}

::testing::AssertionResult FitsEightyColumns(const std::string& text) {
  for (const std::string& line : Lines(text)) {
    if (Columns(line) > kMessageColumns)
      return ::testing::AssertionFailure() << Columns(line) << " columns: " << line;
  }
  return ::testing::AssertionSuccess();
}

TEST(Refusals, EveryRefusalFitsEightyColumnsAndCutsALongValue) {
  const std::string digits(3000, '9');
  const std::vector<std::vector<std::string>> command_lines = {
      {"--start", digits},
      {"--start=" + digits},
      {"--start", "1:" + digits},
      {"--start", "x" + digits},
      {"--seed", digits},
      {"--pictures", "/" + digits},
      {"--" + digits},
      {digits},
      {"--start", "1.1234567890" + digits},
      {"--start", std::string(200, '-')},
      {"--start", "soon"},
  };
  for (const std::vector<std::string>& arguments : command_lines) {
    SCOPED_TRACE(arguments.front().substr(0, 30));
    const ProgramRun answer = RunDemo(arguments);
    EXPECT_EQ(answer.exit_code, kUsageExitCode);
    EXPECT_TRUE(FitsEightyColumns(answer.err));
    EXPECT_LT(answer.err.size(), 3 * kMessageColumns) << answer.err;
    EXPECT_EQ(answer.err.find(std::string(kMostQuotedColumns + 1, '9')), std::string::npos)
        << answer.err;
    EXPECT_EQ(answer.err.substr(0, 6), "demo: ") << answer.err;
  }
  // The value as the message shows it: its first digits and its last, "…"
  // between, as many columns as a value in quotes takes at most.
  const ProgramRun cut = RunDemo({"--start", digits});
  const size_t open = cut.err.find('"'), close = cut.err.find('"', open + 1);
  ASSERT_NE(close, std::string::npos) << cut.err;
  std::string shown = cut.err.substr(open + 1, close - open - 1);
  EXPECT_EQ(Columns(shown), kMostQuotedColumns) << shown;
  const size_t ellipsis = shown.find("\u2026");
  ASSERT_NE(ellipsis, std::string::npos) << shown;
  ASSERT_GT(ellipsis, 0u) << shown;
  shown.erase(ellipsis, std::string("\u2026").size());
  EXPECT_EQ(shown, std::string(kMostQuotedColumns - 1, '9'));
}

// A time of any malformed form is "not a time", whatever the size of its
// numbers; "-0" is zero, which a command line takes as it takes 0.
TEST(Refusals, EveryMalformedTimeIsNotATimeAndMinusZeroIsZero) {
  const std::string not_a_time = RunDemo({"--start", "1:60"}).err;
  ASSERT_NE(not_a_time.find("\"1:60\" is not a time"), std::string::npos) << not_a_time;
  for (const char* malformed : {"99:99", "61:60", "99m99s", "-99:99", "soon", "-x"}) {
    const ProgramRun answer = RunDemo({"--start", malformed});
    EXPECT_EQ(answer.exit_code, kUsageExitCode);
    std::string expected = not_a_time;
    expected.replace(expected.find("1:60"), 4, malformed);
    EXPECT_EQ(answer.err, expected);
  }
  // Taken: --help answers once every value has been read.
  for (const char* zero : {"-0", "-0.0", "-0:00", "0"}) {
    const ProgramRun answer = RunDemo({"--start", zero, "--help"});
    EXPECT_EQ(answer.exit_code, 0) << zero << ": " << answer.err;
    EXPECT_EQ(answer.err, "") << zero;
  }
  EXPECT_NE(RunDemo({"--start", "-0.5"}).err.find("\"-0.5\" is negative"), std::string::npos);
}

TEST(Refusals, MinusHIsHelp) {
  const ProgramRun help = RunDemo({"--help"});
  ASSERT_EQ(help.exit_code, 0);
  ASSERT_NE(help.out.find("usage: demo"), std::string::npos);
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"-h"}, {"--seed", "1", "-h"}}) {
    const ProgramRun answer = RunDemo(arguments);
    EXPECT_EQ(answer.exit_code, 0) << answer.err;
    EXPECT_EQ(answer.out, help.out);
  }
}

// --start past the show's end names the end and the start with as many
// decimals as it takes to tell them apart: within the same tenth, the
// hundredths, and within the same hundredth, the thousandths.
TEST(Refusals, AStartPastTheEndIsToldApartFromTheEnd) {
  VirtualMachine machine;
  SetUpShow(machine, {kSeed, std::nullopt});
  machine.Run(RunProgram);
  const TimeUnits end = machine.Now();
  const int64_t end_ms = end / kUnitsPerMillisecond;
  struct Case {
    int64_t start_ms;  // after the end
    int decimals;      // that tell the two apart
  };
  // The next thousandth after the end, and the first of the next hundredth
  // and of the next tenth; when either is the thousandth after the end, the
  // fewer decimals already tell them apart.
  const int64_t next_hundredth = (end_ms / 10 + 1) * 10, next_tenth = (end_ms / 100 + 1) * 100;
  const Case cases[] = {
      {end_ms + 1, end_ms % 10 == 9 ? (end_ms % 100 == 99 ? 1 : 2) : 3},
      {next_hundredth, next_hundredth % 100 == 0 ? 1 : 2},
      {next_tenth, 1},
      {end_ms + 60000, 1},
  };
  for (const Case& c : cases) {
    const std::string start = std::to_string(c.start_ms / 1000) + "." +
                              std::to_string(1000 + c.start_ms % 1000).substr(1);
    SCOPED_TRACE(start);
    const ProgramRun answer = RunDemo({"--seed", std::to_string(kSeed), "--start", start});
    EXPECT_EQ(answer.exit_code, kUsageExitCode);
    const TimeUnits start_units = c.start_ms * kUnitsPerMillisecond;
    EXPECT_EQ(answer.err, "demo: --start: the show ends at " + InstantText(end, c.decimals) +
                              ", before " + InstantText(start_units, c.decimals) +
                              " (see --help)\n");
    EXPECT_NE(InstantText(end, c.decimals), InstantText(start_units, c.decimals));
    EXPECT_TRUE(FitsEightyColumns(answer.err));
  }
}
}  // namespace
