// The wireframe scene: the object tumbles over the backdrop while its viewing
// distance swings back and forth with the tick clock, and it turns into the
// next shape each time the swing comes back to its start: cube, star, ring,
// hexagons, cube, star.
#pragma once

#include <cstdint>

// The swing counts up with the clock to this value, then back down to 0.
inline constexpr int16_t kSwingTurn = 110;
// A morph is always this many frames, however long they take.
inline constexpr int kMorphSteps = 64;
// Which morph comes next: 50 at the start, 50 more at each turn at the bottom
// of the swing; the scene ends after the loop frame that follows phase 300.
inline constexpr int16_t kFirstPhase = 50;
inline constexpr int16_t kPhaseStep = 50;
inline constexpr int16_t kLastPhase = 300;
// The middle of the 320 x 200 screen.
inline constexpr int16_t kSceneCentreX = 160;
inline constexpr int16_t kSceneCentreY = 100;

extern int16_t ShapePhase;  // which shape change comes next
extern bool Rising;         // the swing counts up with the clock

// Plays the scene, called once by the scene script. Expects the trigonometry
// tables and the shapes (CurrentShape the cube), the backdrop in PictureBuffer
// with its palette set, and TrailBuffer holding the trails to start from.
// Returns after the loop frame that follows the fifth morph, or after the
// first loop frame at whose end the keyboard's last event is the press of Esc
// (a key is never looked at during a morph). The last frame stays on screen.
void RunWireframeScene();

// One shape change: moves every endpoint from MorphStart towards MorphTarget
// in kMorphSteps equal steps, adding the step to MorphWork each time (which
// starts equal to MorphStart), and shows each step as a frame with the angles,
// centre and distance as they stand.
void MorphShape();
