// The host's file system behind the machine's file services: relative paths
// with backslashes, error codes in the PC's numbering. Every machine uses it.
#pragma once

#include <cstdint>
#include <cstdio>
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

  // "gfxdata\opener.pcx" as the host spells it.
  static std::string HostPath(std::string_view path);

 private:
  std::FILE* FileOf(int handle) const;
  std::FILE* open_[kMaxOpenFiles] = {};
};
