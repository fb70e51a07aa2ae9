// Palette control: the DAC's 256 entries of three 6-bit components.
#pragma once

#include <cstdint>

#include "vga/screen_buffer.h"

// The DAC as CapturePalette read it (6-bit components), kept unchanged.
extern uint8_t SavedPalette[kPaletteBytes];
// The copy that FadeToBlack wears down to black.
extern uint8_t FadePalette[kPaletteBytes];

// Writes all 256 DAC entries from PcxPalette, each component divided by 4.
void ShowPcxPalette();
// Writes one DAC entry with the components unchanged (the DAC keeps 6 bits).
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
// Reads all 256 DAC entries into SavedPalette, then copies it into FadePalette.
void CapturePalette();
// Fades FadePalette to black in 75 steps of 60 ms: each step lowers every
// component above 0 by one and writes all 256 entries.
void FadeToBlack();
