/*
 * Fills buffers from a seeded generator and runs benchmark bodies between the program's start-up
 * and its release of the buffers, reporting failures through the benchmark state.
 */
#include "bench/bench_support.h"

#include <filesystem>
#include <string>

#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"
#include "vga/screen_buffer.h"

std::vector<uint8_t> NoiseScreen(uint32_t seed) {
  std::vector<uint8_t> bytes(kScreenBytes);
  uint32_t state = seed * 2654435761u + 1;
  for (uint8_t& byte : bytes) {
    state = state * 1664525u + 1013904223u;  // a linear congruential step
    // The top byte is taken because the low bits of a generator modulo 2^32 repeat after few
    // steps; seed 0 gives 60 first.
    byte = static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

void PlayOnMachine(benchmark::State& state, const std::function<void(VirtualMachine&)>& body) {
  VirtualMachine machine;
  const int code = machine.Run([&] {
    StartTickClock();
    PrepareScenes();
    body(machine);
    FinishScenes();
  });
  if (code != 0) state.SkipWithError(("the run ended with code " + std::to_string(code)).c_str());
}

bool PicturesAtHand(benchmark::State& state) {
  // The path is relative, so the current directory decides the answer.
  if (std::filesystem::is_regular_file("gfxdata/backdrop.pcx")) return true;
  state.SkipWithError("no gfxdata/ here: run from the build directory (bench/run does)");
  return false;
}
