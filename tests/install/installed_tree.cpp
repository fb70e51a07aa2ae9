/*
 * Makes a build's installation in a scratch directory by running outside tools, and offers the
 * helpers the install tests share. The constructor takes its tool paths from ctest's variables and
 * sends each command through a checked runner, so a failing tool ends construction with an
 * exception. That runner and the tests both go through one function that finds the program and
 * starts it under a common time limit.
 */
#include "tests/install/installed_tree.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {
// Installing, packing and playing the show unpaced each take seconds.
constexpr auto kPatience = std::chrono::seconds(300);

void MustRun(const std::vector<std::string>& command,
             const std::map<std::string, std::string>& environment) {
  const ProgramRun run = RunToEnd(command, environment, BuildDirectory());
  // An absent exit code also compares unequal to 0, so such a run throws too.
  if (run.exit_code != 0) throw std::runtime_error(command[0] + " failed: " + run.out + run.err);
}
}  // namespace

ProgramRun RunToEnd(const std::vector<std::string>& command,
                    const std::map<std::string, std::string>& environment,
                    const fs::path& directory) {
  std::vector<std::string> resolved = command;
  // A bare name is looked for on PATH, as a shell would.
  if (resolved.at(0).find('/') == std::string::npos) {
    resolved[0] = ProgramOnPath(resolved[0]);
    // The message uses `command[0]` because `resolved[0]` is now empty.
    if (resolved[0].empty()) throw std::runtime_error(command[0] + " is not on PATH");
  }
  ChildStart start;
  start.program = resolved[0];
  start.arguments.assign(resolved.begin() + 1, resolved.end());
  start.environment = environment;
  start.directory = directory.string();
  return RunToEnd(start, kPatience);
}

std::string BuildVersion() {
  // The version as a C++ string literal on a line of its own.
  const std::string literal =
      ReadWholeFile((BuildDirectory() / "version/program_version.inc").string());
  const size_t open = literal.find('"'), close = literal.rfind('"');
  // A lone quote gives close == open and is refused; an empty literal passes and yields "". For
  // "1.0" in quotes at 0 and 4, the result is substr(1, 3).
  if (open == std::string::npos || close <= open)
    throw std::runtime_error("the build has no version");
  return literal.substr(open + 1, close - open - 1);
}

std::string TestSetting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) throw std::runtime_error(std::string(name) + " is not set (run by ctest)");
  return value;
}

InstalledTree::InstalledTree(InstallKind kind) {
  if (kind == InstallKind::kStaged) {
    root_ = scratch_.Path() / "destdir";
    // Kept without a leading slash: joining an absolute path to `root_` would discard `root_`.
    prefix_ = "usr/local";
    MustRun({TestSetting("DEMO_CMAKE"), "--install", BuildDirectory().string(), "--prefix",
             "/" + prefix_},
            {{"DESTDIR", root_.string()}});
    return;
  }
  const fs::path packages = scratch_.Path() / "packages";
  MustRun({TestSetting("DEMO_CPACK"), "-G", "DEB", "--config",
           (BuildDirectory() / "CPackConfig.cmake").string(), "-B", packages.string()},
          {});
  for (const fs::directory_entry& entry : fs::directory_iterator(packages)) {
    // Only the top level is searched, and with several packages the last one visited wins.
    if (entry.path().extension() == ".deb") package_ = entry.path();
  }
  if (package_.empty()) throw std::runtime_error("cpack made no .deb in " + packages.string());
  root_ = scratch_.Path() / "unpacked";
  prefix_ = "usr";
  MustRun({"dpkg-deb", "-x", package_.string(), root_.string()}, {});
}

std::string KindName(InstallKind kind) {
  // GoogleTest puts these into test names, so they must be unique and free of spaces and
  // punctuation.
  return kind == InstallKind::kStaged ? "Staged" : "Package";
}
