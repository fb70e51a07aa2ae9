// The H.264 frames' colour planes take 2x2 blocks: at every size, each block
// is wholly picture or wholly bar, so the picture has no coloured fringe.
#include "tools/capture/video_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr uint8_t kBarLuma = 16;
constexpr uint8_t kNoColour = 128;

// A mode 13h display of one bright red, everywhere.
std::unique_ptr<DisplayState> RedScreen() {
  auto display = std::make_unique<DisplayState>();
  std::memset(display.get(), 0, sizeof(DisplayState));
  display->mode = kModeGraphics;
  std::memset(display->video_memory, 1, sizeof display->video_memory);
  display->dac[1][0] = 63;
  return display;
}

// Checks one frame of width x height; returns false at the first fault.
bool ExpectWholeBlocks(const DisplayState& display, int width, int height) {
  SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
  VideoFrames frames(width, height, FrameLayout::kYuv420);
  const std::shared_ptr<const VideoFrame> frame = frames.Make(display);
  const std::vector<uint8_t>& pixels = frame->pixels;
  const uint8_t* luma = pixels.data();
  const uint8_t* blue = luma + static_cast<size_t>(width) * height;
  const uint8_t* red = blue + static_cast<size_t>(width / 2) * (height / 2);
  int left = width, right = -1, top = height, bottom = -1;
  for (int cy = 0; cy < height / 2; ++cy) {
    for (int cx = 0; cx < width / 2; ++cx) {
      const uint8_t y = luma[static_cast<size_t>(2 * cy) * width + 2 * cx];
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const uint8_t other = luma[static_cast<size_t>(2 * cy + dy) * width + 2 * cx + dx];
          if (other != y) {
            ADD_FAILURE() << "the block at " << 2 * cx << "," << 2 * cy << " is partly picture";
            return false;
          }
        }
      }
      const size_t c = static_cast<size_t>(cy) * (width / 2) + cx;
      const bool bar = y == kBarLuma;
      if (bar != (blue[c] == kNoColour && red[c] == kNoColour)) {
        ADD_FAILURE() << "the colour at " << 2 * cx << "," << 2 * cy << " is not its block's";
        return false;
      }
      if (!bar) {
        left = std::min(left, 2 * cx);
        right = std::max(right, 2 * cx + 1);
        top = std::min(top, 2 * cy);
        bottom = std::max(bottom, 2 * cy + 1);
      }
    }
  }
  // The picture is 4:3 as large as fits, to a pixel or two, in the middle.
  const int picture_width = right - left + 1, picture_height = bottom - top + 1;
  const int fits_width = std::min(width, height * 4 / 3);
  const int fits_height = std::min(height, width * 3 / 4);
  EXPECT_GE(picture_width, fits_width - 2);
  EXPECT_GE(picture_height, fits_height - 2);
  EXPECT_LE(std::abs(left - (width - 1 - right)), 2) << "left and right bars";
  EXPECT_LE(std::abs(top - (height - 1 - bottom)), 2) << "top and bottom bars";
  return !::testing::Test::HasFailure();
}

TEST(VideoFrames, EveryColourBlockOfAnH264FrameIsWhollyPictureOrWhollyBar) {
  const auto display = RedScreen();
  // Side bars of odd width, top bars of odd height, a picture of odd height.
  for (const auto& [width, height] :
       std::vector<std::pair<int, int>>{{1366, 768}, {642, 480}, {640, 482}, {650, 490}})
    ASSERT_TRUE(ExpectWholeBlocks(*display, width, height));
  // And every even size near the smallest.
  for (int width = 320; width <= 360; width += 2) {
    for (int height = 240; height <= 280; height += 2)
      ASSERT_TRUE(ExpectWholeBlocks(*display, width, height));
  }
}
}  // namespace
