// The display on the page's canvas: the picture at 4:3 as the window shows
// it (a whole-number enlargement, then linear filtering to the canvas), the
// DAC's 6 bits expanded, the text screen in the program's font. It presents
// at most once per animation frame, and only when the display or the
// canvas's size has changed since the last present.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"
#include "platform/web/machine.h"

class PageView {
 public:
  // Shows the machine's display from the next animation frame on, for the
  // page's life, and tells the page the show's time of each picture.
  explicit PageView(const WebMachine& machine);
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

 private:
  static int OnAnimationFrame(double time, void* view);
  void PresentIfChanged();

  const WebMachine& machine_;
  std::unique_ptr<DisplayState> shown_;  // what the canvas shows
  bool shown_any_ = false;
  int shown_width_ = 0, shown_height_ = 0;
  RgbImage picture_;
  AspectScaler scaler_;
  std::vector<uint8_t> rgba_;
};
