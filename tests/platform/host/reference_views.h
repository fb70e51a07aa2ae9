// What the virtual machine says the display shows while the show plays, and
// how a screenshot of the window is held up against it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"
#include "platform/pc/machine_timing.h"
#include "platform/player/show_timeline.h"
#include "platform/virtual/machine.h"

// One picture the display shows, from the first instant the virtual machine
// saw it to the instant it saw the next.
struct ReferenceView {
  TimeUnits from, until;
  std::shared_ptr<const DisplayState> state;
  RgbImage picture;  // RenderDisplay of state
};

// Plays the show on the virtual machine up to `end` and returns every
// distinct picture the display showed on the way, in order.
std::vector<ReferenceView> PlayReferenceShow(TimeUnits end);

// The whole show on the virtual machine, one display view at a time.
struct ReferenceRun {
  std::string console;                // the console's text, as UTF-8
  TimeUnits first_console_write = 0;  // the instant of the banner's first line
  TimeUnits console_end = 0;          // the instant of the last console write
  TimeUnits end = 0;                  // the instant the program ended
  std::vector<std::string> files;     // the pictures opened, in order
  std::vector<TimeUnits> file_times;  // when each was opened
  ShowTimeline timeline;              // the scenes the run marked, and its length
};
// Plays the show, with the random generator seeded from `time_of_day`, up to
// `end` or its own end, and calls `view` for each distinct view the display
// shows (as SameView tells them apart), in order, once it has gone: with the
// instant it came and the instant the next replaced it.
ReferenceRun PlayReferenceViews(
    const std::function<void(TimeUnits from, TimeUnits until, const DisplayState& state)>& view,
    uint32_t time_of_day = kDefaultTimeOfDay, TimeUnits end = kLongestRun);

// Every distinct view the display shows during [from, until] of the show, in
// order (the view on the display at `from` first).
std::vector<ReferenceView> ReferenceViewsDuring(TimeUnits from, TimeUnits until,
                                                uint32_t time_of_day = kDefaultTimeOfDay);

// True when a text-mode view has any character other than a blank on it.
bool HasText(const ReferenceView& view);

// What a window of `width` x `height` must show for `picture`: the picture
// scaled to the largest centred 4:3 frame, black around it.
RgbImage ExpectedWindow(const RgbImage& picture, int width, int height);

// How far a screenshot is from what it should be.
struct Difference {
  double mean;         // mean absolute difference of all components, 0..255
  double flat_misses;  // the share of pixels inside flat areas of the expected
                       // picture (all 3x3 neighbours alike) off by more than 1
  double far_misses;   // the share of all pixels off by more than 48 in a component
};
Difference Compare(const RgbImage& shot, const RgbImage& expected);

// Within what filtering on a graphics card may change.
bool Matches(const Difference& difference);
