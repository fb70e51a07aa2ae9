// What the virtual machine says the display shows while the show plays, and
// how a screenshot of the window is held up against it.
#pragma once

#include <memory>
#include <vector>

#include "platform/display_render.h"
#include "platform/display_state.h"
#include "platform/machine_timing.h"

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
