// How many parts of the lossless video are made at once: by the cores, and
// by the memory that a part was measured to hold.
#include "tools/capture/video_parts.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <thread>

#include "tools/capture/video_frames.h"

namespace {
// Each ffmpeg runs its slices on about three cores: a few at once keep the
// cores busy.
constexpr size_t kMostPartsAtOnce = 4;
constexpr unsigned kCoresPerPart = 3;
// The whole capture stays within this share of the machine's memory.
constexpr double kShareOfMemory = 0.25;
// What one part holds at once (its ffmpeg and its producer), against the
// bytes of a frame, as bench/capture-memory measured it at 960x720,
// 1920x1080, 3840x2160 and 7680x4320 (docs/performance.md): ffmpeg keeps
// about 45 frames at the smaller sizes and fewer at the largest. Between two
// measures it grows in proportion, past the last as between the last two.
struct PartMemory {
  double frame_bytes, part_bytes;
};
constexpr PartMemory kPartMemory[] = {
    {2.76e6, 146e6}, {8.29e6, 388e6}, {33.2e6, 1450e6}, {132.7e6, 2800e6}};
// Room for what the measures did not see (another ffmpeg, another machine).
constexpr double kPartMemoryMargin = 1.1;
// The capture's own process while the parts are made.
constexpr double kMainProcessBytes = 100e6;

// The bytes a part holds at once for frames of `frame_bytes`.
double PartBytes(double frame_bytes) {
  constexpr size_t kLast = std::size(kPartMemory) - 1;
  if (frame_bytes <= kPartMemory[0].frame_bytes) return kPartMemory[0].part_bytes;
  size_t upper = 1;
  while (upper < kLast && frame_bytes > kPartMemory[upper].frame_bytes)
    ++upper;
  const PartMemory& a = kPartMemory[upper - 1];
  const PartMemory& b = kPartMemory[upper];
  const double slope = (b.part_bytes - a.part_bytes) / (b.frame_bytes - a.frame_bytes);
  return a.part_bytes + slope * (frame_bytes - a.frame_bytes);
}

}  // namespace

size_t PartsAtOnce(int width, int height) {
  const size_t by_cores =
      std::clamp<size_t>(std::thread::hardware_concurrency() / kCoresPerPart, 1, kMostPartsAtOnce);
  const long pages = sysconf(_SC_PHYS_PAGES), page_bytes = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_bytes <= 0) return by_cores;
  const double budget =
      static_cast<double>(pages) * static_cast<double>(page_bytes) * kShareOfMemory -
      kMainProcessBytes;
  const double part =
      PartBytes(static_cast<double>(FrameBytes(width, height, FrameLayout::kBgr0))) *
      kPartMemoryMargin;
  const auto by_memory = static_cast<size_t>(std::max(0.0, budget / part));
  return std::clamp<size_t>(by_memory, 1, by_cores);
}
