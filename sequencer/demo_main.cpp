// The show's program. Until the windowed host machine exists, the show plays
// on the virtual machine: the console text appears in the terminal, and the
// run takes as long as computing it does.
#include "platform/virtual_machine.h"
#include "sequencer/program_frame.h"

int main() {
  VirtualMachine machine;
  machine.EchoConsole(true);
  machine.EchoErrors(true);
  return machine.Run(RunProgram);
}
