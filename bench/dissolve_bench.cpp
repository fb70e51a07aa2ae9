// The dissolve, as the show plays it, shared out over its steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bench/bench_support.h"
#include "effects/dissolve.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"

namespace {
// 200 steps of 10 and 40 steps of 1 (effects/dissolve.h).
constexpr int kDissolveSteps = 240;

// One dissolve step: every index of WorkBuffer lowered, then the copy to the
// screen. Dissolve is played whole on the virtual machine and its time shared
// by its 240 steps, so the figure also carries its three other copies (the
// picture into WorkBuffer twice, SpareBuffer to the screen once): about 0.6%
// more than the steps alone. The delays and the adapter's time are virtual
// and cost nothing real.
void BM_DissolveStep(benchmark::State& state) {
  PlayOnMachine(state, [&](VirtualMachine&) {
    std::memcpy(PictureBuffer, NoiseScreen(2).data(), kScreenBytes);
    std::memcpy(SpareBuffer, NoiseScreen(3).data(), kScreenBytes);
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      Dissolve();
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(elapsed.count() / kDissolveSteps);
    }
  });
}
// A Dissolve takes about 4.8 virtual seconds; 100 of them stay far inside the
// virtual machine's hour.
BENCHMARK(BM_DissolveStep)->UseManualTime()->Iterations(100);
}  // namespace
