// Windows: the show's pictures beside the program, where a folder unpacked
// from the zip has them, then in the user's application data.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/pc/picture_search.h"

namespace fs = std::filesystem;

namespace {
// Long enough for any path Windows gives a program (32767 UTF-16 units).
constexpr DWORD kLongestPath = 32768;

std::optional<fs::path> WideVariable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  // Unlike the POSIX Variable, an empty value already counts as unset here.
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return fs::path(value);
}
}  // namespace

PictureSearchEnvironment SystemPictureEnvironment() {
  PictureSearchEnvironment environment;
  environment.app_data = WideVariable(L"APPDATA");
  std::wstring executable(kLongestPath, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, executable.data(), kLongestPath);
  // 0 means the call failed, and a result equal to the buffer size means the path was cut short;
  // either way `executable` stays unset.
  if (length > 0 && length < kLongestPath) {
    // Cuts off the unused null characters, which would otherwise become part of the path.
    executable.resize(length);
    environment.executable = fs::path(executable);
  }
  return environment;
}

std::vector<fs::path> SystemPicturePlaces(const PictureSearchEnvironment& environment) {
  std::vector<fs::path> directories = {fs::path(kPictureFolder)};
  // C:\demo\demo.exe gives C:\demo\gfxdata. The absolute check keeps this place independent of the
  // current directory.
  if (environment.executable && environment.executable->is_absolute())
    directories.push_back(environment.executable->parent_path() / kPictureFolder);
  // The program's folder comes between picture folder and file type here, since application data
  // is shared by many programs.
  if (environment.app_data && environment.app_data->is_absolute())
    directories.push_back(*environment.app_data / kDataFolder / kPictureFolder);
  return directories;
}

// Keep this text in step with the places and order in SystemPicturePlaces above.
std::string PictureSearchHelp() {
  return "Files: Each of the show's fourteen pictures (opener.pcx, splash.pcx,\n"
         "backdrop.pcx, slide1.pcx to slide8.pcx, ending1.pcx to ending3.pcx) is read\n"
         "from the first of these folders that holds it:\n"
         "  gfxdata\\ in the current folder\n"
         "  gfxdata\\ beside the program (demo.exe, demo-capture.exe)\n"
         "  %APPDATA%\\demo\\gfxdata\n"
         "With --pictures DIR, every picture is read from DIR and nowhere else.\n"
         "A picture in none of the places is runtime error 2 (3 when none of them is a\n"
         "folder), and the line after the error names every place looked in.\n";
}
