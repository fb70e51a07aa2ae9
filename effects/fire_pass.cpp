#include "effects/fire_pass.h"

#include "vga/screen_buffer.h"

namespace {
// The three sources of pixel p lie at p + 319, p + 320 and p + 321: left-below,
// below and right-below in the middle of a row; at the row ends the linear
// addressing runs into the neighbouring row, and from row 199 into the source
// row.
constexpr int kLeftBelow = kScreenWidth - 1;
constexpr int kBelow = kScreenWidth;
constexpr int kRightBelow = kScreenWidth + 1;
constexpr int kSourceCount = 3;
constexpr int kBottomRow = kScreenHeight - 1;  // the first row burnt
// Columns burnt side by side, each a row behind the one to its left; 320 is
// a whole number of such groups.
constexpr int kColumnsAtOnce = 8;
static_assert(kScreenWidth % kColumnsAtOnce == 0);

// The byte at linear offset q: the canvas up to 63999, the source row after it.
inline unsigned FireByte(const uint8_t* canvas, const uint8_t* source_row, int q) {
  return q < kScreenBytes ? canvas[q] : source_row[q - kScreenBytes];
}

inline uint8_t Heat(unsigned sum) {
  const unsigned heat = sum / kSourceCount;
  return static_cast<uint8_t>(heat > 0 ? heat - 1 : 0);
}
}  // namespace

void FirePass(uint8_t* canvas, const uint8_t* source_row) {
  // Column by column, bottom up: each pixel reads what is already burnt below
  // and to the left, and the old value to the right. A column's pixels each
  // wait for the one below, so columns are burnt a group at a time, each a row
  // behind its left neighbour: the group's pixels of one step are independent
  // of each other, and every pixel still reads exactly what the column order
  // gives it (its right-below neighbour is burnt later in the same step).
  // Column k of a group is at row kBottomRow - step + k; one step further on
  // for each column is 320 + 1 bytes further on.
  constexpr int kNextColumnOneRowDown = kScreenWidth + 1;
  // From this step on, and up to the last step every column is within rows
  // 1..197, whose sources all lie in the canvas.
  constexpr int kFirstPlainStep = kColumnsAtOnce + 1;
  constexpr int kLastPlainStep = kBottomRow - 1;
  constexpr int kSteps = kBottomRow + kColumnsAtOnce - 1;
  for (int left = 0; left < kScreenWidth; left += kColumnsAtOnce) {
    for (int step = 0; step < kSteps; ++step) {
      if (step >= kFirstPlainStep && step <= kLastPlainStep) {
        uint8_t* first = canvas + PixelOffset(left, kBottomRow - step);
        for (int k = 0; k < kColumnsAtOnce; ++k) {
          uint8_t* pixel = first + k * kNextColumnOneRowDown;
          pixel[0] = Heat(pixel[kLeftBelow] + pixel[kBelow] + pixel[kRightBelow]);
        }
        continue;
      }
      for (int k = 0; k < kColumnsAtOnce; ++k) {
        const int y = kBottomRow - step + k;
        if (y < 1 || y > kBottomRow) continue;
        const int p = PixelOffset(left + k, y);
        canvas[p] = Heat(FireByte(canvas, source_row, p + kLeftBelow) +
                         FireByte(canvas, source_row, p + kBelow) +
                         FireByte(canvas, source_row, p + kRightBelow));
      }
    }
  }
}
