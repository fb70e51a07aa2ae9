// Rotation of CurrentShape by three whole-degree angles and its perspective
// projection onto the 320 x 200 screen, drawn as twelve lines into WorkBuffer.
#pragma once

#include <cstdint>

#include "wire3d/trig_tables.h"

// Whole degrees, used directly as indices into CosTable and SinTable, so each
// must be within 0..360 whenever TransformShape runs (the scene keeps them so).
extern int16_t RollAngle;   // about the z axis, the axis of view
extern int16_t PitchAngle;  // about the x axis
extern int16_t YawAngle;    // about the y axis

// The screen column and row the axis of view falls on.
extern int16_t CentreX;
extern int16_t CentreY;
// Subtracted from each rotated z before the perspective divide; it may be
// larger or smaller than the shape's z, so the divisor takes either sign.
extern int16_t ViewDistance;

// Every edge of the object is drawn in this colour; its trail then fades down
// through the palette from here.
inline constexpr uint8_t kLineColour = 255;

// Rotates every endpoint of CurrentShape into RotatedShape (turned about y by
// -YawAngle, then about x by -PitchAngle, then about z by -RollAngle), then
// calls ProjectAndDraw. Called once per frame by ComposeFrame.
void TransformShape();

// Projects the twelve edges of RotatedShape and draws each, in edge order,
// from its endpoint 1 to its endpoint 2 in kLineColour into WorkBuffer. An
// edge with an endpoint that has no projection is left out of this frame.
void ProjectAndDraw();

// The screen point of the rotated endpoint (x, y, z): with d = z - ViewDistance,
// column x * 256 / d + CentreX and row y * 256 / d + CentreY, each rounded to
// the nearest integer with halves away from zero, kept as its low 16 bits.
// Returns false, and leaves the outputs alone, when d is 0 or a rounded value
// does not fit in 32 bits: such a point has no projection.
bool ProjectEndpoint(Real x, Real y, Real z, int16_t* column, int16_t* row);
