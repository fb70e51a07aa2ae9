// Runs the real demo-capture program of the build directory and reads what it
// wrote.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/build_directory.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"
#include "tests/support/wait_until.h"

struct CaptureRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs demo-capture with `arguments` in `directory` (the build directory, where
// gfxdata/ is, when empty). `path`, when not empty, replaces PATH for the run.
CaptureRun RunCapture(const std::vector<std::string>& arguments, const std::string& path = "",
                      const std::string& directory = "");

// demo-capture started in the background, with its standard output and error
// kept in files: for runs that are signalled, watched or measured.
class BackgroundCapture {
 public:
  // As RunCapture. `output`, when not -1, is the descriptor given as the
  // program's standard output instead of a file.
  BackgroundCapture(const std::vector<std::string>& arguments, const std::string& path = "",
                    const std::string& directory = "", int output = -1);
  ~BackgroundCapture();  // ends a run not waited for
  BackgroundCapture(const BackgroundCapture&) = delete;
  BackgroundCapture& operator=(const BackgroundCapture&) = delete;

  void Signal(int signal);
  // Waits for the run's end, for at most `deadline_seconds` (then it is
  // ended and the exit code is -1). The exit code of a run ended by a signal
  // it did not catch is 128 + the signal, as a shell gives it.
  CaptureRun Wait(double deadline_seconds = 300);
  // The most memory the run held at once, in kilobytes, once waited for.
  long MaxResidentKilobytes() const { return max_resident_kb_; }

 private:
  std::filesystem::path streams_;
  int pid_ = -1;
  long max_resident_kb_ = 0;
};

// Seconds as the command line takes them, written exactly: whole seconds and
// up to three decimals ("12.345").
std::string SecondsText(long long thousandths);
