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
  if (value == nullptr || *value == L'\0') return std::nullopt;
  return fs::path(value);
}
}  // namespace

PictureSearchEnvironment ThisProcessEnvironment() {
  PictureSearchEnvironment environment;
  environment.app_data = WideVariable(L"APPDATA");
  std::wstring executable(kLongestPath, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, executable.data(), kLongestPath);
  if (length > 0 && length < kLongestPath) {
    executable.resize(length);
    environment.executable = fs::path(executable);
  }
  return environment;
}

std::vector<fs::path> PictureDirectories(const PictureSearchEnvironment& environment) {
  std::vector<fs::path> directories = {fs::path(kPictureFolder)};
  if (environment.executable && environment.executable->is_absolute())
    directories.push_back(environment.executable->parent_path() / kPictureFolder);
  if (environment.app_data && environment.app_data->is_absolute())
    directories.push_back(*environment.app_data / kDataFolder / kPictureFolder);
  return directories;
}

std::string PictureSearchHelp() {
  return "Files: The show's fourteen pictures are read from the first of these\n"
         "folders that exists:\n"
         "  gfxdata\\ in the current folder\n"
         "  gfxdata\\ beside the program (demo.exe, demo-capture.exe)\n"
         "  %APPDATA%\\demo\\gfxdata\n"
         "A picture missing from that folder is runtime error 2; no folder at all\n"
         "is runtime error 3.\n";
}
