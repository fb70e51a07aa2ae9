/*
 * Builds the ordered list of directories that may hold pictures and looks names up in it.
 * ThisProcessEnvironment joins the system's values with the directory stored by UsePicturesFrom,
 * so that must be set beforehand. PictureDirectories turns the result into places without touching
 * the disk; FindPicture then tries them in order, and PictureNotFoundLine lists them when none has
 * the picture.
 */
#include "platform/pc/picture_search.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// --pictures DIR, set once by the program before any show plays.
std::optional<fs::path>& PicturesOption() {
  // A local static is built on first use, so it does not depend on the initialization order of
  // other files.
  static std::optional<fs::path> directory;
  return directory;
}
}  // namespace

void UsePicturesFrom(const std::optional<fs::path>& directory) {
  PicturesOption() = directory;
}

PictureSearchEnvironment ThisProcessEnvironment() {
  PictureSearchEnvironment environment = SystemPictureEnvironment();
  environment.pictures_option = PicturesOption();
  return environment;
}

std::vector<fs::path> PictureDirectories(const PictureSearchEnvironment& environment) {
  // Taken as given, whether or not the directory exists; FindPicture finds that out.
  if (environment.pictures_option) return {*environment.pictures_option};
  return SystemPicturePlaces(environment);
}

// Windows has places of its own (picture_search_windows.cpp).
#if !defined(_WIN32)
namespace {
// The XDG base directories' defaults, for variables that are not set.
constexpr const char* kDefaultDataHomeBelowHome = ".local/share";
constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";
// An installation keeps its data in share/ beside its bin/.
constexpr const char* kShareFolder = "share";

std::optional<std::string> Variable(const char* name) {
  // Unset gives nullopt but an empty value gives "", so callers decide what empty means. The text
  // is copied because a later change to the environment may invalidate getenv's pointer.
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

void AddOnce(std::vector<fs::path>& places, const fs::path& place) {
  // Compares spelling only, without resolving links: "/usr//share" equals "/usr/share". The
  // earlier entry stays, which keeps its priority.
  const fs::path normal = place.lexically_normal();
  const auto same = [&](const fs::path& earlier) { return earlier.lexically_normal() == normal; };
  if (std::none_of(places.begin(), places.end(), same)) places.push_back(place);
}
}  // namespace

PictureSearchEnvironment SystemPictureEnvironment() {
  PictureSearchEnvironment environment;
  environment.xdg_data_home = Variable("XDG_DATA_HOME");
  environment.xdg_data_dirs = Variable("XDG_DATA_DIRS");
  environment.home = Variable("HOME");
  std::error_code error;
  // Where this link cannot be read, `executable` stays unset and the place beside the program is
  // left out.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error && executable.is_absolute()) environment.executable = executable;
  return environment;
}

std::vector<fs::path> SystemPicturePlaces(const PictureSearchEnvironment& environment) {
  // Left relative, so it follows the current directory at the time of each lookup.
  std::vector<fs::path> places = {fs::path(kPictureFolder)};
  if (UsableBase(environment.xdg_data_home)) {
    AddOnce(places, PicturesBelow(*environment.xdg_data_home));
  } else if (UsableBase(environment.home)) {
    AddOnce(places, PicturesBelow(fs::path(*environment.home) / kDefaultDataHomeBelowHome));
  }
  // Only an unset or empty list gets the defaults; a list of nothing but relative entries adds no
  // place at all.
  const bool dirs_given = environment.xdg_data_dirs && !environment.xdg_data_dirs->empty();
  const std::string entries = dirs_given ? *environment.xdg_data_dirs : kDefaultDataDirs;
  for (size_t start = 0; start <= entries.size();) {
    // Without a further colon, find returns npos, which min turns into the end of the text. For
    // "/a:/b" the entries start at 0 and 3, then start becomes 6, past the size of 5, and the loop
    // ends. Empty entries are not absolute and drop out below.
    const size_t colon = std::min(entries.find(':', start), entries.size());
    const fs::path entry(entries.substr(start, colon - start));
    if (entry.is_absolute()) AddOnce(places, PicturesBelow(entry));
    start = colon + 1;
  }
  if (environment.executable) {
    // bin/demo's ../share: the directory above the program's, then share.
    const fs::path prefix = environment.executable->parent_path().parent_path();
    // /usr/bin/demo gives /usr/share/demo/gfxdata, which the default data directories already
    // contain, so AddOnce drops the repeat.
    AddOnce(places, PicturesBelow(prefix / kShareFolder));
  }
  return places;
}
#endif

PictureLookup FindPicture(const fs::path& name, const std::vector<fs::path>& places) {
  PictureLookup lookup;
  for (const fs::path& place : places) {
    std::error_code error;
    // A place that is absent or cannot be examined is passed over, not reported as an error.
    if (!fs::is_directory(place, error)) continue;
    // Set even when the picture is not here: NativeFiles::HostPath uses it to choose between file
    // not found and path not found.
    lookup.some_place_exists = true;
    // symlink_status: a link is there even when what it names is not, and
    // opening it then says so.
    if (fs::exists(fs::symlink_status(place / name, error))) {
      lookup.file = place / name;
      return lookup;
    }
  }
  return lookup;
}

std::string PictureNotFoundLine(std::string_view name, const std::vector<fs::path>& places) {
  std::string line = std::string(name) + " is in none of the places looked in:";
  for (size_t i = 0; i < places.size(); ++i) {
    std::error_code error;
    const fs::path absolute = fs::absolute(places[i], error);
    // If no absolute form can be had, the place is shown as it stands in the list.
    line += (i == 0 ? " " : ", ") + (error ? places[i] : absolute).lexically_normal().string();
  }
  return line;
}

#if !defined(_WIN32)
// The order told here must match the order in which SystemPicturePlaces adds its places.
std::string PictureSearchHelp() {
  return "Files: Each of the show's fourteen pictures (opener.pcx, splash.pcx,\n"
         "backdrop.pcx, slide1.pcx to slide8.pcx, ending1.pcx to ending3.pcx) is read\n"
         "from the first of these directories that holds it:\n"
         "  gfxdata/ in the current directory\n"
         "  $XDG_DATA_HOME/demo/gfxdata (~/.local/share/demo/gfxdata when it is not set)\n"
         "  demo/gfxdata in each directory of $XDG_DATA_DIRS (/usr/local/share and\n"
         "    /usr/share when it is not set)\n"
         "  ../share/demo/gfxdata beside the program, where it is installed with them\n"
         "So a picture of your own in one of the first places replaces that picture\n"
         "alone. With --pictures DIR, every picture is read from DIR and nowhere else.\n"
         "A picture in none of the places is runtime error 2 (3 when none of them is a\n"
         "directory), and the line after the error names every place looked in.\n";
}
#endif
