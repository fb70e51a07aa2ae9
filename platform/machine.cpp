#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

namespace {
Machine* active_machine = nullptr;
}

Machine& ActiveMachine() {
  if (active_machine == nullptr) {
    std::fputs("internal error: a platform service was used with no machine running\n", stderr);
    std::abort();
  }
  return *active_machine;
}

void SetActiveMachine(Machine* machine) {
  active_machine = machine;
}
