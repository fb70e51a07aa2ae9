// The display on the page's canvas: at the animation frame after a wait of the
// show began, and only when the display has changed since, the player's
// display is rendered
// (the DAC's 6 bits expanded, the text screen in the program's font) and
// handed to the page as it is, 320x200 or 640x400; the page's presenter
// scales it to the canvas by the whole factor the module works out
// (demo_whole_factor, WholeFactor), and draws it again itself when the
// canvas's size changes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"
#include "platform/web/player.h"

class PageView {
 public:
  // Shows the player's display, for the page's life.
  explicit PageView(WebPlayer& player);
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  // The display may have changed: it is looked at in the next animation
  // frame. A page whose show stands still asks for no frames at all.
  void DisplayMayHaveChanged();

 private:
  static int OnAnimationFrame(double time, void* view);
  void PresentIfChanged();

  bool frame_asked_ = false;
  WebPlayer& player_;
  std::unique_ptr<DisplayState> shown_;  // what the canvas shows
  bool shown_any_ = false;
  RgbImage picture_;
  std::vector<uint32_t> rgba_;  // the picture handed over, a pixel a word
};
