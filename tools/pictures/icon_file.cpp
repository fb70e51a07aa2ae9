#include "tools/pictures/icon_file.h"

namespace pictures {
namespace {
// The file's header, and one entry of its directory for each image.
constexpr int kHeaderBytes = 6;
constexpr int kEntryBytes = 16;
constexpr uint16_t kIconType = 1;
// Each image: a bitmap's information header, its colour rows, then a mask of
// one bit a pixel in rows of whole 32-bit words (all clear: opaque).
constexpr int kInfoHeaderBytes = 40;
constexpr uint16_t kBitsPerPixel = 32;
constexpr int kBytesPerPixel = kBitsPerPixel / 8;
constexpr uint8_t kOpaque = 0xFF;
constexpr int kMaskWordBits = 32;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(value & 0xFF);
  out.push_back((value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

int MaskRowBytes(int width) {
  return (width + kMaskWordBits - 1) / kMaskWordBits * (kMaskWordBits / 8);
}

uint32_t ImageBytes(const RgbImage& image) {
  return kInfoHeaderBytes +
         image.height * (image.width * kBytesPerPixel + MaskRowBytes(image.width));
}

void PutImage(std::vector<uint8_t>& out, const RgbImage& image) {
  Put32(out, kInfoHeaderBytes);
  Put32(out, image.width);
  // The height counts the colour rows and the mask's rows together.
  Put32(out, 2 * image.height);
  Put16(out, 1);  // planes
  Put16(out, kBitsPerPixel);
  Put32(out, 0);  // no compression
  Put32(out, ImageBytes(image) - kInfoHeaderBytes);
  for (int unused = 0; unused < 4; ++unused)
    Put32(out, 0);  // resolution and palette: none
  // A bitmap's rows go from the bottom up, each pixel blue, green, red, alpha.
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* row = &image.pixels[static_cast<size_t>(y) * image.width * 3];
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* rgb = row + 3 * x;
      out.insert(out.end(), {rgb[2], rgb[1], rgb[0], kOpaque});
    }
  }
  out.insert(out.end(), static_cast<size_t>(image.height) * MaskRowBytes(image.width), 0);
}
}  // namespace

std::vector<uint8_t> IconFile(const std::vector<RgbImage>& images) {
  std::vector<uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, kIconType);
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = kHeaderBytes + kEntryBytes * static_cast<uint32_t>(images.size());
  for (const RgbImage& image : images) {
    // A side of 256 is written as 0, the one value a byte has left.
    out.push_back(image.width & 0xFF);
    out.push_back(image.height & 0xFF);
    out.push_back(0);  // colours in a palette: none
    out.push_back(0);  // reserved
    Put16(out, 1);     // planes
    Put16(out, kBitsPerPixel);
    Put32(out, ImageBytes(image));
    Put32(out, offset);
    offset += ImageBytes(image);
  }
  for (const RgbImage& image : images)
    PutImage(out, image);
  return out;
}

}  // namespace pictures
