// Windows: the machine's files through Win32 (the PC's codes, devices
// refused, names in any script), and where the pictures are looked for:
// beside the program, then in %APPDATA%.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/pc/picture_search.h"
#include "platform/virtual/machine.h"
#include "tests/support/scratch_directory.h"

namespace {
namespace fs = std::filesystem;
using Places = std::vector<fs::path>;

TEST(WindowsPictureSearch, TheCurrentFolderThenBesideTheProgramThenAppData) {
  struct Case {
    const char* what;
    PictureSearchEnvironment environment;
    Places places;
  };
  const auto unset = std::nullopt;
  const fs::path program = "C:\\Games\\demo\\demo.exe";
  const fs::path app_data = "C:\\Users\\someone\\AppData\\Roaming";
  const Case cases[] = {
      {"both known",
       {unset, unset, unset, program, unset, app_data},
       {"gfxdata", "C:\\Games\\demo\\gfxdata",
        "C:\\Users\\someone\\AppData\\Roaming\\demo\\gfxdata"}},
      {"no APPDATA",
       {unset, unset, unset, program, unset, unset},
       {"gfxdata", "C:\\Games\\demo\\gfxdata"}},
      {"a relative APPDATA is ignored",
       {unset, unset, unset, program, unset, fs::path("Roaming")},
       {"gfxdata", "C:\\Games\\demo\\gfxdata"}},
      {"the XDG variables mean nothing here",
       {"C:\\xdg", "C:\\a;C:\\b", "C:\\home", unset, unset, app_data},
       {"gfxdata", "C:\\Users\\someone\\AppData\\Roaming\\demo\\gfxdata"}},
      {"--pictures alone", {unset, unset, unset, program, "D:\\mine", app_data}, {"D:\\mine"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureDirectories(c.environment), c.places) << c.what;
}

TEST(WindowsPictureSearch, ThisProgramsPlacesAreItsOwnFolderAndAppData) {
  const PictureSearchEnvironment environment = ThisProcessEnvironment();
  ASSERT_TRUE(environment.executable.has_value());
  EXPECT_EQ(environment.executable->filename(), "platform_pc_tests.exe");
  ASSERT_TRUE(environment.app_data.has_value());
  EXPECT_EQ(*environment.app_data, fs::path(_wgetenv(L"APPDATA")));
}

// A run on the virtual machine from an empty current folder, with APPDATA
// in a scratch folder whose name is in three scripts.
class WindowsFilesRun : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    app_data_ = scratch_.Path() / fs::path(L"Roaming \u00e9t\u00e9 \u0436\u0443\u043a");
    fs::create_directories(scratch_.Path() / "cwd");
    fs::current_path(scratch_.Path() / "cwd");
    const wchar_t* before = _wgetenv(L"APPDATA");
    if (before != nullptr) saved_app_data_ = before;
    _wputenv_s(L"APPDATA", app_data_.wstring().c_str());
  }
  void TearDown() override {
    fs::current_path(previous_);
    _wputenv_s(L"APPDATA", saved_app_data_.c_str());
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

  ScratchDirectory scratch_;
  fs::path previous_, app_data_;
  std::wstring saved_app_data_;
};

TEST_F(WindowsFilesRun, OpeningGivesThePcsCodeOfEachFailure) {
  fs::create_directories("data/folder");
  std::ofstream("data/ten.bin", std::ios::binary) << "0123456789";
  struct Case {
    const char* path;
    int code;
  };
  const Case cases[] = {
      {"data\\ten.bin", 0},
      {"data\\missing.bin", kFileNotFound},
      {"nodir\\ten.bin", kPathNotFound},
      {"data\\folder", kAccessDenied},  // a folder is not a file
      {"data\\nul", kAccessDenied},     // nor a device, whatever folder it is named in
  };
  const std::vector<int> codes = [&] {
    std::vector<std::string> paths;
    for (const Case& c : cases)
      paths.push_back(c.path);
    return OpenCodes(paths);
  }();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(codes[i], cases[i].code) << cases[i].path;
}

TEST_F(WindowsFilesRun, PicturesInAppDataAreFoundUnderAnyName) {
  fs::create_directories(app_data_ / "demo" / "gfxdata");
  std::ofstream(app_data_ / "demo" / "gfxdata" / "a.pcx") << "roaming";
  EXPECT_EQ(OpenCodes({"gfxdata\\a.pcx", "gfxdata\\b.pcx"}), (std::vector<int>{0, kFileNotFound}));
}

TEST_F(WindowsFilesRun, EachPictureComesFromTheFirstPlaceThatHoldsIt) {
  // a.pcx from the current folder's gfxdata, before the folder of that name
  // in APPDATA (which would be access denied); b.pcx from APPDATA.
  fs::create_directories(app_data_ / "demo" / "gfxdata" / "a.pcx");
  std::ofstream(app_data_ / "demo" / "gfxdata" / "b.pcx") << "roaming";
  fs::create_directories("gfxdata");
  std::ofstream("gfxdata/a.pcx") << "here";
  EXPECT_EQ(OpenCodes({"gfxdata\\a.pcx", "gfxdata\\b.pcx", "gfxdata\\c.pcx"}),
            (std::vector<int>{0, 0, kFileNotFound}));
}

TEST_F(WindowsFilesRun, NoFolderAnywhereIsPathNotFound) {
  EXPECT_EQ(OpenCodes({"gfxdata\\a.pcx"}), std::vector<int>{kPathNotFound});
}
}  // namespace
