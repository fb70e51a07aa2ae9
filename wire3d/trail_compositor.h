// One frame of the wireframe scene: the object's new lines over the backdrop,
// with the lines of earlier frames left behind as trails that step down
// through the palette until the backdrop shows through again.
#pragma once

#include <cstdint>

// A trail value at or below this lets the backdrop show.
inline constexpr uint8_t kBackdropThreshold = 10;
// How far a trail steps down the palette each frame: a line drawn in 255
// shows 255, 245, ..., 15 over 25 frames, and its trail value rests at 5.
inline constexpr uint8_t kFadeStep = 10;

// Copies TrailBuffer into WorkBuffer, draws CurrentShape there with the
// current angles, centre and distance (TransformShape), merges the trails and
// the backdrop from PictureBuffer (MergeTrails), and copies the finished frame
// to VgaScreen. TrailBuffer keeps the trails for the next frame; PictureBuffer
// is only read.
void ComposeFrame();

// For each of the 64000 pixels: a value in `frame` at or below the threshold
// is replaced by the backdrop pixel and its trail is left as it is; any other
// value stays on view and its trail becomes that value less the fade step.
// Each pixel depends only on its own three bytes, so the pass runs in memory
// order. The three buffers are separate.
void MergeTrails(uint8_t* frame, uint8_t* trails, const uint8_t* backdrop);
