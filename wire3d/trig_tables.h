// Cosine and sine of every whole degree. Every angle of the wireframe is a
// whole number of degrees, so nothing computes a sine or cosine once these
// tables are built.
#pragma once

// The floating-point type of all geometry and trigonometry.
using Real = double;

// The tables run from 0 to 360 degrees, both ends included.
inline constexpr int kFullTurnDegrees = 360;
inline constexpr int kTrigTableEntries = kFullTurnDegrees + 1;

extern Real CosTable[kTrigTableEntries];  // entry i: the cosine of i degrees
extern Real SinTable[kTrigTableEntries];  // entry i: the sine of i degrees

// Fills both tables. Called once at start-up, in text mode after the banner,
// before InitShapes reads them.
void BuildTrigTables();
