// One pass of the fire: every pixel of a canvas below row 0 becomes the
// average of the three pixels under it, less one.
#pragma once

#include <cstdint>

// The row of heat under a fire canvas: bytes 0..319 are row 200, just below
// the last visible row, and byte 320 is the one byte after it.
inline constexpr int kFireSourceBytes = 321;

// Burns `canvas` (a 64000-byte screen buffer) one pass in place, fed from
// below by `source_row` (kFireSourceBytes bytes, only read). The two are
// addressed as one linear block, offsets 64000..64320 being the source row:
// for x from 0 to 319, and within it y from 199 down to 1, the pixel at
// p = 320 * y + x takes (sum of the bytes at p + 319, p + 320, p + 321) div 3,
// less 1 unless that is 0. Row 0 is never written.
void FirePass(uint8_t* canvas, const uint8_t* source_row);
