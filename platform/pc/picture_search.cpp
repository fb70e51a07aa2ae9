#include "platform/pc/picture_search.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

// Windows has places of its own (picture_search_windows.cpp).
#if !defined(_WIN32)
namespace {
// The XDG base directories' defaults, for variables that are not set.
constexpr const char* kDefaultDataHomeBelowHome = ".local/share";
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";
// An installation keeps its data in share/ beside its bin/.
constexpr const char* kShareFolder = "share";

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The XDG base directories take absolute paths only; an empty or relative
// value counts as not set.
bool UsableBase(const std::optional<std::string>& value) {
  return value && fs::path(*value).is_absolute();
}

fs::path PicturesBelow(const fs::path& data_directory) {
  return data_directory / kDataFolder / kPictureFolder;
}
}  // namespace

PictureSearchEnvironment ThisProcessEnvironment() {
  PictureSearchEnvironment environment;
  environment.xdg_data_home = Variable("XDG_DATA_HOME");
  environment.xdg_data_dirs = Variable("XDG_DATA_DIRS");
  environment.home = Variable("HOME");
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error && executable.is_absolute()) environment.executable = executable;
  return environment;
}

std::vector<fs::path> PictureDirectories(const PictureSearchEnvironment& environment) {
  std::vector<fs::path> directories = {fs::path(kPictureFolder)};
  if (UsableBase(environment.xdg_data_home)) {
    directories.push_back(PicturesBelow(*environment.xdg_data_home));
  } else if (UsableBase(environment.home)) {
    directories.push_back(PicturesBelow(fs::path(*environment.home) / kDefaultDataHomeBelowHome));
  }
  const bool dirs_given = environment.xdg_data_dirs && !environment.xdg_data_dirs->empty();
  const std::string entries = dirs_given ? *environment.xdg_data_dirs : kDefaultDataDirs;
  for (size_t start = 0; start <= entries.size();) {
    const size_t colon = std::min(entries.find(':', start), entries.size());
    const fs::path entry(entries.substr(start, colon - start));
    if (entry.is_absolute()) directories.push_back(PicturesBelow(entry));
    start = colon + 1;
  }
  if (environment.executable) {
    // bin/demo's ../share: the directory above the program's, then share.
    const fs::path prefix = environment.executable->parent_path().parent_path();
    directories.push_back(PicturesBelow(prefix / kShareFolder));
  }
  return directories;
}
#endif

std::optional<fs::path> FirstExistingDirectory(const std::vector<fs::path>& directories) {
  for (const fs::path& directory : directories) {
    std::error_code error;
    if (fs::is_directory(directory, error)) return directory;
  }
  return std::nullopt;
}

#if !defined(_WIN32)
std::string PictureSearchHelp() {
  return "Files: The show's fourteen pictures are read from the first of these\n"
         "directories that exists:\n"
         "  gfxdata/ in the current directory\n"
         "  $XDG_DATA_HOME/demo/gfxdata (~/.local/share/demo/gfxdata when it is not set)\n"
         "  demo/gfxdata in each directory of $XDG_DATA_DIRS (/usr/local/share and\n"
         "    /usr/share when it is not set)\n"
         "  ../share/demo/gfxdata beside the program, where it is installed with them\n"
         "A picture missing from that directory is runtime error 2; no directory at\n"
         "all is runtime error 3.\n";
}
#endif
