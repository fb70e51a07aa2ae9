/*
 * Keeps one process-wide pointer to the machine in use, which the free service functions reach
 * through ActiveMachine. RunOnMachine sets it before the program starts and turns a ProgramExit
 * into a return code.
 */
#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

#include "platform/program_exit.h"

namespace {
Machine* active_machine = nullptr;
}

Machine& ActiveMachine() {
  // Stops here with a message rather than letting a caller work through a null reference.
  if (active_machine == nullptr) {
    std::fputs("internal error: a platform service was used with no machine running\n", stderr);
    std::abort();
  }
  return *active_machine;
}

void SetActiveMachine(Machine* machine) {
  active_machine = machine;
}

namespace {
// Clears the machine in use however a run ends.
struct ActiveMachineScope {
  explicit ActiveMachineScope(Machine* machine) { SetActiveMachine(machine); }
  ~ActiveMachineScope() { SetActiveMachine(nullptr); }
};
}  // namespace

int RunOnMachine(Machine& machine, const std::function<void()>& program) {
  // Runs do not nest: the destructor stores null, not the machine that was active before.
  ActiveMachineScope scope(&machine);
  try {
    program();
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
}
