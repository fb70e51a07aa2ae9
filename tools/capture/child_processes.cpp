#include "tools/capture/child_processes.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "tools/capture/interruption.h"

extern char** environ;

namespace {
// The exit code of a child that could not become the program it was to run.
constexpr int kCannotRunExitCode = 127;

bool IsExecutableFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// In the child between fork and exec: async-signal-safe calls only. Tells
// the parent through `report` why it could not run, and ends.
[[noreturn]] void RunChild(char* const* argv, int input, const char* directory, pid_t parent,
                           int report) {
  int error = 0;
  if (!EndWithParent(parent)) _exit(kCannotRunExitCode);
  // In a process group of its own: a Ctrl+C in the terminal reaches the
  // capture only, which ends the process itself (ffmpeg would close a short
  // video that looks whole).
  setpgid(0, 0);
  // The capture ignores SIGPIPE; the child starts with it as it is by
  // default. The signals the capture catches are the child's by default
  // before they are let in (the capture's handler is not for it), and those
  // ignored when the capture started (under nohup) stay ignored.
  struct sigaction by_default = {};
  by_default.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &by_default, nullptr);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now = {};
    sigaction(signal, nullptr, &now);
    if (now.sa_handler != SIG_IGN) sigaction(signal, &by_default, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  if (input != STDIN_FILENO && (dup2(input, STDIN_FILENO) < 0 || close(input) != 0)) error = errno;
  // Its standard output is kept off the capture's, which carries the show's
  // console text.
  const int null = error == 0 ? open("/dev/null", O_WRONLY) : -1;
  if (error == 0 && (null < 0 || dup2(null, STDOUT_FILENO) < 0)) error = errno;
  if (null > STDOUT_FILENO) close(null);
  if (error == 0 && directory[0] != '\0' && chdir(directory) != 0) error = errno;
  if (error == 0) {
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    error = errno;
  }
  while (write(report, &error, sizeof error) < 0 && errno == EINTR) {
  }
  _exit(kCannotRunExitCode);
}
}  // namespace

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string_view rest = path;
  for (;;) {
    const size_t colon = rest.find(':');
    // An empty entry of PATH is the current directory.
    const std::string_view entry = rest.substr(0, colon);
    const std::string_view directory = entry.empty() ? std::string_view(".") : entry;
    const std::string candidate = std::string(directory) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return "";
    rest.remove_prefix(colon + 1);
  }
}

bool EndWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before the signal was asked for.
  return getppid() == parent;
}

std::string SpawnProcess(const std::vector<std::string>& arguments, int input, pid_t* process,
                         const std::string& directory) {
  // Everything the child needs is made before the fork: it may not allocate.
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
  const pid_t parent = getpid();
  int failed = 0;
  {
    // The handler knows the process from its start.
    const InterruptionsHeld held;
    *process = fork();
    if (*process == 0) RunChild(argv.data(), input, directory.c_str(), parent, report[1]);
    if (*process < 0) {
      failed = errno;
    } else if (!AddChildProcess(*process)) {
      kill(*process, SIGKILL);
      waitpid(*process, nullptr, 0);
      failed = EAGAIN;
    }
  }
  close(report[1]);
  if (failed == 0) {
    // Nothing comes before the exec closes the pipe; the child's error otherwise.
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == sizeof error) {
      int status;
      ReapProcess(*process, &status);
      failed = error;
    }
  }
  close(report[0]);
  if (failed != 0) {
    *process = -1;
    return std::filesystem::path(arguments[0]).filename().string() +
           " could not be started: " + std::strerror(failed);
  }
  return "";
}

pid_t WaitForAnyChild() {
  // Waited for without being reaped, so that until the handler forgets it,
  // the process it would end is still the child and no other.
  siginfo_t ended = {};
  while (waitid(P_ALL, 0, &ended, WEXITED | WNOWAIT) < 0) {
    if (errno != EINTR) return -1;
  }
  return ended.si_pid;
}

std::string ReapProcess(pid_t process, int* status) {
  siginfo_t ended = {};
  while (waitid(P_PID, static_cast<id_t>(process), &ended, WEXITED | WNOWAIT) < 0 &&
         errno == EINTR) {
  }
  int wait_error = 0;
  {
    const InterruptionsHeld held;
    ForgetChildProcess(process);
    while (waitpid(process, status, 0) < 0) {
      if (errno != EINTR) {
        wait_error = errno;
        break;
      }
    }
  }
  if (wait_error != 0) return std::string("could not be waited for: ") + std::strerror(wait_error);
  return "";
}

std::string ExitProblem(const std::string& what, int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status))
    return what + " failed with exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return what + " was ended by signal " + std::to_string(WTERMSIG(status));
  return what + " stopped";
}
