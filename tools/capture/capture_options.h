// The command line of demo-capture: what to write, when to press Esc, the
// seed, the scale and where to stop, all checked before the show starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/command_line.h"
#include "platform/pc/machine_timing.h"

inline constexpr int kDefaultScale = 3;
inline constexpr int kMaxScale = 10;
// The window's aspect: 4:3 at 320 x 240 pixels a scale step; the picture in a
// video frame is never smaller than one step.
inline constexpr int kAspectWidth = 320;
inline constexpr int kAspectHeight = 240;
inline constexpr int kMaxFrameSide = 7680;
// Frame rates from one frame a second to a thousand.
inline constexpr int64_t kMaxFramesPerSecond = 1000;
inline constexpr int64_t kMaxRateTerm = 1000000000;

struct ShotRequest {
  bool at_end;       // the last graphics frame, before the return to text mode
  TimeUnits time;    // otherwise: the display at this virtual time
  std::string text;  // the time as written, for messages
  std::string file;
};

// Frames a second as numerator / denominator, in lowest terms.
struct FrameRate {
  int64_t numerator;
  int64_t denominator;
};

struct CaptureOptions {
  std::string video_file;       // empty: no video
  bool video_lossless = false;  // .mkv: FFV1; .mp4: H.264
  std::vector<ShotRequest> shots;
  std::optional<TimeUnits> esc_at;
  // The video's frames: --size, or --scale N as 320N x 240N.
  int width = kAspectWidth * kDefaultScale;
  int height = kAspectHeight * kDefaultScale;
  // Frame n is the display at n / fps; without it, every display refresh once.
  std::optional<FrameRate> fps;
  std::optional<uint32_t> seed;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

using ParsedOptions = ParsedCommandLine<CaptureOptions>;

// Reads the arguments after the program name. Stops at the first problem and
// names it in `error`, in one line.
ParsedOptions ParseCaptureOptions(const std::vector<std::string_view>& arguments);

// "SECONDS" as a virtual time: a decimal number of seconds, at most nine
// decimals, no sign, no exponent, read exactly (no binary rounding on the way)
// and rounded down to the time unit. Returns the problem, or "" when `*units`
// was set.
std::string ParseSeconds(std::string_view text, TimeUnits* units);

// "F": a whole number, a decimal with at most nine decimals, or N/D, from 1
// to 1000 frames a second. Returns the problem, or "" when `*rate` was set.
std::string ParseFrameRate(std::string_view text, FrameRate* rate);

// The --help text.
std::string CaptureUsage();
