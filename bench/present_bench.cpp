// The frame the host machine shows: the palette expansion of video memory
// into an RGB picture, its scaling to the window, and a whole present.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/host/window.h"
#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"

namespace {
std::unique_ptr<DisplayState> NoiseDisplay() {
  auto display = std::make_unique<DisplayState>();
  display->mode = kModeGraphics;
  const std::vector<uint8_t> pixels = NoiseScreen(9);
  std::copy(pixels.begin(), pixels.end(), display->video_memory);
  for (int i = 0; i < kDacEntries; ++i)
    for (int c = 0; c < 3; ++c)
      display->dac[i][c] = static_cast<uint8_t>((i * (c + 1)) & 63);
  return display;
}

// RenderDisplay in mode 13h: each of the 64000 indices through the DAC's 256
// colours, widened from 6 to 8 bits, into a new 192000-byte picture.
void BM_RenderGraphicsFrame(benchmark::State& state) {
  const auto display = NoiseDisplay();
  for (auto _ : state) {
    RgbImage image = RenderDisplay(*display);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderGraphicsFrame);

// What the window does on the processor for each changed frame when there is
// no graphics card: the palette expansion and the scaling to the default
// 960 x 720 window, with the buffers kept from frame to frame.
void BM_ScaleFrameForWindow(benchmark::State& state) {
  const auto display = NoiseDisplay();
  RgbImage image;
  AspectScaler scaler;
  for (auto _ : state) {
    RenderDisplay(*display, image);
    const RgbImage& scaled = scaler.Scale(image, kDefaultWindowWidth, kDefaultWindowHeight);
    benchmark::DoNotOptimize(scaled.pixels.data());
  }
}
BENCHMARK(BM_ScaleFrameForWindow);

// The limit for both: copying the window's picture once.
void BM_MemcpyWindowFrame(benchmark::State& state) {
  const size_t bytes = size_t{kDefaultWindowWidth} * kDefaultWindowHeight * 3;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
  }
}
BENCHMARK(BM_MemcpyWindowFrame);

// A whole present of a changed frame in a real window: the expansion, the
// scaling (on the processor or on the graphics card, whichever the window
// uses), the upload and the window system's share. Needs a display (bench/run
// starts Xvfb when there is none).
void BM_PresentChangedFrame(benchmark::State& state) {
  HostWindow::Failure failure;
  std::string why;
  const std::unique_ptr<HostWindow> window = HostWindow::Open(&failure, &why);
  if (window == nullptr) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  window->Show();
  const auto display = NoiseDisplay();
  for (auto _ : state) {
    ++display->video_memory[0];  // a changed frame each time
    window->Present(*display, true, {});
  }
}
BENCHMARK(BM_PresentChangedFrame)->Iterations(300);
}  // namespace
