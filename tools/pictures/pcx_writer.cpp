#include "tools/pictures/pcx_writer.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace pictures {

namespace {

constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kVersion = 5;  // "3.0 with palette", the one 256-colour readers expect
constexpr uint8_t kEncodingRle = 1;
constexpr uint8_t kBitsPerPixel = 8;
constexpr int kDpi = 72;
constexpr uint8_t kPlanes = 1;
constexpr int kPaletteInfoColour = 1;

void PutWord(std::vector<uint8_t>& out, size_t offset, int value) {
  out[offset] = static_cast<uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

std::vector<uint8_t> Header() {
  std::vector<uint8_t> header(kPcxHeaderBytes, 0);
  header[0] = kManufacturer;
  header[1] = kVersion;
  header[2] = kEncodingRle;
  header[3] = kBitsPerPixel;
  PutWord(header, 4, 0);  // window: xmin, ymin, xmax, ymax, inclusive
  PutWord(header, 6, 0);
  PutWord(header, 8, kWidth - 1);
  PutWord(header, 10, kHeight - 1);
  PutWord(header, 12, kDpi);
  PutWord(header, 14, kDpi);
  // 16..63: the 16-colour EGA palette, unused at 8 bits per pixel; 64: reserved.
  header[65] = kPlanes;
  PutWord(header, 66, kWidth);  // bytes per line: even already, no padding
  PutWord(header, 68, kPaletteInfoColour);
  PutWord(header, 70, kWidth);  // screen size the picture was made for
  PutWord(header, 72, kHeight);
  return header;
}

}  // namespace

void EncodeRow(std::span<const uint8_t> row, std::vector<uint8_t>& out) {
  size_t x = 0;
  while (x < row.size()) {
    const uint8_t value = row[x];
    size_t count = 1;
    while (x + count < row.size() && row[x + count] == value && count < kMaxRun)
      ++count;
    // A lone byte below 0xC0 stands for itself; anything else needs a count
    // byte, or the reader would take the value for one.
    if (count > 1 || value >= kRunFlag) out.push_back(static_cast<uint8_t>(kRunFlag | count));
    out.push_back(value);
    x += count;
  }
}

std::vector<uint8_t> EncodePixels(std::span<const uint8_t> pixels, int width) {
  std::vector<uint8_t> out;
  for (size_t start = 0; start < pixels.size(); start += width) {
    EncodeRow(pixels.subspan(start, width), out);
  }
  return out;
}

std::vector<uint8_t> EncodePcx(const Picture& picture) {
  std::vector<uint8_t> file = Header();
  const std::vector<uint8_t> data = EncodePixels(picture.canvas.pixels(), kWidth);
  file.insert(file.end(), data.begin(), data.end());
  file.push_back(kPcxPaletteMarker);
  for (const Rgb& entry : picture.palette) {
    file.push_back(entry.r);
    file.push_back(entry.g);
    file.push_back(entry.b);
  }
  return file;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                    std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (file) file.close();
  if (!file) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pictures
