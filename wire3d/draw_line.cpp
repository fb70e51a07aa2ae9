#include "wire3d/draw_line.h"

#include "vga/screen_buffer.h"

namespace {
int32_t Sign(int32_t value) {
  return (value > 0) - (value < 0);
}
int32_t Magnitude(int32_t value) {
  return value < 0 ? -value : value;
}
}  // namespace

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, uint8_t* target) {
  // Two 16-bit endpoints can lie 65535 apart, beyond 16 bits; in 32 bits the
  // differences, the error term and the point stay exact, so even such a line
  // is walked to its true end.
  const int32_t dx = static_cast<int32_t>(x2) - x1;
  const int32_t dy = static_cast<int32_t>(y2) - y1;
  const int32_t diagonal_x = Sign(dx);
  const int32_t diagonal_y = Sign(dy);
  int32_t straight_x, straight_y, major, minor;
  if (Magnitude(dx) > Magnitude(dy)) {
    straight_x = diagonal_x;
    straight_y = 0;
    major = Magnitude(dx);
    minor = Magnitude(dy);
  } else {
    // Equal extents and the single point count as y-major.
    straight_x = 0;
    straight_y = diagonal_y;
    major = Magnitude(dy);
    minor = Magnitude(dx);
  }

  int32_t error = major / 2;
  int32_t x = x1;
  int32_t y = y1;
  for (int32_t step = 0; step <= major; ++step) {
    if (x >= kClipLeft && x <= kClipRight && y >= kClipTop && y <= kClipBottom)
      target[PixelOffset(x, y)] = colour;
    error += minor;
    if (error >= major) {
      error -= major;
      x += diagonal_x;
      y += diagonal_y;
    } else {
      x += straight_x;
      y += straight_y;
    }
  }
}
