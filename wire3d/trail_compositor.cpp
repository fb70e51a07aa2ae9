#include "wire3d/trail_compositor.h"

#include "vga/copy_buffer.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"
#include "wire3d/projection.h"

// The buffers never overlap (restrict), each pixel's three bytes are read
// before either is written, and the choice is a select of bytes: so GCC and
// clang alike run the pass in vector registers sixteen pixels at a time.
// (A mask made as -(value > threshold) is an int, which clang carried in
// 32-bit lanes, four times the work; a select that reads a byte only on one
// side of the choice is a branch to GCC.)
void MergeTrails(uint8_t* __restrict frame, uint8_t* __restrict trails,
                 const uint8_t* __restrict backdrop) {
  for (int i = 0; i < kScreenBytes; ++i) {
    const uint8_t value = frame[i];
    const uint8_t trail = trails[i];
    const uint8_t behind = backdrop[i];
    const bool on_view = value > kBackdropThreshold;
    trails[i] = on_view ? static_cast<uint8_t>(value - kFadeStep) : trail;
    frame[i] = on_view ? value : behind;
  }
}

void ComposeFrame() {
  CopyBuffer(TrailBuffer, WorkBuffer, kScreenBytes);
  TransformShape();
  MergeTrails(WorkBuffer, TrailBuffer, PictureBuffer);
  CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
}
