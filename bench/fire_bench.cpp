// One pass of the fire against the same pass written plainly here.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "effects/fire_pass.h"
#include "vga/screen_buffer.h"

namespace {
// The pass as its rule reads: x outer, y from 199 down to 1, each pixel the
// average of the three bytes at p + 319, p + 320 and p + 321 of the canvas
// continued by its source row, less 1 if above 0.
void PlainFirePass(uint8_t* canvas, const uint8_t* source_row) {
  auto byte_at = [&](int q) -> unsigned {
    return q < kScreenBytes ? canvas[q] : source_row[q - kScreenBytes];
  };
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = kScreenHeight - 1; y >= 1; --y) {
      const int p = y * kScreenWidth + x;
      unsigned heat = (byte_at(p + 319) + byte_at(p + 320) + byte_at(p + 321)) / 3;
      if (heat > 0) heat = heat - 1;
      canvas[p] = static_cast<uint8_t>(heat);
    }
  }
}

// Heat below the fire as the show draws it: 0..254.
std::vector<uint8_t> SourceRow() {
  std::vector<uint8_t> row = NoiseScreen(7);
  row.resize(kFireSourceBytes);
  for (uint8_t& byte : row)
    if (byte == 255) byte = 254;
  return row;
}

// The comparison means something only if both give the same canvas: ten
// passes from noise are checked before either is timed, so that both
// benchmarks also start from the same state of the heap.
bool PassesAgree() {
  std::vector<uint8_t> ours = NoiseScreen(8), plain = ours;
  const std::vector<uint8_t> source_row = SourceRow();
  for (int i = 0; i < 10; ++i) {
    FirePass(ours.data(), source_row.data());
    PlainFirePass(plain.data(), source_row.data());
  }
  return ours == plain;
}

// Both passes start from the same canvas and run in place, pass after pass,
// as the show burns a screen: after a few passes the canvas holds the fire's
// own values.
void BurnPasses(benchmark::State& state, void (*pass)(uint8_t*, const uint8_t*)) {
  if (!PassesAgree()) {
    state.SkipWithError("the plain pass and FirePass give different canvases");
    return;
  }
  std::vector<uint8_t> canvas = NoiseScreen(8);
  const std::vector<uint8_t> source_row = SourceRow();
  for (auto _ : state) {
    pass(canvas.data(), source_row.data());
    benchmark::ClobberMemory();
  }
}

void BM_FirePass(benchmark::State& state) {
  BurnPasses(state, FirePass);
}
BENCHMARK(BM_FirePass);

void BM_PlainFirePass(benchmark::State& state) {
  BurnPasses(state, PlainFirePass);
}
BENCHMARK(BM_PlainFirePass);
}  // namespace
