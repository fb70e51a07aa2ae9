#include "wire3d/trig_tables.h"

#include "wire3d/exact_trig.h"

Real CosTable[kTrigTableEntries];
Real SinTable[kTrigTableEntries];

namespace {
// 180 / pi: a whole degree divided by this is the angle in radians.
constexpr Real kDegreesPerRadian = 57.2957795130787;
}  // namespace

void BuildTrigTables() {
  // Each entry is the computed value as it comes: 360 is worked out like any
  // other degree, and no entry is forced to an exact 0, 1 or 0.5. The values
  // are the correctly rounded ones, the same on every machine, so the
  // wireframe's pixels do not depend on the maths library a build links.
  for (int degree = 0; degree <= kFullTurnDegrees; ++degree) {
    const Real radians = static_cast<Real>(degree) / kDegreesPerRadian;
    CosTable[degree] = ExactCosine(radians);
    SinTable[degree] = ExactSine(radians);
  }
}
