// Seeded pseudo-random numbers and smooth value noise, all in integers, for
// clouds, nebulae, mountain ridges and scattered stars.
#pragma once

#include <cstdint>

namespace pictures {

inline constexpr int kNoiseCellBits = 8;                // noise coordinates carry 8 fraction bits
inline constexpr int kNoiseCell = 1 << kNoiseCellBits;  // one lattice cell
inline constexpr int kNoiseMax = 65535;                 // noise values run 0..kNoiseMax

// A well-mixed 32-bit hash of a lattice point.
uint32_t HashPoint(int x, int y, uint32_t seed);

// Smoothly interpolated random values on a unit lattice, 0..kNoiseMax.
int ValueNoise(int x, int y, uint32_t seed);
int ValueNoise1D(int x, uint32_t seed);

// Octaves of value noise, each twice the frequency and half the weight of the
// one before, normalised back to 0..kNoiseMax.
int Fractal(int x, int y, int octaves, uint32_t seed);
int Fractal1D(int x, int octaves, uint32_t seed);

// A small xorshift generator: the same seed gives the same sequence.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform-enough 0..n-1 for the small n used here.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};

}  // namespace pictures
