// The frames go to ffmpeg as a Matroska stream of uncompressed video, each
// frame with its own timestamp: a frame that repeats the one before is left
// out, and ffmpeg still knows how long each frame is on view. Only what
// ffmpeg's reader of a live stream needs is written: the header, the one
// track, then one cluster per frame; no index, sizes of the segment unknown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/capture/video_frames.h"

// The stream's start: a track of width x height frames in `layout`, each on
// view for `frame_nanoseconds` unless the next comes later. Timestamps count
// nanoseconds.
std::string MatroskaStreamHeader(int width, int height, FrameLayout layout,
                                 int64_t frame_nanoseconds);

// What comes right before a frame's `frame_bytes` bytes of pixels: a cluster
// at `timestamp_nanoseconds` that holds that frame alone.
std::string MatroskaFrameHeader(int64_t timestamp_nanoseconds, size_t frame_bytes);
