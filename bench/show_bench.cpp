// The whole show on the virtual machine, against its virtual length.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "platform/pc/machine_timing.h"
#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"

namespace {
// RunProgram from start-up to the closing line, with no observer and no echo:
// nothing recorded, nothing written. The counter virtual_seconds is the
// show's length on the virtual clock.
void BM_WholeShow(benchmark::State& state) {
  if (!PicturesAtHand(state)) return;
  double virtual_seconds = 0;
  for (auto _ : state) {
    VirtualMachine machine;
    const int code = machine.Run(RunProgram);
    if (code != 0) {
      state.SkipWithError(("the show ended with code " + std::to_string(code)).c_str());
      break;
    }
    virtual_seconds = UnitsToSeconds(machine.Now());
  }
  state.counters["virtual_seconds"] = virtual_seconds;
}
BENCHMARK(BM_WholeShow)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
