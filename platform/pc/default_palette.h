// The VGA's default 256-colour palette, which the adapter loads into the DAC
// when mode 13h is set.
#pragma once

#include <cstdint>

void LoadDefaultPalette(uint8_t dac[256][3]);
