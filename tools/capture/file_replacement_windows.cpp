// Windows: no two names change places at once there, so the file a
// replacement replaces is first kept under a hidden name beside it, then the
// new file takes the final name; a failure part-way gives the final names
// their files back from the kept ones.
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "tools/capture/file_replacement.h"

namespace {
namespace fs = std::filesystem;

// The name a replacement keeps the replaced file under: the temporary's
// own, which is unique, with a tail.
std::string KeptName(const std::string& temporary) {
  return temporary + "-kept";
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The error as errno numbers it, for strerror.
int ErrorOf(const std::error_code& error) {
  const int number = error.default_error_condition().value();
  return number != 0 ? number : EIO;
}

// Puts `r.temporary` at `r.final`, keeping what the final name held. Returns 0 or the error.
int Place(const Replacement& r, bool* kept) {
  std::error_code error;
  *kept = Exists(r.final);
  if (*kept) {
    fs::rename(r.final, KeptName(r.temporary), error);
    if (error) return ErrorOf(error);
  }
  fs::rename(r.temporary, r.final, error);
  if (!error) return 0;
  if (*kept) {
    std::error_code ignored;
    fs::rename(KeptName(r.temporary), r.final, ignored);
  }
  return ErrorOf(error);
}

// Gives `r.final` back what it held before Place.
void PutBack(const Replacement& r, bool kept) {
  std::error_code ignored;
  if (kept) {
    fs::rename(KeptName(r.temporary), r.final, ignored);
  } else {
    fs::remove(r.final, ignored);
  }
}
}  // namespace

int ReplaceAll(const std::vector<Replacement>& replacements, size_t* failed) {
  std::vector<char> kept(replacements.size(), 0);
  for (size_t i = 0; i < replacements.size(); ++i) {
    bool was_kept = false;
    const int error = Place(replacements[i], &was_kept);
    kept[i] = was_kept;
    if (error == 0) continue;
    std::error_code ignored;
    for (size_t back = i; back-- > 0;)
      PutBack(replacements[back], kept[back]);
    for (size_t rest = i; rest < replacements.size(); ++rest)
      fs::remove(replacements[rest].temporary, ignored);
    *failed = i;
    return error;
  }
  std::error_code ignored;
  for (size_t i = 0; i < replacements.size(); ++i) {
    if (kept[i]) fs::remove(KeptName(replacements[i].temporary), ignored);
  }
  return 0;
}
