// make-pictures OUTPUT_DIR: draws the show's fourteen pictures and writes them
// as PCX files into OUTPUT_DIR, creating it if needed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/pictures/pcx_writer.h"
#include "tools/pictures/pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-pictures OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    std::fprintf(stderr, "make-pictures: cannot create %s: %s\n", directory.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  for (const pictures::PictureEntry& entry : pictures::AllPictures()) {
    const std::vector<uint8_t> file = pictures::EncodePcx(entry.draw());
    // The show's loader would stop short of the end of a larger picture.
    if (pictures::PixelDataBytes(file) > pictures::kMaxLoadablePixelData) {
      std::fprintf(stderr, "make-pictures: %s encodes to %d bytes of pixel data, over %d\n",
                   entry.file_name, pictures::PixelDataBytes(file),
                   pictures::kMaxLoadablePixelData);
      return 1;
    }
    std::string error;
    if (!pictures::WriteFileBytes(directory / entry.file_name, file, error)) {
      std::fprintf(stderr, "make-pictures: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
