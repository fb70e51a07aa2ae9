// The display written as a PNG file, through libpng.
#pragma once

#include <cstdio>
#include <string>

#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"

// Mode 13h as it is in the adapter: an 8-bit indexed PNG of 320x200 whose
// pixel values are the video memory's bytes and whose 256-entry palette is the
// DAC, each 6-bit component shown as 8 bits. Returns "" or the problem.
std::string WriteIndexedPng(std::FILE* file, const DisplayState& display);

// An RGB picture (the text screen as the monitor shows it) as an 8-bit RGB PNG.
std::string WriteRgbPng(std::FILE* file, const RgbImage& image);
