/*
 * Builds a scratch directory that looks like one in use, then checks by listing and content that a
 * capture left it alone. The constructor links the pictures and writes the two kept files.
 */
#include "tests/tools/capture/user_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/build_directory.h"

namespace fs = std::filesystem;

std::set<std::string> Listing(const std::string& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

int HiddenFilesBegun(const std::string& directory) {
  int begun = 0;
  for (const std::string& name : Listing(directory)) {
    std::error_code ignored;
    if (name.rfind('.', 0) == 0 && fs::file_size(fs::path(directory) / name, ignored) > 0) ++begun;
  }
  return begun;
}

UserDirectory::UserDirectory() {
  fs::create_directory(scratch_.File("gfxdata"));
  for (const fs::directory_entry& entry : fs::directory_iterator(BuildDirectory() / "gfxdata"))
    fs::create_symlink(entry.path(), scratch_.File("gfxdata/") + entry.path().filename().string());
  for (const char* name : {"keep.png", "keep.mkv"})
    std::ofstream(File(name)) << kKept;
}

// The listing must match exactly, so a missing name fails as surely as an extra one. A test that
// called FakeEncoder has to name `bin` in `others`.
void UserDirectory::ExpectAsBefore(const std::set<std::string>& others) const {
  EXPECT_EQ(ReadWholeFile(File("keep.png")), kKept);
  EXPECT_EQ(ReadWholeFile(File("keep.mkv")), kKept);
  std::set<std::string> expected = {"gfxdata", "keep.png", "keep.mkv"};
  expected.insert(others.begin(), others.end());
  EXPECT_EQ(Listing(Path()), expected);
}

std::string FakeEncoder(const UserDirectory& user, const std::string& script) {
  const std::string bin = user.File("bin");
  fs::create_directories(bin);
  // The temporary stream closes at the end of this statement, so the script is complete before
  // anyone can run it.
  std::ofstream(bin + "/ffmpeg") << "#!/bin/sh\n" << script << "\n";
  fs::permissions(bin + "/ffmpeg", fs::perms::owner_all);
  return bin + ":/usr/bin:/bin";
}
