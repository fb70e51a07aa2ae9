// The picture loader against reading its file, both from the page cache.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "platform/files.h"
#include "vga/pcx_loader.h"
#include "vga/screen_buffers.h"

namespace {
// The limit: the file opened, read whole in one piece and closed, through the
// same file service the loader uses. False when the file cannot be read whole.
bool ReadWholeFile(std::string_view name, std::vector<uint8_t>& into) {
  int handle = 0;
  if (OpenFile(name, &handle) != 0) return false;
  uint32_t size = 0, got = 0;
  bool whole = FileSize(handle, &size) == 0;
  if (whole) {
    into.resize(size);
    whole = ReadBytes(handle, into.data(), size, &got) == 0 && got == size;
  }
  return CloseFile(handle) == 0 && whole;
}

void BM_ReadPcxFile(benchmark::State& state, std::string_view name) {
  if (!PicturesAtHand(state)) return;
  PlayOnMachine(state, [&](VirtualMachine&) {
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
      if (!ReadWholeFile(name, bytes)) {
        state.SkipWithError("the picture cannot be read");
        break;
      }
      benchmark::DoNotOptimize(bytes.data());
    }
  });
}

// LoadPcx whole: open, palette, the encoded data read in one piece into a
// block from the heap, the decoding into PictureBuffer, close.
void BM_LoadPcx(benchmark::State& state, std::string_view name) {
  if (!PicturesAtHand(state)) return;
  PlayOnMachine(state, [&](VirtualMachine&) {
    for (auto _ : state) {
      LoadPcx(name, PictureBuffer);
      benchmark::ClobberMemory();
    }
  });
}

// The backdrop (22 KB, long runs) and the slide that packs worst (60 KB).
BENCHMARK_CAPTURE(BM_ReadPcxFile, backdrop, "gfxdata\\backdrop.pcx");
BENCHMARK_CAPTURE(BM_LoadPcx, backdrop, "gfxdata\\backdrop.pcx");
BENCHMARK_CAPTURE(BM_ReadPcxFile, slide5, "gfxdata\\slide5.pcx");
BENCHMARK_CAPTURE(BM_LoadPcx, slide5, "gfxdata\\slide5.pcx");
}  // namespace
