// A program started by a test, with its standard output and error captured as
// they come, each piece stamped with the time it arrived.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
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

// How a child is started.
struct ChildStart {
  std::string program;
  std::vector<std::string> arguments;  // after the program's name
  // The test's environment, changed by these (an empty value removes the variable).
  std::map<std::string, std::string> environment;
  std::string directory;  // where it runs; the current directory when empty
  // Standard output is read up to that many lines and then closed, as
  // `program | head -N` does.
  std::optional<int> output_lines;
  // A descriptor given to the program as its standard output instead of the
  // pipe the test reads (Output() is then empty).
  int output = -1;
  // Standard input is /dev/null rather than the test's.
  bool no_input = false;
  ErrorStream errors = ErrorStream::kOwn;
};

class ChildProcess {
 public:
  // Starts `program`, without arguments, in the current directory with the
  // test's environment changed by `environment`, reading up to
  // `output_lines` of its standard output.
  ChildProcess(const std::string& program, const std::map<std::string, std::string>& environment,
               std::optional<int> output_lines = std::nullopt);
  explicit ChildProcess(const ChildStart& start);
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

  // The most memory the program held at once, in kilobytes, once it has ended.
  long MaxResidentKilobytes();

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
  long max_resident_kb_ = 0;
  std::thread out_reader_, error_reader_, waiter_;
};

// What a program run to its end did.
struct ProgramRun {
  std::optional<int> exit_code;  // as WaitForExit gives it; nullopt when it did not end in time
  std::string out, err;
};
// Starts the program and waits up to `patience` for its end.
ProgramRun RunToEnd(const ChildStart& start, std::chrono::seconds patience);
