// The show's program: it plays in a window, in real time, and ends with the
// show's exit code.
#include <csignal>

#include "platform/host/demo_options.h"
#include "platform/host/run.h"
#include "sequencer/program_frame.h"

int main(int argc, char** argv) {
  const ParsedDemoOptions parsed = ParseDemoOptions({argv + 1, argv + argc});
  if (const std::optional<int> code = AnswerWithoutPlaying(parsed)) return *code;
#if defined(SIGPIPE)
  // A closed standard output (`demo | head`) stops the console's copy there,
  // not the program.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  return RunOnHostMachine(RunProgram, parsed.options.run);
}
