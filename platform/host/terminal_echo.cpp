#include "platform/host/terminal_echo.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
// Touched from signal handlers, so lock-free; `saved` is written before
// `taken` is set and read only while it is.
std::atomic<bool> taken{false};
static_assert(std::atomic<bool>::is_always_lock_free);
termios saved;
struct sigaction previous_continue;
bool continue_caught = false;

constexpr char kEchoedBreak[] = "^C";

bool SameFile(int a, int b) {
  struct stat first, second;
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// A background job that sets the terminal is stopped by it (SIGTTOU), so
// only the foreground's program touches it.
bool InTheForeground() {
  return tcgetpgrp(STDERR_FILENO) == getpgrp();
}

// The terminal's settings without its echo, from `settings`.
void SetWithoutEcho(termios settings) {
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDERR_FILENO, TCSANOW, &settings);
}

// Back in the foreground after a stop: the shell has put its own settings
// back meanwhile, echo and all.
extern "C" void OnContinue(int) {
  const int saved_errno = errno;
  termios now;
  if (taken.load() && InTheForeground() && tcgetattr(STDERR_FILENO, &now) == 0 &&
      (now.c_lflag & ECHO) != 0)
    SetWithoutEcho(now);
  errno = saved_errno;
}
}  // namespace

TerminalEcho::TerminalEcho() {
  if (!isatty(STDERR_FILENO) || !SameFile(STDOUT_FILENO, STDERR_FILENO) || !InTheForeground())
    return;
  if (tcgetattr(STDERR_FILENO, &saved) != 0) return;
  // A terminal that echoes nothing, or sends no break for Ctrl+C, is left as it is.
  if ((saved.c_lflag & ECHO) == 0 || (saved.c_lflag & ISIG) == 0) return;
  struct sigaction action = {};
  action.sa_handler = OnContinue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  continue_caught = sigaction(SIGCONT, &action, &previous_continue) == 0;
  taken.store(true);
  SetWithoutEcho(saved);
}

TerminalEcho::~TerminalEcho() {
  GiveTheEchoBack();
  if (continue_caught) sigaction(SIGCONT, &previous_continue, nullptr);
  continue_caught = false;
}

bool EchoBreak() {
  if (!taken.load()) return false;
  const ssize_t written = write(STDERR_FILENO, kEchoedBreak, sizeof(kEchoedBreak) - 1);
  return written == static_cast<ssize_t>(sizeof(kEchoedBreak) - 1);
}

void GiveTheEchoBack() {
  if (!taken.exchange(false)) return;
  // In the background the shell has its own settings back already.
  if (InTheForeground()) tcsetattr(STDERR_FILENO, TCSANOW, &saved);
}
#else
// A Windows console echoes no Ctrl+C of its own.
TerminalEcho::TerminalEcho() = default;
TerminalEcho::~TerminalEcho() = default;
bool EchoBreak() {
  return false;
}
void GiveTheEchoBack() {}
#endif
