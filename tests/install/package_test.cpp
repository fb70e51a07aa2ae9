// The Debian package: its name and fields, its library dependencies as
// worked out from the programs, lintian's verdict, and the desktop entry and
// metainfo it carries, validated as the desktops' tools read them.
#include <gtest/gtest.h>

#include "tests/install/installed_tree.h"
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
      RunToEnd({"appstreamcli", "validate", "--no-net", metainfo.string()}, {}, "/");
  EXPECT_EQ(appstream.exit_code, 0) << appstream.out << appstream.err;
  // The entry starts the installed program by name, with the installed icon.
  const std::string text = ReadWholeFile(entry.string());
  EXPECT_NE(text.find("\nExec=demo\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=" + id + "\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstalledDesktopFiles,
                         testing::Values(InstallKind::kStaged, InstallKind::kPackage),
                         [](const auto& info) { return KindName(info.param); });
}  // namespace
