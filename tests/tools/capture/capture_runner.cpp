#include "tests/tools/capture/capture_runner.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}
}  // namespace

CaptureRun RunCapture(const std::vector<std::string>& arguments, const std::string& path,
                      const std::string& directory) {
  const ScratchDirectory streams;
  const std::string out = streams.File("stdout"), err = streams.File("stderr");
  const std::filesystem::path build = BuildDirectory();
  std::string command =
      "cd " + ShellQuoted(directory.empty() ? build.string() : directory) + " && ";
  if (!path.empty()) command += "PATH=" + ShellQuoted(path) + " ";
  command += ShellQuoted((build / "demo-capture").string());
  for (const std::string& argument : arguments)
    command += " " + ShellQuoted(argument);
  command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + " </dev/null";
  const int status = std::system(command.c_str());
  CaptureRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadWholeFile(out);
  run.err = ReadWholeFile(err);
  return run;
}

BackgroundCapture::BackgroundCapture(const std::vector<std::string>& arguments,
                                     const std::string& path, const std::string& directory,
                                     int output) {
  char pattern[] = "/tmp/demo-capture-streams-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no directory for the streams");
  streams_ = pattern;
  const std::filesystem::path build = BuildDirectory();
  std::string command =
      "cd " + ShellQuoted(directory.empty() ? build.string() : directory) + " && ";
  if (!path.empty()) command += "PATH=" + ShellQuoted(path) + " ";
  // exec: the process is demo-capture itself, for signals and its memory.
  command += "exec " + ShellQuoted((build / "demo-capture").string());
  for (const std::string& argument : arguments)
    command += " " + ShellQuoted(argument);
  if (output < 0) command += " >" + ShellQuoted((streams_ / "stdout").string());
  command += " 2>" + ShellQuoted((streams_ / "stderr").string()) + " </dev/null";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output >= 0) posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t pid;
  const int failed =
      posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("demo-capture could not be started");
  pid_ = pid;
}

BackgroundCapture::~BackgroundCapture() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(streams_, ignored);
}

void BackgroundCapture::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

CaptureRun BackgroundCapture::Wait(double deadline_seconds) {
  CaptureRun run;
  int status = 0;
  struct rusage usage = {};
  const bool ended =
      WaitUntil([&] { return wait4(pid_, &status, WNOHANG, &usage) == pid_; }, deadline_seconds);
  if (!ended) {
    kill(pid_, SIGKILL);
    wait4(pid_, &status, 0, &usage);
  }
  pid_ = -1;
  max_resident_kb_ = usage.ru_maxrss;
  if (ended && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (ended && WIFSIGNALED(status)) run.exit_code = 128 + WTERMSIG(status);
  run.out = ReadWholeFile((streams_ / "stdout").string());
  run.err = ReadWholeFile((streams_ / "stderr").string());
  return run;
}

std::string SecondsText(long long thousandths) {
  std::string text = std::to_string(thousandths / 1000) + ".";
  const std::string decimals = std::to_string(1000 + thousandths % 1000);
  return text + decimals.substr(1);
}
