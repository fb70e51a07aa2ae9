// Rotation by the three angles and the perspective projection.
#include "wire3d/projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <vector>

#include "tests/wire3d/wire3d_fixture.h"
#include "vga/screen_buffers.h"
#include "wire3d/draw_line.h"
#include "wire3d/edge_shapes.h"

namespace {
using wire3d_test::RunAfterStartUp;
using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

// The quarter turns can't be compared exactly: the cosine of a double nearest to pi / 2 is about
// 6e-17 and not 0, and that remainder is multiplied by the coordinates.
constexpr double kTableRounding = 1e-12;

// Rotates HexagonPairShape, whose coordinates all differ, by the angles and
// returns what TransformShape left in RotatedShape.
EdgeShape Rotated(int16_t roll, int16_t pitch, int16_t yaw) {
  EdgeShape rotated{};
  VirtualMachine machine;
  RunAfterStartUp(machine, [&] {
    // The shape and angles are set inside the run, after start-up, because start-up leaves the
    // cube in CurrentShape.
    CurrentShape = HexagonPairShape;
    RollAngle = roll;
    PitchAngle = pitch;
    YawAngle = yaw;
    CentreX = 160;
    CentreY = 100;
    ViewDistance = 100;
    TransformShape();
    // RotatedShape is shared and the next call overwrites it, so the result is copied out while it
    // still belongs to these angles.
    rotated = RotatedShape;
  });
  return rotated;
}

void ExpectRotatedBy(const EdgeShape& rotated, const std::function<Vector(Vector)>& turn,
                     double tolerance, const char* what) {
  // HexagonPairShape is read only here in the body, after the caller's Rotated argument has been
  // through its whole start-up. The same endpoints then feed both `turn` and the code under test.
  for (int e = 1; e <= kEdgeCount; ++e) {
    for (int p = 1; p <= kEndpointCount; ++p) {
      const Vector expected =
          turn({HexagonPairShape.At(e, p, kCoordX), HexagonPairShape.At(e, p, kCoordY),
                HexagonPairShape.At(e, p, kCoordZ)});
      for (int c = 1; c <= kCoordinateCount; ++c)
        ASSERT_NEAR(rotated.At(e, p, c), expected[c - 1], tolerance)
            << what << ", edge " << e << " endpoint " << p << " coordinate " << c;
    }
  }
}

TEST(Rotation, QuarterTurnsAndIdentity) {
  struct Case {
    int16_t roll, pitch, yaw;
    std::function<Vector(Vector)> turn;
    const char* what;
  };
  // One angle at a time fixes the sign of each turn. Yaw 90, for example, takes the point (1, 5,
  // -5) to (5, 5, 1).
  const Case cases[] = {
      {0, 0, 0, [](Vector v) { return v; }, "all angles 0"},
      {0, 0, 90,
       [](Vector v) {
         return Vector{-v[2], v[1], v[0]};
       },
       "yaw 90"},
      {0, 90, 0,
       [](Vector v) {
         return Vector{v[0], v[2], -v[1]};
       },
       "pitch 90"},
      {90, 0, 0,
       [](Vector v) {
         return Vector{v[1], -v[0], v[2]};
       },
       "roll 90"},
  };
  for (const Case& c : cases) {
    ExpectRotatedBy(Rotated(c.roll, c.pitch, c.yaw), c.turn, kTableRounding * 100, c.what);
  }
}

// For column vectors the product applies b first and then a. The sums start from the zeros that
// the empty braces give.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix product{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        product[i][j] += a[i][k] * b[k][j];
  return product;
}

// Right-handed turns of column vectors by `degrees` about one axis.
Matrix TurnAboutX(double degrees) {
  const double r = degrees * std::numbers::pi / 180;
  return {{{1, 0, 0}, {0, std::cos(r), -std::sin(r)}, {0, std::sin(r), std::cos(r)}}};
}
Matrix TurnAboutY(double degrees) {
  // The sines have the opposite signs to those in the other two matrices, because a right-handed
  // turn about y carries z towards x.
  const double r = degrees * std::numbers::pi / 180;
  return {{{std::cos(r), 0, std::sin(r)}, {0, 1, 0}, {-std::sin(r), 0, std::cos(r)}}};
}
Matrix TurnAboutZ(double degrees) {
  const double r = degrees * std::numbers::pi / 180;
  return {{{std::cos(r), -std::sin(r), 0}, {std::sin(r), std::cos(r), 0}, {0, 0, 1}}};
}

TEST(Rotation, TurnsAboutYThenXThenZByTheNegatedAngles) {
  // Each row is roll, pitch, yaw in degrees. The last row takes in the full 360, which has to act
  // like 0.
  const int16_t angles[][3] = {{30, 45, 60}, {330, 330, 41}, {213, 17, 359}, {360, 90, 180}};
  for (const auto& a : angles) {
    // The rightmost matrix acts first, so yaw about y comes before pitch about x, and roll about z
    // comes last. With several angles nonzero a different order would give different points.
    const Matrix m = Multiply(TurnAboutZ(-a[0]), Multiply(TurnAboutX(-a[1]), TurnAboutY(-a[2])));
    const auto turn = [&](Vector v) {
      Vector out{};
      for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
      return out;
    };
    ExpectRotatedBy(Rotated(a[0], a[1], a[2]), turn, 1e-9, "combined turn");
  }
}

TEST(Projection, ExamplesRoundHalvesAwayFromZeroAndKeepTheLow16Bits) {
  struct Case {
    double x, y, z;
    int16_t distance, centre_x, centre_y;
    int16_t column, row;
  };
  // The value is coordinate * 256 / (z - distance) + centre. The centre is added before rounding:
  // x = 1 at distance 512 gives -0.5 + 160 = 159.5 and so 160, while rounding -0.5 first would
  // give 159. In the case of 70000 the column is 70000 - 65536 = 4464.
  const Case cases[] = {
      {10, 0, 0, 100, 160, 100, 134, 100},             // -25.6 + 160 = 134.4
      {0, -10, 0, 100, 160, 100, 160, 126},            // 25.6 + 100 = 125.6
      {1, 0, 0, 512, 160, 100, 160, 100},              // 159.5 rounds up
      {5, 0, 0, 512, 0, 100, -3, 100},                 // -2.5 rounds down
      {0, 1, 0, 512, 160, 100, 160, 100},              // 99.5 rounds up
      {0, 5, 0, 512, 160, 0, 160, -3},                 // -2.5 rounds down
      {10, 20, -20, -100, 160, 100, 192, 164},         // a positive divisor: no mirror
      {272.8125, 0, 101, 100, 160, 100, 4464, 100},    // 70000 keeps its low 16 bits
      {-272.8125, 0, 101, 100, 160, 100, -4144, 100},  // -69680 likewise
      {0, 128, 101, 100, 160, 0, 160, -32768},         // 32768 wraps to -32768
  };
  for (const Case& c : cases) {
    // ProjectEndpoint takes the distance and the centre from these globals, which keep their
    // values between cases, so each case sets all three.
    ViewDistance = c.distance;
    CentreX = c.centre_x;
    CentreY = c.centre_y;
    int16_t column = 0, row = 0;
    ASSERT_TRUE(ProjectEndpoint(c.x, c.y, c.z, &column, &row)) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(column, c.column) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(row, c.row) << c.x << " " << c.y << " " << c.z;
  }
}

TEST(Projection, NoPointWhereTheDivisorIsZeroOrTheValueExceeds32Bits) {
  CentreX = 160;
  CentreY = 100;
  ViewDistance = 100;
  // The two values are markers: a call that finds no point must leave both outputs as they were.
  int16_t column = 11, row = 22;
  // Here z equals the distance, which makes the divisor 0. The next call has a zero numerator as
  // well and must be refused in the same way.
  EXPECT_FALSE(ProjectEndpoint(10, 10, 100, &column, &row));
  EXPECT_FALSE(ProjectEndpoint(0, 0, 100, &column, &row));
  EXPECT_FALSE(ProjectEndpoint(1e7, 0, 101, &column, &row));   // 2.56e9
  EXPECT_FALSE(ProjectEndpoint(0, -1e7, 101, &column, &row));  // -2.56e9
  EXPECT_EQ(column, 11);
  EXPECT_EQ(row, 22);
  // Just inside 32 bits there is a point again.
  EXPECT_TRUE(ProjectEndpoint(8388607, 0, 101, &column, &row));
  // 8388607 * 256 + 160 = 2147483552 is only 95 below the 32-bit limit.
  EXPECT_EQ(column, -96);  // 2147483552, whose low 16 bits are FFA0h
}

// Twelve short level edges, one per row, seen at scale 1 (a divisor of 256).
void SetLevelEdges() {
  // With z at 0 the divisor is 0 + 256, so a coordinate goes straight to pixels plus the centre.
  // Edge e lies on row 100 + 8e - 60, from row 48 for edge 1 to row 136 for edge 12, in columns
  // 140 to 180.
  ViewDistance = -256;
  CentreX = 160;
  CentreY = 100;
  for (int e = 1; e <= kEdgeCount; ++e) {
    const double y = 8 * e - 60;
    RotatedShape.At(e, 1, kCoordX) = -20;
    RotatedShape.At(e, 2, kCoordX) = 20;
    for (int p = 1; p <= kEndpointCount; ++p) {
      RotatedShape.At(e, p, kCoordY) = y;
      RotatedShape.At(e, p, kCoordZ) = 0;
    }
  }
}

// Returns the rows with ink from top to bottom, which for level edges is also the order of their
// numbers. Colour, columns and length are checked on the way, so a shortened or displaced edge
// fails even if its row is listed.
std::vector<int> InkedRows(const uint8_t* buffer) {
  std::vector<int> rows;
  for (int y = 0; y < kScreenHeight; ++y) {
    int inked = 0;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t value = buffer[PixelOffset(x, y)];
      if (value == 0) continue;
      EXPECT_EQ(value, kLineColour);
      EXPECT_TRUE(x >= 140 && x <= 180) << "(" << x << ", " << y << ")";
      ++inked;
    }
    if (inked != 0) {
      // Columns 140 to 180 with both ends counted.
      EXPECT_EQ(inked, 41) << "row " << y;
      rows.push_back(y);
    }
  }
  return rows;
}

TEST(Projection, AnEndpointWithoutAPointLeavesOnlyItsEdgeOut) {
  VirtualMachine machine;
  RunAfterStartUp(machine, [&] {
    SetLevelEdges();
    ProjectAndDraw();
    std::vector<int> all_rows;
    for (int e = 1; e <= kEdgeCount; ++e)
      all_rows.push_back(100 + 8 * e - 60);
    EXPECT_EQ(InkedRows(WorkBuffer), all_rows);

    // The first, a middle and the last edge, each with either endpoint missing, so that skipping
    // one edge is shown not to disturb those before or after it.
    for (const int dropped : {1, 5, 12}) {
      for (const int endpoint : {1, 2}) {
        // Without clearing, the dropped edge's row would still show from the previous drawing.
        ClearBuffer(WorkBuffer);
        // Also restores the z that the previous round had set to ViewDistance.
        SetLevelEdges();
        RotatedShape.At(dropped, endpoint, kCoordZ) = ViewDistance;  // divisor 0
        ProjectAndDraw();
        std::vector<int> rows = all_rows;
        // Rows stand in edge order, so edge e is element e - 1; dropping edge 5 removes row 80.
        rows.erase(rows.begin() + (dropped - 1));
        EXPECT_EQ(InkedRows(WorkBuffer), rows) << "edge " << dropped << " endpoint " << endpoint;
      }
    }
  });
}

TEST(Projection, EachEdgeRunsFromItsFirstEndpointToItsSecond) {
  // Edge 1 projects to (10, 10) -> (14, 12), edge 2 to the same points the
  // other way round; the rest lie on (10, 10). The two directions set
  // different middle pixels.
  VirtualMachine machine;
  RunAfterStartUp(machine, [&] {
    ViewDistance = -256;
    CentreX = 10;
    CentreY = 10;
    // Edges with both ends at the origin shrink to the single pixel (10, 10), which belongs to the
    // expected set in either direction and so can't disturb the comparison.
    for (int e = 1; e <= kEdgeCount; ++e)
      for (int p = 1; p <= kEndpointCount; ++p)
        for (int c = 1; c <= kCoordinateCount; ++c)
          RotatedShape.At(e, p, c) = 0;
    RotatedShape.At(1, 2, kCoordX) = 4;
    RotatedShape.At(1, 2, kCoordY) = 2;
    ProjectAndDraw();
    std::set<std::pair<int, int>> forward;
    for (int i = 0; i < kScreenBytes; ++i)
      if (WorkBuffer[i] != 0) forward.insert({i % kScreenWidth, i / kScreenWidth});
    EXPECT_EQ(forward,
              (std::set<std::pair<int, int>>{{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}));

    ClearBuffer(WorkBuffer);
    // Edge 1 shrinks back to a dot, so the pixels between the ends can come only from edge 2,
    // which now starts at (14, 12).
    RotatedShape.At(1, 2, kCoordX) = 0;
    RotatedShape.At(1, 2, kCoordY) = 0;
    RotatedShape.At(2, 1, kCoordX) = 4;
    RotatedShape.At(2, 1, kCoordY) = 2;
    ProjectAndDraw();
    std::set<std::pair<int, int>> backward;
    for (int i = 0; i < kScreenBytes; ++i)
      if (WorkBuffer[i] != 0) backward.insert({i % kScreenWidth, i / kScreenWidth});
    EXPECT_EQ(backward,
              (std::set<std::pair<int, int>>{{14, 12}, {13, 11}, {12, 11}, {11, 10}, {10, 10}}));
  });
}
}  // namespace
