// The window's keys as the PC keyboard controller reported them: scan code
// set 1, the codes that port 60h held.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// The last byte that the PC's keyboard sent for a press (`press`) or release
// of `key`, as PcScanCodeOfUsbKey gives it: SDL's scancodes are the keys' USB
// HID usages. 0 when the key has no PC counterpart or its event sends nothing.
uint8_t PcScanCode(SDL_Scancode key, bool press);

// `key` named as a web page's KeyboardEvent.key names it, for the viewer's
// keys: " ", "ArrowLeft", "ArrowRight", "Home", "End", "Backspace", and the
// character of a key that types one (in the keyboard's own layout: the
// character of `sym`); "" for the rest.
std::string KeyName(SDL_Keycode sym);
