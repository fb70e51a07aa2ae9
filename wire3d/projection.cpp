#include "wire3d/projection.h"

#include <cmath>

#include "vga/screen_buffers.h"
#include "wire3d/draw_line.h"
#include "wire3d/edge_shapes.h"

int16_t RollAngle = 0;
int16_t PitchAngle = 0;
int16_t YawAngle = 0;
int16_t CentreX = 0;
int16_t CentreY = 0;
int16_t ViewDistance = 0;

namespace {
// The perspective scale: a point one unit off the axis at distance 256 lands
// one pixel from the centre.
constexpr Real kPerspectiveScale = 256;

// A rounded screen coordinate, or false where it does not fit in 32 bits (or
// is no number at all). The screen keeps only the low 16 bits of it, as a
// 16-bit register would; DrawLine clips whatever that gives.
bool ScreenCoordinate(Real offset, Real divisor, int16_t centre, int16_t* coordinate) {
  const Real rounded = std::round(offset * kPerspectiveScale / divisor + centre);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return false;
  *coordinate = static_cast<int16_t>(static_cast<int32_t>(rounded));
  return true;
}
}  // namespace

bool ProjectEndpoint(Real x, Real y, Real z, int16_t* column, int16_t* row) {
  const Real d = z - ViewDistance;
  if (d == 0) return false;
  int16_t projected_column, projected_row;
  if (!ScreenCoordinate(x, d, CentreX, &projected_column)) return false;
  if (!ScreenCoordinate(y, d, CentreY, &projected_row)) return false;
  *column = projected_column;
  *row = projected_row;
  return true;
}

void TransformShape() {
  const Real cR = CosTable[RollAngle];
  const Real sR = SinTable[RollAngle];
  const Real cP = CosTable[PitchAngle];
  const Real sP = SinTable[PitchAngle];
  const Real cY = CosTable[YawAngle];
  const Real sY = SinTable[YawAngle];

  // Rows give the rotated x, y and z; columns the factors of the unrotated
  // x, y and z. Each product is formed left to right as written.
  const Real m11 = sY * sP * sR + cY * cR;
  const Real m12 = cP * sR;
  const Real m13 = sP * cY * sR - cR * sY;
  const Real m21 = cR * sY * sP - cY * sR;
  const Real m22 = cP * cR;
  const Real m23 = cY * cR * sP + sY * sR;
  const Real m31 = sY * cP;
  const Real m32 = -sP;
  const Real m33 = cY * cP;

  for (int e = 1; e <= kEdgeCount; ++e) {
    for (int p = 1; p <= kEndpointCount; ++p) {
      const Real x = CurrentShape.At(e, p, kCoordX);
      const Real y = CurrentShape.At(e, p, kCoordY);
      const Real z = CurrentShape.At(e, p, kCoordZ);
      RotatedShape.At(e, p, kCoordX) = (x * m11 + y * m12) + z * m13;
      RotatedShape.At(e, p, kCoordY) = (x * m21 + y * m22) + z * m23;
      RotatedShape.At(e, p, kCoordZ) = (x * m31 + y * m32) + z * m33;
    }
  }
  ProjectAndDraw();
}

void ProjectAndDraw() {
  for (int e = 1; e <= kEdgeCount; ++e) {
    int16_t column[kEndpointCount], row[kEndpointCount];
    bool projected = true;
    for (int p = 1; p <= kEndpointCount && projected; ++p) {
      projected = ProjectEndpoint(RotatedShape.At(e, p, kCoordX), RotatedShape.At(e, p, kCoordY),
                                  RotatedShape.At(e, p, kCoordZ), &column[p - 1], &row[p - 1]);
    }
    if (projected) DrawLine(column[0], row[0], column[1], row[1], kLineColour, WorkBuffer);
  }
}
