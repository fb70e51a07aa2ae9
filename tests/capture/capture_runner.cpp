/*
 * Runs demo-capture as a child process through the shell and hands back its exit code and both
 * output streams. RunCapture builds one command line, quoting each path and argument, and sends
 * the streams to files in a ScratchDirectory of its own. That directory goes when the function
 * returns, so the files are read into the CaptureRun first. The test's own files belong in a
 * separate ScratchDirectory that the test keeps.
 */
#include "tests/capture/capture_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting closes, adds an escaped quote
      // and opens again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}
}  // namespace

std::filesystem::path BuildDirectory() {
  const char* directory = std::getenv("DEMO_BUILD_DIR");
  if (!directory)
    throw std::runtime_error("DEMO_BUILD_DIR is not set (run the tests through ctest)");
  return directory;
}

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
  // The status is the shell's: a failed cd skips the program and gives a nonzero code too, while
  // -1 means the shell did not exit normally.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadWholeFile(out);
  run.err = ReadWholeFile(err);
  return run;
}

ScratchDirectory::ScratchDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "demo-capture-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so the pattern must be a writable string.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch directory");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code, remove_all reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::File(const std::string& name) const {
  return (path_ / name).string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    lines.push_back(line);
  return lines;
}

std::string SecondsText(long long thousandths) {
  std::string text = std::to_string(thousandths / 1000) + ".";
  // Adding 1000 keeps the leading zeros: 12045 gives "12." and "1045", which without its first
  // digit makes "12.045".
  const std::string decimals = std::to_string(1000 + thousandths % 1000);
  return text + decimals.substr(1);
}
