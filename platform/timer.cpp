/*
 * Forwards tick handlers, idle turns and delays to the machine active at each call, keeping no
 * state here.
 */
#include "platform/timer.h"

TickHandler InstallTickHandler(TickHandler handler) {
  return ActiveMachine().InstallTickHandler(handler);
}

void RestoreTickHandler(TickHandler saved) {
  ActiveMachine().RestoreTickHandler(saved);
}

void IdleTurn() {
  ActiveMachine().IdleTurn();
}

void DelayMs(uint16_t ms) {
  ActiveMachine().DelayMs(ms);
}
