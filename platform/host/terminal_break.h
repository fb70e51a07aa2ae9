// Breaks and the signals of the terminal while the window is open. Ctrl+C in
// the terminal (SIGINT), like Ctrl+C or Ctrl+Break in the window, makes a
// break pending, as Ctrl-Break was on the PC: the show acts on it at its next
// line of text, which once the pictures have begun is the closing line. The
// first break says so on standard error; a second break, SIGTERM or SIGHUP
// end the program at once, as closing the window does.
#pragma once

// The line the first break writes on standard error, within 80 columns. When
// standard error is where the console's copy goes (a terminal) and the copy
// stops in the middle of a line, or the break's "^C" was echoed there, the
// line is ended first.
inline constexpr char kBreakNotice[] =
    "demo: break: the show ends at its next line of text; Ctrl+C again quits now\n";

// While one lives, SIGINT, SIGTERM and SIGHUP are caught as above, except a
// signal that was ignored when it was made (under nohup, or in a background
// job of a script), which stays ignored. `quit_now` is called on a thread of
// the catcher's own when the program is to end at once. Its destructor puts
// back the handlers that were there before, with their flags.
class TerminalBreakCatcher {
 public:
  explicit TerminalBreakCatcher(void (*quit_now)());
  TerminalBreakCatcher(const TerminalBreakCatcher&) = delete;
  TerminalBreakCatcher& operator=(const TerminalBreakCatcher&) = delete;
  ~TerminalBreakCatcher();
};

// For a new catcher, before it catches anything: no break made yet, and
// whether standard error goes where the console's copy goes (a terminal).
void ForgetBreaks(bool errors_beside_console_copy);

// A break from the window's keyboard. Returns true when it is a second break,
// which is to end the program at once.
bool MakeBreakPending();

// True once for each pending break (or several close together) since the
// last call.
bool TakePendingBreak();

// True when the program is to end at once because of a second break, not
// because of SIGTERM, SIGHUP or the window closed.
bool QuitByBreak();

// True when the latest break was echoed on the terminal as it came
// (terminal_echo.h): the terminal shows its "^C" already.
bool BreakEchoed();
