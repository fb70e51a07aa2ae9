/*
 * Forwards the scan-code read to the active machine; with none set, the program aborts.
 */
#include "platform/keyboard.h"

#include "platform/machine.h"

uint8_t ReadScanCode() {
  return ActiveMachine().ReadScanCode();
}
