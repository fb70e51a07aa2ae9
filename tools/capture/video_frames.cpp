#include "tools/capture/video_frames.h"

#include <cstring>

namespace {
// The window's aspect: 4:3 at 320 x 240 pixels a scale step.
constexpr int kAspectWidth = 320;
constexpr int kAspectHeight = 240;
}  // namespace

VideoFrames::VideoFrames(int scale)
    : width_(kAspectWidth * scale), height_(kAspectHeight * scale) {}

std::shared_ptr<const RgbImage> VideoFrames::Frame(const DisplayState& display) {
  if (shown_ && SameDisplay(*shown_, display)) return picture_;
  if (!shown_) shown_ = std::make_unique<DisplayState>();
  *shown_ = display;
  RenderDisplay(display, rendered_);
  // The writer thread keeps each frame while it is piped out: a copy of the
  // scaler's picture is handed over, the scaler keeps its own.
  picture_ = std::make_shared<const RgbImage>(scaler_.Scale(rendered_, width_, height_));
  return picture_;
}

bool SameDisplay(const DisplayState& a, const DisplayState& b) {
  if (a.mode != b.mode) return false;
  if (a.mode == kModeGraphics) {
    return std::memcmp(a.video_memory, b.video_memory, sizeof a.video_memory) == 0 &&
           std::memcmp(a.dac, b.dac, sizeof a.dac) == 0;
  }
  return std::memcmp(a.text.chars, b.text.chars, sizeof a.text.chars) == 0 &&
         a.text.cursor_row == b.text.cursor_row && a.text.cursor_column == b.text.cursor_column;
}
