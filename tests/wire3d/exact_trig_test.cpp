// Sine and cosine rounded to the nearest double without the maths library.
#include "wire3d/exact_trig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "wire3d/trig_tables.h"

namespace {
// The table's entries at degrees where maths libraries are known to round
// differently, against their correctly rounded values (from a 200-bit
// computation of the cosine and sine of the same double).
TEST(ExactTrig, TableEntriesAreCorrectlyRounded) {
  struct Case {
    int degree;
    double cosine, sine;
  };
  const Case cases[] = {
      {28, 0x1.c411b4f6d2685p-1, 0x1.e0bd274245263p-2},
      {56, 0x1.1e4e88411fb45p-1, 0x1.a8779cda8efdcp-1},
      {131, -0x1.4fe6f813853abp-1, 0x1.82694b4a118ep-1},
      {226, -0x1.63aa430e06cc1p-1, -0x1.704d4e6a5535p-1},
      {322, 0x1.9376253f46b85p-1, -0x1.3b37fb1bdbf5ep-1},
  };
  BuildTrigTables();
  for (const Case& c : cases) {
    EXPECT_EQ(CosTable[c.degree], c.cosine) << c.degree << " degrees";
    EXPECT_EQ(SinTable[c.degree], c.sine) << c.degree << " degrees";
  }
}

// Across the whole range, in steps that land near every multiple of pi / 2,
// each value is within one unit in the last place of the library's. The
// library must be within that of the true value itself, as glibc's is;
// MinGW's (the C runtime of Windows) is not, near pi / 2.
#if !defined(_WIN32)
TEST(ExactTrig, AgreesWithTheLibraryToTheLastBit) {
  constexpr int kSteps = 40000;
  constexpr double kLimit = 8.0;
  for (int i = 0; i <= kSteps; ++i) {
    const double x = kLimit * i / kSteps;
    const double sine = std::sin(x), cosine = std::cos(x);
    ASSERT_LE(std::fabs(ExactSine(x) - sine), std::fabs(std::nextafter(sine, 2.0) - sine))
        << "sine of " << x;
    ASSERT_LE(std::fabs(ExactCosine(x) - cosine), std::fabs(std::nextafter(cosine, 2.0) - cosine))
        << "cosine of " << x;
  }
}
#endif
}  // namespace
