// The loader of the show's one kind of file: a 256-colour PCX picture of
// 320 x 200 pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "vga/screen_buffer.h"

// The palette of the last picture loaded, 8-bit components exactly as stored
// in the file. Every LoadPcx overwrites it; ShowPcxPalette puts it in the DAC.
extern uint8_t PcxPalette[kPaletteBytes];

// Reads the picture's palette (the file's last 768 bytes) into PcxPalette and
// decodes its run-length encoded pixels (everything from offset 128 on, read in
// one piece) into target[0..63999]; the header is never looked at. If the
// bytes run out first, the rest of the target keeps what it held; a run that
// would pass the last pixel is cut there. Does not touch the DAC. A file step
// that fails ends the program through the fatal-error exit with the step's
// error code (100 for a file too short to hold a palette, 203 when the heap
// cannot hold the encoded data).
void LoadPcx(std::string_view file_name, uint8_t* target);
