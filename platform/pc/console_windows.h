// The Windows console of a program, where the POSIX terminal has a character
// set and signals: the code page its text is shown in, and the console's
// control events, which come in place of SIGINT and SIGHUP. Windows only.
#pragma once

// The console's control events, as the programs tell them apart.
enum class ConsoleControl {
  kCtrlC,      // typed in the console
  kCtrlBreak,  // typed in the console
  kClose,      // the console closed, the user logging off, the system shutting down
};

// Shows the UTF-8 written to standard output as UTF-8 when standard output is
// a console, for as long as the program runs; the console's own code page is
// put back when it ends. Does nothing for a pipe or a file, and nothing the
// second time.
void ShowUtf8OnTheConsole();

// Calls `handler` for each control event of the console from now on, on a
// thread the system starts for it, until ReleaseConsoleControl. The handler
// returns as the event is dealt with: after a kClose, the system ends the
// program once the handler returns, or within a few seconds at most.
void CatchConsoleControl(void (*handler)(ConsoleControl));
void ReleaseConsoleControl();
