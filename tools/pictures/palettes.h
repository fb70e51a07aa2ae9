// Palettes built from a few colour stops: plain ramps, and cyclic ones whose
// last entry runs smoothly back into entry 0 so that shifting every index of a
// picture reads as its colours cycling.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace pictures {

inline constexpr int kPaletteSize = 256;

// One palette entry with 8-bit components, as a PCX file stores it.
struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, kPaletteSize>;

struct ColourStop {
  int index;   // 0..255, stops given in ascending order
  Rgb colour;  // 8-bit components
};

// The show divides each component by 4 for the DAC, so components are kept at
// multiples of 4 (what the DAC will show exactly); 252..255 stay as given, all
// of them showing as full intensity.
uint8_t DacExact(int component);

// Linear blend of a and b, t of range steps of the way from a to b.
Rgb Mix(Rgb a, Rgb b, int t, int range);

// Stops interpolated linearly; the first stop must be at 0 and the last at 255.
Palette RampPalette(std::initializer_list<ColourStop> stops);

// Stops interpolated linearly, the last stop running on into the first one
// again at 256, so that entry 255 is next to entry 0 in colour.
Palette CyclicPalette(std::initializer_list<ColourStop> stops);

}  // namespace pictures
