/*
 * Obtains and releases four equal heap blocks through one table of the global pointers' addresses,
 * which fixes the order both ways.
 */
#include "vga/screen_buffers.h"

#include <cstring>
#include <iterator>

#include "platform/fatal_error.h"
#include "platform/memory.h"
#include "vga/screen_buffer.h"

uint8_t* WorkBuffer = nullptr;
uint8_t* TrailBuffer = nullptr;
uint8_t* PictureBuffer = nullptr;
uint8_t* SpareBuffer = nullptr;

namespace {
uint8_t** const kBuffersInOrder[] = {&WorkBuffer, &TrailBuffer, &PictureBuffer, &SpareBuffer};
}

void ObtainScreenBuffers() {
  for (uint8_t** buffer : kBuffersInOrder) {
    *buffer = static_cast<uint8_t*>(ObtainMemory(kScreenBytes));
    if (*buffer == nullptr) FatalError(kHeapExhausted, "ObtainScreenBuffers");
  }
  // A separate pass, so nothing is written until all four blocks are held.
  for (uint8_t** buffer : kBuffersInOrder)
    ClearBuffer(*buffer);
}

void ReleaseScreenBuffers() {
  for (auto buffer = std::rbegin(kBuffersInOrder); buffer != std::rend(kBuffersInOrder); ++buffer) {
    // One dereference gives the table entry, two the global pointer itself.
    ReleaseMemory(**buffer, kScreenBytes);
    **buffer = nullptr;
  }
}

// The length is fixed, so `buffer` must hold a whole screen.
void ClearBuffer(uint8_t* buffer) {
  std::memset(buffer, 0, kScreenBytes);
}
