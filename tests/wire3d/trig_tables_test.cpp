// The cosine and sine tables by whole degree.
#include "wire3d/trig_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
// Checks the whole-degree tables against exact values at well-known angles, then entry by entry
// against the standard library. Each test calls BuildTrigTables itself, so neither relies on the
// other. The tolerance is needed because pi is rounded: the computed cosine of 90 degrees is about
// 6e-17, not 0.
constexpr double kRounding = 1e-12;

TEST(TrigTables, HoldTheNamedAnglesWithinRounding) {
  BuildTrigTables();
  const double half_root3 = std::sqrt(3.0) / 2;
  struct Case {
    int degree;
    double cosine, sine;
  };
  const Case cases[] = {
      {0, 1, 0},    {30, half_root3, 0.5}, {60, 0.5, half_root3}, {90, 0, 1},
      {180, -1, 0}, {270, 0, -1},          {360, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CosTable[c.degree], c.cosine, kRounding) << c.degree << " degrees";
    EXPECT_NEAR(SinTable[c.degree], c.sine, kRounding) << c.degree << " degrees";
  }
  EXPECT_NEAR(CosTable[360], CosTable[0], kRounding);
  EXPECT_NEAR(SinTable[360], SinTable[0], kRounding);
}

TEST(TrigTables, EveryEntryIsItsOwnDegree) {
  BuildTrigTables();
  // The end is included, as the full turn has its own entry beside 0.
  for (int degree = 0; degree <= kFullTurnDegrees; ++degree) {
    const double radians = degree * std::numbers::pi / 180;
    ASSERT_NEAR(CosTable[degree], std::cos(radians), kRounding) << degree << " degrees";
    ASSERT_NEAR(SinTable[degree], std::sin(radians), kRounding) << degree << " degrees";
  }
}
}  // namespace
