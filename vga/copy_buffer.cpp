#include "vga/copy_buffer.h"

#include <cstring>

#include "platform/video.h"
#include "vga/video_mode.h"

namespace {
constexpr uint16_t kUnitBytes = 4;
}

void CopyBuffer(const uint8_t* source, uint8_t* destination, uint16_t count) {
  // The 32-bit units go as one block move; with no overlap the result is the
  // same as moving them one by one in ascending order.
  const uint16_t unit_bytes = count / kUnitBytes * kUnitBytes;
  std::memcpy(destination, source, unit_bytes);
  for (uint16_t i = unit_bytes; i < count; ++i)
    destination[i] = source[i];
  if (destination == VgaScreen) AdapterCopyCost(count);
}
