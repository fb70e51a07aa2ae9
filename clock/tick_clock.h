// The timer-tick clock that paces the show: a 16-bit count of BIOS timer
// ticks (about 18.2 a second) that the program keeps itself.
#pragma once

#include <atomic>
#include <cstdint>

// Advanced by TickHook at every tick, wrapping from 65535 to 0. Set to 0 at
// start-up, by the typewriter before each character and by the wireframe
// scene at each turn of its swing; read everywhere else.
extern std::atomic<uint16_t> TickCount;

// The tick handler: adds 1 to TickCount and does nothing else.
void TickHook();

// Waits while TickCount <= limit (unsigned); returns at once if it is already
// past. Each turn of the wait is an idle turn of the machine.
void WaitForTick(uint16_t limit);
