#include "platform/host/keys.h"

#include "platform/pc/key_scan_codes.h"

uint8_t PcScanCode(SDL_Scancode key, bool press) {
  if (key < 0 || key > UINT16_MAX) return 0;
  return PcScanCodeOfUsbKey(static_cast<uint16_t>(key), press);
}
