#include "tools/pictures/palettes.h"

#include <cstddef>
#include <vector>

namespace pictures {

uint8_t DacExact(int component) {
  if (component >= 252) return static_cast<uint8_t>(component > 255 ? 255 : component);
  if (component < 0) return 0;
  return static_cast<uint8_t>((component + 2) & ~3);
}

Rgb Mix(Rgb a, Rgb b, int t, int range) {
  auto blend = [&](int from, int to) { return DacExact(from + (to - from) * t / range); };
  return {blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b)};
}

namespace {

// Fills the entries from each stop up to the next one; `stops` ends with a
// stop at 256 (a copy of the first for a cyclic palette), which is not written.
Palette Interpolate(const std::vector<ColourStop>& stops) {
  Palette palette{};
  for (std::size_t s = 0; s + 1 < stops.size(); ++s) {
    const ColourStop& from = stops[s];
    const ColourStop& to = stops[s + 1];
    const int span = to.index - from.index;
    for (int i = from.index; i < to.index && i < kPaletteSize; ++i) {
      palette[i] = Mix(from.colour, to.colour, i - from.index, span);
    }
  }
  return palette;
}

}  // namespace

Palette RampPalette(std::initializer_list<ColourStop> stops) {
  std::vector<ColourStop> list(stops);
  // The last stop is entry 255 itself; a copy of it one entry further on
  // makes the last segment write entry 255 too.
  list.push_back({kPaletteSize, list.back().colour});
  return Interpolate(list);
}

Palette CyclicPalette(std::initializer_list<ColourStop> stops) {
  std::vector<ColourStop> list(stops);
  list.push_back({kPaletteSize, list.front().colour});
  return Interpolate(list);
}

}  // namespace pictures
