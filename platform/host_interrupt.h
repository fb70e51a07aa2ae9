// Ctrl+C typed in the terminal (SIGINT): a break made pending, as Ctrl-Break
// was on the PC, instead of the end of the process.
#pragma once

// While one lives, SIGINT makes a break pending. Its destructor puts back the
// handler that was there before, with its flags, so the terminal's own
// behaviour is as it was found.
class TerminalBreakCatcher {
 public:
  TerminalBreakCatcher();
  TerminalBreakCatcher(const TerminalBreakCatcher&) = delete;
  TerminalBreakCatcher& operator=(const TerminalBreakCatcher&) = delete;
  ~TerminalBreakCatcher();
};

// True once for each SIGINT (or several close together) since the last call.
bool TakeTerminalBreak();
