// The show played once before the capture, silently and in a fraction of a
// second: how long it lasts, how it ends and, for a lossless video, which
// frames the video stores. The virtual machine plays it the same way every
// time, so the instants asked for are checked against it before any work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/capture_options.h"

struct Rehearsal {
  int exit_code = 0;
  TimeUnits end = 0;
  // The show returns from graphics to text mode: there is an end shot.
  bool leaves_graphics = false;
  // For a lossless video: the numbers of the frames it stores, in order.
  std::vector<int64_t> stored_frames;
};

Rehearsal RehearseShow(const CaptureOptions& options);

// The first instant the options ask for that the show does not reach (a
// shot, the end shot, --from or --to), in one line, or "".
std::string UnreachedInstant(const CaptureOptions& options, const Rehearsal& rehearsal);
