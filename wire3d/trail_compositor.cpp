#include "wire3d/trail_compositor.h"

#include "vga/copy_buffer.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"
#include "wire3d/projection.h"

// The buffers never overlap (restrict), and the choice is a byte mask rather
// than a branch: both let the compiler run the pass in vector registers.
void MergeTrails(uint8_t* __restrict frame, uint8_t* __restrict trails,
                 const uint8_t* __restrict backdrop) {
  for (int i = 0; i < kScreenBytes; ++i) {
    const uint8_t value = frame[i];
    const uint8_t on_view = static_cast<uint8_t>(-(value > kBackdropThreshold));  // 0 or FFh
    const uint8_t faded = static_cast<uint8_t>(value - kFadeStep);
    trails[i] = static_cast<uint8_t>((faded & on_view) | (trails[i] & ~on_view));
    frame[i] = static_cast<uint8_t>((value & on_view) | (backdrop[i] & ~on_view));
  }
}

void ComposeFrame() {
  CopyBuffer(TrailBuffer, WorkBuffer, kScreenBytes);
  TransformShape();
  MergeTrails(WorkBuffer, TrailBuffer, PictureBuffer);
  CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
}
