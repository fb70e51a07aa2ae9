#include "vga/pcx_loader.h"

#include <cstring>
#include <string>

#include "platform/fatal_error.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/warning.h"

uint8_t PcxPalette[kPaletteBytes];

namespace {
// The encoded pixels start right after the 128-byte header.
constexpr uint32_t kHeaderBytes = 128;
// The palette is the file's last 768 bytes, whatever comes before it.
constexpr uint32_t kPaletteTailBytes = kPaletteBytes;
// The byte before the palette in a 256-colour picture.
constexpr uint8_t kPaletteMarker = 0x0C;
// Both top bits set: a run of (byte & 3Fh) copies of the next byte.
constexpr uint8_t kRunFlag = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;
// A read of a fixed size that came up short.
constexpr int kShortRead = 100;
// The encoded data are read through one block of this size, a piece at a
// time, so a load never holds more than this however long the file is.
constexpr uint32_t kScratchBytes = 65535;

// The header fields that say whether a picture is what the show draws.
constexpr uint8_t kPcxManufacturer = 0x0A;
constexpr int kBitsPerPixelAt = 3;
constexpr int kWindowAt = 4;  // x min, y min, x max, y max, 16 bits each
constexpr int kPlanesAt = 65;
constexpr int kBytesPerLineAt = 66;

int Word(const uint8_t* header, int at) {
  return header[at] | header[at + 1] << 8;
}

// What makes the picture other than 320x200 in 8 bits, one plane, whole,
// with a 256-colour palette at its end; "" when nothing does. The loader
// decodes it all the same: the show never looked at the header.
std::string Oddities(const uint8_t* header, uint32_t header_bytes, bool palette_marked,
                     bool cut_short) {
  std::string found;
  auto add = [&](const std::string& what) { found += (found.empty() ? "" : ", ") + what; };
  if (header_bytes < kHeaderBytes || header[0] != kPcxManufacturer) {
    add("no PCX header");
  } else {
    const int width = Word(header, kWindowAt + 4) - Word(header, kWindowAt) + 1;
    const int height = Word(header, kWindowAt + 6) - Word(header, kWindowAt + 2) + 1;
    if (width != kScreenWidth || height != kScreenHeight)
      add(std::to_string(width) + "x" + std::to_string(height) + " pixels, not 320x200");
    if (header[kBitsPerPixelAt] != 8 || header[kPlanesAt] != 1)
      add(std::to_string(header[kBitsPerPixelAt]) + " bits a pixel in " +
          std::to_string(header[kPlanesAt]) + " plane(s), not 8 in one");
    else if (Word(header, kBytesPerLineAt) != kScreenWidth)
      add(std::to_string(Word(header, kBytesPerLineAt)) + " bytes a row, not 320");
  }
  if (cut_short) add("cut short: its pixels do not end before its palette begins");
  if (!palette_marked) add("no 256-colour palette at its end");
  return found;
}

// Decodes run-length bytes into 64000 pixels, one piece of the stream at a
// time; a run's flag may end one piece and its index start the next.
struct PixelDecoder {
  uint8_t* target;
  uint32_t out = 0;
  int pending_run = -1;   // the count of a run whose index byte is still to come
  uint64_t consumed = 0;  // the encoded bytes taken, up to the last pixel's

  bool Done() const { return out >= kScreenBytes; }

  void Decode(const uint8_t* encoded, uint32_t length) {
    uint32_t in = 0;
    while (!Done() && in < length) {
      if (pending_run >= 0) {
        // A run that would pass the 64000th pixel is cut there.
        uint32_t count = static_cast<uint32_t>(pending_run);
        if (count > kScreenBytes - out) count = kScreenBytes - out;
        std::memset(target + out, encoded[in++], count);
        out += count;
        pending_run = -1;
        continue;
      }
      const uint8_t b = encoded[in++];
      if (b >= kRunFlag) {
        pending_run = b & kRunCountMask;
      } else {
        target[out++] = b;
      }
    }
    consumed += in;
  }
};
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

  // The header, the marker before the palette and where the pixels end only
  // tell the user that the picture is not what the show expects; they change
  // nothing in the load.
  uint8_t header[kHeaderBytes] = {};
  uint32_t header_bytes = 0;
  check(SeekFile(handle, 0));
  check(ReadBytes(handle, header, kHeaderBytes, &header_bytes));
  uint8_t marker = 0;
  uint32_t marker_bytes = 0;
  if (size > kPaletteTailBytes) {
    check(SeekFile(handle, size - kPaletteTailBytes - 1));
    check(ReadBytes(handle, &marker, 1, &marker_bytes));
  }

  check(SeekFile(handle, kHeaderBytes));
  auto* scratch = static_cast<uint8_t*>(ObtainMemory(kScratchBytes));
  if (scratch == nullptr) FatalError(kHeapExhausted, place);
  // Pieces are read until 64000 pixels are written or the file ends, so the
  // data a picture needs are read whatever size the file reports.
  PixelDecoder decoder{target};
  while (!decoder.Done()) {
    uint32_t encoded_bytes = 0;
    check(ReadBytes(handle, scratch, kScratchBytes, &encoded_bytes));
    if (encoded_bytes == 0) break;
    decoder.Decode(scratch, encoded_bytes);
  }
  ReleaseMemory(scratch, kScratchBytes);

  // A whole picture's pixels end before its palette begins: pixels that ran
  // out, or that took the palette's bytes, are a picture cut short, whatever
  // byte stands where the palette's marker would be.
  const uint64_t pixels_end = kHeaderBytes + decoder.consumed;
  const bool cut_short = !decoder.Done() || pixels_end + kPaletteTailBytes > size;
  const std::string oddities =
      Oddities(header, header_bytes, marker_bytes == 1 && marker == kPaletteMarker, cut_short);
  if (!oddities.empty())
    Warn(std::string(file_name) + " is not a picture the show can draw as it is meant (" +
         oddities + "); it is shown all the same");

  check(CloseFile(handle));
}
