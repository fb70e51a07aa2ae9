/*
 * Hands each warning line to the machine active at the call.
 */
#include "platform/warning.h"

#include "platform/machine.h"

void Warn(std::string_view line) {
  ActiveMachine().WarningOutput(line);
}
