// The installation, staged and packaged: every file under the prefix in its
// place, and the installed programs at work from an empty directory, with the
// pictures found where the installation keeps them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/install/installed_tree.h"
#include "tests/support/build_directory.h"
#include "tests/support/text_lines.h"

namespace {
namespace fs = std::filesystem;

// The sizes a desktop's icon theme looks in first.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
// No display: a program that went on to open its window would say so and fail.
const std::map<std::string, std::string> kNoDisplay = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};

// The width and height in a PNG file's header, or {0, 0}.
std::pair<int, int> PngSize(const fs::path& file) {
  const std::string bytes = ReadWholeFile(file.string());
  constexpr size_t kWidthAt = 16, kHeaderEnd = 24;
  // The length test comes first because the width and height are read up to byte 23. The name is
  // looked for from byte 1, since a PNG file's first byte is not a letter.
  if (bytes.size() < kHeaderEnd || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // Reads four bytes with the highest first, as PNG stores its numbers: 0, 0, 1, 0 gives 256. The
  // cast to unsigned char keeps bytes from 128 up from counting as negative where char is signed.
  const auto word = [&](size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 4; ++i)
      value = value * 256 + static_cast<unsigned char>(bytes[i]);
    return value;
  };
  return {word(kWidthAt), word(kWidthAt + 4)};
}

// The file names come in whatever order the directory gives them, so callers must not rely on one.
std::vector<std::string> BuildsPictures() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(BuildDirectory() / "gfxdata"))
    names.push_back(entry.path().filename().string());
  return names;
}

// The parameter is the kind of installation; each test makes its own tree from it, so the tests
// share no installed files.
class Installed : public testing::TestWithParam<InstallKind> {};

// The walk starts at the tree's root and not at the prefix, so that a file put beside the prefix
// is met too and reported.
TEST_P(Installed, EveryFileIsUnderThePrefixInItsPlace) {
  const InstalledTree tree(GetParam());
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.Root())) {
    // Directories above a nested prefix would have a relative path beginning with "..", so only
    // what is not a directory is held to the rule.
    if (entry.is_directory()) continue;
    // Compares the paths as text, without following links. With the prefix /r/usr, the file
    // /r/etc/x becomes ../etc/x and fails, while /r/usr/bin/demo becomes bin/demo.
    const fs::path relative = entry.path().lexically_relative(tree.Prefix());
    EXPECT_FALSE(relative.empty() || *relative.begin() == "..")
        << entry.path() << " is outside the prefix";
    files.insert(relative.string());
  }
  const std::string id = TestSetting("DEMO_APP_ID");
  std::vector<std::string> expected = {"bin/demo",
                                       "bin/demo-capture",
                                       "share/applications/" + id + ".desktop",
                                       "share/metainfo/" + id + ".metainfo.xml",
                                       "share/man/man6/demo.6.gz",
                                       "share/man/man1/demo-capture.1.gz",
                                       "share/doc/demo/copyright",
                                       "share/doc/demo/changelog.gz",
                                       "share/doc/demo/README.md",
                                       "share/bash-completion/completions/demo",
                                       "share/bash-completion/completions/demo-capture"};
  const std::vector<std::string> pictures = BuildsPictures();
  // The fixed count keeps the loop below from passing with too few pictures, or none, in the build
  // directory.
  EXPECT_EQ(pictures.size(), 14u);
  for (const std::string& name : pictures) {
    expected.push_back("share/demo/gfxdata/" + name);
    EXPECT_EQ(ReadWholeFile((tree.Prefix() / "share/demo/gfxdata" / name).string()),
              ReadWholeFile((BuildDirectory() / "gfxdata" / name).string()))
        << name;
  }
  for (int size : kIconSizes) {
    const std::string side = std::to_string(size);
    const std::string icon = "share/icons/hicolor/" + side + "x" + side + "/apps/" + id + ".png";
    expected.push_back(icon);
    // The icon's own header must give the size its directory names. A file that is not a PNG gives
    // {0, 0}, which equals none of the sizes.
    EXPECT_EQ(PngSize(tree.Prefix() / icon), std::make_pair(size, size)) << icon;
  }
  for (const std::string& file : expected)
    EXPECT_TRUE(files.count(file)) << file << " is not installed";
  for (const char* program : {"demo", "demo-capture"}) {
    const fs::perms perms = fs::status(tree.Program(program)).permissions();
    // The bit for others is tested because the user who runs the program need be neither the
    // file's owner nor in its group.
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << program;
  }
}

// demo-capture taking the opener and the last graphics frame into `directory`.
std::vector<std::string> ShotCommand(const fs::path& program, const fs::path& directory) {
  return {program.string(), "--quiet",
          "--shot",         "12:" + (directory / "opener.png").string(),
          "--shot",         "end:" + (directory / "end.png").string()};
}

// The same two shots are taken by the installed program in an empty scratch directory and by the
// build's program in the build directory, then compared byte for byte. The empty directory has no
// gfxdata to fall back on, so the installed program has to find its pictures elsewhere.
TEST_P(Installed, TheCaptureGivesTheBuildsShotsFromAnEmptyDirectory) {
  const InstalledTree tree(GetParam());
  const ScratchDirectory elsewhere, reference;
  const ProgramRun run =
      RunToEnd(ShotCommand(tree.Program("demo-capture"), elsewhere.Path()), {}, elsewhere.Path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const ProgramRun built = RunToEnd(
      ShotCommand(BuildDirectory() / "demo-capture", reference.Path()), {}, BuildDirectory());
  ASSERT_EQ(built.exit_code, 0) << built.err;
  for (const char* shot : {"opener.png", "end.png"}) {
    const std::string bytes = ReadWholeFile(elsewhere.File(shot));
    // Two empty results would compare equal, so a shot must first have content.
    EXPECT_FALSE(bytes.empty()) << shot;
    EXPECT_EQ(bytes, ReadWholeFile(reference.File(shot))) << shot;
  }
}

TEST_P(Installed, TheProgramsAnswerHelpAndVersionAndRefuseAnythingElse) {
  const InstalledTree tree(GetParam());
  const std::string version = BuildVersion();
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    int exit_code;
    std::string first_out_line;  // of standard output
    std::string err;             // all of standard error
  };
  // The refusals all expect exit code 64, no first line on standard output and exactly one message
  // on standard error. "1:75" is refused as a time although 1:23.5 is one, and a stray argument is
  // refused even after --help.
  const Case cases[] = {
      {"demo", {"--version"}, 0, "demo " + version, ""},
      {"demo-capture", {"--version"}, 0, "demo-capture " + version, ""},
      {"demo",
       {"--help"},
       0,
       "usage: demo [--start T] [--seed N] [--fullscreen] [--pictures DIR] [--help]",
       ""},
      {"demo",
       {"--pictures", "no-such-directory"},
       64,
       "",
       "demo: --pictures: \"no-such-directory\" is not a directory (see --help)\n"},
      {"demo-capture",
       {"--pictures=bin/demo"},
       64,
       "",
       "demo-capture: --pictures: \"bin/demo\" is not a directory (see --help)\n"},
      {"demo",
       {"--start", "1:75"},
       64,
       "",
       "demo: --start: \"1:75\" is not a time (83.5, 1:23.5, 1m23.5s, end) (see --help)\n"},
      {"demo",
       {"--seed=-1"},
       64,
       "",
       "demo: --seed: \"-1\" is not a whole number from 0 to 8639999 (see --help)\n"},
      {"demo", {"--x"}, 64, "", "demo: unknown option \"--x\" (see --help)\n"},
      {"demo", {"--help", "now"}, 64, "", "demo: unexpected argument \"now\" (see --help)\n"},
      {"demo", {"--version=2"}, 64, "", "demo: --version takes no value (see --help)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> command = {tree.Program(c.program).string()};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun run = RunToEnd(command, kNoDisplay, tree.Root());
    const std::string what = testing::PrintToString(command);
    EXPECT_EQ(run.exit_code, c.exit_code) << what;
    const std::vector<std::string> lines = Lines(run.out);
    // A refused command line may print nothing at all, and then there is no lines[0] to read.
    EXPECT_EQ(lines.empty() ? "" : lines[0], c.first_out_line) << what;
    EXPECT_EQ(run.err, c.err) << what;
  }
}

// The words of `text` with one space between each.
std::string Words(const std::string& text) {
  // Extraction skips any run of blanks and line ends, so texts that differ only in indentation or
  // wrapping become equal: "  --shot   X" gives "--shot X".
  std::string words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;)
    words += (words.empty() ? "" : " ") + word;
  return words;
}

struct HelpRow {
  std::string name;  // "--shot"
  std::string said;  // the row's words: the name, its value and its text
};

// The option rows of a --help text: from a line two spaces and a dash in, on
// through the lines further in.
std::vector<HelpRow> HelpRows(const std::string& help) {
  std::vector<HelpRow> rows;
  bool in_row = false;
  for (const std::string& line : Lines(help)) {
    if (line.rfind("  -", 0) == 0) {
      // The name runs from the dash to the next space: in "  --shot X" that space is at 8, so six
      // characters are taken. Without a space the rest of the line is the name.
      rows.push_back({line.substr(2, line.find(' ', 2) - 2), line});
      in_row = true;
    } else if (in_row && line.rfind("    ", 0) == 0) {
      rows.back().said += " " + line;
    } else {
      // Any other line, a blank one included, closes the row, so that indented text further down
      // is not added to the last option.
      in_row = false;
    }
  }
  for (HelpRow& row : rows)
    row.said = Words(row.said);
  return rows;
}

// The comparison goes both ways: each help row's words must stand together in the page's OPTIONS
// section, and the two sets of option names must be equal, so an option known to the page alone
// fails as well.
TEST_P(Installed, TheManualPagesSayWhatTheHelpSays) {
  const InstalledTree tree(GetParam());
  for (const auto& [program, page] : std::vector<std::pair<std::string, std::string>>{
           {"demo", "share/man/man6/demo.6.gz"},
           {"demo-capture", "share/man/man1/demo-capture.1.gz"}}) {
    const ProgramRun help = RunToEnd({tree.Program(program).string(), "--help"}, kNoDisplay, "/");
    ASSERT_EQ(help.exit_code, 0) << program;
    // The page as a reader sees it, in lines too long to break.
    const ProgramRun shown = RunToEnd(
        {"/bin/sh", "-c",
         "gzip -dc \"$0\" | groff -man -Tascii -rLL=1000n -P-c -P-b -P-u -P-o -ww -z 2>&1 >&2 &&"
         " gzip -dc \"$0\" | groff -man -Tascii -rLL=1000n -P-c -P-b -P-u -P-o",
         (tree.Prefix() / page).string()},
        {}, "/");
    ASSERT_EQ(shown.exit_code, 0) << program << shown.err;
    EXPECT_EQ(shown.err, "") << program << ": groff warns about the page";

    std::string options;
    std::set<std::string> man_names;
    bool in_options = false;
    for (const std::string& line : Lines(shown.out)) {
      // Only a line starting in the first column can open or close the section; the indented and
      // blank lines between leave the state as it is.
      if (!line.empty() && line[0] != ' ') in_options = line == "OPTIONS";
      if (!in_options || line.empty() || line[0] != ' ') continue;
      // The lines are joined because an option and its description stand on separate lines in the
      // page but form one run of words in the help row.
      options += " " + line;
      const std::string words = Words(line);
      // An entry begins with its option, so the first word of such a line is the name. An option
      // mentioned in the middle of a line is not counted.
      if (words.rfind("--", 0) == 0) man_names.insert(words.substr(0, words.find(' ')));
    }
    options = Words(options);
    std::set<std::string> help_names;
    for (const HelpRow& row : HelpRows(help.out)) {
      help_names.insert(row.name);
      EXPECT_NE(options.find(row.said), std::string::npos)
          << program << "'s manual page does not say: " << row.said;
    }
    // Two empty sets would be equal, so a help text in which no row was recognised must fail here.
    EXPECT_FALSE(help_names.empty()) << program;
    EXPECT_EQ(man_names, help_names) << program;
  }
}

// What Debian's checkers and a reader at 80 columns see of the pages: nothing
// to remark under mandoc -Tlint, the release's date (the one the metainfo
// gives the release) in the title, and no line wider than the terminal.
TEST_P(Installed, TheManualPagesAreCleanDatedAndFitEightyColumns) {
  const InstalledTree tree(GetParam());
  const std::string metainfo = ReadWholeFile(
      (tree.Prefix() / "share/metainfo" / (TestSetting("DEMO_APP_ID") + ".metainfo.xml")).string());
  const size_t date_at = metainfo.find("date=\"");
  ASSERT_NE(date_at, std::string::npos) << metainfo;
  // Skips the six characters of date=" and takes the ten of a date written YYYY-MM-DD. The search
  // stops at the first date in the file, so that one has to be the release's.
  const std::string release_date = metainfo.substr(date_at + 6, 10);
  for (const std::string page : {"share/man/man6/demo.6.gz", "share/man/man1/demo-capture.1.gz"}) {
    const std::string path = (tree.Prefix() / page).string();
    const ProgramRun lint =
        RunToEnd({"/bin/sh", "-c", "gzip -dc \"$0\" | mandoc -Tlint -W style", path}, {}, "/");
    // Any output counts as a remark, on either stream, so a failure to start mandoc shows up here
    // as well.
    EXPECT_EQ(lint.out + lint.err, "") << page;
    const ProgramRun source = RunToEnd({"gzip", "-dc", path}, {}, "/");
    // The date is looked for in the source's first line, with a space on each side so that it
    // stands as a word of its own. For an empty page at(0) throws, which fails the test.
    const std::string title = Lines(source.out).at(0);
    EXPECT_NE(title.find(" " + release_date + " "), std::string::npos) << title;
    // Both formatters are told 80 columns. col -b removes the backspace pairs used for bold and
    // underline, and the output is ASCII, so a line's size in bytes is its width in columns.
    for (const char* reader : {"mandoc -Tascii -Owidth=80", "groff -man -Tascii -rLL=80n -P-c"}) {
      const ProgramRun shown = RunToEnd(
          {"/bin/sh", "-c", std::string("gzip -dc \"$0\" | ") + reader + " | col -b", path}, {},
          "/");
      ASSERT_EQ(shown.exit_code, 0) << reader << shown.err;
      for (const std::string& line : Lines(shown.out))
        EXPECT_LE(line.size(), 80u) << page << " through " << reader << ": " << line;
    }
  }
}

// Runs each test above once per kind of installation, with KindName giving the suffix of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Kinds, Installed,
                         testing::Values(InstallKind::kStaged, InstallKind::kPackage),
                         [](const auto& info) { return KindName(info.param); });
}  // namespace
