// The command line of demo-capture: what to write, when to press Esc, the
// seed, the scale and where to stop, all checked before the show starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine_timing.h"

// The exit code of a command line that cannot be used (EX_USAGE).
inline constexpr int kUsageExitCode = 64;

inline constexpr int kDefaultScale = 3;
inline constexpr int kMaxScale = 10;
// The time of day counts hundredths of a second since midnight.
inline constexpr uint32_t kLastTimeOfDay = 24 * 60 * 60 * 100 - 1;

struct ShotRequest {
  bool at_end;       // the last graphics frame, before the return to text mode
  TimeUnits time;    // otherwise: the display at this virtual time
  std::string text;  // the time as written, for messages
  std::string file;
};

struct CaptureOptions {
  std::string video_file;       // empty: no video
  bool video_lossless = false;  // .mkv: FFV1; .mp4: H.264
  std::vector<ShotRequest> shots;
  std::optional<TimeUnits> esc_at;
  int scale = kDefaultScale;
  std::optional<uint32_t> seed;
  bool quiet = false;
  bool help = false;
};

struct ParsedOptions {
  CaptureOptions options;
  std::string error;  // empty when the command line is usable
};

// Reads the arguments after the program name. Stops at the first problem and
// names it in `error`, in one line.
ParsedOptions ParseCaptureOptions(const std::vector<std::string_view>& arguments);

// "SECONDS" as a virtual time: a decimal number of seconds, at most nine
// decimals, no sign, no exponent, read exactly (no binary rounding on the way)
// and rounded down to the time unit. Returns the problem, or "" when `*units`
// was set.
std::string ParseSeconds(std::string_view text, TimeUnits* units);

// The --help text.
std::string CaptureUsage();
