// The show's program in a web page: it plays as soon as the page has loaded.
#include "platform/web/run.h"
#include "sequencer/program_frame.h"

int main() {
  PlayOnWebMachine(RunProgram);
  return 0;
}
