// Checks that a PNG shot holds exactly what the display held.
#pragma once

#include <cstdint>

#include "platform/pc/display_state.h"
#include "tests/tools/capture/png_reading.h"

// An 8-bit indexed PNG of 320 x 200 whose pixel values are `pixels` and whose
// 256 palette entries are `dac` expanded from 6 to 8 bits.
void ExpectIndexedPicture(const PngPicture& png, const uint8_t* pixels, const uint8_t (*dac)[3]);
