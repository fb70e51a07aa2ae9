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
    // The show answers with "^C" and a line end, which the terminal shows
    // already when the break was echoed there as it came.
    if (BreakEchoed()) writes_kept_off_the_terminal_ = kBreakAnswerWrites;
    return true;
  }
  return scheduled;
}

void HostMachine::ConsoleOutput(std::string_view cp437) {
  video_.WriteText(cp437);
  const int64_t index = console_writes_++;
  if (writes_kept_off_the_terminal_ > 0) {
    --writes_kept_off_the_terminal_;
    return;
  }
  player_.EchoConsole(index, cp437);
}

void HostMachine::ErrorOutput(std::string_view line) {
  player_.ShowError(line);
  if (!MissingPictureLine().empty())
    player_.ShowError(std::string(kHostWindowTitle) + ": " + MissingPictureLine());
}
