#include "platform/virtual/show_settings.h"

#include "platform/keyboard.h"
#include "platform/pc/instant_text.h"

void SetUpShow(VirtualMachine& machine, const ShowSettings& settings) {
  if (settings.seed) machine.SetTimeOfDay(*settings.seed);
  if (settings.esc_at) {
    machine.ScheduleKey(*settings.esc_at, kScanEscPress);
    machine.ScheduleKey(*settings.esc_at + kEscHeld, kScanEscPress | kScanReleaseBit);
  }
}

// The instants the command lines take reach exactly as far as a run may go.
static_assert(kLatestInstant == kVirtualHangLimit);
