/*
 * Turns integer coordinates into repeatable noise, keeping no state between calls. A coordinate's
 * high bits choose a lattice cell and its low eight bits a position inside it, and the hashed
 * corners of that cell are blended by faded weights. The fractal functions add such layers and
 * divide by their total weight.
 */
#include "tools/pictures/noise.h"

namespace pictures {

namespace {

constexpr int kCell = 1 << kNoiseCellBits;
constexpr int kMaxOctaves = 8;

// Hermite fade of a fraction 0..kCell-1, result 0..kCell.
int Fade(int f) {
  // Halfway, f = 128 gives (128 * 128 * 512) >> 16 = 128; the slope flattens at both ends, so
  // neighbouring cells join without a crease.
  return (f * f * (3 * kCell - 2 * f)) >> (2 * kNoiseCellBits);
}

int Lerp(int a, int b, int t) {
  return a + (((b - a) * t) >> kNoiseCellBits);
}

int Corner(int x, int y, uint32_t seed) {
  return static_cast<int>(HashPoint(x, y, seed) >> 16);
}

}  // namespace

uint32_t HashPoint(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

int ValueNoise(int x, int y, uint32_t seed) {
  const int cx = x >> kNoiseCellBits;
  const int cy = y >> kNoiseCellBits;
  const int fx = Fade(x & (kCell - 1));
  const int fy = Fade(y & (kCell - 1));
  const int top = Lerp(Corner(cx, cy, seed), Corner(cx + 1, cy, seed), fx);
  const int bottom = Lerp(Corner(cx, cy + 1, seed), Corner(cx + 1, cy + 1, seed), fx);
  return Lerp(top, bottom, fy);
}

int ValueNoise1D(int x, uint32_t seed) {
  const int cx = x >> kNoiseCellBits;
  return Lerp(Corner(cx, 0, seed), Corner(cx + 1, 0, seed), Fade(x & (kCell - 1)));
}

int Fractal(int x, int y, int octaves, uint32_t seed) {
  int sum = 0;
  int total = 0;
  // At least one octave is needed, or total stays 0 and the division fails.
  for (int o = 0; o < octaves && o < kMaxOctaves; ++o) {
    const int weight = 1 << (kMaxOctaves - o);
    // Three octaves weigh 256, 128 and 64.
    sum += ValueNoise(x << o, y << o, seed + o) * weight;
    total += weight;
  }
  return sum / total;
}

int Fractal1D(int x, int octaves, uint32_t seed) {
  int sum = 0;
  int total = 0;
  for (int o = 0; o < octaves && o < kMaxOctaves; ++o) {
    const int weight = 1 << (kMaxOctaves - o);
    sum += ValueNoise1D(x << o, seed + o) * weight;
    total += weight;
  }
  return sum / total;
}

}  // namespace pictures
