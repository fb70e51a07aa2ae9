// How every program writes an instant of the show: the capture tool's --shot,
// --esc-at, --from and --to, the window's --start and the page's ?t=. One
// grammar, read exactly, and one way to show an instant to a viewer.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/pc/machine_timing.h"

struct Instant {
  bool at_end = false;  // "end": which instant that is, the program says
  TimeUnits time = 0;   // otherwise: this long after the program's start
};

// Reads an instant written in one of these forms:
//   "83.5"     seconds, a number with a fraction as ParseDecimal reads it
//              ("83", "83.", ".5" too);
//   "1:23.5"   minutes, a colon and two digits of seconds 00..59, with an
//              optional fraction ("1:23", "0:05.25", "1:23.");
//   "1m23.5s"  minutes with "m", seconds with "s", either left out ("1m",
//              "23.5s", "1m05s"); after minutes the seconds stay below 60;
//   "end".
// At most nine decimals, read exactly and rounded down to the time unit;
// at most kLongestRun. Returns "" when `*instant` was set, or the problem
// in words that follow the text ("is negative", "is past the one-hour
// limit ...").
std::string ParseInstant(std::string_view text, Instant* instant);
// The problem ParseInstant gives for an instant past kLongestRun, for a
// reader that takes such an instant as the show's end.
extern const char* const kPastTheLimit;

// An instant other than "end", for what has no use for the show's end: "" when
// `*time` was set, or the problem, as ParseInstant words it.
std::string ParseTime(std::string_view text, TimeUnits* time);

// The instant as a viewer's display shows it, "m:ss.s" with `decimals`
// digits of the seconds (1 to 9), rounded down: "0:00.0", "1:23.5",
// "60:00.0"; "1:23.47" with 2.
std::string InstantText(TimeUnits time, int decimals = 1);

// Two instants as InstantText shows them, with the fewest decimals (one at
// least, nine at most) that tell them apart: "2:50.51" and "2:50.54" for the
// show's end at 2:50.518 and an instant at 2:50.540.
inline constexpr int kMostInstantDecimals = 9;
std::pair<std::string, std::string> InstantTextsApart(TimeUnits a, TimeUnits b);
