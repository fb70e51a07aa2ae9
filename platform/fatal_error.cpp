/*
 * Ends the program by throwing ProgramExit, once the message has gone to the active machine.
 */
#include "platform/fatal_error.h"

#include <string>

#include "platform/machine.h"
#include "platform/program_exit.h"

void FatalError(int code, std::string_view place) {
  ActiveMachine().ErrorOutput("Runtime error " + std::to_string(code) + " at " +
                              std::string(place) + ".");
  throw ProgramExit{code};
}
