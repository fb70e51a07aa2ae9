// Windows: the console's control handler in place of the POSIX signals.
// Ctrl+C and Ctrl+Break typed in the console make a break pending, as SIGINT
// does; a second ends the program at once. Closing the console (and the user
// logging off, the system shutting down) ends it at once, as SIGHUP does.
// The events come on a thread the system starts for each, which may call
// `quit_now` itself. A console whose Ctrl+C its starter turned off
// (a process group of its own) never sends one, as an ignored SIGINT.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/host/terminal_break.h"
#include "platform/pc/console_windows.h"

namespace {
std::atomic<void (*)()> quit_now_handler{nullptr};

void OnControl(ConsoleControl event) {
  void (*quit_now)() = quit_now_handler.load();
  if (event != ConsoleControl::kClose) {
    if (MakeBreakPending() && quit_now != nullptr) quit_now();
    return;
  }
  if (quit_now != nullptr) quit_now();
  // The system ends the program as soon as this returns: the window gets
  // the few seconds it is given to close and end the program with its code.
  Sleep(INFINITE);
}

HANDLE HandleOf(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// True when standard error and standard output are one console, or one file.
bool ErrorsBesideOutput() {
  const HANDLE output = HandleOf(stdout), errors = HandleOf(stderr);
  DWORD mode;
  if (GetConsoleMode(output, &mode) && GetConsoleMode(errors, &mode)) return true;
  BY_HANDLE_FILE_INFORMATION a, b;
  return GetFileInformationByHandle(output, &a) && GetFileInformationByHandle(errors, &b) &&
         a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}
}  // namespace

TerminalBreakCatcher::TerminalBreakCatcher(void (*quit_now)()) {
  ForgetBreaks(ErrorsBesideOutput());
  quit_now_handler.store(quit_now);
  CatchConsoleControl(OnControl);
}

TerminalBreakCatcher::~TerminalBreakCatcher() {
  ReleaseConsoleControl();
  quit_now_handler.store(nullptr);
}
