// All of a buffer written to a descriptor, through interruptions by signals:
// the frames and scripts sent to ffmpeg, and the interruption handler's line
// (it is async-signal-safe).
#pragma once

#include <cstddef>

// False when the descriptor stops taking bytes (an ffmpeg that quit, a closed
// standard error).
bool WriteAll(int output, const void* bytes, size_t count);
