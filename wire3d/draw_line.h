// The one line primitive: integers only, clipped pixel by pixel.
#pragma once

#include <cstdint>

// The window DrawLine writes into. Column 0 and row 0 are never written, so
// the window is 319 x 199 pixels: a quirk of the original, kept.
inline constexpr int kClipLeft = 1;
inline constexpr int kClipRight = 319;
inline constexpr int kClipTop = 1;
inline constexpr int kClipBottom = 199;

// Draws the line from (x1, y1) to (x2, y2) in `colour` into the screen buffer
// `target`. It walks every one of its major length + 1 steps, wherever they
// lie, and stores only the points inside the clip window. The k-th point lies
// floor((k * minor + floor(major / 2)) / major) from the start along the minor
// axis, so a point exactly half-way moves early, towards the end: the two
// directions of one line can set different pixels. Endpoints may lie
// anywhere in 16 bits; a projected line can be 65536 steps long.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* target);
