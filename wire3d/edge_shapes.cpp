#include "wire3d/edge_shapes.h"

// The square at z = -10 (edges 1-4), the square at z = +10 (edges 5-8), and
// the four edges along z, each from its z = +10 end to its z = -10 end.
const IntegerEdgeShape CubeEdges = {{
    {{-10, -10, -10}, {10, -10, -10}},
    {{-10, -10, -10}, {-10, 10, -10}},
    {{-10, 10, -10}, {10, 10, -10}},
    {{10, -10, -10}, {10, 10, -10}},
    {{-10, -10, 10}, {10, -10, 10}},
    {{-10, -10, 10}, {-10, 10, 10}},
    {{-10, 10, 10}, {10, 10, 10}},
    {{10, -10, 10}, {10, 10, 10}},
    {{-10, -10, 10}, {-10, -10, -10}},
    {{-10, 10, 10}, {-10, 10, -10}},
    {{10, 10, 10}, {10, 10, -10}},
    {{10, -10, 10}, {10, -10, -10}},
}};

// Segments through the origin, each end the mirror image of the other. Edges
// 6, 7 and 9 are one segment, 8 is it reversed, 10 and 11 are one segment:
// the repeats are kept, since in a morph each of them goes its own way.
const IntegerEdgeShape StarEdges = {{
    {{0, -10, 0}, {0, 10, 0}},
    {{-10, -10, 0}, {10, 10, 0}},
    {{-10, 0, 0}, {10, 0, 0}},
    {{-10, 10, 0}, {10, -10, 0}},
    {{0, 0, 10}, {0, 0, -10}},
    {{0, -10, 10}, {0, 10, -10}},
    {{0, -10, 10}, {0, 10, -10}},
    {{0, 10, -10}, {0, -10, 10}},
    {{0, -10, 10}, {0, 10, -10}},
    {{-10, 0, -10}, {10, 0, 10}},
    {{-10, 0, -10}, {10, 0, 10}},
    {{-10, 10, -10}, {10, -10, 10}},
}};

EdgeShape DodecagonShape;
EdgeShape HexagonPairShape;
EdgeShape CurrentShape;
EdgeShape RotatedShape;
EdgeShape MorphStart;
EdgeShape MorphTarget;
EdgeShape MorphWork;

namespace {
constexpr int kRingStepDegrees = 30;
constexpr int kHexagonStepDegrees = 60;
constexpr int kHexagonSides = 6;
constexpr Real kOuterRadiusFactor = 10;  // the polygons lie at 10 * sqrt 2 from their centre
constexpr Real kInnerRadiusFactor = 5;   // the upright hexagon at 5 * sqrt 2

// V(a, f): a point of the plane z = 1, f * sqrt 2 from (0, 0, 1). The
// difference and the sum are formed first, then multiplied by f.
void SetFlatPoint(EdgeShape& shape, int edge, int endpoint, int degrees, Real factor) {
  const Real s = SinTable[degrees];
  const Real c = CosTable[degrees];
  shape.At(edge, endpoint, kCoordX) = factor * (s - c);
  shape.At(edge, endpoint, kCoordY) = factor * (c + s);
  shape.At(edge, endpoint, kCoordZ) = 1;
}

// W(a, f): a point of the plane x = 1, f * sqrt 2 from (1, 0, 0).
void SetUprightPoint(EdgeShape& shape, int edge, int endpoint, int degrees, Real factor) {
  const Real s = SinTable[degrees];
  const Real c = CosTable[degrees];
  shape.At(edge, endpoint, kCoordX) = 1;
  shape.At(edge, endpoint, kCoordY) = factor * (c + s);
  shape.At(edge, endpoint, kCoordZ) = factor * (s - c);
}

// A polygon closes on the very point it started from, so no angle above 360
// is ever looked up.
void CopyEndpoint(EdgeShape& shape, int from_edge, int from_endpoint, int to_edge,
                  int to_endpoint) {
  for (int c = 1; c <= kCoordinateCount; ++c)
    shape.At(to_edge, to_endpoint, c) = shape.At(from_edge, from_endpoint, c);
}
}  // namespace

void ConvertShape(const IntegerEdgeShape& source, EdgeShape& target) {
  for (int e = 1; e <= kEdgeCount; ++e)
    for (int p = 1; p <= kEndpointCount; ++p)
      for (int c = 1; c <= kCoordinateCount; ++c)
        target.At(e, p, c) = static_cast<Real>(source.At(e, p, c));
}

namespace {
void BuildDodecagon() {
  for (int k = 1; k <= kEdgeCount; ++k) {
    SetFlatPoint(DodecagonShape, k, 1, kRingStepDegrees * k, kOuterRadiusFactor);
    if (k < kEdgeCount) {
      SetFlatPoint(DodecagonShape, k, 2, kRingStepDegrees * (k + 1), kOuterRadiusFactor);
    } else {
      CopyEndpoint(DodecagonShape, 1, 1, k, 2);
    }
  }
}

void BuildHexagonPair() {
  for (int i = 1; i <= kHexagonSides; ++i) {
    SetFlatPoint(HexagonPairShape, i, 1, kHexagonStepDegrees * i, kOuterRadiusFactor);
    if (i < kHexagonSides) {
      SetFlatPoint(HexagonPairShape, i, 2, kHexagonStepDegrees * (i + 1), kOuterRadiusFactor);
    } else {
      CopyEndpoint(HexagonPairShape, 1, 1, i, 2);
    }
  }
  const int first = kHexagonSides + 1;
  for (int i = 1; i <= kHexagonSides; ++i) {
    const int edge = kHexagonSides + i;
    SetUprightPoint(HexagonPairShape, edge, 1, kHexagonStepDegrees * i, kInnerRadiusFactor);
    if (i < kHexagonSides) {
      SetUprightPoint(HexagonPairShape, edge, 2, kHexagonStepDegrees * (i + 1), kInnerRadiusFactor);
    } else {
      CopyEndpoint(HexagonPairShape, first, 1, edge, 2);
    }
  }
}
}  // namespace

void InitShapes() {
  ConvertShape(CubeEdges, CurrentShape);
  BuildDodecagon();
  BuildHexagonPair();
}
