// The icon as a Windows icon file (.ico): Windows shows it for the program in
// Explorer, on the task bar and in the start menu.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/display_render.h"

namespace pictures {

// The largest side an icon file can hold.
inline constexpr int kLargestIconFileSide = 256;

// The bytes of an icon file holding `images` (each square, 1 to
// kLargestIconFileSide pixels a side) in the order given, each as an opaque
// uncompressed 32-bit bitmap, which every Windows reads.
std::vector<uint8_t> IconFile(const std::vector<RgbImage>& images);

}  // namespace pictures
