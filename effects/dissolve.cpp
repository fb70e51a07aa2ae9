/*
 * Animates a picture by shifting its colour indices in WorkBuffer and copying each result to the
 * screen, so PictureBuffer stays whole for the second run.
 */
#include "effects/dissolve.h"

#include "platform/timer.h"
#include "vga/copy_buffer.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
constexpr int kCyclingSteps = 200;
constexpr uint8_t kCyclingShift = 10;
constexpr uint16_t kInterludeMs = 200;
constexpr int kSlidingSteps = 40;
constexpr uint8_t kSlidingShift = 1;
constexpr uint16_t kSlidingDelayMs = 30;

// Every byte lowered by `shift`, wrapping below 0; one plain loop the compiler
// turns into vector subtractions.
void LowerEveryIndex(uint8_t* buffer, uint8_t shift) {
  for (int i = 0; i < kScreenBytes; ++i)
    buffer[i] = static_cast<uint8_t>(buffer[i] - shift);
}
}  // namespace

void Dissolve() {
  CopyBuffer(PictureBuffer, WorkBuffer, kScreenBytes);
  for (int step = 0; step < kCyclingSteps; ++step) {
    LowerEveryIndex(WorkBuffer, kCyclingShift);
    CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
  }
  CopyBuffer(SpareBuffer, VgaScreen, kScreenBytes);
  DelayMs(kInterludeMs);
  // The 200 steps of 10 left WorkBuffer 2000 lower, which is 208 mod 256, so the slide starts from
  // a fresh copy.
  CopyBuffer(PictureBuffer, WorkBuffer, kScreenBytes);
  for (int step = 0; step < kSlidingSteps; ++step) {
    LowerEveryIndex(WorkBuffer, kSlidingShift);
    // Waiting before the copy keeps SpareBuffer on view for 200 + 30 ms before the first slid
    // picture.
    DelayMs(kSlidingDelayMs);
    CopyBuffer(WorkBuffer, VgaScreen, kScreenBytes);
  }
}
