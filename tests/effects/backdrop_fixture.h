// A backdrop picture of the tests' own, written as a PCX file into a
// directory of its own that the test plays in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "vga/screen_buffer.h"

namespace test_backdrop {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Dac = std::array<uint8_t, kPaletteBytes>;

// The backdrop: diagonal bands, and a palette whose entries all differ from
// the DAC the test starts with.
inline uint8_t BackdropPixel(int x, int y) {
  return static_cast<uint8_t>(x + 3 * y + (x * y) % 7);
}
inline uint8_t BackdropComponent(int entry, int c) {
  const int values[3] = {entry, 255 - entry, (entry * 7) & 255};
  return static_cast<uint8_t>(values[c]);
}
inline Bytes Backdrop() {
  Bytes pixels(kScreenBytes);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      pixels[PixelOffset(x, y)] = BackdropPixel(x, y);
  return pixels;
}
inline Dac BackdropDac() {
  Dac dac;
  for (int i = 0; i < kPaletteEntries; ++i)
    for (int c = 0; c < 3; ++c)
      dac[3 * i + c] = BackdropComponent(i, c) / 4;
  return dac;
}

// A 256-colour PCX file: version 5 header, each line run-length encoded on
// its own, the 0Ch marker and the 768-byte palette.
inline std::vector<char> PcxFile(const Bytes& pixels) {
  std::vector<char> file(128, 0);
  auto put16 = [&](int at, int value) {
    file[at] = static_cast<char>(value & 0xFF);
    file[at + 1] = static_cast<char>(value >> 8);
  };
  file[0] = 0x0A;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  put16(8, 319);
  put16(10, 199);
  put16(12, 320);
  put16(14, 200);
  file[65] = 1;
  put16(66, 320);
  put16(68, 1);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth;) {
      const uint8_t value = pixels[PixelOffset(x, y)];
      int run = 1;
      while (x + run < kScreenWidth && run < 63 && pixels[PixelOffset(x + run, y)] == value)
        ++run;
      if (run > 1 || value >= 0xC0) file.push_back(static_cast<char>(0xC0 | run));
      file.push_back(static_cast<char>(value));
      x += run;
    }
  }
  file.push_back(0x0C);
  for (int i = 0; i < kPaletteEntries; ++i)
    for (int c = 0; c < 3; ++c)
      file.push_back(static_cast<char>(BackdropComponent(i, c)));
  return file;
}

// A directory of its own to play in, with or without gfxdata\backdrop.pcx;
// the current directory is back where it was afterwards.
class PlayDirectory {
 public:
  explicit PlayDirectory(bool with_backdrop) {
    std::random_device entropy;
    dir_ = fs::temp_directory_path() / ("fire_scene_test_" + std::to_string(entropy()));
    fs::create_directories(dir_ / "gfxdata");
    if (with_backdrop) {
      const std::vector<char> file = PcxFile(Backdrop());
      std::ofstream(dir_ / "gfxdata" / "backdrop.pcx", std::ios::binary)
          .write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    fs::current_path(dir_);
  }
  ~PlayDirectory() {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

 private:
  fs::path previous_ = fs::current_path();
  fs::path dir_;
};
}  // namespace test_backdrop
