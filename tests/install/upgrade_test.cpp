// A newer package installs over an older one, and removing it leaves
// nothing: dpkg itself at work, in a root of the test's own (dpkg --root),
// with a database of its own, so nothing is installed on the machine.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/install/installed_tree.h"
#include "tests/support/text_lines.h"

namespace {
namespace fs = std::filesystem;

// dpkg on the scratch root: the libraries the package depends on are the
// machine's, not the root's, and the test need not be root.
ProgramRun Dpkg(const fs::path& root, std::vector<std::string> arguments) {
  std::vector<std::string> command = {"dpkg", "--root=" + root.string(), "--force-depends",
                                      "--force-not-root", "--log=" + (root / "dpkg.log").string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return RunToEnd(command, {}, root);
}

std::string InstalledVersion(const fs::path& root) {
  const ProgramRun query = RunToEnd({"dpkg-query", "--admindir=" + (root / "var/lib/dpkg").string(),
                                     "-W", "-f=${Version} ${Status}", "demo"},
                                    {}, root);
  return query.exit_code == 0 ? query.out : "";
}

// The package `from`, as version `version`: unpacked and built again.
fs::path Repacked(const fs::path& from, const std::string& version, const fs::path& directory) {
  const fs::path tree = directory / "tree";
  EXPECT_EQ(RunToEnd({"dpkg-deb", "-R", from.string(), tree.string()}, {}, directory).exit_code, 0);
  const fs::path control = tree / "DEBIAN" / "control";
  std::string text = ReadWholeFile(control.string());
  const size_t at = text.find("\nVersion: ") + 10;
  text.replace(at, text.find('\n', at) - at, version);
  std::ofstream(control) << text;
  const fs::path package = directory / ("demo_" + version + ".deb");
  const ProgramRun build = RunToEnd(
      {"dpkg-deb", "--root-owner-group", "-b", tree.string(), package.string()}, {}, directory);
  EXPECT_EQ(build.exit_code, 0) << build.err;
  return package;
}

// The regular files and links under `root`, but dpkg's own.
std::vector<std::string> FilesUnder(const fs::path& root) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).string();
    if (entry.is_directory() || relative.rfind("var/lib/dpkg/", 0) == 0 || relative == "dpkg.log")
      continue;
    files.push_back(relative);
  }
  return files;
}

TEST(Upgrade, ANewerPackageInstallsOverAnOlderOneAndRemovingItLeavesNothing) {
  const InstalledTree built(InstallKind::kPackage);
  const std::string version = BuildVersion();
  const ScratchDirectory scratch;
  // An older build's package: the same files, a version dpkg orders before.
  const std::string older = version + "~older";
  ASSERT_EQ(RunToEnd({"dpkg", "--compare-versions", older, "lt", version}, {}, "/").exit_code, 0);
  fs::create_directories(scratch.Path() / "old");
  const fs::path old_package = Repacked(built.Package(), older, scratch.Path() / "old");

  const fs::path root = scratch.Path() / "root";
  for (const char* directory :
       {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
    fs::create_directories(root / directory);
  for (const char* file : {"var/lib/dpkg/status", "var/lib/dpkg/available"})
    std::ofstream(root / file);

  const ProgramRun first = Dpkg(root, {"--install", old_package.string()});
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_EQ(InstalledVersion(root), older + " install ok installed");

  const ProgramRun second = Dpkg(root, {"--install", built.Package().string()});
  ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
  EXPECT_NE(second.out.find("over (" + older + ")"), std::string::npos) << second.out;
  EXPECT_EQ(InstalledVersion(root), version + " install ok installed");
  const std::vector<std::string> installed = FilesUnder(root);
  EXPECT_NE(std::find(installed.begin(), installed.end(), "usr/bin/demo"), installed.end());
  EXPECT_EQ(ReadWholeFile((root / "usr/bin/demo").string()),
            ReadWholeFile(built.Program("demo").string()));

  const ProgramRun removed = Dpkg(root, {"--purge", "demo"});
  ASSERT_EQ(removed.exit_code, 0) << removed.out << removed.err;
  EXPECT_EQ(InstalledVersion(root), "");
  EXPECT_EQ(FilesUnder(root), std::vector<std::string>{}) << "left behind";
  EXPECT_FALSE(fs::exists(root / "usr")) << "the package's directories are left behind";
}
}  // namespace
