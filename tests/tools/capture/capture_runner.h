// Runs the real demo-capture program of the build directory and reads what it
// wrote.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"
#include "tests/support/wait_until.h"

// Exit codes of demo-capture, as its --help gives them: a command line it
// refuses (EX_USAGE), and an output it could not make.
inline constexpr int kRefusedExitCode = 64;
inline constexpr int kOutputFailedExitCode = 1;

struct CaptureRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// demo-capture started in the background: for runs that are signalled,
// watched or measured. It reads nothing: its standard input is /dev/null.
class BackgroundCapture {
 public:
  // Runs demo-capture with `arguments` in `directory` (the build directory,
  // where gfxdata/ is, when empty). `path`, when not empty, replaces PATH for
  // the run. `output`, when not -1, is the descriptor given as the program's
  // standard output instead of a pipe the test reads.
  BackgroundCapture(const std::vector<std::string>& arguments, const std::string& path = "",
                    const std::string& directory = "", int output = -1);

  pid_t Pid() const { return process_.Pid(); }
  void Signal(int signal);
  // Waits for the run's end, for at most `deadline_seconds` (then it is
  // ended and the exit code is -1). The exit code of a run ended by a signal
  // it did not catch is 128 + the signal, as a shell gives it.
  CaptureRun Wait(int deadline_seconds = 300);
  // The most memory the run held at once, in kilobytes, once waited for.
  long MaxResidentKilobytes() { return process_.MaxResidentKilobytes(); }

 private:
  ChildProcess process_;
};

// Runs demo-capture as BackgroundCapture does and waits for its end.
CaptureRun RunCapture(const std::vector<std::string>& arguments, const std::string& path = "",
                      const std::string& directory = "");

// Seconds as the command line takes them, written exactly: whole seconds and
// up to three decimals ("12.345").
std::string SecondsText(long long thousandths);
