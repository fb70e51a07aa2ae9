// The block copy against the C library's copy, and the copy limits the other
// figures are compared with.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "vga/copy_buffer.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
// The limit: `copies` memcpy of 64000 bytes one after the other, each from
// one buffer into the next of a chain, as a frame moves from buffer to buffer.
void BM_Memcpy(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  std::vector<std::vector<uint8_t>> chain;
  for (int i = 0; i <= copies; ++i)
    chain.push_back(NoiseScreen(i));
  for (auto _ : state) {
    for (int k = 0; k < copies; ++k) {
      std::memcpy(chain[k + 1].data(), chain[k].data(), kScreenBytes);
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(state.iterations() * copies * kScreenBytes);
}
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(2)->Arg(3);

// The limit of the frame shown on the host: memcpy of the 320 x 200 RGB
// picture, 192000 bytes.
void BM_MemcpyRgbFrame(benchmark::State& state) {
  constexpr size_t kRgbBytes = size_t{kScreenBytes} * 3;
  std::vector<uint8_t> source(kRgbBytes, 7), target(kRgbBytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), kRgbBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRgbBytes);
}
BENCHMARK(BM_MemcpyRgbFrame);

// CopyBuffer between two off-screen buffers. A copy into VgaScreen runs the
// same code and then charges the adapter's time to the machine; that charge
// is virtual time, so the off-screen copy is the real cost of both.
void BM_CopyBuffer(benchmark::State& state) {
  std::vector<uint8_t> source = NoiseScreen(0), target = NoiseScreen(1);
  for (auto _ : state) {
    CopyBuffer(source.data(), target.data(), kScreenBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
BENCHMARK(BM_CopyBuffer);

// CopyBuffer into VgaScreen on the virtual machine: the same copy, and the
// machine's bookkeeping of the adapter's time (the clock moved on by one
// refresh, the tick and the refresh that fall in it delivered).
void BM_CopyBufferToScreen(benchmark::State& state) {
  PlayOnMachine(state, [&](VirtualMachine&) {
    std::memcpy(WorkBuffer, NoiseScreen(0).data(), kScreenBytes);
    for (auto _ : state) {
      CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
      benchmark::ClobberMemory();
    }
  });
  state.SetBytesProcessed(state.iterations() * kScreenBytes);
}
// Each copy takes one refresh of virtual time: 100000 of them are 24 virtual
// minutes, inside the virtual machine's hour.
BENCHMARK(BM_CopyBufferToScreen)->Iterations(100000);
}  // namespace
