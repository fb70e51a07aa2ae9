/*
 * Passes heap requests to the active machine, so a block must go back while a machine is in use.
 */
#include "platform/memory.h"

#include "platform/machine.h"

void* ObtainMemory(size_t bytes) {
  return ActiveMachine().ObtainMemory(bytes);
}

void ReleaseMemory(void* block, size_t bytes) {
  ActiveMachine().ReleaseMemory(block, bytes);
}
