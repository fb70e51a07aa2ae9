// Writes 256-colour PCX files of the kind the show loads: 320x200, one 8-bit
// plane, each row run-length encoded on its own, the palette at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/pictures/canvas.h"

namespace pictures {

inline constexpr int kPcxHeaderBytes = 128;
inline constexpr int kPcxPaletteBytes = 1 + 3 * kPaletteSize;  // marker 0x0C, then RGB triples
inline constexpr uint8_t kPcxPaletteMarker = 0x0C;
inline constexpr uint8_t kRunFlag = 0xC0;  // a byte with both top bits set is a run count
inline constexpr int kMaxRun = 0x3F;       // the count lives in the low six bits

// The show's loader reads at most this many bytes of encoded pixel data; a
// picture that encodes larger would arrive incomplete.
inline constexpr int kMaxLoadablePixelData = 65535;

// Appends one row, encoded: runs of 1..63 equal bytes as (0xC0 | count, value),
// lone bytes below 0xC0 as themselves. Runs end with the row.
void EncodeRow(std::span<const uint8_t> row, std::vector<uint8_t>& out);

// Encodes rows of `width` pixels each, one after another.
std::vector<uint8_t> EncodePixels(std::span<const uint8_t> pixels, int width);

// The whole file: header, encoded pixels, palette marker and palette.
std::vector<uint8_t> EncodePcx(const Picture& picture);

// Size of the encoded pixel data inside a file made by EncodePcx.
inline int PixelDataBytes(const std::vector<uint8_t>& file) {
  return static_cast<int>(file.size()) - kPcxHeaderBytes - kPcxPaletteBytes;
}

// Writes `bytes` to `path`; on failure returns false and says why in `error`.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    std::string& error);

}  // namespace pictures
