// The host system's part of the machine's file services: a file is opened
// for reading only when it is a regular file (what the PC's DOS would call a
// file), and a path is written as the system takes it. Each system has its
// own: regular_file.cpp for POSIX systems, regular_file_windows.cpp for Windows.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// Opens `host_path` (as HostPathText writes it) for reading in binary. Returns
// 0 and sets `*file`, or the PC's error code: 2 file not found, 3 path not
// found, 4 no handle left, 5 access denied (also for a directory, a device,
// a FIFO or anything else that is not a regular file), otherwise the
// system's own code. Never waits on what is not a file.
int OpenRegularFile(const std::string& host_path, std::FILE** file);

// `path` as a string that OpenRegularFile takes: the system's own bytes on
// POSIX systems, UTF-8 on Windows (whose own code page may not hold every
// name of a user's folders).
std::string HostPathText(const std::filesystem::path& path);
