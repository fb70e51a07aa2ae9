// The video adapter as the graphics layer sees it: the mode switch of the
// video BIOS, video memory, the DAC, the memory's speed and the BIOS font.
#pragma once

#include <cstdint>

#include "platform/machine.h"

// Mode 13h: every pixel 0 and the DAC at its default palette; mode 3: the text
// screen cleared, the cursor at the top left.
void AdapterSetMode(uint8_t mode);
// The adapter's 64000 bytes of video memory; a byte written there shows at once.
uint8_t* AdapterVideoMemory();
// Writes one DAC entry; only the low 6 bits of each component are kept.
void AdapterWriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
DacColour AdapterReadDac(uint8_t index);
// Called after `bytes` were copied into video memory: the time the adapter took.
void AdapterCopyCost(uint32_t bytes);
// The 8x8 character bitmaps of the video BIOS: 256 glyphs, 8 row bytes each.
const uint8_t* AdapterFontTable();
