// The window's keys as the PC keyboard controller reported them: scan code
// set 1, the codes that port 60h held.
#pragma once

#include <SDL.h>

#include <cstdint>

// The last byte that the PC's keyboard sent for a press (`press`) or release
// of `key`: the press code 1..127 (Esc is 1), or it + 128 for a release.
// Extended keys (arrows, right Ctrl, the keypad's Enter...) are sent as E0h
// and then a code, and the code is what stays in the port. 0 when the key has
// no PC counterpart or its event sends nothing (the release of Pause).
uint8_t PcScanCode(SDL_Scancode key, bool press);
