// The build's version from git (packaging/version_from_git.cmake), worked out
// in a repository of the test's own as it grows: commits before the first
// release, the release's tag, commits after it, the next version begun, its
// release. Each version names the commits since the last release and the
// commit, and Debian orders each after the one before, so that a newer build
// installs over an older one.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/install/installed_tree.h"
#include "tests/support/text_lines.h"

namespace {
namespace fs = std::filesystem;

class BuildVersionTest : public testing::Test {
 protected:
  // git in the test's repository, with its commits at fixed times.
  std::string Git(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {"git",
                                        "-C",
                                        Repository().string(),
                                        "-c",
                                        "user.name=Test",
                                        "-c",
                                        "user.email=test@demo.invalid"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::string date = std::to_string(kFirstCommitTime + commits_ * kDay) + " +0000";
    const ProgramRun run = RunToEnd(
        command, {{"GIT_COMMITTER_DATE", date}, {"GIT_AUTHOR_DATE", date}}, scratch_.Path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return Lines(run.out).empty() ? "" : Lines(run.out)[0];
  }
  // A commit; its short hash.
  std::string Commit() {
    ++commits_;
    std::ofstream(Repository() / "file") << commits_;
    Git({"add", "file"});
    Git({"commit", "-q", "-m", "change " + std::to_string(commits_)});
    return Git({"rev-parse", "--short=7", "HEAD"});
  }
  struct Worked {
    std::string version;
    std::string epoch;
  };
  // What the script works out for the repository with the project at
  // `project_version`.
  Worked Version(const std::string& project_version) {
    const fs::path out = scratch_.Path() / "out";
    fs::create_directories(out);
    const ProgramRun run = RunToEnd(
        {TestSetting("DEMO_CMAKE"), "-DSOURCE_DIR=" + Repository().string(),
         "-DPROJECT_VERSION=" + project_version, "-DOUTPUT_DIR=" + out.string(), "-P",
         (fs::path(TestSetting("DEMO_SOURCE_DIR")) / "packaging/version_from_git.cmake").string()},
        {{"GIT_CEILING_DIRECTORIES", scratch_.Path().string()}}, scratch_.Path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string literal = ReadWholeFile((out / "program_version.inc").string());
    const std::string settings = ReadWholeFile((out / "build_version.cmake").string());
    const size_t epoch_at = settings.find("DEMO_SOURCE_DATE_EPOCH \"") + 24;
    return {literal.substr(1, literal.rfind('"') - 1),
            settings.substr(epoch_at, settings.find('"', epoch_at) - epoch_at)};
  }
  fs::path Repository() const { return scratch_.Path() / "repository"; }

  static constexpr long kFirstCommitTime = 1798675200;  // 2027-01-01
  static constexpr long kDay = 86400;
  ScratchDirectory scratch_;
  int commits_ = 0;
};

TEST_F(BuildVersionTest, EachBuildIsNamedForItsCommitAndOrderedAfterTheOneBefore) {
  fs::create_directories(Repository());
  EXPECT_EQ(Version("1.0.0").version, "1.0.0") << "no git: the project's version";
  Git({"init", "-q"});
  EXPECT_EQ(Version("1.0.0").version, "1.0.0") << "no commit yet";

  std::vector<std::string> versions;
  auto build = [&](const std::string& project, const std::string& expected) {
    const Worked worked = Version(project);
    EXPECT_EQ(worked.version, expected);
    EXPECT_EQ(worked.epoch, std::to_string(kFirstCommitTime + commits_ * kDay))
        << "the last commit's time";
    versions.push_back(worked.version);
  };
  std::string hash = Commit();
  build("1.0.0", "1.0.0~1.g" + hash);
  hash = Commit();
  build("1.0.0", "1.0.0~2.g" + hash);
  Git({"tag", "v1.0.0"});
  build("1.0.0", "1.0.0");
  hash = Commit();
  build("1.0.0", "1.0.0+1.g" + hash);
  Git({"tag", "not-a-release"});  // only vX.Y.Z tags are releases
  for (int i = 2; i <= 10; ++i)
    hash = Commit();
  build("1.0.0", "1.0.0+10.g" + hash);
  hash = Commit();
  build("1.1.0", "1.1.0~11.g" + hash);  // the next version begun
  hash = Commit();
  build("1.1.0", "1.1.0~12.g" + hash);
  Git({"tag", "v1.1.0"});
  build("1.1.0", "1.1.0");

  for (size_t i = 1; i < versions.size(); ++i) {
    const ProgramRun compared =
        RunToEnd({"dpkg", "--compare-versions", versions[i - 1], "lt", versions[i]}, {}, "/");
    EXPECT_EQ(compared.exit_code, 0) << versions[i - 1] << " is not older than " << versions[i];
  }
}
}  // namespace
