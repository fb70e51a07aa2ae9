/*
 * Connects the stepped core to the page's player, which paces the waits, supplies breaks and
 * echoes console text.
 */
#include "platform/web/machine.h"

#include <string>

#include "platform/web/page.h"
#include "platform/web/player.h"

bool WebMachine::TakePendingBreak() {
  // Both sources are asked on every call, and breaks from both at once are reported as one.
  const bool scheduled = SteppedMachine::TakePendingBreak();
  if (player_.TakeBreak()) {
    player_.BreakTaken(Now());
    return true;
  }
  return scheduled;
}

void WebMachine::ConsoleOutput(std::string_view cp437) {
  video_.WriteText(cp437);
  // The number passed along counts this run's console writes from 0.
  player_.EchoConsole(console_writes_++, cp437);
}

void WebMachine::ErrorOutput(std::string_view line) {
  PageErrorLine(std::string(line).c_str());
}

void WebMachine::WaitBegins(TimeUnits until) {
  player_.Pace(*this, until);
}
