// display-log reads its times, seed and size as the capture tool does, and
// refuses what it cannot use in one line with exit code 64.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"

namespace {
constexpr int kUsageExitCode = 64;
// The longest one run of the program may take. A run that yields no exit code is reported as -1,
// which equals neither 0 nor 64, so it fails whichever code a test expects.
constexpr std::chrono::seconds kPatience(120);

struct LogRun {
  int exit_code = -1;
  std::string errors;
};

LogRun RunDisplayLog(const std::vector<std::string>& arguments) {
  ChildStart start;
  start.program = (BuildDirectory() / "tools" / "display-log").string();
  start.arguments = arguments;
  start.directory = BuildDirectory().string();
  start.no_input = true;
  ChildProcess log(start);
  const std::optional<int> code = log.WaitForExit(kPatience);
  return {code.value_or(-1), log.Errors()};
}

TEST(DisplayLogOptions, WhatCannotBeUsedIsRefusedInOneMessageAndTheUsage) {
  const ScratchDirectory scratch;
  const std::string log = scratch.File("log");
  struct Case {
    std::vector<std::string> arguments;
    // Text that the problem itself must hold: the refused value, mostly in quotes, or the option
    // at fault. For --dump without --every that is the option left out.
    std::string named;
  };
  const Case cases[] = {
      {{"--log", log, "--esc-at", "later"}, "\"later\""},
      {{"--log", log, "--esc-at", "40x"}, "\"40x\""},
      {{"--log", log, "--esc-at", "-1"}, "negative"},
      {{"--log", log, "--esc-at", "end"}, "\"end\""},
      {{"--log", log, "--esc-at", "1:60"}, "\"1:60\""},
      {{"--log", log, "--seed", "noon"}, "\"noon\""},
      {{"--log", log, "--seed", "8640000"}, "8640000"},
      {{"--log", log, "--scaled", "640"}, "\"640\""},
      {{"--log", log, "--scaled", "640x-480"}, "640x-480"},
      {{"--log", log, "--dump", scratch.File("dump"), "--every", "0"}, "\"0\""},
      {{"--log", log, "--dump", scratch.File("dump"), "--every", "1e-1"}, "\"1e-1\""},
      {{"--log", log, "--dump", scratch.File("dump")}, "--every"},
      {{"--log", log, "--frobnicate", "1"}, "--frobnicate"},
      {{"--log"}, "--log"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments)
      shown += argument + " ";
    SCOPED_TRACE(shown);
    const LogRun run = RunDisplayLog(c.arguments);
    EXPECT_EQ(run.exit_code, kUsageExitCode);
    // The problem (in the lines, two spaces in, that it goes on in to fit
    // 80 columns), then the usage.
    std::vector<std::string> lines;
    // Undoes the wrapping before anything is counted: "a problem" followed by "  that goes on"
    // becomes the one entry "a problem that goes on". An indented first line starts an entry of
    // its own, since there is nothing yet to join it to.
    for (const std::string& line : Lines(run.errors)) {
      if (!lines.empty() && line.rfind("  ", 0) == 0) {
        lines.back() += " " + line.substr(2);
      } else {
        lines.push_back(line);
      }
    }
    // Stops the test here, because the next check reads lines[0].
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
    EXPECT_EQ(lines.size(), 2u) << "the problem and the usage: " << run.errors;
    // The cases share one log path, so a log written by one case would also fail those after it.
    EXPECT_FALSE(std::filesystem::exists(log)) << "nothing was played";
  }
}

TEST(DisplayLogOptions, AnInstantMeansTheSameInEveryForm) {
  const ScratchDirectory scratch;
  std::vector<std::string> logs;
  for (const char* esc_at : {"40.5", "0:40.5", "40.5s", "00000000000040.500"}) {
    SCOPED_TRACE(esc_at);
    const std::string log = scratch.File(std::string("log-") + std::to_string(logs.size()));
    // The fixed seed leaves the spelling of the instant as the only setting that differs between
    // the runs.
    ASSERT_EQ(RunDisplayLog({"--log", log, "--esc-at", esc_at, "--seed", "1234"}).exit_code, 0);
    logs.push_back(ReadWholeFile(log));
    // Empty logs would compare equal and prove nothing.
    ASSERT_FALSE(logs.back().empty());
    EXPECT_EQ(logs.back(), logs.front());
  }
  // Four equal logs would also come from a program that ignored --esc-at, so a run without it must
  // differ.
  const std::string plain = scratch.File("plain");
  ASSERT_EQ(RunDisplayLog({"--log", plain, "--seed", "1234"}).exit_code, 0);
  EXPECT_NE(ReadWholeFile(plain), logs.front()) << "Esc in the wireframe changes the show";
}
}  // namespace
