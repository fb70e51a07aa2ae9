// Where the machines look for the show's pictures: the places in order, from
// the environment, and the one directory a run then opens every picture in.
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

// Checks the search for the picture directory at two levels. The first tests call the functions
// directly: PictureDirectories turns environment values into an ordered list of places, and
// FirstExistingDirectory picks one from such a list. The PictureDirectoryRun tests then set real
// environment variables and a real current directory, write picture files below a scratch
// directory and open them through a VirtualMachine, so the codes of the opens tell which directory
// was chosen.
TEST(PictureSearch, ThePlacesFollowTheXdgBaseDirectoriesThenTheInstallation) {
  struct Case {
    const char* what;
    // Filled in the order XDG_DATA_HOME, XDG_DATA_DIRS, HOME, path of the program.
    PictureSearchEnvironment environment;
    Places places;
  };
  const auto unset = std::nullopt;
  // The installation's place is found from the program's path: /opt/demo/bin/demo gives
  // /opt/demo/share/demo/gfxdata. Of "relative::/kept:also/relative" only /kept is absolute and
  // stays. In the last case the data directories and the installation lead to the same place, and
  // the list keeps it twice.
  const Case cases[] = {
      {"everything set",
       {"/data/home", "/first:/second", "/home/user", "/opt/demo/bin/demo"},
       {"gfxdata", "/data/home/demo/gfxdata", "/first/demo/gfxdata", "/second/demo/gfxdata",
        "/opt/demo/share/demo/gfxdata"}},
      {"nothing set",
       {unset, unset, unset, unset},
       {"gfxdata", "/usr/local/share/demo/gfxdata", "/usr/share/demo/gfxdata"}},
      {"no XDG_DATA_HOME: below HOME",
       {unset, unset, "/home/user", unset},
       {"gfxdata", "/home/user/.local/share/demo/gfxdata", "/usr/local/share/demo/gfxdata",
        "/usr/share/demo/gfxdata"}},
      {"an empty XDG_DATA_HOME and XDG_DATA_DIRS count as not set",
       {"", "", "/home/user", unset},
       {"gfxdata", "/home/user/.local/share/demo/gfxdata", "/usr/local/share/demo/gfxdata",
        "/usr/share/demo/gfxdata"}},
      {"relative paths are ignored",
       {"data", "relative::/kept:also/relative", "home", unset},
       {"gfxdata", "/kept/demo/gfxdata"}},
      {"the installation beside a program in /usr/games",
       {unset, "/usr/share", unset, "/usr/games/demo"},
       {"gfxdata", "/usr/share/demo/gfxdata", "/usr/share/demo/gfxdata"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureDirectories(c.environment), c.places) << c.what;
}

TEST(PictureSearch, TheFirstPlaceThatIsADirectoryIsChosen) {
  const ScratchDirectory scratch;
  const fs::path file = scratch.Path() / "a-file";
  std::ofstream(file) << "not a directory";
  fs::create_directories(scratch.Path() / "second");
  fs::create_directories(scratch.Path() / "third");
  // The missing path and the plain file must both be passed over; "third" exists too, which shows
  // that order decides.
  const Places places = {scratch.Path() / "missing", file, scratch.Path() / "second",
                         scratch.Path() / "third"};
  EXPECT_EQ(FirstExistingDirectory(places), scratch.Path() / "second");
  EXPECT_EQ(FirstExistingDirectory({scratch.Path() / "missing", file}), std::nullopt);
}

// A run on the virtual machine in an empty current directory, with the data
// directories set to places in a scratch directory.
class PictureDirectoryRun : public testing::Test {
 protected:
  // Only the working directory is created here. The places named by the variables do not exist
  // until a test calls Picture.
  void SetUp() override {
    previous_ = fs::current_path();
    fs::create_directories(Root() / "cwd");
    fs::current_path(Root() / "cwd");
    Set("XDG_DATA_HOME", (Root() / "home").string());
    Set("XDG_DATA_DIRS", (Root() / "first").string() + ":" + (Root() / "second").string());
  }
  void TearDown() override {
    // Leaves the scratch directory before scratch_ is destroyed, which happens after TearDown.
    fs::current_path(previous_);
    // Values go back in the order they were saved, so a test should Set a name only once: a second
    // Set would save the first one's value, and that would be what remains.
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        // A variable that did not exist is removed again, since an empty one is not the same to
        // every reader.
        unsetenv(name.c_str());
      }
    }
  }

  const fs::path& Root() const { return scratch_.Path(); }
  void Set(const std::string& name, const std::string& value) {
    // The pointer from getenv may not outlive a change of the environment, so the old value is
    // copied into saved_ before setenv runs.
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  // Puts a picture file named `name` into `place`/demo/gfxdata.
  void Picture(const std::string& place, const std::string& name) {
    const fs::path directory = Root() / place / "demo" / "gfxdata";
    fs::create_directories(directory);
    std::ofstream(directory / name) << place;
  }

  // Opens each of `paths` in one run; the code of each open.
  std::vector<int> OpenCodes(const std::vector<std::string>& paths) {
    VirtualMachine machine;
    std::vector<int> codes;
    machine.Run([&] {
      for (const std::string& path : paths) {
        int handle = 0;
        codes.push_back(OpenFile(path, &handle));
        if (codes.back() == 0) CloseFile(handle);
      }
    });
    return codes;
  }

 private:
  ScratchDirectory scratch_;
  fs::path previous_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PictureDirectoryRun, EveryPictureComesFromTheOneDirectoryFound) {
  Picture("second", "a.pcx");
  Picture("second", "b.pcx");
  Picture("first", "a.pcx");  // first wins, though it lacks b.pcx
  // b.pcx exists in "second" alone, so its kFileNotFound shows that the search is for a directory
  // and is not repeated for each file.
  EXPECT_EQ(OpenCodes({"gfxdata\\a.pcx", "gfxdata\\b.pcx"}), (std::vector<int>{0, kFileNotFound}));
}

TEST_F(PictureDirectoryRun, TheCurrentDirectorysGfxdataComesFirst) {
  Picture("home", "a.pcx");
  Picture("home", "b.pcx");
  // A relative path, so it lands in the empty working directory that SetUp entered.
  fs::create_directories("gfxdata");
  std::ofstream("gfxdata/a.pcx") << "cwd";
  EXPECT_EQ(OpenCodes({"gfxdata\\a.pcx", "gfxdata\\b.pcx"}), (std::vector<int>{0, kFileNotFound}));
}

TEST_F(PictureDirectoryRun, AnyOtherPathStaysInTheCurrentDirectory) {
  Picture("home", "a.pcx");
  fs::create_directories("other");
  std::ofstream("other/a.pcx") << "here";
  // "other" exists but lacks b.pcx, which gives kFileNotFound. "gfxdataa" merely begins like
  // gfxdata, so it is not redirected and its directory is missing. The last path is redirected,
  // and opens the picture below "home".
  EXPECT_EQ(OpenCodes({"other\\a.pcx", "other\\b.pcx", "gfxdataa\\a.pcx", "gfxdata\\a.pcx"}),
            (std::vector<int>{0, kFileNotFound, kPathNotFound, 0}));
}

TEST_F(PictureDirectoryRun, NoDirectoryAnywhereIsPathNotFound) {
  EXPECT_EQ(OpenCodes({"gfxdata\\a.pcx"}), std::vector<int>{kPathNotFound});
}
}  // namespace
