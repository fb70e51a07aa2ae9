// The keyboard controller's scan-code port.
#pragma once

#include <cstdint>

inline constexpr uint8_t kScanEscPress = 1;
inline constexpr uint8_t kScanReleaseBit = 0x80;

// The scan code of the most recent key event, without waiting and without
// taking anything out of a keyboard buffer: press codes 1..127 (Esc is 1),
// a release gives the press code + 128.
uint8_t ReadScanCode();
