/*
 * Turns the optional settings into a time of day and two scheduled key events, leaving the
 * machine's defaults where one is unset.
 */
#include "platform/virtual/show_settings.h"

#include "platform/keyboard.h"

void SetUpShow(VirtualMachine& machine, const ShowSettings& settings) {
  if (settings.seed) machine.SetTimeOfDay(*settings.seed);
  if (settings.esc_at) {
    machine.ScheduleKey(*settings.esc_at, kScanEscPress);
    machine.ScheduleKey(*settings.esc_at + kEscHeld, kScanEscPress | kScanReleaseBit);
  }
}

