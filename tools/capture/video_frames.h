// The video's frames: the display of each refresh as the window shows it,
// rendered and scaled to 4:3 only when the display has changed.
#pragma once

#include <memory>

#include "platform/display_render.h"
#include "platform/display_state.h"

class VideoFrames {
 public:
  // Frames of 320 * scale x 240 * scale pixels.
  explicit VideoFrames(int scale);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The picture of `display`, rgb24. Most refreshes show the same display as
  // the one before (holds, delays); those share the picture already made.
  std::shared_ptr<const RgbImage> Frame(const DisplayState& display);

 private:
  int width_, height_;
  std::unique_ptr<DisplayState> shown_;  // the display the picture was made of
  RgbImage rendered_;                    // the display as the monitor shows it
  AspectScaler scaler_;
  std::shared_ptr<const RgbImage> picture_;
};

// True when both displays look the same on the monitor: the same mode and, in
// mode 13h, the same video memory and DAC, in text mode the same characters
// and cursor.
bool SameDisplay(const DisplayState& a, const DisplayState& b);
