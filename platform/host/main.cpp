// The show's program: it plays in a window, in real time, and ends with the
// show's exit code.
#include <chrono>
#include <csignal>
#include <cstdio>

#include "platform/host/demo_options.h"
#include "platform/host/run.h"
#include "platform/options/command_line.h"
#include "platform/options/instant_text.h"
#include "platform/pc/picture_search.h"
#include "platform/pc/time_of_day.h"
#include "platform/player/show_timeline.h"
#include "sequencer/program_frame.h"

int main(int argc, char** argv) {
  const ParsedDemoOptions parsed = ParseDemoOptions({argv + 1, argv + argc});
  if (const std::optional<int> code = AnswerWithoutPlaying(parsed)) return *code;
  if (parsed.options.pictures) UsePicturesFrom(*parsed.options.pictures);
  HostRunSettings settings = parsed.options.run;
  if (argc > 0) settings.started_as = argv[0];
  settings.seed = settings.seed.value_or(TimeOfDayAt(std::chrono::system_clock::now()));
  // A start takes the run's timeline: a silent play of its show (a fraction
  // of a second) says how long it is and where its scenes are; the player
  // goes by it from there. Without one, the player works it out when a
  // viewer's key first needs it, and the show starts with the program.
  if (settings.start || settings.start_at_closing_picture)
    settings.timeline = WorkOutTimeline(RunProgram, *settings.seed, KeyLog());
  if (settings.start && *settings.start > settings.timeline->length) {
    const auto [end, start] = InstantTextsApart(settings.timeline->length, *settings.start);
    std::fputs(
        UsageMessage("demo", "--start: the show ends at " + end + ", before " + start).c_str(),
        stderr);
    return kUsageExitCode;
  }
#if defined(SIGPIPE)
  // A closed standard output (`demo | head`) stops the console's copy there,
  // not the program.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  return RunOnHostMachine(RunProgram, settings);
}
