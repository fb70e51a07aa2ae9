/*
 * Switches the display mode, then refetches the screen pointer.
 */
#include "vga/video_mode.h"

#include "platform/video.h"

// Starts null, so SetVideoMode must precede ComposeFrame.
uint8_t* VgaScreen = nullptr;

void SetVideoMode(uint8_t mode) {
  AdapterSetMode(mode);
  VgaScreen = AdapterVideoMemory();
}
