// The wireframe object: always twelve straight edges in three dimensions.
// There is no vertex list; a corner shared by three edges is stored three
// times. Shapes correspond edge by edge and endpoint by endpoint, which is how
// a morph turns one into another.
#pragma once

#include <cstdint>

#include "wire3d/trig_tables.h"

inline constexpr int kEdgeCount = 12;
inline constexpr int kEndpointCount = 2;
inline constexpr int kCoordinateCount = 3;

// Edges, endpoints and coordinates are numbered from 1; coordinate 1 is x,
// 2 is y, 3 is z.
inline constexpr int kCoordX = 1;
inline constexpr int kCoordY = 2;
inline constexpr int kCoordZ = 3;

// Twelve edges of two endpoints of three coordinates, edge outermost and
// coordinate innermost, so the 72 values follow one another as edge 1
// endpoint 1 x, y, z, edge 1 endpoint 2 x, y, z, edge 2 ... At() takes the
// numbers counted from 1.
template <typename Element>
struct EdgeShapeOf {
  Element values[kEdgeCount][kEndpointCount][kCoordinateCount];

  constexpr Element& At(int edge, int endpoint, int coordinate) {
    return values[edge - 1][endpoint - 1][coordinate - 1];
  }
  constexpr const Element& At(int edge, int endpoint, int coordinate) const {
    return values[edge - 1][endpoint - 1][coordinate - 1];
  }
};

using IntegerEdgeShape = EdgeShapeOf<int16_t>;  // the stored shapes
using EdgeShape = EdgeShapeOf<Real>;            // every shape rotated, drawn or morphed

// The stored shapes, in model units around the origin (the centre of rotation).
extern const IntegerEdgeShape CubeEdges;  // corners at +-10
extern const IntegerEdgeShape StarEdges;  // eight lines through the origin, some edges repeated

// Computed once by InitShapes from the trigonometry tables.
extern EdgeShape DodecagonShape;    // twelve-sided ring of radius 10 * sqrt 2 in the plane z = 1
extern EdgeShape HexagonPairShape;  // hexagons in the planes z = 1 and x = 1, at right angles

extern EdgeShape CurrentShape;  // the shape the next frame draws
extern EdgeShape RotatedShape;  // CurrentShape as last rotated, before projection
extern EdgeShape MorphStart;    // the shape a morph starts from
extern EdgeShape MorphTarget;   // the shape it ends at
extern EdgeShape MorphWork;     // its running state

// Converts each of the 72 values exactly, position for position.
void ConvertShape(const IntegerEdgeShape& source, EdgeShape& target);

// Start-up, after BuildTrigTables and the switch to the graphics mode: puts
// the cube into CurrentShape and builds the ring and the hexagon pair.
void InitShapes();
