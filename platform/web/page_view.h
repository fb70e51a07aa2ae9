// The display on the page's canvas: the show offers its display to the
// handoff at each of its paced waits; a changed copy asks for an animation
// frame, at which the newest copy is rendered (the DAC's 6 bits expanded, the
// text screen in the program's font) and handed to the page as it is,
// 320x200 or 640x400. The page's presenter scales it to the canvas by the
// whole factor the module works out (demo_whole_factor, WholeFactor), and
// draws it again itself when the canvas's size changes. A page whose show
// stands still asks for no frames at all.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"
#include "platform/player/display_handoff.h"
#include "platform/web/player.h"

class PageView {
 public:
  // The one view of the page: `handoff`'s copies on the canvas, for the
  // page's life, each said to `player` once presented.
  PageView();
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  DisplayHandoff& Handoff() { return handoff_; }
  void PresentTo(WebPlayer& player) { player_ = &player; }

 private:
  static void AskForFrame();
  static int OnAnimationFrame(double time, void* view);
  void PresentNewest();

  DisplayHandoff handoff_;
  WebPlayer* player_ = nullptr;
  std::unique_ptr<DisplayState> shown_;  // what the canvas shows
  uint64_t shown_serial_ = 0;
  RgbImage picture_;
  std::vector<uint32_t> rgba_;  // the picture handed over, a pixel a word
};
