// The block copy from which every frame, picture display, transition and
// screen save is built.
#pragma once

#include <cstdint>

// Copies `count` bytes from `source` to `destination` (source first): count
// div 4 units of 32 bits, then the remaining 0..3 bytes, all in ascending
// order. The two never overlap; no bounds are checked. A copy into VgaScreen
// takes the adapter's time.
void CopyBuffer(const uint8_t* source, uint8_t* destination, uint16_t count);
