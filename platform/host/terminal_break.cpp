#include "platform/host/terminal_break.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/host/terminal_echo.h"
#include "platform/pc/console_copy.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {
// Touched from signal handlers, so they must be lock-free.
std::atomic<bool> break_pending{false};
std::atomic<int> breaks_made{0};
// Whether the program echoed the latest break on the terminal itself.
std::atomic<bool> break_echoed{false};
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);
// Whether standard error goes where the console's copy goes, set before any
// handler is installed.
std::atomic<bool> errors_beside_console{false};

#if !defined(_WIN32)
bool SameFile(int a, int b) {
  struct stat first, second;
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

void WriteErrors(const char* text, size_t size) {
  // write(), unlike stdio, may be called from a signal handler.
  const ssize_t written = write(STDERR_FILENO, text, size);
  (void)written;  // nothing to be done about a terminal that takes no text
}
#else
void WriteErrors(const char* text, size_t size) {
  std::fwrite(text, 1, size, stderr);
}
#endif

void WriteBreakNotice(bool after_echo) {
  // "Looking for GUS ..." (or the break's own "^C"), then the notice on a
  // line of its own.
  if (after_echo || (errors_beside_console.load() && StandardOutputLineOpen())) {
    WriteErrors("\n", 1);
    if (errors_beside_console.load()) StandardOutputLineEnded();
  }
  WriteErrors(kBreakNotice, sizeof(kBreakNotice) - 1);
}

// True for a second break.
bool NoteBreak() {
  break_pending.store(true);
  // The terminal sees "^C" at once, as it would have echoed it.
  const bool echoed = EchoBreak();
  break_echoed.store(echoed);
  if (breaks_made.fetch_add(1) == 0) {
    WriteBreakNotice(echoed);
    return false;
  }
  return true;
}

#if !defined(_WIN32)
constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = static_cast<int>(std::size(kCaughtSignals));

// The signal handlers cannot wake the window themselves (SDL's event queue
// takes a lock), so they write a byte into a pipe, and a thread of the
// catcher's own, which sleeps reading it, passes the request on.
constexpr char kQuitByte = 'q';
constexpr char kStopByte = 's';
int quit_pipe[2] = {-1, -1};
struct sigaction previous_actions[kSignalCount];
bool caught[kSignalCount];

extern "C" void OnSignal(int signal) {
  const int saved_errno = errno;
  if (signal != SIGINT || NoteBreak()) {
    const ssize_t written = write(quit_pipe[1], &kQuitByte, 1);
    (void)written;  // a full pipe already holds a request
  }
  errno = saved_errno;
}

std::thread quit_thread;
#endif
}  // namespace

// Windows has a catcher of its own: the console's control handler
// (terminal_break_windows.cpp).
#if !defined(_WIN32)
TerminalBreakCatcher::TerminalBreakCatcher(void (*quit_now)()) {
  ForgetBreaks(SameFile(STDOUT_FILENO, STDERR_FILENO));
  if (pipe(quit_pipe) == 0) {
    for (int fd : quit_pipe)
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(quit_pipe[1], F_SETFL, O_NONBLOCK);  // a handler never waits on it
  }
  quit_thread = std::thread([quit_now, fd = quit_pipe[0]] {
    for (;;) {
      char byte = 0;
      const ssize_t count = read(fd, &byte, 1);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0 || byte == kStopByte) return;
      quit_now();
    }
  });
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or wait interrupted by it goes on
    sigaction(kCaughtSignals[i], nullptr, &previous_actions[i]);
    caught[i] = previous_actions[i].sa_handler != SIG_IGN;
    if (caught[i]) sigaction(kCaughtSignals[i], &action, nullptr);
  }
}

TerminalBreakCatcher::~TerminalBreakCatcher() {
  for (int i = 0; i < kSignalCount; ++i) {
    if (caught[i]) sigaction(kCaughtSignals[i], &previous_actions[i], nullptr);
  }
  if (write(quit_pipe[1], &kStopByte, 1) != 1) {
    // The end of the pipe stops the thread as well.
    close(quit_pipe[1]);
    quit_pipe[1] = -1;
  }
  quit_thread.join();
  for (int& fd : quit_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}
#endif

void ForgetBreaks(bool errors_beside_console_copy) {
  break_pending.store(false);
  breaks_made.store(0);
  break_echoed.store(false);
  errors_beside_console.store(errors_beside_console_copy);
}

bool MakeBreakPending() {
  return NoteBreak();
}

bool TakePendingBreak() {
  return break_pending.exchange(false);
}

bool QuitByBreak() {
  return breaks_made.load() > 1;
}

bool BreakEchoed() {
  return break_echoed.load();
}
