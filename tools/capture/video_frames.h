// The video's frames: the display as the window shows it, the 4:3 picture in
// the middle of a frame of the chosen size and black bars around it, in the
// pixel layout the encoder takes, so that ffmpeg converts nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"

enum class FrameLayout {
  // 4 bytes a pixel: blue, green, red, unused (ffmpeg's bgr0, FFV1's own RGB).
  kBgr0,
  // The Y plane, then the U and V planes at half the width and height:
  // BT.709 in the limited range, what H.264 players take (yuv420p).
  kYuv420,
};

struct VideoFrame {
  std::vector<uint8_t> pixels;
};

// The frame's size in bytes.
size_t FrameBytes(int width, int height, FrameLayout layout);

class VideoFrames {
 public:
  // Frames of width x height; kYuv420 needs both even.
  VideoFrames(int width, int height, FrameLayout layout);

  // The frame of `display`. Each call makes a new frame: a frame is kept by
  // the thread that pipes it out.
  std::shared_ptr<const VideoFrame> Make(const DisplayState& display);

 private:
  int width_, height_;
  FrameLayout layout_;
  PictureRect picture_;  // where the picture goes in the frame
  RgbImage rendered_;    // the display as the monitor shows it
  AspectScaler scaler_;
};
