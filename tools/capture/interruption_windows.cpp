// Windows: the console's control events in place of the signals. The
// system calls the handler on a thread of its own, so the handler's state is
// kept under a lock instead of signals held off: an InterruptionsHeld holds
// the lock, and an event that comes meanwhile is acted on when it ends.
// Ctrl+C and Ctrl+Break end the capture as SIGINT does (exit code 130),
// closing the console as SIGHUP does (129). The Windows build starts no child
// processes (its videos are made on Linux).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc/console_windows.h"
#include "tools/capture/interruption.h"

namespace {
// A shell's exit codes for a program ended by SIGINT and by SIGHUP.
constexpr int kBreakExitCode = 130;
constexpr int kClosedExitCode = 129;

std::recursive_mutex state_mutex;
// Under the lock.
std::vector<std::string> temporary_files;
bool clear_progress_line = false;
bool too_late = false;  // the outputs are being put in place

void OnControl(ConsoleControl event) {
  std::unique_lock lock(state_mutex);
  if (too_late) {
    // Nothing can be stopped now; the program ends by itself. After a close
    // the system ends it once this returns, so this waits for that end.
    lock.unlock();
    if (event == ConsoleControl::kClose) {
      for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
    return;
  }
  for (const std::string& path : temporary_files)
    std::remove(path.c_str());
  if (clear_progress_line) std::fputs("\r\033[K", stderr);
  const char* what = event == ConsoleControl::kCtrlC       ? "by Ctrl+C"
                     : event == ConsoleControl::kCtrlBreak ? "by Ctrl+Break"
                                                           : "as the console closed";
  std::fprintf(stderr, "demo-capture: interrupted %s; nothing was written\n", what);
  std::fflush(stderr);
  std::_Exit(event == ConsoleControl::kClose ? kClosedExitCode : kBreakExitCode);
}
}  // namespace

void CatchInterruptions(bool progress_line) {
  std::lock_guard lock(state_mutex);
  clear_progress_line = progress_line;
  CatchConsoleControl(OnControl);
}

void AddTemporaryFile(const std::string& path) {
  temporary_files.push_back(path);
}

void ForgetTemporaryFile(const std::string& path) {
  std::erase(temporary_files, path);
}

void ForgetTemporaryFiles() {
  temporary_files.clear();
}

InterruptionsHeld::InterruptionsHeld() {
  state_mutex.lock();
}

InterruptionsHeld::~InterruptionsHeld() {
  state_mutex.unlock();
}

void BlockInterruptionsHere() {
  std::lock_guard lock(state_mutex);
  too_late = true;
}
