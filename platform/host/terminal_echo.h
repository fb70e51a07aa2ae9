// The terminal's echo while the window plays in it. A terminal echoes Ctrl+C
// as "^C" where the cursor is, at the moment it sends the break, while the
// program's own lines come when the program writes them: the two would share
// lines ("^Cdemo: break: ..."), and the show's own "^C" for the same break
// would come again later. So, as mpv does in a terminal, the program takes
// the echo over while it plays in the terminal's foreground: the terminal
// echoes nothing typed into it, and each break is echoed by the program, once,
// in order with everything else it writes. Given back when the window closes,
// and taken again when the program is brought back to the foreground after a
// stop (Ctrl+Z, then fg).
#pragma once

// While one lives, the echo is the program's, when standard output and
// standard error are both the terminal in whose foreground the program runs
// and that terminal echoes and sends breaks; otherwise nothing changes.
class TerminalEcho {
 public:
  TerminalEcho();
  TerminalEcho(const TerminalEcho&) = delete;
  TerminalEcho& operator=(const TerminalEcho&) = delete;
  ~TerminalEcho();  // gives the echo back
};

// Writes "^C" where the terminal's own echo of a break would have gone, when
// the program has the echo; true when it did. A signal handler may call it.
bool EchoBreak();

// Gives the terminal its echo back at once, for a process that ends without
// running its destructors (std::_Exit). A signal handler may call it.
void GiveTheEchoBack();
