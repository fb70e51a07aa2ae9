#include "tools/capture/interruption.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/capture/write_all.h"

namespace {
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
// A shell's exit code for a program ended by a signal.
constexpr int kSignalExitBase = 128;

// The handler's state. It is only changed with the signals held off on the
// main thread, which is the only thread that takes them, so the handler never
// sees it half-changed.
std::vector<char*> temporary_files;
// A fixed array: the handler reads it while the main thread may be changing
// nothing else, and it never allocates.
constexpr int kMostChildProcesses = 64;
pid_t child_processes[kMostChildProcesses];
int child_process_count = 0;
bool clear_progress_line = false;

sigset_t InterruptionSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : kSignals)
    sigaddset(&signals, signal);
  return signals;
}

void WriteText(const char* text) {
  WriteAll(STDERR_FILENO, text, std::strlen(text));
}

// Only async-signal-safe calls from here on.
void OnInterruption(int signal) {
  for (int i = 0; i < child_process_count; ++i)
    kill(child_processes[i], SIGKILL);
  for (int i = 0; i < child_process_count; ++i) {
    while (waitpid(child_processes[i], nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (char* path : temporary_files)
    unlink(path);
  if (clear_progress_line) WriteText("\r\033[K");
  const char* name = signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
  WriteText("demo-capture: interrupted by ");
  WriteText(name);
  WriteText("; nothing was written\n");
  _exit(kSignalExitBase + signal);
}
}  // namespace

void CatchInterruptions(bool progress_line) {
  clear_progress_line = progress_line;
  for (int signal : kSignals) {
    struct sigaction action = {};
    action.sa_handler = OnInterruption;
    sigemptyset(&action.sa_mask);
    for (int other : kSignals)
      sigaddset(&action.sa_mask, other);
    struct sigaction before = {};
    sigaction(signal, nullptr, &before);
    if (before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void AddTemporaryFile(const std::string& path) {
  temporary_files.push_back(strdup(path.c_str()));
}

void ForgetTemporaryFile(const std::string& path) {
  for (auto at = temporary_files.begin(); at != temporary_files.end(); ++at) {
    if (path == *at) {
      std::free(*at);
      temporary_files.erase(at);
      return;
    }
  }
}

void ForgetTemporaryFiles() {
  for (char* path : temporary_files)
    std::free(path);
  temporary_files.clear();
}

bool AddChildProcess(pid_t process) {
  if (child_process_count == kMostChildProcesses) return false;
  child_processes[child_process_count++] = process;
  return true;
}

void ForgetChildProcess(pid_t process) {
  for (int i = 0; i < child_process_count; ++i) {
    if (child_processes[i] == process) {
      child_processes[i] = child_processes[--child_process_count];
      return;
    }
  }
}

InterruptionsHeld::InterruptionsHeld() {
  const sigset_t signals = InterruptionSignals();
  pthread_sigmask(SIG_BLOCK, &signals, &before_);
}

InterruptionsHeld::~InterruptionsHeld() {
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

void BlockInterruptionsHere() {
  const sigset_t signals = InterruptionSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}
