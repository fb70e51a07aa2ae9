// Where the show's pictures come from. The show opens "gfxdata\name.pcx"
// relative to the current directory, as on the PC; an installed program has
// its pictures elsewhere, so the machines look for each picture in turn in
// the places a Linux program keeps its data, and open it from the first place
// that holds it. So a directory with one picture of a user's own replaces
// that picture alone, and an empty or partial directory hides nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder the show names its pictures by, in the current directory.
inline constexpr std::string_view kPictureFolder = "gfxdata";
// Below a data directory (XDG_DATA_HOME, an XDG_DATA_DIRS entry, the
// installation's share/): the program's folder, then kPictureFolder.
inline constexpr std::string_view kDataFolder = "demo";

// What the search depends on, as this process finds it: nullopt for an
// environment variable that is not set, for an executable whose path cannot
// be told, and for a program given no directory of pictures of its own.
struct PictureSearchEnvironment {
  std::optional<std::string> xdg_data_home;
  std::optional<std::string> xdg_data_dirs;
  std::optional<std::string> home;
  std::optional<std::filesystem::path> executable;
  std::optional<std::filesystem::path> pictures_option;  // --pictures DIR
  // Windows: %APPDATA%, the user's roaming application data.
  std::optional<std::filesystem::path> app_data = std::nullopt;
};

// Makes every later search of this process look in `directory` alone (the
// programs' --pictures DIR), or in the usual places again for nullopt.
void UsePicturesFrom(const std::optional<std::filesystem::path>& directory);

// The environment of this process: its variables, /proc/self/exe (on
// Windows, APPDATA and the program's own path) and --pictures.
PictureSearchEnvironment ThisProcessEnvironment();

// The places to look, in order, each once: with --pictures, its directory
// alone; otherwise gfxdata in the current directory (relative);
// $XDG_DATA_HOME/demo/gfxdata, or ~/.local/share/demo/gfxdata when it is not
// set, empty or relative; demo/gfxdata in each absolute entry of
// $XDG_DATA_DIRS, or of /usr/local/share:/usr/share when it is not set or
// empty; and ../share/demo/gfxdata beside the executable, where an
// installation keeps them. On Windows: gfxdata in the current directory,
// gfxdata beside the program, then %APPDATA%\demo\gfxdata.
std::vector<std::filesystem::path> PictureDirectories(const PictureSearchEnvironment& environment);

// Each system's own part of the two above, all but --pictures: POSIX
// systems' in picture_search.cpp, Windows' in picture_search_windows.cpp.
PictureSearchEnvironment SystemPictureEnvironment();
std::vector<std::filesystem::path> SystemPicturePlaces(
    const PictureSearchEnvironment& environment);

struct PictureLookup {
  std::optional<std::filesystem::path> file;  // in the first place that holds it
  bool some_place_exists = false;             // at least one place is a directory
};

// Looks for `name` (a path below the picture folder, "opener.pcx") in each of
// `places` in turn. A place holds it when something of that name is there,
// whatever it is: a directory or an unreadable file in the user's own place
// is then the error it is, rather than hidden by a later place.
PictureLookup FindPicture(const std::filesystem::path& name,
                          const std::vector<std::filesystem::path>& places);

// One line that names a picture found nowhere and every place looked in, each
// as an absolute path: "opener.pcx is in none of the places looked in: ...".
std::string PictureNotFoundLine(std::string_view name,
                                const std::vector<std::filesystem::path>& places);

// The paragraph of the programs' --help that says where they look.
std::string PictureSearchHelp();
