// An installation of the build, made as a user or a packager makes one but
// inside a scratch directory: staged with `cmake --install` and DESTDIR, or
// made into the Debian package with cpack and unpacked with `dpkg-deb -x`.
// Nothing is installed on the machine running the tests.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

enum class InstallKind { kStaged, kPackage };

// Runs `command` in `directory` with the test's environment changed by
// `environment` (an empty value removes a variable), up to its end.
ProgramRun RunToEnd(const std::vector<std::string>& command,
                    const std::map<std::string, std::string>& environment,
                    const std::filesystem::path& directory);

class InstalledTree {
 public:
  // Installs the build; throws when the installation fails, with what the
  // installing tool said.
  explicit InstalledTree(InstallKind kind);

  // Where the files are: the DESTDIR or the unpacked package.
  const std::filesystem::path& Root() const { return root_; }
  // The installation's prefix inside Root(): usr/local, or usr for the package.
  std::filesystem::path Prefix() const { return root_ / prefix_; }
  std::filesystem::path Program(const std::string& name) const { return Prefix() / "bin" / name; }
  // The package file, for the package.
  const std::filesystem::path& Package() const { return package_; }

 private:
  ScratchDirectory scratch_;
  std::filesystem::path root_;
  std::string prefix_;
  std::filesystem::path package_;
};

// The printable name of each kind, for parameterised tests.
std::string KindName(InstallKind kind);

// The version the build worked out last, which its programs and its package
// carry ("1.0.0~12.g1a2b3c4").
std::string BuildVersion();

// The value of the environment variable `name` that ctest sets for these tests.
std::string TestSetting(const char* name);
