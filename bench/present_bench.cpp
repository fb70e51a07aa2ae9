// The frame the host machine shows: the palette expansion of video memory
// into the RGB picture its window uploads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "platform/display_render.h"
#include "platform/display_state.h"

namespace {
// RenderDisplay in mode 13h: each of the 64000 indices through the DAC's 256
// colours, widened from 6 to 8 bits, into a new 192000-byte picture. The
// host window calls it for every changed frame and hands the picture to
// SDL_UpdateTexture; that upload needs a window and is not measured here.
void BM_RenderGraphicsFrame(benchmark::State& state) {
  auto display = std::make_unique<DisplayState>();
  display->mode = kModeGraphics;
  const std::vector<uint8_t> pixels = NoiseScreen(9);
  std::copy(pixels.begin(), pixels.end(), display->video_memory);
  for (int i = 0; i < kDacEntries; ++i)
    for (int c = 0; c < 3; ++c)
      display->dac[i][c] = static_cast<uint8_t>((i * (c + 1)) & 63);
  for (auto _ : state) {
    RgbImage image = RenderDisplay(*display);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_RenderGraphicsFrame);
}  // namespace
