// The stored and the computed shapes.
#include "wire3d/edge_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>

#include "wire3d/trig_tables.h"

namespace {
using Point = std::array<double, 3>;
// Coordinates here stay below 15, where neighbouring doubles are about 2e-15 apart. The tolerance
// leaves ample room for rounding in the sines and products, yet is far smaller than the distance
// between any two vertices.
constexpr double kRounding = 1e-9;

// Works for any shape type with a matching At, whatever its number type; the casts are needed
// because braces refuse a narrowing conversion. Edge and endpoint count from 1, whereas the
// returned Point is indexed from 0.
template <typename Shape>
Point EndpointOf(const Shape& shape, int edge, int endpoint) {
  return {static_cast<double>(shape.At(edge, endpoint, kCoordX)),
          static_cast<double>(shape.At(edge, endpoint, kCoordY)),
          static_cast<double>(shape.At(edge, endpoint, kCoordZ))};
}

void ExpectPointNear(const Point& actual, const Point& expected, const char* what) {
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(actual[c], expected[c], kRounding) << what << " coordinate " << c + 1;
}

// The values of the ring and hexagon points named for these angles.
const double kA = 5 * (std::sqrt(3.0) - 1);  // 3.660254...
// The squares of kA and kB add up to 25 * 8 = 200, the square of the radius 10 * sqrt 2. They are
// that radius times the sine and the cosine of 15 degrees.
const double kB = 5 * (std::sqrt(3.0) + 1);  // 13.660254...

// Each test that reads CurrentShape or a computed shape calls this first, so it passes when run
// alone. The tests of CubeEdges and StarEdges do without it, since those shapes hold their values
// before any start-up.
void BuildShapes() {
  BuildTrigTables();
  InitShapes();
}

// Pins the memory layout: the flat index is 6 * (edge - 1) + 3 * (endpoint - 1) + (coordinate -
// 1). Edge 12, endpoint 2, z gives 66 + 3 + 2 = 71, the last of 72 values, and edge 2, endpoint 1,
// y gives 6 + 0 + 1 = 7.
TEST(EdgeShapes, CountFromOneWithCoordinateInnermost) {
  EdgeShape shape{};
  shape.At(1, 1, kCoordX) = 1;
  shape.At(1, 2, kCoordZ) = 2;
  shape.At(12, 2, kCoordZ) = 3;
  shape.At(2, 1, kCoordY) = 4;
  const double* values = &shape.values[0][0][0];
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[5], 2);
  EXPECT_EQ(values[71], 3);
  EXPECT_EQ(values[7], 4);
}

TEST(EdgeShapes, CurrentShapeIsTheCubeAfterStartUp) {
  BuildShapes();
  for (int e = 1; e <= kEdgeCount; ++e)
    for (int p = 1; p <= kEndpointCount; ++p)
      for (int c = 1; c <= kCoordinateCount; ++c)
        ASSERT_EQ(CurrentShape.At(e, p, c), CubeEdges.At(e, p, c)) << e << " " << p << " " << c;
}

TEST(EdgeShapes, CubeHasItsTwelveEdgesInTheirOrder) {
  // Holds each edge with its smaller endpoint first, so that an edge stored twice, even in
  // opposite directions, would count once.
  std::set<std::pair<Point, Point>> distinct;
  for (int e = 1; e <= kEdgeCount; ++e) {
    const Point a = EndpointOf(CubeEdges, e, 1);
    const Point b = EndpointOf(CubeEdges, e, 2);
    int axes_changed = 0;
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(std::fabs(a[c]) == 10 && std::fabs(b[c]) == 10) << "edge " << e;
      axes_changed += a[c] != b[c];
    }
    // Corners that differ in one coordinate are neighbours; two would make a face diagonal and
    // three a space diagonal. Together with the count of twelve distinct pairs this proves that
    // every edge of the cube is there.
    EXPECT_EQ(axes_changed, 1) << "edge " << e << " runs along one axis";
    distinct.insert(std::minmax(a, b));
    if (e <= 4) {
      EXPECT_TRUE(a[2] == -10 && b[2] == -10) << "edge " << e << " in the square z = -10";
    } else if (e <= 8) {
      // The square at z = +10 repeats the one at z = -10, edge for edge.
      Point a_below = EndpointOf(CubeEdges, e - 4, 1), b_below = EndpointOf(CubeEdges, e - 4, 2);
      a_below[2] = b_below[2] = 10;
      EXPECT_EQ(a, a_below) << "edge " << e;
      EXPECT_EQ(b, b_below) << "edge " << e;
    } else {
      EXPECT_TRUE(a[2] == 10 && b[2] == -10) << "edge " << e << " runs from z = +10 to -10";
    }
  }
  EXPECT_EQ(distinct.size(), 12u);
  // The order within the squares and along z.
  EXPECT_EQ(EndpointOf(CubeEdges, 1, 2), (Point{10, -10, -10}));
  EXPECT_EQ(EndpointOf(CubeEdges, 2, 2), (Point{-10, 10, -10}));
  EXPECT_EQ(EndpointOf(CubeEdges, 3, 1), (Point{-10, 10, -10}));
  EXPECT_EQ(EndpointOf(CubeEdges, 4, 1), (Point{10, -10, -10}));
  EXPECT_EQ(EndpointOf(CubeEdges, 10, 1), (Point{-10, 10, 10}));
  EXPECT_EQ(EndpointOf(CubeEdges, 11, 1), (Point{10, 10, 10}));
  EXPECT_EQ(EndpointOf(CubeEdges, 12, 1), (Point{10, -10, 10}));
}

// Twelve edges make only eight lines: 7 and 9 repeat edge 6, 8 is edge 6 reversed, and 11 repeats
// edge 10.
TEST(EdgeShapes, StarIsEightLinesThroughTheOriginWithItsRepeats) {
  std::set<std::pair<Point, Point>> lines;
  for (int e = 1; e <= kEdgeCount; ++e) {
    const Point a = EndpointOf(StarEdges, e, 1);
    const Point b = EndpointOf(StarEdges, e, 2);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(a[c], -b[c]) << "edge " << e << ": its ends mirror through the origin";
      EXPECT_TRUE(a[c] == 0 || std::fabs(a[c]) == 10) << "edge " << e;
    }
    // Ordering the two ends makes the reversed edge 8 fall together with edge 6.
    lines.insert(std::minmax(a, b));
  }
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_EQ(EndpointOf(StarEdges, 6, 1), (Point{0, -10, 10}));
  for (int e : {7, 9}) {
    EXPECT_EQ(EndpointOf(StarEdges, e, 1), EndpointOf(StarEdges, 6, 1)) << "edge " << e;
    EXPECT_EQ(EndpointOf(StarEdges, e, 2), EndpointOf(StarEdges, 6, 2)) << "edge " << e;
  }
  EXPECT_EQ(EndpointOf(StarEdges, 8, 1), EndpointOf(StarEdges, 6, 2));
  EXPECT_EQ(EndpointOf(StarEdges, 8, 2), EndpointOf(StarEdges, 6, 1));
  EXPECT_EQ(EndpointOf(StarEdges, 10, 1), (Point{-10, 0, -10}));
  EXPECT_EQ(EndpointOf(StarEdges, 11, 1), EndpointOf(StarEdges, 10, 1));
  EXPECT_EQ(EndpointOf(StarEdges, 11, 2), EndpointOf(StarEdges, 10, 2));
  // The first endpoints of the other edges, in order.
  EXPECT_EQ(EndpointOf(StarEdges, 1, 1), (Point{0, -10, 0}));
  // First endpoints are enough here, because the loop above has shown each second endpoint to be
  // the first one negated.
  EXPECT_EQ(EndpointOf(StarEdges, 2, 1), (Point{-10, -10, 0}));
  EXPECT_EQ(EndpointOf(StarEdges, 3, 1), (Point{-10, 0, 0}));
  EXPECT_EQ(EndpointOf(StarEdges, 4, 1), (Point{-10, 10, 0}));
  EXPECT_EQ(EndpointOf(StarEdges, 5, 1), (Point{0, 0, 10}));
  EXPECT_EQ(EndpointOf(StarEdges, 12, 1), (Point{-10, 10, -10}));
}

TEST(EdgeShapes, RingHasItsNamedPoints) {
  BuildShapes();
  // The vertices run clockwise in steps of 30 degrees from 105: edge 1 goes from 105 to 75, edge 3
  // starts at 45 and edge 12 at 135, which ends back at 105.
  ExpectPointNear(EndpointOf(DodecagonShape, 1, 1), {-kA, kB, 1}, "edge 1 start");
  ExpectPointNear(EndpointOf(DodecagonShape, 1, 2), {kA, kB, 1}, "edge 1 end");
  ExpectPointNear(EndpointOf(DodecagonShape, 3, 1), {10, 10, 1}, "edge 3 start");
  ExpectPointNear(EndpointOf(DodecagonShape, 12, 1), {-10, 10, 1}, "edge 12 start");
  ExpectPointNear(EndpointOf(DodecagonShape, 12, 2), {-kA, kB, 1}, "edge 12 end");
  // Twelve vertices 30 degrees apart on the circle of radius 10 * sqrt 2.
  const double radius = 10 * std::sqrt(2.0);
  // The chord of 30 degrees, about 7.3205. Edge 1 agrees with it, as it runs level from -kA to kA.
  const double side = 2 * radius * std::sin(std::numbers::pi / 12);
  for (int e = 1; e <= kEdgeCount; ++e) {
    const Point a = EndpointOf(DodecagonShape, e, 1);
    const Point b = EndpointOf(DodecagonShape, e, 2);
    EXPECT_EQ(a[2], 1) << "edge " << e;
    EXPECT_NEAR(std::hypot(a[0], a[1]), radius, kRounding) << "edge " << e;
    EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1]), side, kRounding) << "edge " << e;
  }
}

TEST(EdgeShapes, HexagonsHaveTheirNamedPoints) {
  BuildShapes();
  // Edges 1 to 6 form a hexagon in the plane z = 1, edges 7 to 12 one of half the radius in the
  // plane x = 1. In the second, edge 12 starts at -45 degrees from the y axis and edge 7 at 15,
  // one step of 60 further on.
  ExpectPointNear(EndpointOf(HexagonPairShape, 1, 1), {kA, kB, 1}, "edge 1 start");
  ExpectPointNear(EndpointOf(HexagonPairShape, 7, 1), {1, kB / 2, kA / 2}, "edge 7 start");
  ExpectPointNear(EndpointOf(HexagonPairShape, 12, 1), {1, 5, -5}, "edge 12 start");
  const double outer = 10 * std::sqrt(2.0);
  const double inner = 5 * std::sqrt(2.0);
  for (int e = 1; e <= kEdgeCount; ++e) {
    for (int p = 1; p <= kEndpointCount; ++p) {
      const Point a = EndpointOf(HexagonPairShape, e, p);
      if (e <= 6) {
        EXPECT_EQ(a[2], 1) << "edge " << e;
        EXPECT_NEAR(std::hypot(a[0], a[1]), outer, kRounding) << "edge " << e;
      } else {
        EXPECT_EQ(a[0], 1) << "edge " << e;
        EXPECT_NEAR(std::hypot(a[1], a[2]), inner, kRounding) << "edge " << e;
      }
    }
    // Neighbouring vertices of a hexagon are one radius apart.
    const Point a = EndpointOf(HexagonPairShape, e, 1);
    const Point b = EndpointOf(HexagonPairShape, e, 2);
    EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]), e <= 6 ? outer : inner,
                kRounding)
        << "edge " << e;
  }
}

TEST(EdgeShapes, PolygonsCloseOnTheirVeryPoints) {
  BuildShapes();
  // One shape can hold more than one closed outline, so a polygon is a range of edges, both ends
  // included.
  struct Polygon {
    const EdgeShape* shape;
    int first, last;
    const char* name;
  };
  const Polygon polygons[] = {{&DodecagonShape, 1, 12, "ring"},
                              {&HexagonPairShape, 1, 6, "flat hexagon"},
                              {&HexagonPairShape, 7, 12, "upright hexagon"}};
  for (const Polygon& polygon : polygons) {
    for (int e = polygon.first; e <= polygon.last; ++e) {
      // The last edge leads back to the first of its own polygon: edge 12 of the hexagon pair is
      // followed by edge 7, not by edge 1.
      const int next = e < polygon.last ? e + 1 : polygon.first;
      // Identical, not merely close: both come from one formula at one angle,
      // or the closing point is a copy.
      EXPECT_EQ(EndpointOf(*polygon.shape, e, 2), EndpointOf(*polygon.shape, next, 1))
          << polygon.name << " edge " << e;
    }
  }
}
}  // namespace
