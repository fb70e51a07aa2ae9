#include "tools/capture/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {
struct Placed {
  enum class How {
    kNew,        // the final name held nothing
    kExchanged,  // the temporary's name holds what the final name held
    kKept,       // `kept` holds what the final name held
  };
  How how = How::kNew;
  std::string kept;
};

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

// A fresh hidden name beside `temporary`, for the file a replacement keeps.
std::string KeptName(const std::string& temporary) {
  std::string pattern = temporary.substr(0, temporary.size() - 6) + "XXXXXX";
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) return "";
  close(descriptor);
  return pattern;
}

// Puts `r.temporary` at `r.final`. Returns 0 or the error.
int Place(const Replacement& r, Placed* placed) {
  if (!Exists(r.final)) {
    placed->how = Placed::How::kNew;
    if (renameat2(AT_FDCWD, r.temporary.c_str(), AT_FDCWD, r.final.c_str(), RENAME_NOREPLACE) == 0)
      return 0;
    if (errno != EINVAL) return errno;
    return std::rename(r.temporary.c_str(), r.final.c_str()) == 0 ? 0 : errno;
  }
  // The two files change names at once: the final name is never missing,
  // and the temporary's name keeps the file replaced.
  placed->how = Placed::How::kExchanged;
  if (renameat2(AT_FDCWD, r.temporary.c_str(), AT_FDCWD, r.final.c_str(), RENAME_EXCHANGE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot exchange: the file replaced is kept under a
  // second name first, a hard link where links can be made.
  placed->how = Placed::How::kKept;
  placed->kept = KeptName(r.temporary);
  if (placed->kept.empty()) return errno;
  const bool linked =
      unlink(placed->kept.c_str()) == 0 && link(r.final.c_str(), placed->kept.c_str()) == 0;
  if (!linked && std::rename(r.final.c_str(), placed->kept.c_str()) != 0) {
    const int error = errno;
    unlink(placed->kept.c_str());
    return error;
  }
  if (std::rename(r.temporary.c_str(), r.final.c_str()) == 0) return 0;
  const int error = errno;
  if (!linked) std::rename(placed->kept.c_str(), r.final.c_str());
  unlink(placed->kept.c_str());
  return error;
}

// Gives `r.final` back what it held before Place.
void PutBack(const Replacement& r, const Placed& placed) {
  switch (placed.how) {
    case Placed::How::kNew:
      unlink(r.final.c_str());
      break;
    case Placed::How::kExchanged:
      if (renameat2(AT_FDCWD, r.temporary.c_str(), AT_FDCWD, r.final.c_str(), RENAME_EXCHANGE) ==
          0) {
        unlink(r.temporary.c_str());
      } else {
        std::rename(r.temporary.c_str(), r.final.c_str());
      }
      break;
    case Placed::How::kKept:
      std::rename(placed.kept.c_str(), r.final.c_str());
      break;
  }
}

// What is left once the replacement is settled.
void Forget(const Replacement& r, const Placed& placed) {
  if (placed.how == Placed::How::kExchanged) unlink(r.temporary.c_str());
  if (placed.how == Placed::How::kKept) unlink(placed.kept.c_str());
}
}  // namespace

int ReplaceAll(const std::vector<Replacement>& replacements, size_t* failed) {
  std::vector<Placed> placed(replacements.size());
  for (size_t i = 0; i < replacements.size(); ++i) {
    const int error = Place(replacements[i], &placed[i]);
    if (error == 0) continue;
    for (size_t back = i; back-- > 0;)
      PutBack(replacements[back], placed[back]);
    for (size_t rest = i; rest < replacements.size(); ++rest)
      unlink(replacements[rest].temporary.c_str());
    *failed = i;
    return error;
  }
  for (size_t i = 0; i < replacements.size(); ++i)
    Forget(replacements[i], placed[i]);
  return 0;
}
