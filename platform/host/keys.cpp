/*
 * Maps an SDL key to a PC scan code by its position, and to a name by the character it types.
 */
#include "platform/host/keys.h"

#include "platform/player/key_scan_codes.h"

uint8_t PcScanCode(SDL_Scancode key, bool press) {
  // Without this check the cast would wrap: 0x10004 would pass as usage 4.
  if (key < 0 || key > UINT16_MAX) return 0;
  return PcScanCodeOfUsbKey(static_cast<uint16_t>(key), press);
}

std::string KeyName(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_SPACE:
      return " ";
    case SDLK_LEFT:
      return "ArrowLeft";
    case SDLK_RIGHT:
      return "ArrowRight";
    case SDLK_HOME:
      return "Home";
    case SDLK_END:
      return "End";
    case SDLK_BACKSPACE:
      return "Backspace";
    default:
      break;
  }
  // SDL names a key that types a character by that character's code.
  if (sym > ' ' && sym < 0x7F) return std::string(1, static_cast<char>(sym));
  // Return, Escape and Delete (0x7F) also end here.
  return "";
}
