// Runs the real demo-capture program of the build directory and reads what it
// wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CaptureRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// The build directory, from DEMO_BUILD_DIR; demo-capture and gfxdata/ are there.
std::filesystem::path BuildDirectory();

// Runs demo-capture with `arguments` in `directory` (the build directory, where
// gfxdata/ is, when empty). `path`, when not empty, replaces PATH for the run.
CaptureRun RunCapture(const std::vector<std::string>& arguments, const std::string& path = "",
                      const std::string& directory = "");

// A fresh directory for one test's files, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The absolute path of `name` inside the directory.
  std::string File(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

std::string ReadWholeFile(const std::string& path);

// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// Seconds as the command line takes them, written exactly: whole seconds and
// up to three decimals ("12.345").
std::string SecondsText(long long thousandths);
