// Shared set-up of the wireframe tests: the start-up steps the program makes
// before its scenes, played on the virtual machine.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"
#include "vga/screen_buffer.h"
#include "wire3d/edge_shapes.h"
#include "wire3d/trig_tables.h"

namespace wire3d_test {

// A smooth diagonal gradient from 20 to 120: clearly apart from the line
// colour, and different from pixel to pixel along each row and column.
inline uint8_t BackdropPixel(int x, int y) {
  return static_cast<uint8_t>(20 + (x + y) * 100 / (kScreenWidth + kScreenHeight - 2));
}

inline void FillBackdrop(uint8_t* picture) {
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      picture[PixelOffset(x, y)] = BackdropPixel(x, y);
}

// Plays `body` between the program's own start-up of the scenes and its
// shut-down. Returns the run's exit code.
inline int RunAfterStartUp(VirtualMachine& machine, const std::function<void()>& body) {
  return machine.Run([&] {
    StartTickClock();
    PrepareScenes();
    body();
    FinishScenes();
  });
}

// The largest difference between two shapes, coordinate by coordinate.
template <typename A, typename B>
double ShapeDistance(const A& a, const B& b) {
  double largest = 0;
  for (int e = 1; e <= kEdgeCount; ++e)
    for (int p = 1; p <= kEndpointCount; ++p)
      for (int c = 1; c <= kCoordinateCount; ++c)
        largest = std::fmax(largest, std::fabs(static_cast<double>(a.At(e, p, c)) -
                                               static_cast<double>(b.At(e, p, c))));
  return largest;
}

}  // namespace wire3d_test
