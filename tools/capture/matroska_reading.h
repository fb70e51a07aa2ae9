// What the capture reads back from a Matroska file ffmpeg wrote: where its
// frames begin in time.
#pragma once

#include <cstdint>
#include <string>

// The instant of the first cluster of the Matroska file `path`, in
// nanoseconds, or -1 when it cannot be read.
int64_t FirstClusterNanoseconds(const std::string& path);
