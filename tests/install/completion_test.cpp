// The installed completions of bash, as bash-completion loads them: Tab after
// a program's name and two dashes gives the options its --help lists, and
// after an option the values it takes. tests/install/complete-line presses
// Tab at the end of a line, as bash would, and gives the lines it makes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/install/installed_tree.h"
#include "tests/support/text_lines.h"

namespace {
namespace fs = std::filesystem;

// The options a --help text lists: its lines from two spaces and a dash in.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  for (const std::string& line : Lines(help)) {
    if (line.rfind("  --", 0) == 0) options.insert(line.substr(2, line.find(' ', 2) - 2));
  }
  return options;
}

class Completion : public testing::Test {
 protected:
  Completion() : tree_(InstallKind::kStaged) {
    for (const char* file : {"shot.png", "notes.txt", "show.mkv", "show.txt"})
      std::ofstream(scratch_.Path() / file) << file;
    fs::create_directories(scratch_.Path() / "shots");
  }

  // The lines Tab makes of `line`, in the scratch directory.
  std::set<std::string> Complete(const std::string& line) {
    const std::string program = line.substr(0, line.find(' '));
    const fs::path script = tree_.Prefix() / "share/bash-completion/completions" / program;
    EXPECT_TRUE(fs::exists(script)) << script;
    const ProgramRun run = RunToEnd(
        {(fs::path(TestSetting("DEMO_SOURCE_DIR")) / "tests/install/complete-line").string(),
         script.string(), line},
        {{"PATH", (tree_.Prefix() / "bin").string() + ":/usr/bin:/bin"}}, scratch_.Path());
    EXPECT_EQ(run.exit_code, 0) << line << ": " << run.err;
    EXPECT_EQ(run.err, "") << line;
    const std::vector<std::string> lines = Lines(run.out);
    return {lines.begin(), lines.end()};
  }

  InstalledTree tree_;
  ScratchDirectory scratch_;
};

TEST_F(Completion, TwoDashesGiveTheOptionsTheHelpLists) {
  for (const char* program : {"demo", "demo-capture"}) {
    const ProgramRun help = RunToEnd({tree_.Program(program).string(), "--help"}, {}, "/");
    ASSERT_EQ(help.exit_code, 0) << program;
    std::set<std::string> expected;
    for (const std::string& option : HelpOptions(help.out))
      expected.insert(std::string(program) + " " + option);
    EXPECT_FALSE(expected.empty()) << program;
    EXPECT_EQ(Complete(std::string(program) + " --"), expected) << program;
  }
}

TEST_F(Completion, AnOptionsValueIsCompletedAsItIsWritten) {
  struct Case {
    std::string line;
    std::set<std::string> lines;
  };
  const Case cases[] = {
      {"demo --pi", {"demo --pictures"}},
      {"demo --full", {"demo --fullscreen"}},
      {"demo --pictures s", {"demo --pictures shots"}},
      {"demo --start e", {"demo --start end"}},
      {"demo-capture --pictures=s", {"demo-capture --pictures=shots"}},
      {"demo-capture --video s", {"demo-capture --video show.mkv", "demo-capture --video shots"}},
      {"demo-capture --shot ", {"demo-capture --shot end:"}},
      {"demo-capture --shot 12:s",
       {"demo-capture --shot 12:shot.png", "demo-capture --shot 12:shots/"}},
      {"demo-capture --shot 1:23.5:sh",
       {"demo-capture --shot 1:23.5:shot.png", "demo-capture --shot 1:23.5:shots/"}},
      {"demo-capture --shot end:n", {}},
      {"demo-capture --to e", {"demo-capture --to end"}},
      {"demo-capture --fps 30", {"demo-capture --fps 30", "demo-capture --fps 30000/1001"}},
      {"demo-capture --size 1920", {"demo-capture --size 1920x1080"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Complete(c.line), c.lines) << c.line;
}
}  // namespace
