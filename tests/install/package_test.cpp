// The Debian package: its name and fields, its library dependencies as
// worked out from the programs, lintian's verdict, and the desktop entry and
// metainfo it carries, validated as the desktops' tools read them.
#include <gtest/gtest.h>

#include "tests/install/installed_tree.h"
#include "tests/support/build_directory.h"
#include "tests/support/text_lines.h"

namespace {
namespace fs = std::filesystem;

// A field of the package's control file.
std::string Field(const InstalledTree& tree, const std::string& name) {
  const ProgramRun run = RunToEnd({"dpkg-deb", "-f", tree.Package().string(), name}, {}, "/");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run.out.substr(0, run.out.find('\n'));
}

TEST(Package, IsNamedForItsVersionAndDependsOnTheLibrariesTheProgramsUse) {
  const InstalledTree tree(InstallKind::kPackage);
  const ProgramRun architecture = RunToEnd({"dpkg", "--print-architecture"}, {}, "/");
  ASSERT_EQ(architecture.exit_code, 0);
  const std::string version = BuildVersion();
  EXPECT_EQ(tree.Package().filename(),
            "demo_" + version + "_" + Lines(architecture.out).at(0) + ".deb");
  EXPECT_EQ(Field(tree, "Package"), "demo");
  EXPECT_EQ(Field(tree, "Version"), version);
  const std::string depends = Field(tree, "Depends");
  for (const char* library : {"libc6", "libsdl2-2.0-0", "libpng16-16", "libstdc++6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " is not in " << depends;
}

TEST(Package, NamesItsHomepageAsTheMetainfoDoes) {
  const InstalledTree tree(InstallKind::kPackage);
  const std::string metainfo = ReadWholeFile(
      (tree.Prefix() / "share/metainfo" / (TestSetting("DEMO_APP_ID") + ".metainfo.xml")).string());
  const std::string open = "<url type=\"homepage\">";
  const size_t at = metainfo.find(open);
  ASSERT_NE(at, std::string::npos) << metainfo;
  const std::string homepage =
      metainfo.substr(at + open.size(), metainfo.find('<', at + open.size()) - at - open.size());
  EXPECT_EQ(homepage.rfind("https://", 0), 0u) << homepage;
  EXPECT_EQ(Field(tree, "Homepage"), homepage);
}

// What hardening-check looks for, read from the programs' ELF: full RELRO
// (a read-only relocation segment, bound at once), a position-independent
// executable, the stack protector's check and fortified calls of the C
// library.
TEST(Package, TheProgramsAreHardenedAsDebianBuildsThem) {
  // The sanitizers' builds, and one configured without dpkg-buildflags, are
  // not hardened (the top CMakeLists.txt).
  if (TestSetting("DEMO_HARDENED") != "ON") GTEST_SKIP() << "a build without the hardening flags";
  const InstalledTree tree(InstallKind::kPackage);
  for (const char* program : {"demo", "demo-capture"}) {
    const std::string path = tree.Program(program).string();
    const ProgramRun dynamic = RunToEnd({"readelf", "--wide", "--dynamic", path}, {}, "/");
    const ProgramRun segments = RunToEnd({"readelf", "--wide", "--segments", path}, {}, "/");
    const ProgramRun symbols = RunToEnd({"readelf", "--wide", "--dyn-syms", path}, {}, "/");
    ASSERT_EQ(dynamic.exit_code, 0) << dynamic.err;
    EXPECT_NE(segments.out.find("GNU_RELRO"), std::string::npos) << program;
    EXPECT_NE(dynamic.out.find("BIND_NOW"), std::string::npos) << program;
    EXPECT_NE(dynamic.out.find("Flags: NOW PIE"), std::string::npos) << program;
    EXPECT_NE(symbols.out.find("__stack_chk_fail"), std::string::npos) << program;
    EXPECT_NE(symbols.out.find("_chk@"), std::string::npos) << program << ": no fortified call";
  }
}

// Packed twice from one build, with every built file's time moved in
// between, the package is the same bytes: each file is stamped with the
// last commit's time, not with its own.
TEST(Package, TwoPacksOfOneBuildAreTheSameBytes) {
  const InstalledTree first(InstallKind::kPackage);
  for (const char* built : {"demo", "demo-capture", "gfxdata", "packaging"}) {
    const fs::path path = BuildDirectory() / built;
    std::vector<fs::path> files = {path};
    if (fs::is_directory(path)) {
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        files.push_back(entry.path());
    }
    // A second later keeps each file newer than what it was made from.
    for (const fs::path& file : files)
      fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
  }
  const InstalledTree second(InstallKind::kPackage);
  const std::string bytes = ReadWholeFile(first.Package().string());
  EXPECT_FALSE(bytes.empty());
  EXPECT_TRUE(bytes == ReadWholeFile(second.Package().string()))
      << first.Package() << " and " << second.Package() << " differ";
}

TEST(Package, LintianFindsNoError) {
  const InstalledTree tree(InstallKind::kPackage);
  const ProgramRun run = RunToEnd({"lintian", "--no-tag-display-limit", tree.Package().string()},
                                  {}, tree.Package().parent_path());
  ASSERT_TRUE(run.exit_code.has_value());
  // lintian lists each finding on a line of its own, errors as "E: ...".
  for (const std::string& line : Lines(run.out))
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
}

class InstalledDesktopFiles : public testing::TestWithParam<InstallKind> {};

TEST_P(InstalledDesktopFiles, TheMenuEntryAndTheMetainfoAreValid) {
  const InstalledTree tree(GetParam());
  const std::string id = TestSetting("DEMO_APP_ID");
  const fs::path entry = tree.Prefix() / "share/applications" / (id + ".desktop");
  const fs::path metainfo = tree.Prefix() / "share/metainfo" / (id + ".metainfo.xml");
  const ProgramRun desktop = RunToEnd({"desktop-file-validate", entry.string()}, {}, "/");
  EXPECT_EQ(desktop.exit_code, 0) << desktop.out << desktop.err;
  EXPECT_EQ(desktop.out + desktop.err, "");
  const ProgramRun appstream =
      RunToEnd({"appstreamcli", "validate", "--no-net", "--pedantic", metainfo.string()}, {}, "/");
  EXPECT_EQ(appstream.exit_code, 0) << appstream.out << appstream.err;
  // Its findings, pedantic ones too, come as "P: ...", "I: ..." and so on.
  for (const std::string& line : Lines(appstream.out + appstream.err))
    EXPECT_FALSE(line.size() > 1 && line[1] == ':') << line;
  // The entry starts the installed program by name, with the installed icon.
  const std::string text = ReadWholeFile(entry.string());
  EXPECT_NE(text.find("\nExec=demo\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=" + id + "\n"), std::string::npos) << text;
  // And offers to play in full screen, as the menu's action.
  EXPECT_NE(text.find("\nActions=fullscreen;\n"), std::string::npos) << text;
  const size_t action = text.find("\n[Desktop Action fullscreen]\n");
  ASSERT_NE(action, std::string::npos) << text;
  const std::string action_text = text.substr(action);
  EXPECT_NE(action_text.find("\nName=Play in full screen\n"), std::string::npos) << text;
  EXPECT_NE(action_text.find("\nExec=demo --fullscreen\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstalledDesktopFiles,
                         testing::Values(InstallKind::kStaged, InstallKind::kPackage),
                         [](const auto& info) { return KindName(info.param); });
}  // namespace
