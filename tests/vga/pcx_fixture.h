// Small PCX files for the loader's tests: a temporary directory holding a
// gfxdata/ folder, made the current directory for the test's length, and the
// pieces of a file (header, run-length data, marker, palette).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace pcx_fixture {
namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// A fresh directory with gfxdata/ in it; it is the current directory until the
// object goes, and then it is removed.
class GfxdataDirectory {
 public:
  GfxdataDirectory() {
    static int made = 0;
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test != nullptr ? test->name() : "fixture";
    root_ = fs::temp_directory_path() /
            ("vga_test_" + std::to_string(::getpid()) + "_" + name + "_" + std::to_string(made++));
    fs::create_directories(root_ / "gfxdata");
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  ~GfxdataDirectory() {
    fs::current_path(previous_);
    std::error_code ignored;
    fs::permissions(root_ / "gfxdata", fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }
  GfxdataDirectory(const GfxdataDirectory&) = delete;
  GfxdataDirectory& operator=(const GfxdataDirectory&) = delete;

  // Writes gfxdata/<name> and returns the path the show would use for it.
  std::string Write(std::string_view name, const Bytes& bytes) const {
    std::ofstream out(HostPath(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return ShowPath(name);
  }
  fs::path HostPath(std::string_view name) const { return root_ / "gfxdata" / name; }
  static std::string ShowPath(std::string_view name) { return "gfxdata\\" + std::string(name); }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
  fs::path previous_;
};

// The header a PCX encoder writes for a 320 x 200, 256-colour picture:
// version 5, run-length encoded, 8 bits, one plane of 320 bytes a line.
inline Bytes ValidHeader() {
  Bytes header(128, 0);
  header[0] = 0x0A;        // manufacturer
  header[1] = 5;           // version
  header[2] = 1;           // encoding
  header[3] = 8;           // bits per pixel
  header[8] = 319 & 0xFF;  // x max
  header[9] = 319 >> 8;
  header[10] = 199;         // y max
  header[12] = 320 & 0xFF;  // horizontal resolution
  header[13] = 320 >> 8;
  header[14] = 200;         // vertical resolution
  header[65] = 1;           // planes
  header[66] = 320 & 0xFF;  // bytes per line
  header[67] = 320 >> 8;
  header[68] = 1;  // colour palette
  return header;
}

// How a standard encoder stores `pixels`, line by line: runs of equal pixels
// up to 63 long as a count byte and the index, single pixels below C0h as
// themselves.
inline Bytes Encode(const Bytes& pixels, size_t line = 320) {
  Bytes out;
  for (size_t start = 0; start < pixels.size(); start += line) {
    const size_t end = std::min(pixels.size(), start + line);
    for (size_t i = start; i < end;) {
      size_t run = 1;
      while (i + run < end && run < 63 && pixels[i + run] == pixels[i])
        ++run;
      if (run > 1 || pixels[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(pixels[i]);
      i += run;
    }
  }
  return out;
}

// A palette whose every byte is known and none repeats within 256 bytes.
inline Bytes TestPalette() {
  Bytes palette(768);
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<uint8_t>(255 - (i * 7) % 256);
  return palette;
}

// header + encoded data + (marker 0Ch) + palette.
inline Bytes PcxFile(const Bytes& encoded, const Bytes& palette, bool marker = true,
                     const Bytes& header = ValidHeader()) {
  Bytes file = header;
  file.insert(file.end(), encoded.begin(), encoded.end());
  if (marker) file.push_back(0x0C);
  file.insert(file.end(), palette.begin(), palette.end());
  return file;
}
}  // namespace pcx_fixture
