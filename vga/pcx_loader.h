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
// decodes its run-length encoded pixels (from offset 128 on, read a block of
// 65535 bytes at a time until 64000 pixels are written) into
// target[0..63999]. If the bytes run out first, the rest of the target keeps
// what it held; a run that would pass the last pixel is cut there. The header
// changes nothing in the load, but a picture that is not 320x200 in 8 bits,
// one plane, with a 256-colour palette at its end, or whose pixels do not end
// before that palette begins (a picture cut short), is named in a warning,
// once.
// Does not touch the DAC. A file step that fails ends the program through the
// fatal-error exit with the step's error code (5 for anything but a regular
// file, 100 for a file too short to hold a palette, 203 when the heap cannot
// hold the block).
void LoadPcx(std::string_view file_name, uint8_t* target);
