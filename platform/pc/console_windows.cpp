/*
 * Switches the console's output to UTF-8 until exit, and passes control events to a single
 * handler. That handler is held in an atomic because Windows calls OnControlEvent on a thread of
 * its own.
 */
#include "platform/pc/console_windows.h"

#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
UINT code_page_before = 0;

void PutTheCodePageBack() {
  SetConsoleOutputCP(code_page_before);
}

std::atomic<void (*)(ConsoleControl)> control_handler{nullptr};

BOOL WINAPI OnControlEvent(DWORD event) {
  void (*handler)(ConsoleControl) = control_handler.load();
  // FALSE hands the event on to the next handler in the console's list, at the end of which is the
  // system's default.
  if (handler == nullptr) return FALSE;
  switch (event) {
    case CTRL_C_EVENT:
      handler(ConsoleControl::kCtrlC);
      return TRUE;
    case CTRL_BREAK_EVENT:
      handler(ConsoleControl::kCtrlBreak);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      handler(ConsoleControl::kClose);
      return TRUE;
    default:
      return FALSE;
  }
}
}  // namespace

void ShowUtf8OnTheConsole() {
  static std::once_flag once;
  std::call_once(once, [] {
    DWORD mode;
    const HANDLE output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    // GetConsoleMode fails for a pipe or a file, which tells them from a console; the mode itself
    // is not used.
    if (output == INVALID_HANDLE_VALUE || !GetConsoleMode(output, &mode)) return;
    code_page_before = GetConsoleOutputCP();
    if (code_page_before == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
    // Registered only once the switch has succeeded, so exit restores nothing that was not
    // changed.
    std::atexit(PutTheCodePageBack);
  });
}

void CatchConsoleControl(void (*handler)(ConsoleControl)) {
  // Stored before the registration, so the first event already finds it.
  control_handler.store(handler);
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

void ReleaseConsoleControl() {
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  control_handler.store(nullptr);
}
