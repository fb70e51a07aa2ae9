#include "tools/capture/video_frames.h"

namespace {
// BT.709 in the limited range, in 8-bit fixed point: black is Y 16, the
// colour planes 128 where there is no colour.
constexpr int kBlackY = 16;
constexpr int kNoColour = 128;
constexpr int kFixedHalf = 128;
constexpr int kFixedShift = 8;

uint8_t Luma(int r, int g, int b) {
  return static_cast<uint8_t>(((47 * r + 157 * g + 16 * b + kFixedHalf) >> kFixedShift) + kBlackY);
}
// From the sums of four pixels' components.
uint8_t BlueDifference(int r4, int g4, int b4) {
  return static_cast<uint8_t>(
      ((-26 * r4 - 87 * g4 + 112 * b4 + 4 * kFixedHalf) >> (kFixedShift + 2)) + kNoColour);
}
uint8_t RedDifference(int r4, int g4, int b4) {
  return static_cast<uint8_t>(
      ((112 * r4 - 102 * g4 - 10 * b4 + 4 * kFixedHalf) >> (kFixedShift + 2)) + kNoColour);
}

// The black frame the picture is put in.
void FillBlack(std::vector<uint8_t>& pixels, int width, int height, FrameLayout layout) {
  if (layout == FrameLayout::kBgr0) {
    std::fill(pixels.begin(), pixels.end(), 0);
    return;
  }
  const size_t luma = static_cast<size_t>(width) * height;
  std::fill(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(luma), kBlackY);
  std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(luma), pixels.end(), kNoColour);
}
}  // namespace

size_t FrameBytes(int width, int height, FrameLayout layout) {
  const size_t pixels = static_cast<size_t>(width) * height;
  return layout == FrameLayout::kBgr0 ? pixels * 4 : pixels + pixels / 2;
}

VideoFrames::VideoFrames(int width, int height, FrameLayout layout)
    : width_(width), height_(height), layout_(layout), picture_(AspectRect(width, height)) {
  // The colour planes take 2x2 blocks: the picture starts on an even pixel
  // and has even sides, so that each block is wholly picture or wholly bar
  // and no edge of the picture takes the bars' colour.
  if (layout_ == FrameLayout::kYuv420) {
    picture_.width &= ~1;
    picture_.height &= ~1;
    picture_.x = ((width_ - picture_.width) / 2) & ~1;
    picture_.y = ((height_ - picture_.height) / 2) & ~1;
  }
}

std::shared_ptr<const VideoFrame> VideoFrames::Make(const DisplayState& display) {
  RenderDisplay(display, rendered_);
  const RgbImage& picture = scaler_.Scale(rendered_, picture_.width, picture_.height);
  auto frame = std::make_shared<VideoFrame>();
  frame->pixels.resize(FrameBytes(width_, height_, layout_));
  FillBlack(frame->pixels, width_, height_, layout_);
  const auto rgb = [&](int x, int y) {
    return &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 3];
  };
  if (layout_ == FrameLayout::kBgr0) {
    for (int y = 0; y < picture.height; ++y) {
      uint8_t* out =
          &frame->pixels[(static_cast<size_t>(picture_.y + y) * width_ + picture_.x) * 4];
      const uint8_t* in = rgb(0, y);
      for (int x = 0; x < picture.width; ++x, in += 3, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
      }
    }
    return frame;
  }
  uint8_t* luma = frame->pixels.data();
  uint8_t* blue = luma + static_cast<size_t>(width_) * height_;
  uint8_t* red = blue + static_cast<size_t>(width_ / 2) * (height_ / 2);
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* out = luma + static_cast<size_t>(picture_.y + y) * width_ + picture_.x;
    const uint8_t* in = rgb(0, y);
    for (int x = 0; x < picture.width; ++x, in += 3)
      out[x] = Luma(in[0], in[1], in[2]);
  }
  for (int y = 0; y + 1 < picture.height; y += 2) {
    const size_t row = static_cast<size_t>((picture_.y + y) / 2) * (width_ / 2) + picture_.x / 2;
    for (int x = 0; x + 1 < picture.width; x += 2) {
      const uint8_t* a = rgb(x, y);
      const uint8_t* b = rgb(x + 1, y);
      const uint8_t* c = rgb(x, y + 1);
      const uint8_t* d = rgb(x + 1, y + 1);
      const int r4 = a[0] + b[0] + c[0] + d[0];
      const int g4 = a[1] + b[1] + c[1] + d[1];
      const int b4 = a[2] + b[2] + c[2] + d[2];
      blue[row + x / 2] = BlueDifference(r4, g4, b4);
      red[row + x / 2] = RedDifference(r4, g4, b4);
    }
  }
  return frame;
}
