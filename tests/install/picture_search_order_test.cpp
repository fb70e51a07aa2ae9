// Where the installed program finds its pictures: each picture from the
// first place in the search order that holds it, so that an empty or partial
// directory hides nothing and one picture of a user's own replaces that one
// alone; --pictures takes the whole set from its directory. The opener shown
// at 12 s tells which opener was read: the user's own is another picture.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tests/install/installed_tree.h"
#include "tests/support/build_directory.h"
#include "tests/support/text_lines.h"

namespace {
namespace fs = std::filesystem;

enum Place {
  kCurrentDirectory,  // ./gfxdata
  kDataHome,          // $XDG_DATA_HOME/demo/gfxdata
  kHomeDefault,       // ~/.local/share/demo/gfxdata, when XDG_DATA_HOME is not set
  kFirstDataDir,      // the first of $XDG_DATA_DIRS, then demo/gfxdata
  kSecondDataDir,     // the second
  kInstalled,         // the installation's share/demo/gfxdata
  kOwnDirectory,      // a directory given with --pictures
};
constexpr Place kAllPlaces[] = {kCurrentDirectory, kDataHome,  kHomeDefault, kFirstDataDir,
                                kSecondDataDir,    kInstalled, kOwnDirectory};

// What a place holds.
enum class Content {
  kAll,            // the fourteen pictures of the build
  kEmpty,          // nothing
  kAllButSplash,   // the fourteen but splash.pcx
  kOwnOpenerOnly,  // one picture of the user's own: an opener that is not the build's
};

struct Holding {
  Place place;
  Content content;
};

// How the places are looked for besides what they hold.
struct Setting {
  bool data_home_set;      // XDG_DATA_HOME set (else HOME only)
  bool gfxdata_is_a_file;  // ./gfxdata is a file, not a directory
  bool pictures_option;    // --pictures kOwnDirectory
};
constexpr Setting kUsual = {true, false, false};
constexpr Setting kNoDataHome = {false, false, false};
constexpr Setting kGfxdataIsAFile = {true, true, false};
constexpr Setting kPicturesOption = {true, false, true};

struct Case {
  const char* what;
  std::vector<Holding> holding;
  Setting setting;
  int code;                      // the show's runtime error, or 0
  std::string missing;           // the picture it names
  std::vector<Place> looked_in;  // the places the line after it names
  bool own_opener;               // for a show that plays: the user's opener is shown
};

// A show that plays, with the user's own opener or the build's.
Case Plays(const char* what, std::vector<Holding> holding, bool own_opener,
           Setting setting = kUsual) {
  return {what, std::move(holding), setting, 0, "", {}, own_opener};
}

// A show that stops on `missing`, which none of `looked_in` holds.
Case Fails(const char* what, std::vector<Holding> holding, int code, std::string missing,
           std::vector<Place> looked_in, Setting setting = kUsual) {
  return {what, std::move(holding), setting, code, std::move(missing), std::move(looked_in), false};
}

class PictureSearchOrder : public testing::Test {
 protected:
  PictureSearchOrder() : tree_(InstallKind::kStaged) {}

  static void SetUpTestSuite() {
    // The opener at 12 s as the build's pictures show it.
    const ScratchDirectory shots;
    const ProgramRun run = RunToEnd({(BuildDirectory() / "demo-capture").string(), "--quiet",
                                     "--shot", "12:" + shots.File("opener.png")},
                                    {}, BuildDirectory());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    original_opener_ = ReadWholeFile(shots.File("opener.png"));
  }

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
      case kOwnDirectory:
        return root / "my-pictures";
    }
    return {};
  }

  void Fill(Place place, Content content) {
    const fs::path directory = PlacePath(place);
    fs::create_directories(directory);
    const fs::path built = BuildDirectory() / "gfxdata";
    if (content == Content::kOwnOpenerOnly) {
      fs::copy_file(built / "splash.pcx", directory / "opener.pcx");
      return;
    }
    if (content == Content::kEmpty) return;
    for (const fs::directory_entry& picture : fs::directory_iterator(built)) {
      if (content == Content::kAllButSplash && picture.path().filename() == "splash.pcx") continue;
      fs::copy_file(picture.path(), directory / picture.path().filename());
    }
  }

  // Lays out the places of `c` and plays the installed capture tool, with a
  // shot of the opener at 12 s.
  ProgramRun Play(const Case& c) {
    for (Place place : kAllPlaces)
      fs::remove_all(PlacePath(place));
    const fs::path root = scratch_.Path();
    fs::create_directories(root / "cwd");
    for (const Holding& holding : c.holding)
      Fill(holding.place, holding.content);
    if (c.setting.gfxdata_is_a_file) std::ofstream(PlacePath(kCurrentDirectory)) << "a file";
    std::map<std::string, std::string> environment = {
        {"HOME", (root / "home").string()},
        {"XDG_DATA_HOME", c.setting.data_home_set ? (root / "data-home").string() : ""},
        {"XDG_DATA_DIRS", (root / "first").string() + ":" + (root / "second").string()}};
    fs::remove(Shot());
    std::vector<std::string> command = {tree_.Program("demo-capture").string(), "--quiet", "--shot",
                                        "12:" + Shot().string()};
    if (c.setting.pictures_option) {
      command.push_back("--pictures");
      command.push_back(PlacePath(kOwnDirectory).string());
    }
    return RunToEnd(command, environment, root / "cwd");
  }

  fs::path Shot() const { return scratch_.Path() / "opener.png"; }

  InstalledTree tree_;
  ScratchDirectory scratch_;
  static std::string original_opener_;
};
std::string PictureSearchOrder::original_opener_;

TEST_F(PictureSearchOrder, EachPictureComesFromTheFirstPlaceThatHoldsIt) {
  using enum Content;
  const std::vector<Place> everywhere = {kCurrentDirectory, kDataHome, kFirstDataDir,
                                         kSecondDataDir, kInstalled};
  const Case cases[] = {
      Plays("an empty gfxdata/ in the current directory hides nothing",
            {{kCurrentDirectory, kEmpty}, {kInstalled, kAll}}, false),
      Plays("an empty ~/.local/share/demo/gfxdata hides nothing",
            {{kHomeDefault, kEmpty}, {kInstalled, kAll}}, false, kNoDataHome),
      Plays("a partial place gives what it has, a later one the rest",
            {{kCurrentDirectory, kAllButSplash}, {kSecondDataDir, kAll}}, false),
      Plays("one picture of one's own in XDG_DATA_HOME replaces that one alone",
            {{kDataHome, kOwnOpenerOnly}, {kFirstDataDir, kAll}}, true),
      Plays("without XDG_DATA_HOME, one's own in ~/.local/share",
            {{kHomeDefault, kOwnOpenerOnly}, {kInstalled, kAll}}, true, kNoDataHome),
      Plays("the current directory before XDG_DATA_HOME",
            {{kCurrentDirectory, kOwnOpenerOnly}, {kDataHome, kAll}}, true),
      Plays("XDG_DATA_HOME before XDG_DATA_DIRS",
            {{kDataHome, kAll}, {kFirstDataDir, kOwnOpenerOnly}}, false),
      Plays("XDG_DATA_DIRS in their order",
            {{kFirstDataDir, kOwnOpenerOnly}, {kSecondDataDir, kAll}}, true),
      Plays("the installation's own come last",
            {{kSecondDataDir, kOwnOpenerOnly}, {kInstalled, kAll}}, true),
      Plays("a file named gfxdata is no place", {{kDataHome, kAll}}, false, kGfxdataIsAFile),
      Plays("--pictures takes every picture from its directory",
            {{kCurrentDirectory, kOwnOpenerOnly}, {kOwnDirectory, kAll}}, false, kPicturesOption),
      Fails("--pictures with a partial set: nothing from elsewhere",
            {{kOwnDirectory, kAllButSplash}, {kInstalled, kAll}}, 2, "splash.pcx", {kOwnDirectory},
            kPicturesOption),
      Fails("a picture in none of the places",
            {{kCurrentDirectory, kAllButSplash}, {kDataHome, kEmpty}}, 2, "splash.pcx", everywhere),
      Fails("nothing anywhere", {}, 3, "opener.pcx", everywhere),
  };
  for (const Case& c : cases) {
    const ProgramRun run = Play(c);
    EXPECT_EQ(run.exit_code, c.code) << c.what << "\n" << run.err;
    if (c.code == 0) {
      const std::string shot = ReadWholeFile(Shot().string());
      ASSERT_FALSE(shot.empty()) << c.what;
      EXPECT_EQ(shot != original_opener_, c.own_opener) << c.what;
      continue;
    }
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_GE(lines.size(), 2u) << c.what << "\n" << run.err;
    EXPECT_EQ(lines[0],
              "Runtime error " + std::to_string(c.code) + " at LoadPcx gfxdata\\" + c.missing + ".")
        << c.what;
    const std::string prefix =
        "demo-capture: " + c.missing + " is in none of the places looked in: ";
    ASSERT_EQ(lines[1].rfind(prefix, 0), 0u) << c.what << "\n" << lines[1];
    std::string places;
    for (Place place : c.looked_in)
      places += (places.empty() ? "" : ", ") + PlacePath(place).lexically_normal().string();
    EXPECT_EQ(lines[1].substr(prefix.size()), places) << c.what;
  }
}
}  // namespace
