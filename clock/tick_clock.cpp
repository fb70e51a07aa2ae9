/*
 * Keeps an atomic tick count that a waiting loop polls between idle turns.
 */
#include "clock/tick_clock.h"

#include "platform/timer.h"

std::atomic<uint16_t> TickCount{0};

void TickHook() {
  TickCount.fetch_add(1, std::memory_order_relaxed);
}

void WaitForTick(uint16_t limit) {
  while (TickCount.load(std::memory_order_relaxed) <= limit)
    IdleTurn();
}
