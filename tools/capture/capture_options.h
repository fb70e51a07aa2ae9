// The command line of demo-capture: what to write, when to press Esc, the
// seed, the video's size, rate and clip, all checked before the show starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/options/instant_text.h"
#include "platform/options/option_table.h"
#include "platform/pc/machine_timing.h"
#include "platform/virtual/show_settings.h"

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
  Instant at;        // at_end: the last graphics frame, before the return to text mode
  std::string text;  // the time as written, for messages
  std::string file;
};

// Frames a second as numerator / denominator, in lowest terms.
struct FrameRate {
  int64_t numerator;
  int64_t denominator;
};

// The part of the whole video a clip keeps: from `from`, before `to`.
struct ClipRange {
  std::optional<TimeUnits> from;  // none: from the start, frame for frame the whole video
  std::optional<TimeUnits> to;    // none: to the show's end
};

struct CaptureOptions {
  std::string video_file;       // empty: no video
  bool video_lossless = false;  // .mkv: FFV1; .mp4: H.264
  std::vector<ShotRequest> shots;
  ShowSettings show;  // the seed and --esc-at
  // The video's frames: --size, or --scale N as 320N x 240N.
  int width = kAspectWidth * kDefaultScale;
  int height = kAspectHeight * kDefaultScale;
  std::string_view size_from;  // the option that gave the size, if one did
  // Frame n is the display at n / fps; without it, every display refresh once.
  std::optional<FrameRate> fps;
  ClipRange clip;
  std::optional<std::filesystem::path> pictures;  // --pictures DIR
  bool quiet = false;
};

using ParsedOptions = ParsedCommandLine<CaptureOptions>;

// Reads the arguments after the program name. Stops at the first problem and
// names it in `error`, in one line.
ParsedOptions ParseCaptureOptions(const std::vector<std::string_view>& arguments);

// "TIME:FILE": the time is the longest part before a colon that is an
// instant, the rest is the file. Returns "" when `*shot` was set, or the
// problem.
std::string ParseShot(std::string_view text, ShotRequest* shot);

// "F": a whole number or one with a fraction (at most nine decimals), or
// N/D, from 1 to 1000 frames a second. Returns the problem, or "" when
// `*rate` was set.
std::string ParseFrameRate(std::string_view text, FrameRate* rate);

// The table of the options, for the --help text.
const ProgramOptions<CaptureOptions>& CaptureCommandLine();

// The --help text.
std::string CaptureUsage();
