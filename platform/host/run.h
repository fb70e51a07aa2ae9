// The host machine: the show in a real window, at the pace of the real clock.
//
// The window lives on the calling thread (SDL's events and rendering want the
// program's main thread), and the show plays on a thread of its own, as a
// timeline the viewer can pause, seek and speed up (player.h). Console text goes to the window's
// text screen and, as UTF-8, to standard output; fatal-error lines go to standard error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host/error_box.h"
#include "platform/pc/machine_timing.h"
#include "platform/player/show_timeline.h"

// How the window plays the show: the seed (the time of day when not given),
// where the show is first shown (its start when not given), whether the
// window starts in full screen, and the command the program was started by.
// The timeline, when given, is the show's with no key pressed and that seed,
// worked out already; otherwise the player works it out when a viewer's key
// first needs it.
struct HostRunSettings {
  std::optional<uint32_t> seed;
  std::optional<TimeUnits> start;
  bool start_at_closing_picture = false;  // "--start end"
  bool fullscreen = false;                // "--fullscreen"
  std::string started_as;                 // argv[0], for the hint of no display
  std::optional<ShowTimeline> timeline;
};

// Plays `program` in a window titled "demo" and returns the process's exit
// code: 0 when `program` returns, the code of a fatal error or of a break
// (255) otherwise, and 255 when the window is closed, a second break comes,
// or SIGTERM or SIGHUP, each of which ends the program at once; a second
// break prints "^C" and a line end, the others end the console's line if it
// is open. When no window can be opened it prints one line saying why on
// standard error, in a user's words and then SDL's, and returns 1. An error
// that ends the program (the show's runtime error, no window) also goes to
// `box` (error_box.h) once the window is closed. Call it from the program's
// main thread.
int RunOnHostMachine(void (*program)(), const HostRunSettings& settings = {},
                     ErrorBox& box = DesktopErrorBox());
