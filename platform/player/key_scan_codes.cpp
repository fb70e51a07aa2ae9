/*
 * Turns a key, named by USB usage or by DOM code, into the single byte that its press or release
 * leaves in the port. Both lookups draw on one constant table of press codes and share the step
 * that sets the release bit. Print Screen and Pause are answered before the table is consulted,
 * because their last bytes do not follow its rule. The USB lookup indexes an array derived from
 * the table at compile time, while the DOM lookup searches the table itself.
 */
#include "platform/player/key_scan_codes.h"

#include <array>

namespace {
// Press codes repeat across rows: Enter and NumpadEnter both have 0x1C, since the E0h prefix is
// not stored. A code therefore cannot be mapped back to one key.
struct PcKey {
  uint16_t hid_usage;         // USB HID usage, keyboard page 07h
  std::string_view dom_code;  // KeyboardEvent.code
  uint8_t press_code;         // scan code set 1
};

// By the key's place on a PC/AT keyboard.
constexpr PcKey kPcKeys[] = {
    {0x29, "Escape", 0x01},
    {0x1E, "Digit1", 0x02},
    {0x1F, "Digit2", 0x03},
    {0x20, "Digit3", 0x04},
    {0x21, "Digit4", 0x05},
    {0x22, "Digit5", 0x06},
    {0x23, "Digit6", 0x07},
    {0x24, "Digit7", 0x08},
    {0x25, "Digit8", 0x09},
    {0x26, "Digit9", 0x0A},
    {0x27, "Digit0", 0x0B},
    {0x2D, "Minus", 0x0C},
    {0x2E, "Equal", 0x0D},
    {0x2A, "Backspace", 0x0E},
    {0x2B, "Tab", 0x0F},
    {0x14, "KeyQ", 0x10},
    {0x1A, "KeyW", 0x11},
    {0x08, "KeyE", 0x12},
    {0x15, "KeyR", 0x13},
    {0x17, "KeyT", 0x14},
    {0x1C, "KeyY", 0x15},
    {0x18, "KeyU", 0x16},
    {0x0C, "KeyI", 0x17},
    {0x12, "KeyO", 0x18},
    {0x13, "KeyP", 0x19},
    {0x2F, "BracketLeft", 0x1A},
    {0x30, "BracketRight", 0x1B},
    {0x28, "Enter", 0x1C},
    {0xE0, "ControlLeft", 0x1D},
    {0x04, "KeyA", 0x1E},
    {0x16, "KeyS", 0x1F},
    {0x07, "KeyD", 0x20},
    {0x09, "KeyF", 0x21},
    {0x0A, "KeyG", 0x22},
    {0x0B, "KeyH", 0x23},
    {0x0D, "KeyJ", 0x24},
    {0x0E, "KeyK", 0x25},
    {0x0F, "KeyL", 0x26},
    {0x33, "Semicolon", 0x27},
    {0x34, "Quote", 0x28},
    {0x35, "Backquote", 0x29},
    {0xE1, "ShiftLeft", 0x2A},
    {0x31, "Backslash", 0x2B},
    {0x1D, "KeyZ", 0x2C},
    {0x1B, "KeyX", 0x2D},
    {0x06, "KeyC", 0x2E},
    {0x19, "KeyV", 0x2F},
    {0x05, "KeyB", 0x30},
    {0x11, "KeyN", 0x31},
    {0x10, "KeyM", 0x32},
    {0x36, "Comma", 0x33},
    {0x37, "Period", 0x34},
    {0x38, "Slash", 0x35},
    {0xE5, "ShiftRight", 0x36},
    {0x55, "NumpadMultiply", 0x37},
    {0xE2, "AltLeft", 0x38},
    {0x2C, "Space", 0x39},
    {0x39, "CapsLock", 0x3A},
    {0x3A, "F1", 0x3B},
    {0x3B, "F2", 0x3C},
    {0x3C, "F3", 0x3D},
    {0x3D, "F4", 0x3E},
    {0x3E, "F5", 0x3F},
    {0x3F, "F6", 0x40},
    {0x40, "F7", 0x41},
    {0x41, "F8", 0x42},
    {0x42, "F9", 0x43},
    {0x43, "F10", 0x44},
    {0x53, "NumLock", 0x45},
    {0x47, "ScrollLock", 0x46},
    {0x5F, "Numpad7", 0x47},
    {0x60, "Numpad8", 0x48},
    {0x61, "Numpad9", 0x49},
    {0x56, "NumpadSubtract", 0x4A},
    {0x5C, "Numpad4", 0x4B},
    {0x5D, "Numpad5", 0x4C},
    {0x5E, "Numpad6", 0x4D},
    {0x57, "NumpadAdd", 0x4E},
    {0x59, "Numpad1", 0x4F},
    {0x5A, "Numpad2", 0x50},
    {0x5B, "Numpad3", 0x51},
    {0x62, "Numpad0", 0x52},
    {0x63, "NumpadDecimal", 0x53},
    {0x64, "IntlBackslash", 0x56},
    {0x44, "F11", 0x57},
    {0x45, "F12", 0x58},
    // The extended keys: E0h, then the code of the key they were added beside.
    {0x58, "NumpadEnter", 0x1C},
    {0xE4, "ControlRight", 0x1D},
    {0x54, "NumpadDivide", 0x35},
    {0xE6, "AltRight", 0x38},
    {0x4A, "Home", 0x47},
    {0x52, "ArrowUp", 0x48},
    {0x4B, "PageUp", 0x49},
    {0x50, "ArrowLeft", 0x4B},
    {0x4F, "ArrowRight", 0x4D},
    {0x4D, "End", 0x4F},
    {0x51, "ArrowDown", 0x50},
    {0x4E, "PageDown", 0x51},
    {0x49, "Insert", 0x52},
    {0x4C, "Delete", 0x53},
    {0xE3, "MetaLeft", 0x5B},
    {0xE7, "MetaRight", 0x5C},
    {0x65, "ContextMenu", 0x5D},
};

constexpr uint8_t kReleaseBit = 0x80;

// Print Screen sends E0 2A E0 37 and E0 B7 E0 AA; Pause sends E1 1D 45 E1 9D C5
// when pressed and nothing when released. Each leaves its last byte.
constexpr uint16_t kPrintScreenUsage = 0x46;
constexpr uint16_t kPauseUsage = 0x48;
constexpr std::string_view kPrintScreenCode = "PrintScreen";
constexpr std::string_view kPauseCode = "Pause";
constexpr uint8_t kPrintScreenPressLast = 0x37;
constexpr uint8_t kPrintScreenReleaseLast = 0xAA;
constexpr uint8_t kPausePressLast = 0xC5;

// The keyboard page's usages run from 0 to E7h (the right GUI key).
constexpr int kHidUsages = 0xE8;

// Usages without a row keep the array's initial 0, which AsEvent takes as no key. A row whose
// usage reached kHidUsages would stop the build, since the array is filled in a constant
// expression.
constexpr std::array<uint8_t, kHidUsages> BuildCodesByUsage() {
  std::array<uint8_t, kHidUsages> codes{};
  for (const PcKey& key : kPcKeys)
    codes[key.hid_usage] = key.press_code;
  return codes;
}
constexpr std::array<uint8_t, kHidUsages> kCodesByUsage = BuildCodesByUsage();

uint8_t AsEvent(uint8_t press_code, bool press) {
  // Tested before the release bit is set, or the release of an unknown key would come out as 0x80.
  // A known key such as KeyA gives 0x1E pressed and 0x9E released.
  if (press_code == 0) return 0;
  return press ? press_code : static_cast<uint8_t>(press_code | kReleaseBit);
}
}  // namespace

uint8_t PcScanCodeOfUsbKey(uint16_t hid_usage, bool press) {
  // AsEvent cannot serve here: the release ends in 0xAA, not in 0x37 | 0x80 = 0xB7.
  if (hid_usage == kPrintScreenUsage)
    return press ? kPrintScreenPressLast : kPrintScreenReleaseLast;
  if (hid_usage == kPauseUsage) return press ? kPausePressLast : 0;
  // Bounds the index below: 0xE7 is the last usage looked up, and 0xE8 or more gives 0.
  if (hid_usage >= kHidUsages) return 0;
  return AsEvent(kCodesByUsage[hid_usage], press);
}

uint8_t PcScanCodeOfDomCode(std::string_view code, bool press) {
  // Handed to the USB lookup so that the special bytes are chosen in one place. Neither key has a
  // row in kPcKeys, so the search below would give 0 for both.
  if (code == kPrintScreenCode) return PcScanCodeOfUsbKey(kPrintScreenUsage, press);
  if (code == kPauseCode) return PcScanCodeOfUsbKey(kPauseUsage, press);
  for (const PcKey& key : kPcKeys) {
    if (key.dom_code == code) return AsEvent(key.press_code, press);
  }
  return 0;
}
