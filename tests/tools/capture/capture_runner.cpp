/*
 * Starts demo-capture as a child process and turns the way it ended into a CaptureRun. The
 * constructor gathers the launch settings and starts the child, and Wait collects its exit code
 * and both output streams. The blocking helper does these two steps in a row on a temporary.
 */
#include "tests/tools/capture/capture_runner.h"

#include <csignal>

namespace {
// A run ended and waited for within this, when the test's own deadline has passed.
constexpr std::chrono::seconds kEndingPatience(60);

ChildStart CaptureStart(const std::vector<std::string>& arguments, const std::string& path,
                        const std::string& directory, int output) {
  const std::filesystem::path build = BuildDirectory();
  ChildStart start;
  start.program = (build / "demo-capture").string();
  start.arguments = arguments;
  if (!path.empty()) start.environment["PATH"] = path;
  start.directory = directory.empty() ? build.string() : directory;
  start.output = output;
  start.no_input = true;
  return start;
}
}  // namespace

BackgroundCapture::BackgroundCapture(const std::vector<std::string>& arguments,
                                     const std::string& path, const std::string& directory,
                                     int output)
    : process_(CaptureStart(arguments, path, directory, output)) {}

void BackgroundCapture::Signal(int signal) {
  process_.Signal(signal);
}

CaptureRun BackgroundCapture::Wait(int deadline_seconds) {
  CaptureRun run;
  std::optional<int> code = process_.WaitForExit(std::chrono::seconds(deadline_seconds));
  // No value means the deadline passed: the run is killed and exit_code keeps its initial -1. A
  // negative value encodes a signal n as -1 - n, so SIGINT (2) arrives as -3 and becomes 128 + 2 =
  // 130.
  if (!code) {
    process_.Signal(SIGKILL);
    process_.WaitForExit(kEndingPatience);
  } else {
    // A signal the program did not catch, as a shell reports it.
    run.exit_code = *code >= 0 ? *code : 128 + (-1 - *code);
  }
  run.out = process_.Output();
  run.err = process_.Errors();
  return run;
}

CaptureRun RunCapture(const std::vector<std::string>& arguments, const std::string& path,
                      const std::string& directory) {
  return BackgroundCapture(arguments, path, directory).Wait();
}

std::string SecondsText(long long thousandths) {
  std::string text = std::to_string(thousandths / 1000) + ".";
  // Adding 1000 keeps the leading zeros, and substr drops the added 1: 12005 gives "12." and
  // "1005", so "12.005". Expects zero or more.
  const std::string decimals = std::to_string(1000 + thousandths % 1000);
  return text + decimals.substr(1);
}
