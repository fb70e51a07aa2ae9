// The show's program: it plays in a window, in real time, and ends with the
// show's exit code.
#include <csignal>

#include "platform/host/run.h"
#include "sequencer/program_frame.h"

int main() {
#if defined(SIGPIPE)
  // A closed standard output (`demo | head`) stops the console's copy there,
  // not the program.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  return RunOnHostMachine(RunProgram);
}
