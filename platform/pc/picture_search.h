// Where the show's pictures come from. The show opens "gfxdata\name.pcx"
// relative to the current directory, as on the PC; an installed program has
// its pictures elsewhere, so the machines look for one picture directory in
// the places a Linux program keeps its data, and open every picture of the
// run there. The first directory that exists is the one set used: a picture
// missing from it is missing, whatever the later places hold.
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
// environment variable that is not set, and for an executable whose path
// cannot be told.
struct PictureSearchEnvironment {
  std::optional<std::string> xdg_data_home;
  std::optional<std::string> xdg_data_dirs;
  std::optional<std::string> home;
  std::optional<std::filesystem::path> executable;
  // Windows: %APPDATA%, the user's roaming application data.
  std::optional<std::filesystem::path> app_data = std::nullopt;
};

// The environment of this process: its variables and /proc/self/exe (on
// Windows, APPDATA and the program's own path).
PictureSearchEnvironment ThisProcessEnvironment();

// The places to look, in order: gfxdata in the current directory (relative);
// $XDG_DATA_HOME/demo/gfxdata, or ~/.local/share/demo/gfxdata when it is not
// set, empty or relative; demo/gfxdata in each absolute entry of
// $XDG_DATA_DIRS, or of /usr/local/share:/usr/share when it is not set or
// empty; and ../share/demo/gfxdata beside the executable, where an
// installation keeps them. On Windows (picture_search_windows.cpp): gfxdata
// in the current directory, gfxdata beside the program, then
// %APPDATA%\demo\gfxdata.
std::vector<std::filesystem::path> PictureDirectories(const PictureSearchEnvironment& environment);

// The first of `directories` that exists as a directory, or nullopt.
std::optional<std::filesystem::path> FirstExistingDirectory(
    const std::vector<std::filesystem::path>& directories);

// The paragraph of the programs' --help that says where they look.
std::string PictureSearchHelp();
