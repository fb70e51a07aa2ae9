// What the display shows, as RGB pixels: the picture through the DAC in mode
// 13h, the text screen drawn in the program's font in text mode, and the
// scaling to a 4:3 window. The host machine's tests and the capture tool use
// it; the host machine's window does the same on the graphics card.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/display_state.h"

// Text mode draws each 8x8 glyph in an 8x16 cell (every glyph row twice), as
// the VGA's 640x400 text display does.
inline constexpr int kTextCellWidth = 8;
inline constexpr int kTextCellHeight = 16;
inline constexpr int kTextPixelWidth = kTextColumns * kTextCellWidth;  // 640
inline constexpr int kTextPixelHeight = kTextRows * kTextCellHeight;   // 400
// Light grey on black, the PC's default text attribute 07h.
inline constexpr uint8_t kTextInk[3] = {170, 170, 170};
// The cursor is an underline on the cell's two bottom scan lines; it is drawn
// steadily, without blinking, so a picture of the screen depends on the
// screen's content alone.
inline constexpr int kCursorFirstLine = 14;

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row-major, 3 bytes a pixel
};

// The display as the monitor shows it: 320x200 in mode 13h, 640x400 in text mode.
RgbImage RenderDisplay(const DisplayState& display);
// The same into `image`, reusing its storage (for a picture rendered every frame).
void RenderDisplay(const DisplayState& display, RgbImage& image);

// Where the 4:3 picture goes in an output of width x height: centred, as
// large as fits, its sides rounded to whole pixels; the rest is black bars.
struct PictureRect {
  int x, y, width, height;
};
PictureRect AspectRect(int width, int height);

// The smallest whole factor by which a picture of width x height reaches
// target_width x target_height both ways, at least 1. A picture is scaled by
// enlarging it by this factor, nearest-neighbour, and then filtering it
// linearly to the target, so every picture pixel keeps crisp, even edges: the
// capture (ScaleToAspect), the window (on the graphics card) and the page
// (its presenter, which the page's module hands this rule) all scale so.
int WholeFactor(int width, int height, int target_width, int target_height);

// The 4:3 picture of `source` at `width` x `height` (which the caller keeps
// at 4:3), scaled by the whole factor and the linear filter (WholeFactor).
RgbImage ScaleToAspect(const RgbImage& source, int width, int height);

// ScaleToAspect for a picture scaled again and again to the same size, as the
// window does at every frame: the filter's taps are worked out once per pair
// of sizes and the buffers are kept, so a frame costs only the filtering.
class AspectScaler {
 public:
  // The scaled picture; valid until the next call.
  const RgbImage& Scale(const RgbImage& source, int width, int height);

 private:
  // One output coordinate's two source samples and the weight (of 256) of the second.
  struct LinearTap {
    int first, second;
    int weight;
  };
  static std::vector<LinearTap> LinearTaps(int source_size, int factor, int size);

  int source_width_ = 0, source_height_ = 0;
  std::vector<LinearTap> columns_, rows_;
  std::vector<uint8_t> across_;  // each source row filtered across
  RgbImage scaled_;
};
