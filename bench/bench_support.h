// What the benchmarks share: screen-sized buffers for the plain reference
// loops, and the program's start-up on a fresh virtual machine.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/virtual/machine.h"

// A 64000-byte buffer of pseudo-random bytes: no loop gets an easy ride from
// runs of equal values, and the same seed gives the same bytes.
std::vector<uint8_t> NoiseScreen(uint32_t seed);

// Plays `body` on a fresh virtual machine after the start-up the program
// makes (tick handler, trigonometry tables, graphics mode, shapes, the four
// screen buffers), handing it the machine, and releases the buffers after it. A run that ends with
// another code than 0 (a fatal error, a hang) marks the benchmark failed.
void PlayOnMachine(benchmark::State& state, const std::function<void(VirtualMachine&)>& body);

// True when the show's pictures are in gfxdata/ of the current directory;
// otherwise marks the benchmark failed with a hint.
bool PicturesAtHand(benchmark::State& state);
