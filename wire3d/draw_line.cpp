#include "wire3d/draw_line.h"

#include <algorithm>

#include "vga/screen_buffer.h"

namespace {
int32_t Sign(int32_t value) {
  return (value > 0) - (value < 0);
}
int32_t Magnitude(int32_t value) {
  return value < 0 ? -value : value;
}
int64_t FloorDivide(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int64_t CeilDivide(int64_t a, int64_t b) {  // b > 0
  return -FloorDivide(-a, b);
}

// The steps n at which start + n * direction lies within [low, high].
void StepsWithin(int64_t start, int32_t direction, int64_t low, int64_t high, int64_t* first,
                 int64_t* last) {
  if (direction > 0) {
    *first = std::max(*first, low - start);
    *last = std::min(*last, high - start);
  } else if (direction < 0) {
    *first = std::max(*first, start - high);
    *last = std::min(*last, start - low);
  } else if (start < low || start > high) {
    *last = *first - 1;
  }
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
  const bool x_major = Magnitude(dx) > Magnitude(dy);
  // Equal extents and the single point count as y-major.
  const int32_t straight_x = x_major ? diagonal_x : 0;
  const int32_t straight_y = x_major ? 0 : diagonal_y;
  const int32_t major = x_major ? Magnitude(dx) : Magnitude(dy);
  const int32_t minor = x_major ? Magnitude(dy) : Magnitude(dx);
  const int32_t half = major / 2;

  // Most of a projected line may lie off the screen, and walking it there
  // draws nothing: the walk starts at its first step inside the clip window
  // and ends at its last. At step n the point has moved n along the major
  // axis and D(n) = floor((half + n * minor) / major) along the minor one;
  // both grow with n, so the steps inside form one run.
  int64_t first = 0, last = major;
  const int32_t major_direction = x_major ? diagonal_x : diagonal_y;
  const int32_t minor_direction = x_major ? diagonal_y : diagonal_x;
  const int64_t major_start = x_major ? x1 : y1;
  const int64_t minor_start = x_major ? y1 : x1;
  const int64_t major_low = x_major ? kClipLeft : kClipTop;
  const int64_t major_high = x_major ? kClipRight : kClipBottom;
  const int64_t minor_low = x_major ? kClipTop : kClipLeft;
  const int64_t minor_high = x_major ? kClipBottom : kClipRight;
  StepsWithin(major_start, major_direction, major_low, major_high, &first, &last);
  int64_t moves_low = 0, moves_high = minor;  // the minor moves D(n) that keep it inside
  StepsWithin(minor_start, minor_direction, minor_low, minor_high, &moves_low, &moves_high);
  if (minor_direction == 0 || minor == 0) {
    // The minor coordinate never moves: it is inside or out for every step.
    if (minor_start < minor_low || minor_start > minor_high) return;
  } else {
    // D(n) >= low when half + n * minor >= low * major; D(n) <= high when
    // half + n * minor < (high + 1) * major.
    first = std::max(first, CeilDivide(moves_low * major - half, minor));
    last = std::min(last, FloorDivide((moves_high + 1) * major - half - 1, minor));
  }
  if (first > last) return;

  const int64_t moved = major == 0 ? 0 : (half + first * minor) / major;
  int32_t error = major == 0 ? half : static_cast<int32_t>((half + first * minor) % major);
  int32_t x = static_cast<int32_t>(x1 + (x_major ? first * diagonal_x : moved * diagonal_x));
  int32_t y = static_cast<int32_t>(y1 + (x_major ? moved * diagonal_y : first * diagonal_y));
  for (int64_t step = first; step <= last; ++step) {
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
