// The PC keyboard's keys as its controller reported them: scan code set 1,
// the codes that port 60h held. One table for every machine, looked up by
// the key's place on the keyboard as the host names it: the USB HID usage
// (the window's scancodes are those) or a web page's KeyboardEvent.code.
#pragma once

#include <cstdint>
#include <string_view>

// The last byte that the PC's keyboard sent for a press (`press`) or release
// of the key: the press code 1..127 (Esc is 1), or it + 128 for a release.
// Extended keys (arrows, right Ctrl, the keypad's Enter...) are sent as E0h
// and then a code, and the code is what stays in the port. 0 when the key has
// no PC counterpart or its event sends nothing (the release of Pause).
uint8_t PcScanCodeOfUsbKey(uint16_t hid_usage, bool press);
uint8_t PcScanCodeOfDomCode(std::string_view code, bool press);
