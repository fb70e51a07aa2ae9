// The program's own random generator.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/virtual/machine.h"

namespace {
std::vector<uint16_t> DrawsWithTimeOfDay(uint32_t time_of_day, int count, uint16_t n) {
  VirtualMachine machine;
  machine.SetTimeOfDay(time_of_day);
  std::vector<uint16_t> draws;
  machine.Run([&] {
    SeedRandom();
    for (int i = 0; i < count; ++i)
      draws.push_back(RandomBelow(n));
  });
  return draws;
}

TEST(Random, TheSameSeedGivesTheSameNumbersOnEveryPlatform) {
  // Worked out by hand from the generator's definition (xorshift32 seeded
  // through a fixed mix), not by running it; a library generator would differ.
  const std::vector<uint16_t> expected = {37, 231, 29, 167, 73, 192, 40, 198};
  EXPECT_EQ(DrawsWithTimeOfDay(kDefaultTimeOfDay, 8, 255), expected);
  EXPECT_EQ(DrawsWithTimeOfDay(kDefaultTimeOfDay, 1000, 255),
            DrawsWithTimeOfDay(kDefaultTimeOfDay, 1000, 255));
  EXPECT_NE(DrawsWithTimeOfDay(kDefaultTimeOfDay + 1, 1000, 255),
            DrawsWithTimeOfDay(kDefaultTimeOfDay, 1000, 255));
}

TEST(Random, ValuesBelow255CoverEveryValueAndNever255) {
  std::array<int, 256> seen = {};
  for (uint16_t value : DrawsWithTimeOfDay(4321, 255 * 400, 255))
    ++seen[value];
  EXPECT_EQ(seen[255], 0);
  for (int v = 0; v < 255; ++v) {
    // 400 expected for each value; far outside this band is not uniform.
    EXPECT_GT(seen[v], 300) << v;
    EXPECT_LT(seen[v], 500) << v;
  }
}
}  // namespace
