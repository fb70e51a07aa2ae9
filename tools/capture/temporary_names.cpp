#include "tools/capture/temporary_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace {
constexpr std::string_view kMark = ".demo-capture-";
constexpr std::string_view kPartMark = "part-";
constexpr std::string_view kProgramName = "demo-capture";
constexpr std::string_view kUniqueEnd = "XXXXXX";
// The host's name as the temporaries carry it: its letters and digits, at most this many.
constexpr size_t kLongestHost = 32;
// More digits than any process number.
constexpr size_t kLongestProcessNumber = 10;

std::string HostTag() {
#if defined(_WIN32)
  const char* computer = std::getenv("COMPUTERNAME");
  const char* name = computer != nullptr ? computer : "";
#else
  char name[256] = {};
  gethostname(name, sizeof name - 1);
#endif
  std::string tag;
  for (const char* c = name; *c != '\0' && tag.size() < kLongestHost; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) tag += *c;
  }
  return tag;
}

// ".demo-capture-HOST-PID-": whose the file is.
std::string OwnerTag() {
  return std::string(kMark) + HostTag() + "-" + std::to_string(getpid()) + "-";
}

#if !defined(_WIN32)
bool AllOf(std::string_view text, int (*kind)(int)) {
  for (char c : text) {
    if (!kind(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The process number of a capture's temporary file of this host, or -1 when
// `name` is none.
pid_t OwnerOf(std::string_view name, const std::string& host) {
  if (name.substr(0, 1) != ".") return -1;
  const size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos) return -1;
  std::string_view rest = name.substr(mark + kMark.size());
  if (rest.substr(0, host.size()) != host || rest.substr(host.size(), 1) != "-") return -1;
  rest.remove_prefix(host.size() + 1);
  const size_t dash = rest.find('-');
  const std::string_view number = rest.substr(0, dash);
  if (dash == std::string_view::npos || number.empty() || number.size() > kLongestProcessNumber ||
      !AllOf(number, ::isdigit))
    return -1;
  rest.remove_prefix(dash + 1);
  if (rest.substr(0, kPartMark.size()) == kPartMark) rest.remove_prefix(kPartMark.size());
  if (rest.size() != kUniqueEnd.size() || !AllOf(rest, ::isalnum)) return -1;
  return static_cast<pid_t>(std::stol(std::string(number)));
}

// True while `process` is a capture that runs: it exists, and where the
// system names its processes, it is named demo-capture (a number may have
// been given to another program since).
bool CaptureRuns(pid_t process) {
  if (process == getpid()) return true;
  if (kill(process, 0) != 0 && errno == ESRCH) return false;
  std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
  if (!comm) return true;
  std::string name;
  std::getline(comm, name);
  return name == kProgramName;
}
#endif
}  // namespace

std::string OutputTemporaryPattern(const std::string& name, size_t longest_name) {
  const std::string tail = OwnerTag() + std::string(kUniqueEnd);
  const size_t room = longest_name > tail.size() + 1 ? longest_name - tail.size() - 1 : 0;
  // Built piece by piece: g++ 12 at -O3 sees a false overlap in "." + name.
  std::string pattern(1, '.');
  pattern.append(name, 0, room);
  pattern.append(tail);
  return pattern;
}

std::string PartTemporaryPattern() {
  return OwnerTag() + std::string(kPartMark) + std::string(kUniqueEnd);
}

#if defined(_WIN32)
// Windows: whether the capture that made a file still runs cannot be told
// here, so no file is taken for stale.
int RemoveStaleTemporaries(const std::string&) {
  return 0;
}
#else
int RemoveStaleTemporaries(const std::string& directory) {
  DIR* listing = opendir(directory.c_str());
  if (!listing) return 0;
  const std::string host = HostTag();
  int removed = 0;
  while (const dirent* entry = readdir(listing)) {
    const pid_t owner = OwnerOf(entry->d_name, host);
    if (owner <= 0 || CaptureRuns(owner)) continue;
    struct stat status;
    if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != geteuid())
      continue;
    if (unlinkat(dirfd(listing), entry->d_name, 0) == 0) ++removed;
  }
  closedir(listing);
  return removed;
}
#endif
