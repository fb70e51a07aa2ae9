#include "vga/pcx_loader.h"

#include <cstring>
#include <string>

#include "platform/fatal_error.h"
#include "platform/files.h"
#include "platform/memory.h"

uint8_t PcxPalette[kPaletteBytes];

namespace {
// The header is never read: the encoded pixels start right after it.
constexpr uint32_t kHeaderBytes = 128;
// The palette is the file's last 768 bytes, whatever comes before it.
constexpr uint32_t kPaletteTailBytes = kPaletteBytes;
// Both top bits set: a run of (byte & 3Fh) copies of the next byte.
constexpr uint8_t kRunFlag = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;
// A read of a fixed size that came up short.
constexpr int kShortRead = 100;

// Decodes the run-length stream `encoded[0..length)` into `target` until 64000
// pixels are written or the bytes run out, whichever is first; a run that
// would pass the 64000th pixel is cut there. Pixels not reached keep what
// they held.
void DecodePixels(const uint8_t* encoded, uint32_t length, uint8_t* target) {
  uint32_t in = 0;
  uint32_t out = 0;
  while (out < kScreenBytes && in < length) {
    const uint8_t b = encoded[in++];
    if (b >= kRunFlag) {
      if (in == length) break;  // the run's index byte was never read
      const uint8_t index = encoded[in++];
      uint32_t count = b & kRunCountMask;
      if (count > kScreenBytes - out) count = kScreenBytes - out;
      std::memset(target + out, index, count);
      out += count;
    } else {
      target[out++] = b;
    }
  }
}
}  // namespace

void LoadPcx(std::string_view file_name, uint8_t* target) {
  const std::string place = "LoadPcx " + std::string(file_name);
  auto check = [&](int code) {
    if (code != 0) FatalError(code, place);
  };

  int handle = 0;
  check(OpenFile(file_name, &handle));
  uint32_t size = 0;
  check(FileSize(handle, &size));

  // A file shorter than the palette has no palette: the read from its start
  // comes up short and reports it.
  check(SeekFile(handle, size >= kPaletteTailBytes ? size - kPaletteTailBytes : 0));
  uint32_t got = 0;
  check(ReadBytes(handle, PcxPalette, kPaletteTailBytes, &got));
  if (got < kPaletteTailBytes) FatalError(kShortRead, place);

  check(SeekFile(handle, kHeaderBytes));
  // The scratch block takes everything after the header in one read, so a
  // picture whose encoded data pass 64 KB still decodes to its last row.
  const uint32_t scratch_bytes = size - kHeaderBytes;
  auto* scratch = static_cast<uint8_t*>(ObtainMemory(scratch_bytes));
  if (scratch == nullptr) FatalError(kHeapExhausted, place);
  uint32_t encoded_bytes = 0;
  check(ReadBytes(handle, scratch, scratch_bytes, &encoded_bytes));
  DecodePixels(scratch, encoded_bytes, target);
  ReleaseMemory(scratch, scratch_bytes);

  check(CloseFile(handle));
}
