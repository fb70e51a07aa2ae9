// The host's file system behind the machine's file services: relative paths
// with backslashes, error codes in the PC's numbering. Every machine uses it.
// Paths in the show's picture folder ("gfxdata\opener.pcx") are opened in the
// one picture directory of the run (picture_search.h), chosen at the first
// such open; every other path is relative to the current directory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class NativeFiles {
 public:
  static constexpr int kMaxOpenFiles = 15;

  NativeFiles() = default;
  NativeFiles(const NativeFiles&) = delete;
  NativeFiles& operator=(const NativeFiles&) = delete;
  ~NativeFiles();  // closes whatever a run left open

  int Open(std::string_view path, int* handle);
  int Size(int handle, uint32_t* size);
  int Seek(int handle, uint32_t position);
  int Read(int handle, void* buffer, uint32_t count, uint32_t* read);
  int Close(int handle);

  // "gfxdata\opener.pcx" as the host spells it, in the run's picture
  // directory; unchanged but for the separators when no directory was found
  // (so opening it gives path not found, as on the PC).
  std::string HostPath(std::string_view path);

 private:
  std::FILE* FileOf(int handle) const;
  std::FILE* open_[kMaxOpenFiles] = {};
  bool picture_directory_chosen_ = false;
  std::optional<std::filesystem::path> picture_directory_;  // nullopt: none exists
};
