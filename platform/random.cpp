#include "platform/random.h"

#include "platform/machine.h"

namespace {
// Marsaglia's xorshift32: small, fast, and the same on every compiler.
uint32_t generator_state = 1;

uint32_t NextRandom32() {
  uint32_t x = generator_state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  generator_state = x;
  return x;
}

// Spreads nearby times of day over the whole state; never yields 0, which
// would stall xorshift.
uint32_t MixSeed(uint32_t seed) {
  uint32_t z = seed + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  return z == 0 ? 1 : z;
}
}  // namespace

void SeedRandom() {
  generator_state = MixSeed(ActiveMachine().TimeOfDay());
}

uint16_t RandomBelow(uint16_t n) {
  if (n <= 1) return 0;
  // Rejecting the top partial range keeps every value equally likely.
  const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
  uint32_t x;
  do {
    x = NextRandom32();
  } while (x >= limit);
  return static_cast<uint16_t>(x % n);
}
