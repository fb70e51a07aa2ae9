// demo-capture, the real program, making the whole show's video: its wall
// time against the show's length, and the size of the file it writes.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "platform/pc/machine_timing.h"
#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"

namespace {
constexpr double kBytesPerMegabyte = 1e6;
// A whole capture takes tens of seconds: a few of them make the median.
constexpr int kCaptureRepetitions = 3;

double ShowSeconds() {
  VirtualMachine machine;
  machine.Run(RunProgram);
  return UnitsToSeconds(machine.Now());
}

// Runs ./demo-capture (beside gfxdata/, in the build directory) writing
// `ending` with `options`. The counters: virtual_seconds, the show's length;
// output_megabytes, the file's size.
void Capture(benchmark::State& state, const std::string& ending, const std::string& options) {
  if (!PicturesAtHand(state)) return;
  if (std::system("command -v ffmpeg >/dev/null") != 0) {
    state.SkipWithError("no ffmpeg");
    return;
  }
  const std::string video =
      (std::filesystem::temp_directory_path() / ("demo-bench-" + std::to_string(getpid()) + ending))
          .string();
  const std::string command =
      "./demo-capture --quiet " + options + " --video '" + video + "' >/dev/null";
  uintmax_t bytes = 0;
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("demo-capture failed");
      break;
    }
    std::error_code ignored;
    bytes = std::filesystem::file_size(video, ignored);
  }
  std::filesystem::remove(video);
  state.counters["virtual_seconds"] = ShowSeconds();
  state.counters["output_megabytes"] = static_cast<double>(bytes) / kBytesPerMegabyte;
}

void BM_CaptureLosslessScale3(benchmark::State& state) {
  Capture(state, ".mkv", "--scale 3");
}
BENCHMARK(BM_CaptureLosslessScale3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kCaptureRepetitions);

void BM_CaptureSharing1080p60(benchmark::State& state) {
  Capture(state, ".mp4", "--size 1920x1080 --fps 60");
}
BENCHMARK(BM_CaptureSharing1080p60)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kCaptureRepetitions);
}  // namespace
