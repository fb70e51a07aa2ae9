/*
 * Starts a program with posix_spawn and follows it with three threads: one for each output pipe,
 * and one that reaps the process. They share the captured pieces, the count of open pipes and the
 * exit code under one mutex, and announce each change on one condition variable. The waiting
 * methods test that state again at each change. A run counts as over only when the exit code is in
 * and both pipes are closed, so the output is then complete.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace {
std::string Joined(const std::vector<OutputPiece>& pieces) {
  std::string text;
  for (const OutputPiece& piece : pieces)
    text += piece.text;
  return text;
}
}  // namespace

ChildProcess::ChildProcess(const std::string& program,
                           const std::map<std::string, std::string>& environment,
                           std::optional<int> output_lines)
    : ChildProcess(ChildStart{program, {}, environment, "", output_lines}) {}

ChildProcess::ChildProcess(const ChildStart& start) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    // Splits at the first '=', so "A=b=c" gives the variable A the value "b=c".
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : start.environment) {
    if (value.empty()) {
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables)
    entries.push_back(name + "=" + value);
  // These pointers lead into the strings of `entries`, which must stay unchanged until the spawn.
  std::vector<char*> envp;
  for (std::string& entry : entries)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out_pipe[2], error_pipe[2];
  // Close-on-exec keeps these ends out of other children, whose copies of a write end would hold
  // off the end of the output. The copies that dup2 makes as 1 and 2 do not carry the flag.
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(error_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("no pipe for the child's output");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, start.output >= 0 ? start.output : out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(
      &actions, start.errors == ErrorStream::kOwn ? error_pipe[1] : out_pipe[1], 2);
  if (start.no_input) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The directory changes before the program is executed, so a relative program path is looked up
  // from there.
  if (!start.directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, start.directory.c_str());
  std::vector<char*> argv = {const_cast<char*>(start.program.c_str())};
  for (const std::string& argument : start.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  started_ = TestClock::now();
  const int failed =
      posix_spawn(&pid_, start.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The reader sees the end of a pipe only once no write end is open, so the test's own must go.
  close(out_pipe[1]);
  close(error_pipe[1]);
  if (failed != 0) {
    close(out_pipe[0]);
    close(error_pipe[0]);
    throw std::runtime_error("cannot start " + start.program);
  }
  // The descriptor is captured by value because the array ends with the constructor.
  out_reader_ = std::thread(
      [this, fd = out_pipe[0], lines = start.output_lines] { Read(fd, &output_, lines); });
  error_reader_ = std::thread([this, fd = error_pipe[0]] { Read(fd, &errors_, std::nullopt); });
  waiter_ = std::thread([this] {
    int status = 0;
    struct rusage usage = {};
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    std::lock_guard lock(mutex_);
    // An exit with code 3 gives 3; an end by SIGKILL, signal 9, gives -10.
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1 - WTERMSIG(status);
    max_resident_kb_ = usage.ru_maxrss;
    changed_.notify_all();
  });
}

ChildProcess::~ChildProcess() {
  {
    std::lock_guard lock(mutex_);
    // Once the end is recorded, the process number may belong to another process, so no signal is
    // sent.
    if (!exit_code_) kill(pid_, SIGKILL);
  }
  waiter_.join();
  out_reader_.join();
  error_reader_.join();
}

void ChildProcess::Signal(int signal) {
  std::lock_guard lock(mutex_);
  if (!exit_code_) kill(pid_, signal);
}

// Runs on a reader thread until end of file, a read error or the line limit. The limit is checked
// between reads, so a piece is kept whole: with a limit of 1, a first read of "a\nb\n" keeps both
// lines.
void ChildProcess::Read(int fd, std::vector<OutputPiece>* pieces, std::optional<int> lines) {
  char buffer[4096];
  int lines_read = 0;
  for (;;) {
    // Past its last line, the pipe is closed in the middle of the program's
    // output, as `head` closes it.
    const ssize_t count = lines && lines_read >= *lines ? 0 : read(fd, buffer, sizeof(buffer));
    if (count < 0 && errno == EINTR) continue;
    const TestClock::time_point now = TestClock::now();
    std::lock_guard lock(mutex_);
    if (count <= 0) {
      --out_open_;
      changed_.notify_all();
      break;
    }
    pieces->push_back({now, std::string(buffer, static_cast<size_t>(count))});
    lines_read += static_cast<int>(std::count(buffer, buffer + count, '\n'));
    changed_.notify_all();
  }
  close(fd);
}

bool ChildProcess::WaitFor(const std::vector<OutputPiece>& pieces, const std::string& text,
                           std::chrono::seconds patience) {
  std::unique_lock lock(mutex_);
  bool found = false;
  changed_.wait_for(lock, patience, [&] {
    // The pieces are joined first because a read can end anywhere: "bc" is found across "ab" and
    // "cd".
    found = Joined(pieces).find(text) != std::string::npos;
    return found || (exit_code_ && out_open_ == 0);
  });
  return found;
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::seconds patience) {
  return WaitFor(output_, text, patience);
}

bool ChildProcess::WaitForErrors(const std::string& text, std::chrono::seconds patience) {
  return WaitFor(errors_, text, patience);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::seconds patience) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, patience, [&] { return exit_code_ && out_open_ == 0; });
  // A program that has ended still gives nullopt while a pipe is open, for instance one held by a
  // process it started.
  if (out_open_ != 0) return std::nullopt;
  return exit_code_;
}

long ChildProcess::MaxResidentKilobytes() {
  std::lock_guard lock(mutex_);
  return max_resident_kb_;
}

std::string ChildProcess::Output() {
  std::lock_guard lock(mutex_);
  return Joined(output_);
}

std::string ChildProcess::Errors() {
  std::lock_guard lock(mutex_);
  return Joined(errors_);
}

std::vector<OutputPiece> ChildProcess::OutputPieces() {
  std::lock_guard lock(mutex_);
  return output_;
}

ProgramRun RunToEnd(const ChildStart& start, std::chrono::seconds patience) {
  ChildProcess child(start);
  ProgramRun run;
  run.exit_code = child.WaitForExit(patience);
  // After a timeout this is the output so far; the program is killed when `child` goes out of
  // scope.
  run.out = child.Output();
  run.err = child.Errors();
  return run;
}
