#include "vga/palette.h"

#include <cstring>

#include "platform/timer.h"
#include "platform/video.h"
#include "vga/pcx_loader.h"

uint8_t SavedPalette[kPaletteBytes];
uint8_t FadePalette[kPaletteBytes];

namespace {
// A picture file stores 8-bit components; the DAC takes 6.
constexpr uint8_t kFileToDacDivisor = 4;
// 75 steps of one unit each: more than the 63 a 6-bit component can fall, so
// the last steps write black again. 75 x 60 ms = 4.5 s.
constexpr int kFadeSteps = 75;
constexpr uint16_t kFadeStepMs = 60;
}  // namespace

void ShowPcxPalette() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    const uint8_t* entry = PcxPalette + 3 * i;
    AdapterWriteDac(static_cast<uint8_t>(i), entry[0] / kFileToDacDivisor,
                    entry[1] / kFileToDacDivisor, entry[2] / kFileToDacDivisor);
  }
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  AdapterWriteDac(index, red, green, blue);
}

void CapturePalette() {
  for (int i = 0; i < kPaletteEntries; ++i) {
    const DacColour colour = AdapterReadDac(static_cast<uint8_t>(i));
    SavedPalette[3 * i] = colour.red;
    SavedPalette[3 * i + 1] = colour.green;
    SavedPalette[3 * i + 2] = colour.blue;
  }
  std::memcpy(FadePalette, SavedPalette, kPaletteBytes);
}

void FadeToBlack() {
  for (int step = 1; step <= kFadeSteps; ++step) {
    for (int i = 0; i < kPaletteEntries; ++i) {
      uint8_t* entry = FadePalette + 3 * i;
      for (int c = 0; c < 3; ++c) {
        if (entry[c] > 0) --entry[c];
      }
      AdapterWriteDac(static_cast<uint8_t>(i), entry[0], entry[1], entry[2]);
    }
    DelayMs(kFadeStepMs);
  }
}
