// The show's program: it plays in a window, in real time, and ends with the
// show's exit code.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/host/run.h"
#include "platform/pc/command_line.h"
#include "platform/pc/instant_text.h"
#include "sequencer/program_frame.h"

namespace {
int Refuse(const std::string& problem) {
  std::fprintf(stderr, "demo: %s (see --help)\n", problem.c_str());
  return kUsageExitCode;
}
}  // namespace

int main(int argc, char** argv) {
#if defined(SIGPIPE)
  // A closed standard output (`demo | head`) stops the console's copy there,
  // not the program.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  HostRunSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if ((argument == "--start" || argument == "--seed") && i + 1 < argc) {
      const std::string_view value = argv[++i];
      if (argument == "--start") {
        Instant start;
        if (const std::string problem = ParseInstant(value, &start); !problem.empty())
          return Refuse("--start: " + Quoted(value) + " " + problem);
        settings.start_at_closing_picture = start.at_end;
        settings.start = start.time;
      } else {
        uint32_t seed;
        if (const std::string problem = ParseSeed(value, &seed); !problem.empty())
          return Refuse("--seed: " + Quoted(value) + " " + problem);
        settings.seed = seed;
      }
      continue;
    }
    return Refuse("unknown option " + Quoted(argument));
  }
  return RunOnHostMachine(RunProgram, settings);
}
