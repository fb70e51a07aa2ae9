#include "platform/host/machine.h"

#include <string>

#include "platform/host/terminal_break.h"
#include "platform/host/window.h"

HostMachine::HostMachine(HostPlayer& player) : player_(player) {
  SetProgramName(kHostWindowTitle);
}

bool HostMachine::TakePendingBreak() {
  const bool scheduled = SteppedMachine::TakePendingBreak();
  if (::TakePendingBreak()) {
    player_.BreakTaken(Now());
    return true;
  }
  return scheduled;
}

void HostMachine::ConsoleOutput(std::string_view cp437) {
  video_.WriteText(cp437);
  player_.EchoConsole(console_writes_++, cp437);
}

void HostMachine::ErrorOutput(std::string_view line) {
  player_.ShowError(line);
  if (!MissingPictureLine().empty())
    player_.ShowError(std::string(kHostWindowTitle) + ": " + MissingPictureLine());
}
