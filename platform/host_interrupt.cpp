#include "platform/host_interrupt.h"

#include <atomic>
#include <csignal>

namespace {
// Set from the signal handler, so it must be lock-free.
std::atomic<bool> terminal_break{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void NoteTerminalBreak(int) {
  terminal_break.store(true);
}

#if !defined(_WIN32)
struct sigaction previous_action;
#else
void (*previous_handler)(int) = SIG_DFL;
#endif
}  // namespace

TerminalBreakCatcher::TerminalBreakCatcher() {
  terminal_break.store(false);
#if !defined(_WIN32)
  struct sigaction action = {};
  action.sa_handler = NoteTerminalBreak;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a read or wait interrupted by it goes on
  sigaction(SIGINT, &action, &previous_action);
#else
  previous_handler = std::signal(SIGINT, NoteTerminalBreak);
#endif
}

TerminalBreakCatcher::~TerminalBreakCatcher() {
#if !defined(_WIN32)
  sigaction(SIGINT, &previous_action, nullptr);
#else
  std::signal(SIGINT, previous_handler);
#endif
}

bool TakeTerminalBreak() {
  return terminal_break.exchange(false);
}
