// The show played in the test itself, on a virtual machine of its own: what
// the display held at chosen instants, when the screen was written and the
// pictures were opened, and how the graphics ended.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/virtual/machine.h"

struct ReferenceSettings {
  std::vector<TimeUnits> probe_times;
  std::optional<uint32_t> seed;     // the time of day; the machine's default if not set
  std::optional<TimeUnits> esc_at;  // Esc pressed then, released 0.1 s later
  DisplayObserver on_refresh;       // sees every display refresh, if set
  std::string directory;            // where the show runs (its gfxdata/); the current one if empty
};

struct ReferenceShow {
  int exit_code = -1;
  TimeUnits end = 0;  // the virtual time at which the program ended
  int64_t refreshes = 0;
  std::string console_utf8;  // the console text as the terminal gets it
  // The display at each probe time; null where the show had ended before.
  std::vector<std::unique_ptr<DisplayState>> at;
  // The display as it was when the program last switched from graphics to text.
  std::unique_ptr<DisplayState> last_graphics;
  std::vector<TimeUnits> screen_copies;  // the instant of every copy into video memory
  std::vector<std::string> opened_files;
  std::vector<TimeUnits> opened_file_times;

  // The time of the `nth` (from 0) opening of `file`; -1 if there is none.
  TimeUnits OpenedAt(std::string_view file, int nth = 0) const;
};

ReferenceShow PlayReferenceShow(const ReferenceSettings& settings = {});
