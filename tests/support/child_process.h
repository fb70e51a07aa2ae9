// A program started by a test, with its standard output and error captured as
// they come, each piece stamped with the time it arrived.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using TestClock = std::chrono::steady_clock;

struct OutputPiece {
  TestClock::time_point arrived;
  std::string text;
};

// Where a child's standard error goes: a pipe of its own (Errors()), or the
// pipe of its standard output (Output()), as a terminal shows the two.
enum class ErrorStream { kOwn, kWithOutput };

class ChildProcess {
 public:
  // Starts `program` in the current directory with the test's environment,
  // changed by `environment` (an empty value removes the variable). With
  // `output_lines`, standard output is read up to that many lines and then
  // closed, as `program | head -N` does.
  ChildProcess(const std::string& program, const std::map<std::string, std::string>& environment,
               std::optional<int> output_lines = std::nullopt,
               ErrorStream errors = ErrorStream::kOwn);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // kills the program if it still runs

  pid_t Pid() const { return pid_; }
  TestClock::time_point Started() const { return started_; }
  void Signal(int signal);

  // Waits until standard output holds `text` (true), or the program has
  // ended or `patience` has passed without it (false).
  bool WaitForOutput(const std::string& text, std::chrono::seconds patience);
  // The same for standard error.
  bool WaitForErrors(const std::string& text, std::chrono::seconds patience);
  // Waits for the program to end; its exit code, or -1 - signal when a signal
  // ended it, or nullopt when `patience` passed first.
  std::optional<int> WaitForExit(std::chrono::seconds patience);

  std::string Output();
  std::string Errors();
  std::vector<OutputPiece> OutputPieces();

 private:
  void Read(int fd, std::vector<OutputPiece>* pieces, std::optional<int> lines);
  bool WaitFor(const std::vector<OutputPiece>& pieces, const std::string& text,
               std::chrono::seconds patience);

  pid_t pid_ = -1;
  TestClock::time_point started_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<OutputPiece> output_, errors_;
  int out_open_ = 2;  // how many of the two pipes are still open
  std::optional<int> exit_code_;
  std::thread out_reader_, error_reader_, waiter_;
};
