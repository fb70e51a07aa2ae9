#include "tools/capture/output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tools/capture/interruption.h"

namespace {
namespace fs = std::filesystem;

// A temporary file's name is the final name's, hidden and with a unique end:
// kept short enough that it stays a legal name.
constexpr size_t kLongestNameKept = 200;
constexpr mode_t kNewFileMode = 0666;
// Intermediate files are for this program alone.
constexpr mode_t kPrivateFileMode = 0600;

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string CannotWrite(const std::string& what, const std::string& name, int error) {
  return "the " + what + " file " + Quoted(name) + " cannot be written: " + std::strerror(error);
}

// The mode a new file gets from open(): 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return kNewFileMode & ~mask;
}
}  // namespace

OutputFiles::~OutputFiles() {
  Discard();
}

namespace {
// The file `name` is written through: a symbolic link is the file it points to.
std::string FinalPath(const std::string& name) {
  struct stat status;
  if (lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    std::error_code error;
    const fs::path target = fs::canonical(name, error);
    if (!error) return target.string();
  }
  return name;
}

// Makes an empty hidden file of `mode` beside `final`, known to the
// interruption handler, and sets `*path` to it. Returns 0 or the error.
int MakeHiddenFile(const std::string& final, mode_t mode, std::string* path) {
  const fs::path at(final);
  const fs::path directory = at.has_parent_path() ? at.parent_path() : fs::path(".");
  // Built piece by piece: g++ 12 at -O3 sees a false overlap in "." + name.
  std::string hidden(1, '.');
  hidden.append(at.filename().string(), 0, kLongestNameKept);
  hidden.append(".XXXXXX");
  std::string pattern = (directory / hidden).string();
  const InterruptionsHeld held;
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return errno;
  AddTemporaryFile(pattern);
  fchmod(descriptor, mode);
  close(descriptor);
  *path = pattern;
  return 0;
}
}  // namespace

std::string OutputFiles::Prepare(const std::string& name, const std::string& what,
                                 std::string* temporary) {
  // Writing through a link replaces the file it points to, not the link.
  const std::string final = FinalPath(name);
  mode_t mode = NewFileMode();
  struct stat status;
  if (stat(final.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return CannotWrite(what, name, EISDIR);
    if (access(final.c_str(), W_OK) != 0) return CannotWrite(what, name, errno);
    mode = status.st_mode & 07777;
  }
  std::string path;
  if (const int error = MakeHiddenFile(final, mode, &path); error != 0)
    return CannotWrite(what, name, error);
  outputs_.push_back({name, final, path});
  *temporary = path;
  return "";
}

std::string OutputFiles::PrepareScratch(const std::string& name, std::string* scratch) {
  std::string path;
  if (const int error = MakeHiddenFile(FinalPath(name), kPrivateFileMode, &path); error != 0)
    return "a temporary file beside " + Quoted(name) + " cannot be made: " + std::strerror(error);
  scratch_.push_back(path);
  *scratch = path;
  return "";
}

void OutputFiles::RemoveScratch(const std::string& scratch) {
  const InterruptionsHeld held;
  unlink(scratch.c_str());
  ForgetTemporaryFile(scratch);
  std::erase(scratch_, scratch);
}

std::string OutputFiles::Commit() {
  const InterruptionsHeld held;
  for (const std::string& scratch : scratch_)
    unlink(scratch.c_str());
  scratch_.clear();
  std::string problem;
  for (const Output& output : outputs_) {
    if (!problem.empty()) {
      unlink(output.temporary.c_str());
    } else if (std::rename(output.temporary.c_str(), output.final.c_str()) != 0) {
      problem =
          "the file " + Quoted(output.name) + " could not be put in place: " + std::strerror(errno);
      unlink(output.temporary.c_str());
    }
  }
  outputs_.clear();
  ForgetTemporaryFiles();
  return problem;
}

void OutputFiles::Discard() {
  if (outputs_.empty() && scratch_.empty()) return;
  const InterruptionsHeld held;
  for (const std::string& scratch : scratch_)
    unlink(scratch.c_str());
  scratch_.clear();
  for (const Output& output : outputs_)
    unlink(output.temporary.c_str());
  outputs_.clear();
  ForgetTemporaryFiles();
}

std::string SameFileNamedTwice(const std::vector<std::string>& names) {
  struct Identity {
    bool exists;
    dev_t device;
    ino_t inode;
    std::string resolved;
  };
  std::vector<Identity> identities;
  for (const std::string& name : names) {
    struct stat status;
    Identity identity{};
    if (stat(name.c_str(), &status) == 0) {
      identity = {true, status.st_dev, status.st_ino, ""};
    } else {
      std::error_code ignored;
      identity.resolved = fs::weakly_canonical(fs::absolute(name, ignored), ignored).string();
    }
    for (size_t i = 0; i < identities.size(); ++i) {
      const Identity& other = identities[i];
      const bool same = identity.exists ? other.exists && other.device == identity.device &&
                                              other.inode == identity.inode
                                        : !other.exists && other.resolved == identity.resolved;
      if (same)
        return "the files " + Quoted(names[i]) + " and " + Quoted(name) + " are the same file";
    }
    identities.push_back(identity);
  }
  return "";
}
