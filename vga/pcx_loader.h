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
// decodes its run-length encoded pixels (from offset 128) into target[0..63999].
// Does not touch the DAC. A file step that fails ends the program through the
// fatal-error exit with the step's error code.
void LoadPcx(std::string_view file_name, uint8_t* target);
