#include "tools/capture/output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/options/command_line.h"
#include "tools/capture/file_replacement.h"
#include "tools/capture/interruption.h"
#include "tools/capture/temporary_names.h"

namespace {
namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;
// Intermediate files are for this program alone.
constexpr mode_t kPrivateFileMode = 0600;
// Links followed from a name to its file, as the system follows them.
constexpr int kMostLinks = 40;
// Where the system cannot say how long a name may be.
constexpr long kUsualLongestName = 255;

std::string CannotWrite(const std::string& what, const std::string& name, int error) {
  return "the " + what + " file " + Quoted(name) + " cannot be written: " + std::strerror(error);
}

// The mode a new file gets from open(): 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return kNewFileMode & ~mask;
}

// The file `name` is written through: a symbolic link is the file it points
// to, whether or not that exists yet.
std::string FinalPath(const std::string& name) {
#if defined(_WIN32)
  // Windows' rare links are written through as files.
  return name;
#else
  fs::path path = name;
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path.string();
#endif
}

size_t LongestName([[maybe_unused]] const std::string& directory) {
#if defined(_WIN32)
  return kUsualLongestName;
#else
  const long longest = pathconf(directory.c_str(), _PC_NAME_MAX);
  return static_cast<size_t>(longest > 0 ? longest : kUsualLongestName);
#endif
}

// Makes an empty hidden file of `mode` from the mkstemp `pattern` in
// `directory`, known to the interruption handler, and sets `*path` to it.
// Returns 0 or the error.
int MakeHiddenFile(const std::string& directory, const std::string& pattern, mode_t mode,
                   std::string* path) {
  std::string made = (fs::path(directory) / pattern).string();
  const InterruptionsHeld held;
  const int descriptor = mkstemp(made.data());
  if (descriptor < 0) return errno;
  AddTemporaryFile(made);
#if defined(_WIN32)
  // A Windows file has no mode but read-only, which a new one is not.
  (void)mode;
#else
  fchmod(descriptor, mode);
#endif
  close(descriptor);
  *path = made;
  return 0;
}
}  // namespace

std::string DirectoryOf(const std::string& path) {
  const fs::path at(path);
  return at.has_parent_path() ? at.parent_path().string() : std::string(".");
}

OutputFiles::~OutputFiles() {
  Discard();
}

void OutputFiles::CleanOnce(const std::string& directory) {
  if (directories_.insert(directory).second) RemoveStaleTemporaries(directory);
}

std::string OutputFiles::Prepare(const std::string& name, const std::string& what,
                                 std::string* temporary) {
  // Writing through a link replaces the file it points to, not the link.
  const std::string final = FinalPath(name);
  const std::string directory = DirectoryOf(final);
  CleanOnce(directory);
  // A name the directory cannot hold fails at the end, when it is renamed
  // into place: it is refused now, before any work.
  const std::string file_name = fs::path(final).filename().string();
  std::error_code ignored;
  if (file_name.size() > LongestName(directory) ||
      fs::absolute(final, ignored).string().size() >= PATH_MAX)
    return CannotWrite(what, name, ENAMETOOLONG);
  mode_t mode = NewFileMode();
  struct stat status;
  if (stat(final.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return CannotWrite(what, name, EISDIR);
    if (access(final.c_str(), W_OK) != 0) return CannotWrite(what, name, errno);
    // The file keeps its mode.
    mode = status.st_mode & 07777;
  }
  std::string path;
  const std::string pattern = OutputTemporaryPattern(file_name, LongestName(directory));
  if (const int error = MakeHiddenFile(directory, pattern, mode, &path); error != 0)
    return CannotWrite(what, name, error);
  outputs_.push_back({name, final, path});
  *temporary = path;
  return "";
}

std::string OutputFiles::PrepareScratch(const std::string& name, std::string* scratch) {
  std::string path;
  const std::string directory = DirectoryOf(FinalPath(name));
  CleanOnce(directory);
  if (const int error = MakeHiddenFile(directory, PartTemporaryPattern(), kPrivateFileMode, &path);
      error != 0)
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
  // What can be seen now is checked before anything is replaced.
  std::string problem;
  std::vector<Replacement> replacements;
  for (const Output& output : outputs_) {
    struct stat status;
    if (problem.empty() && stat(output.final.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
      problem = "the file " + Quoted(output.name) +
                " could not be put in place: " + std::strerror(EISDIR);
#if defined(_WIN32)
    // No links on Windows: stat looks at the file itself.
    const auto lstat = [](const char* path, struct stat* status) { return stat(path, status); };
#endif
    if (problem.empty() && lstat(output.temporary.c_str(), &status) != 0)
      problem = "the file " + Quoted(output.name) +
                " could not be put in place: its temporary file is gone (" + std::strerror(errno) +
                ")";
    replacements.push_back({output.temporary, output.final});
  }
  if (problem.empty()) {
    size_t failed = 0;
    if (const int error = ReplaceAll(replacements, &failed); error != 0)
      problem = "the file " + Quoted(outputs_[failed].name) +
                " could not be put in place: " + std::strerror(error);
  } else {
    for (const Output& output : outputs_)
      unlink(output.temporary.c_str());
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
      identity.resolved =
          fs::weakly_canonical(fs::absolute(FinalPath(name), ignored), ignored).string();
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
