// The program's tick clock on the virtual machine: the wait and the wrap.
#include "clock/tick_clock.h"

#include <gtest/gtest.h>

#include "platform/timer.h"
#include "platform/virtual/machine.h"

namespace {
TEST(TickClock, WaitForTickWaitsWhileAtTheLimitAndReturnsPastIt) {
  struct Case {
    uint16_t start, limit;
    int ticks_waited;
  };
  // The wait ends only once the count is past the limit: from 19 with limit 20 it takes two ticks,
  // to 20 and then 21. From 21 or 500 no tick passes and the count stays as it was.
  const Case cases[] = {{19, 20, 2}, {20, 20, 1}, {21, 20, 0}, {500, 20, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    VirtualMachine machine;
    uint16_t on_return = 0;
    machine.Run([&] {
      InstallTickHandler(TickHook);
      TickCount = c.start;
      WaitForTick(c.limit);
      on_return = TickCount;
    });
    EXPECT_EQ(machine.Now(), TickInstant(c.ticks_waited)) << c.start << " " << c.limit;
    EXPECT_EQ(on_return, c.ticks_waited == 0 ? c.start : c.limit + 1);
  }
}

TEST(TickClock, TheCountWrapsFrom65535To0) {
  // The hook is called directly, so no machine or timer is needed here.
  TickCount = 65535;
  TickHook();
  EXPECT_EQ(TickCount, 0);
  TickHook();
  EXPECT_EQ(TickCount, 1);
}
}  // namespace
