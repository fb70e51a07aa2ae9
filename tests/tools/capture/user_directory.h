// A user's directory for the capture tests: a shot and a video kept from
// before, and the show's pictures, with what a test checks about them.
#pragma once

#include <set>
#include <string>

#include "tests/support/scratch_directory.h"

// What the kept files hold.
inline constexpr const char* kKept = "bytes the user kept\n";

// The names in `directory`, hidden ones too.
std::set<std::string> Listing(const std::string& directory);

// How many hidden files in `directory` hold something: the temporary files
// of a capture that has begun writing them.
int HiddenFilesBegun(const std::string& directory);

// A directory where a user keeps a shot and a video from before (keep.png,
// keep.mkv) and a gfxdata/ of the show's pictures (links to the build's).
class UserDirectory {
 public:
  UserDirectory();
  std::string File(const std::string& name) const { return scratch_.File(name); }
  std::string Path() const { return scratch_.File(""); }

  // The kept files hold what they held and nothing else is there.
  void ExpectAsBefore(const std::set<std::string>& others = {}) const;

 private:
  ScratchDirectory scratch_;
};

// A stand-in for ffmpeg on PATH, in the user's bin/: `script` in sh. Returns
// the PATH to give the capture.
std::string FakeEncoder(const UserDirectory& user, const std::string& script);
