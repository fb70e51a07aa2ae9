// demo's command line: the table of its options, which gives its --help text
// (and, from that, its manual page demo(6)), and the reading of it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/run.h"
#include "platform/options/option_table.h"

struct DemoOptions {
  HostRunSettings run;                            // --seed N, --start T, --fullscreen
  std::optional<std::filesystem::path> pictures;  // --pictures DIR
};

using ParsedDemoOptions = ParsedCommandLine<DemoOptions>;

// Reads the arguments after the program's name.
ParsedDemoOptions ParseDemoOptions(const std::vector<std::string_view>& arguments);

// The --help text.
std::string DemoHelp();

// What the program does before the show: prints the problem of a command
// line that cannot be used (one line on standard error), or the --help or
// --version text. Returns the exit code when the program ends there.
std::optional<int> AnswerWithoutPlaying(const ParsedDemoOptions& parsed);
