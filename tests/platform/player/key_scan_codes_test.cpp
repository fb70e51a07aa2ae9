// The PC scan codes of the host's keys, by USB HID usage and by the web
// page's KeyboardEvent.code: one table, so both names of a key must agree.
#include "platform/player/key_scan_codes.h"

#include <gtest/gtest.h>

namespace {
TEST(KeyScanCodes, BothNamesOfAKeyGiveThePcCodesOfItsPressAndRelease) {
  struct Case {
    uint16_t hid_usage;
    const char* dom_code;
    uint8_t press, release;
  };
  const Case cases[] = {
      {0x29, "Escape", 0x01, 0x81},
      {0x04, "KeyA", 0x1E, 0x9E},
      {0x1D, "KeyZ", 0x2C, 0xAC},
      {0x27, "Digit0", 0x0B, 0x8B},
      {0x2C, "Space", 0x39, 0xB9},
      {0x45, "F12", 0x58, 0xD8},
      {0x64, "IntlBackslash", 0x56, 0xD6},
      // Extended keys leave the code of the key they were added beside.
      {0x4F, "ArrowRight", 0x4D, 0xCD},
      {0x58, "NumpadEnter", 0x1C, 0x9C},
      {0xE4, "ControlRight", 0x1D, 0x9D},
      {0xE7, "MetaRight", 0x5C, 0xDC},
      // Print Screen and Pause leave the last byte of their sequences, and a
      // release of Pause sends nothing.
      {0x46, "PrintScreen", 0x37, 0xAA},
      {0x48, "Pause", 0xC5, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PcScanCodeOfUsbKey(c.hid_usage, true), c.press) << c.dom_code;
    EXPECT_EQ(PcScanCodeOfUsbKey(c.hid_usage, false), c.release) << c.dom_code;
    EXPECT_EQ(PcScanCodeOfDomCode(c.dom_code, true), c.press) << c.dom_code;
    EXPECT_EQ(PcScanCodeOfDomCode(c.dom_code, false), c.release) << c.dom_code;
  }
}

TEST(KeyScanCodes, KeysThePcDidNotHaveGiveNothing) {
  // Usage 0 is "no event", 32h the non-US hash key, 68h F13, E8h past the keyboard page.
  for (const uint16_t usage : {0x00, 0x32, 0x68, 0xE8, 0x1FF}) {
    EXPECT_EQ(PcScanCodeOfUsbKey(usage, true), 0) << "usage " << usage;
    EXPECT_EQ(PcScanCodeOfUsbKey(usage, false), 0) << "usage " << usage;
  }
  for (const char* code : {"", "F13", "Fn", "escape", "AudioVolumeUp"}) {
    EXPECT_EQ(PcScanCodeOfDomCode(code, true), 0) << '"' << code << '"';
  }
}
}  // namespace
