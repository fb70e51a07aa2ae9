/*
 * Passes scene names to whichever machine is active at the call.
 */
#include "platform/scene_marks.h"

#include "platform/machine.h"

void MarkScene(std::string_view name) {
  ActiveMachine().MarkScene(name);
}
