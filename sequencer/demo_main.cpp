// The show's program: it plays in a window, in real time, and ends with the
// show's exit code.
#include "platform/host_machine.h"
#include "sequencer/program_frame.h"

int main() {
  return RunOnHostMachine(RunProgram);
}
