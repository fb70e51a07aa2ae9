// Reads back the PNG files demo-capture writes, exactly as stored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
  bool read = false;
  int width = 0, height = 0;
  int bit_depth = 0;
  int colour_type = -1;         // PNG_COLOR_TYPE_PALETTE or PNG_COLOR_TYPE_RGB
  bool transparency = false;    // a tRNS chunk is present
  std::vector<uint8_t> pixels;  // indices, or 3 bytes a pixel; row-major
  std::vector<std::array<uint8_t, 3>> palette;
};

// Reads `path` without any conversion (indices stay indices). `read` is false
// when the file is missing or not a PNG.
PngPicture ReadPng(const std::string& path);
