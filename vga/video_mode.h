// The two display modes, and the visible screen.
#pragma once

#include <cstdint>

#include "platform/video.h"  // the modes' numbers, kModeGraphics and kModeText

// The adapter's video memory used as a screen buffer: a byte written there is
// on the screen at once (there is no second page and no wait for the retrace).
extern uint8_t* VgaScreen;

// Asks the video BIOS for `mode`. Mode 13h leaves every pixel 0 and the DAC at
// the adapter's default palette; mode 3 clears the text screen.
void SetVideoMode(uint8_t mode);
