// Where the machines look for the show's pictures: the places in order, from
// the environment, and each picture opened from the first place that holds it.
#include "platform/pc/picture_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/files.h"
#include "platform/virtual/machine.h"
#include "tests/support/scratch_directory.h"

namespace {
namespace fs = std::filesystem;
using Places = std::vector<fs::path>;

TEST(PictureSearch, ThePlacesFollowTheXdgBaseDirectoriesThenTheInstallation) {
  struct Case {
    const char* what;
    // Filled by position: the user's data directory, the list of data directories, the home
    // directory, the program's own path and the directory given with --pictures.
    PictureSearchEnvironment environment;
    Places places;
  };
  const auto unset = std::nullopt;
  // The installation's place is worked out from the program's path by going up two levels:
  // /opt/demo/bin/demo gives /opt/demo/share/demo/gfxdata. By the same step /usr/games/demo gives
  // /usr/share/demo/gfxdata, which the case of repeated places already has from XDG_DATA_HOME, so
  // it is not listed again.
  const Case cases[] = {
      {"everything set",
       {"/data/home", "/first:/second", "/home/user", "/opt/demo/bin/demo", unset},
       {"gfxdata", "/data/home/demo/gfxdata", "/first/demo/gfxdata", "/second/demo/gfxdata",
        "/opt/demo/share/demo/gfxdata"}},
      {"nothing set",
       {unset, unset, unset, unset, unset},
       {"gfxdata", "/usr/local/share/demo/gfxdata", "/usr/share/demo/gfxdata"}},
      {"no XDG_DATA_HOME: below HOME",
       {unset, unset, "/home/user", unset, unset},
       {"gfxdata", "/home/user/.local/share/demo/gfxdata", "/usr/local/share/demo/gfxdata",
        "/usr/share/demo/gfxdata"}},
      {"an empty XDG_DATA_HOME and XDG_DATA_DIRS count as not set",
       {"", "", "/home/user", unset, unset},
       {"gfxdata", "/home/user/.local/share/demo/gfxdata", "/usr/local/share/demo/gfxdata",
        "/usr/share/demo/gfxdata"}},
      {"relative paths are ignored",
       {"data", "relative::/kept:also/relative", "home", unset, unset},
       {"gfxdata", "/kept/demo/gfxdata"}},
      {"a place named twice is looked in once, where it comes first",
       {"/usr/share", "/usr/share/:/opt:/usr/share", unset, "/usr/games/demo", unset},
       {"gfxdata", "/usr/share/demo/gfxdata", "/opt/demo/gfxdata"}},
      {"--pictures: its directory alone",
       {"/data/home", "/first", "/home/user", "/usr/bin/demo", "mine/pictures"},
       {"mine/pictures"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureDirectories(c.environment), c.places) << c.what;
}

// Places in a scratch directory, each holding the pictures a case puts there.
class PictureLookupTest : public testing::Test {
 protected:
  fs::path Place(const std::string& name) const { return scratch_.Path() / name; }
  // Creates the place as well when it is not there yet, so a place exists as soon as one picture
  // is put into it.
  void Put(const std::string& place, const std::string& picture) {
    fs::create_directories(Place(place));
    std::ofstream(Place(place) / picture) << place;
  }
  ScratchDirectory scratch_;
};

TEST_F(PictureLookupTest, EachPictureComesFromTheFirstPlaceThatHoldsIt) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> pictures;  // place, picture
    // Directories made without any picture. A place named neither here nor among the pictures does
    // not exist at all in that case.
    std::vector<std::string> empty_places;
    std::string wanted;
    std::optional<std::string> from;  // the place it is found in
    // Tells a picture missing from places that are there from no place being there at all; a run
    // turns the two into different error codes.
    bool some_place_exists;
  };
  const Case cases[] = {
      {"an empty first place hides nothing",
       {{"second", "a.pcx"}},
       {"first"},
       "a.pcx",
       "second",
       true},
      {"a partial first place gives what it has",
       {{"first", "a.pcx"}, {"second", "a.pcx"}, {"second", "b.pcx"}},
       {},
       "a.pcx",
       "first",
       true},
      {"a partial first place leaves the rest to the next",
       {{"first", "a.pcx"}, {"second", "a.pcx"}, {"second", "b.pcx"}},
       {},
       "b.pcx",
       "second",
       true},
      {"one picture replaced in the last place of all",
       {{"first", "a.pcx"}, {"third", "b.pcx"}},
       {"second"},
       "b.pcx",
       "third",
       true},
      {"in none of the places that exist", {{"first", "a.pcx"}}, {"second"}, "c.pcx", {}, true},
      {"nothing anywhere", {}, {}, "a.pcx", {}, false},
  };
  for (const Case& c : cases) {
    // The cases share one scratch directory, so each starts by emptying it. Otherwise a picture
    // left in "first" by an earlier case would be found, and the last case, which needs no place
    // to exist, could not hold.
    fs::remove_all(scratch_.Path());
    fs::create_directories(scratch_.Path());
    for (const auto& [place, picture] : c.pictures)
      Put(place, picture);
    for (const std::string& place : c.empty_places)
      fs::create_directories(Place(place));
    // The same three places are passed in the same order every time, whether the case created them
    // or not.
    const PictureLookup lookup =
        FindPicture(c.wanted, {Place("first"), Place("second"), Place("third")});
    if (c.from) {
      EXPECT_EQ(lookup.file, Place(*c.from) / c.wanted) << c.what;
    } else {
      EXPECT_EQ(lookup.file, std::nullopt) << c.what;
    }
    EXPECT_EQ(lookup.some_place_exists, c.some_place_exists) << c.what;
  }
}

TEST_F(PictureLookupTest, AnythingOfThePicturesNameInAPlaceIsWhatThatPlaceHolds) {
  // The second place holds a proper file under both names, so a lookup that passed over the odd
  // entries in the first place would return these instead.
  Put("second", "a.pcx");
  fs::create_directories(Place("first") / "a.pcx");
  // The link's target does not exist. A check that follows links would call b.pcx absent here and
  // go on to the second place.
  fs::create_symlink("nowhere.pcx", Place("first") / "b.pcx");
  Put("second", "b.pcx");
  // Stands where a directory is expected and comes first in the list, so the lookup has to get
  // past it without failing.
  std::ofstream(Place("file-place")) << "a file, not a directory";
  const Places places = {Place("file-place"), Place("first"), Place("second")};
  EXPECT_EQ(FindPicture("a.pcx", places).file, Place("first") / "a.pcx") << "a directory";
  EXPECT_EQ(FindPicture("b.pcx", places).file, Place("first") / "b.pcx") << "a broken link";
}

TEST(PictureSearch, TheLineOfAPictureFoundNowhereNamesEveryPlaceAbsolutely) {
  // One relative path, one already absolute and one with a ".." in it: the line shows the first
  // from the current directory and the last with the ".." resolved.
  const Places places = {"gfxdata", "/data/home/demo/gfxdata", "/usr/share/demo/../demo/gfxdata"};
  EXPECT_EQ(PictureNotFoundLine("opener.pcx", places),
            "opener.pcx is in none of the places looked in: " +
                (fs::current_path() / "gfxdata").string() +
                ", /data/home/demo/gfxdata, /usr/share/demo/gfxdata");
}

// The installation's place of the test program itself.
fs::path BesideThisProgram() {
  // Linux gives the running program's path as the link /proc/self/exe. Dropping the file name and
  // then its directory leads to the installation's root, the same two steps the search itself
  // takes.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/demo/gfxdata";
}

// A run on the virtual machine in an empty current directory, with the data
// directories set to places in a scratch directory.
class PictureDirectoryRun : public testing::Test {
 protected:
  void SetUp() override {
    // Remembered before the directory is changed, since TearDown has to return to it.
    previous_ = fs::current_path();
    fs::create_directories(Root() / "cwd");
    fs::current_path(Root() / "cwd");
    Set("XDG_DATA_HOME", (Root() / "home").string());
    // A colon separates the entries, and "first" is searched before "second".
    Set("XDG_DATA_DIRS", (Root() / "first").string() + ":" + (Root() / "second").string());
  }
  void TearDown() override {
    // The directory chosen by UsePicturesFrom outlasts the machine of one run, so it is cleared
    // here after every test, including those that never set it.
    UsePicturesFrom(std::nullopt);
    fs::current_path(previous_);
    for (const auto& [name, value] : saved_) {
      // A variable that was not set before is removed again rather than set to an empty text, so
      // the process's environment ends as it began.
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

  const fs::path& Root() const { return scratch_.Path(); }
  void Set(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be good once the variable changes.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  // Puts a picture file named `name` into `place`/demo/gfxdata, holding the
  // place's name.
  void Picture(const std::string& place, const std::string& name) {
    const fs::path directory = Root() / place / "demo" / "gfxdata";
    fs::create_directories(directory);
    std::ofstream(directory / name) << place;
  }

  struct Opened {
    int code;
    std::string text;  // what the file holds, when it opened
    std::string missing_line;
  };
  // Opens each of `paths` in one run, and reads what it opened.
  std::vector<Opened> Open(const std::vector<std::string>& paths) {
    VirtualMachine machine;
    std::vector<Opened> opened;
    machine.Run([&] {
      for (const std::string& path : paths) {
        int handle = 0;
        // The values in braces are worked out from left to right, so the file is opened before the
        // machine is asked for its missing picture's line. The line therefore belongs to this
        // open, not to the one before.
        Opened one{OpenFile(path, &handle), "", machine.MissingPictureLine()};
        if (one.code == 0) {
          // Room for 64 bytes, ample for the short place names the tests write. Only the bytes
          // reported as read go into the text.
          char text[64] = {};
          uint32_t read = 0;
          ReadBytes(handle, text, sizeof text, &read);
          one.text.assign(text, read);
          CloseFile(handle);
        }
        opened.push_back(one);
      }
    });
    return opened;
  }

 private:
  ScratchDirectory scratch_;
  fs::path previous_;
  // The name and former value of each variable changed by Set; no value means it was not set.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PictureDirectoryRun, EachPictureOfARunComesFromTheFirstPlaceThatHoldsIt) {
  // Relative to the run's current directory, which is the first place looked in.
  fs::create_directories("gfxdata");  // empty: hides nothing
  Picture("home", "a.pcx");           // the user's own
  Picture("first", "a.pcx");
  Picture("first", "b.pcx");
  Picture("second", "c.pcx");
  const std::vector<Opened> opened = Open({"gfxdata\\a.pcx", "gfxdata\\b.pcx", "gfxdata\\c.pcx"});
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].text, "home");
  EXPECT_EQ(opened[1].text, "first");
  EXPECT_EQ(opened[2].text, "second");
  for (const Opened& one : opened) {
    EXPECT_EQ(one.code, 0);
    EXPECT_EQ(one.missing_line, "");
  }
}

TEST_F(PictureDirectoryRun, APictureFoundNowhereIsFileNotFoundAndNamesEveryPlace) {
  // Makes one of the places exist, so that the missing b.pcx is reported as file not found and not
  // as path not found.
  Picture("second", "a.pcx");
  // The missing picture is opened first on purpose: the second open then shows that its success
  // clears the line.
  const std::vector<Opened> opened = Open({"gfxdata\\b.pcx", "gfxdata\\a.pcx"});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].code, kFileNotFound);
  EXPECT_EQ(opened[0].missing_line,
            "b.pcx is in none of the places looked in: " + (Root() / "cwd/gfxdata").string() +
                ", " + (Root() / "home/demo/gfxdata").string() + ", " +
                (Root() / "first/demo/gfxdata").string() + ", " +
                (Root() / "second/demo/gfxdata").string() + ", " + BesideThisProgram().string());
  // A later open that succeeds leaves no such line behind.
  EXPECT_EQ(opened[1].code, 0);
  EXPECT_EQ(opened[1].missing_line, "");
}

TEST_F(PictureDirectoryRun, NoPlaceAnywhereIsPathNotFound) {
  // SetUp names the data directories but does not create them, and this test puts no picture
  // anywhere, so none of the scratch places exists.
  const std::vector<Opened> opened = Open({"gfxdata\\a.pcx"});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].code, kPathNotFound);
  EXPECT_NE(opened[0].missing_line.find("a.pcx is in none of the places"), std::string::npos);
}

TEST_F(PictureDirectoryRun, TheirOwnDirectoryAloneGivesThePicturesWithPicturesOption) {
  Picture("home", "a.pcx");
  // Would be found here if the usual places were still searched, so the refusal of b.pcx below
  // shows that the given directory replaces them.
  Picture("home", "b.pcx");
  Picture("mine", "a.pcx");
  UsePicturesFrom(Root() / "mine" / "demo" / "gfxdata");
  const std::vector<Opened> opened = Open({"gfxdata\\a.pcx", "gfxdata\\b.pcx"});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].code, 0);
  EXPECT_EQ(opened[0].text, "mine");
  EXPECT_EQ(opened[1].code, kFileNotFound) << "b.pcx is not in the directory given";
  EXPECT_EQ(opened[1].missing_line,
            "b.pcx is in none of the places looked in: " + (Root() / "mine/demo/gfxdata").string());
}

TEST_F(PictureDirectoryRun, AnyOtherPathStaysInTheCurrentDirectory) {
  Picture("home", "a.pcx");
  fs::create_directories("other");
  std::ofstream("other/a.pcx") << "here";
  // Only paths in the directory named exactly gfxdata are searched for in the places. "gfxdataa"
  // merely begins with that name, so it is taken as an ordinary directory, and its absence gives
  // path not found.
  const std::vector<Opened> opened =
      Open({"other\\a.pcx", "other\\b.pcx", "gfxdataa\\a.pcx", "gfxdata\\a.pcx"});
  std::vector<int> codes;
  for (const Opened& one : opened) {
    codes.push_back(one.code);
    // Holds for the two failed opens too: the line is kept for pictures and stays empty for any
    // other file.
    EXPECT_EQ(one.missing_line, "");
  }
  // The last open succeeds although the current directory has no gfxdata, since the picture comes
  // from "home"; the same a.pcx there does nothing for the other paths.
  EXPECT_EQ(codes, (std::vector<int>{0, kFileNotFound, kPathNotFound, 0}));
}
}  // namespace
