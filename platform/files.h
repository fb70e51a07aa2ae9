// Read-only file access. Every operation returns 0 on success or an error code:
// 2 the file does not exist, 3 the path does not exist, 4 no file handle left,
// 5 access denied; any other failure gives the system's own error number.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kNoHandleLeft = 4;
inline constexpr int kAccessDenied = 5;

// Opens an existing file as a stream of bytes. `path` is relative to the
// current directory, with a backslash between directory and file name
// ("gfxdata\opener.pcx"); the machine maps it to the host's separator.
int OpenFile(std::string_view path, int* handle);
int FileSize(int handle, uint32_t* size);
// Moves to `position` bytes from the start of the file.
int SeekFile(int handle, uint32_t position);
// Reads up to `count` bytes; `*read` is how many came. Fewer is not an error.
int ReadBytes(int handle, void* buffer, uint32_t count, uint32_t* read);
int CloseFile(int handle);
