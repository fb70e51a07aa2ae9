/*
 * Repeats write() from where the last call stopped, since a pipe may take only part of a buffer.
 */
#include "tools/capture/write_all.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

bool WriteAll(int output, const void* bytes, size_t count) {
  auto* at = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const ssize_t written = write(output, at, count);
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as failure too, as retrying it might loop forever.
    if (written <= 0) return false;
    at += written;
    count -= static_cast<size_t>(written);
  }
  return true;
}
