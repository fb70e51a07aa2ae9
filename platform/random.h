// The pseudo-random generator. It is the program's own, so the same seed gives
// the same numbers on every machine and every platform.
#pragma once

#include <cstdint>

// Seeds the generator from the machine's time of day.
void SeedRandom();

// A number uniformly distributed over 0 .. n - 1 (n >= 1).
uint16_t RandomBelow(uint16_t n);
