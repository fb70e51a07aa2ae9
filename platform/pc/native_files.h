// The host's file system behind the machine's file services: relative paths
// with backslashes, error codes in the PC's numbering. Every machine uses it.
// A path in the show's picture folder ("gfxdata\opener.pcx") is opened in the
// first of the run's picture places that holds that picture
// (picture_search.h); every other path is relative to the current directory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

  // When the last Open was of a picture that none of the places holds: one
  // line naming it and every place looked in; otherwise "".
  const std::string& MissingPictureLine() const { return missing_picture_line_; }

 private:
  // The host's path of `path` in `*host`, or the code of a picture that no
  // place holds: file not found, or path not found when no place exists.
  int HostPath(std::string_view path, std::string* host);
  std::FILE* FileOf(int handle) const;
  std::FILE* open_[kMaxOpenFiles] = {};
  // The picture places of the run, found at its first picture.
  std::optional<std::vector<std::filesystem::path>> picture_places_;
  std::string missing_picture_line_;
};
