// The timer tick, the millisecond delay and the idle turn.
#pragma once

#include <cstdint>

#include "platform/machine.h"

// Makes every timer tick from now on call `handler` (about 18.2065 times a
// second, at any moment, also during delays and copies). Returns the handler
// the tick called before, for RestoreTickHandler.
TickHandler InstallTickHandler(TickHandler handler);

// Makes the tick call `saved` again (the value InstallTickHandler returned).
void RestoreTickHandler(TickHandler saved);

// Every loop that waits for the tick counter to change calls this once per
// turn. It returns when the next tick has come, without burning the processor.
void IdleTurn();

// Waits `ms` milliseconds; the ticks go on arriving meanwhile.
void DelayMs(uint16_t ms);
