// Where the installed program finds its pictures: of the places that hold a
// set, the first in the search order is the one set used, and a picture
// missing from it is runtime error 2 even when a later place has it. Each
// place's set lacks a picture of its own, so the error names the place used.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/install/installed_tree.h"
#include "tests/support/build_directory.h"

namespace {
namespace fs = std::filesystem;

enum Place {
  kCurrentDirectory,  // ./gfxdata
  kDataHome,          // $XDG_DATA_HOME/demo/gfxdata
  kHomeDefault,       // ~/.local/share/demo/gfxdata, when XDG_DATA_HOME is not set
  kFirstDataDir,      // the first of $XDG_DATA_DIRS, then demo/gfxdata
  kSecondDataDir,     // the second
  kInstalled,         // the installation's share/demo/gfxdata
};

// The picture each place's set lacks.
const char* MissingAt(Place place) {
  switch (place) {
    case kCurrentDirectory:
      return "splash.pcx";
    case kDataHome:
      return "backdrop.pcx";
    case kHomeDefault:
      return "slide1.pcx";
    case kFirstDataDir:
      return "slide2.pcx";
    case kSecondDataDir:
      return "slide3.pcx";
    case kInstalled:
      return "slide4.pcx";
  }
  return "";
}

struct Case {
  const char* what;
  std::vector<Place> holding;   // the places that have a set of pictures
  bool data_home_set;           // XDG_DATA_HOME set (else HOME only)
  bool not_a_directory_in_cwd;  // ./gfxdata is a file
  int code;                     // the show's runtime error
  std::string file;             // the picture it names
};

class PictureSearchOrder : public testing::Test {
 protected:
  PictureSearchOrder() : tree_(InstallKind::kStaged) {}

  fs::path PlacePath(Place place) const {
    const fs::path root = scratch_.Path();
    switch (place) {
      case kCurrentDirectory:
        return root / "cwd" / "gfxdata";
      case kDataHome:
        return root / "data-home" / "demo" / "gfxdata";
      case kHomeDefault:
        return root / "home" / ".local" / "share" / "demo" / "gfxdata";
      case kFirstDataDir:
        return root / "first" / "demo" / "gfxdata";
      case kSecondDataDir:
        return root / "second" / "demo" / "gfxdata";
      case kInstalled:
        return tree_.Prefix() / "share" / "demo" / "gfxdata";
    }
    return {};
  }

  // Lays out the places of `c` and plays the installed capture tool.
  ProgramRun Play(const Case& c) {
    for (Place place :
         {kCurrentDirectory, kDataHome, kHomeDefault, kFirstDataDir, kSecondDataDir, kInstalled})
      fs::remove_all(PlacePath(place));
    fs::create_directories(scratch_.Path() / "cwd");
    for (Place place : c.holding) {
      fs::create_directories(PlacePath(place));
      for (const fs::directory_entry& picture :
           fs::directory_iterator(BuildDirectory() / "gfxdata")) {
        if (picture.path().filename() != MissingAt(place))
          fs::copy_file(picture.path(), PlacePath(place) / picture.path().filename());
      }
    }
    if (c.not_a_directory_in_cwd) std::ofstream(PlacePath(kCurrentDirectory)) << "a file";
    const fs::path root = scratch_.Path();
    std::map<std::string, std::string> environment = {
        {"HOME", (root / "home").string()},
        {"XDG_DATA_HOME", c.data_home_set ? (root / "data-home").string() : ""},
        {"XDG_DATA_DIRS", (root / "first").string() + ":" + (root / "second").string()}};
    return RunToEnd({tree_.Program("demo-capture").string(), "--quiet"}, environment, root / "cwd");
  }

  InstalledTree tree_;
  ScratchDirectory scratch_;
};

// The runtime error of a set that lacks its place's picture.
Case MissingOne(const char* what, std::vector<Place> holding, Place used, bool data_home_set = true,
                bool not_a_directory_in_cwd = false) {
  return {what, std::move(holding), data_home_set, not_a_directory_in_cwd, 2, MissingAt(used)};
}

TEST_F(PictureSearchOrder, TheFirstPlaceWithPicturesIsTheOneSetUsed) {
  const Case cases[] = {
      MissingOne("the current directory first",
                 {kCurrentDirectory, kDataHome, kFirstDataDir, kSecondDataDir, kInstalled},
                 kCurrentDirectory),
      MissingOne("then XDG_DATA_HOME",
                 {kDataHome, kHomeDefault, kFirstDataDir, kSecondDataDir, kInstalled}, kDataHome),
      MissingOne("without XDG_DATA_HOME, ~/.local/share",
                 {kDataHome, kHomeDefault, kFirstDataDir, kInstalled}, kHomeDefault, false),
      MissingOne("then XDG_DATA_DIRS in order", {kFirstDataDir, kSecondDataDir, kInstalled},
                 kFirstDataDir),
      MissingOne("the second of XDG_DATA_DIRS", {kSecondDataDir, kInstalled}, kSecondDataDir),
      MissingOne("then the installation's own", {kInstalled}, kInstalled),
      MissingOne("a file named gfxdata is not a directory", {kDataHome}, kDataHome, true, true),
      {"none anywhere", {}, true, false, 3, "opener.pcx"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Play(c);
    EXPECT_EQ(run.exit_code, c.code) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "Runtime error " + std::to_string(c.code) + " at LoadPcx gfxdata\\" + c.file + ".")
        << c.what;
  }
}
}  // namespace
