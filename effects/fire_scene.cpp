#include "effects/fire_scene.h"

#include <cstring>
#include <string_view>

#include "effects/dissolve.h"
#include "platform/random.h"
#include "clock/tick_clock.h"
#include "vga/copy_buffer.h"
#include "vga/palette.h"
#include "vga/pcx_loader.h"
#include "vga/picture_files.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

uint8_t FirstFireSourceRow[kFireSourceBytes];
uint8_t SecondFireSourceRow[kFireSourceBytes];

namespace {
// Heat below the first fire: 0..254, so a pass never sees 255 from below.
constexpr uint16_t kHeatBound = 255;
// Both limits count from the reset TypeText made for the prompt's last
// character.
constexpr uint16_t kFirstFireEndTick = 50;
constexpr uint16_t kSecondFireEndTick = 150;

// Passes back to back, each shown whole, until TickCount is past `end_tick`;
// the first pass runs whatever the count.
void BurnUntil(uint8_t* canvas, const uint8_t* source_row, uint16_t end_tick) {
  do {
    FirePass(canvas, source_row);
    CopyBuffer(canvas, VgaScreen, kScreenBytes);
  } while (TickCount <= end_tick);
}
}  // namespace

void RunFireScene() {
  LoadPcx(kBackdropPicture, TrailBuffer);
  ShowPcxPalette();
  // The prompt screen comes back, now in the backdrop's colours.
  CopyBuffer(SpareBuffer, VgaScreen, kScreenBytes);

  SeedRandom();
  for (int i = 0; i < kFireSourceBytes; ++i)
    FirstFireSourceRow[i] = static_cast<uint8_t>(RandomBelow(kHeatBound));
  BurnUntil(SpareBuffer, FirstFireSourceRow, kFirstFireEndTick);

  CopyBuffer(TrailBuffer, VgaScreen, kScreenBytes);
  CopyBuffer(TrailBuffer, SpareBuffer, kScreenBytes);
  CopyBuffer(TrailBuffer, PictureBuffer, kScreenBytes);
  Dissolve();

  // The second fire rises from the backdrop's own top row and the first pixel
  // of its second row: with the buffers laid back to back, the bytes just past
  // TrailBuffer are the start of PictureBuffer.
  std::memcpy(SecondFireSourceRow, PictureBuffer, kFireSourceBytes);
  BurnUntil(TrailBuffer, SecondFireSourceRow, kSecondFireEndTick);
}
