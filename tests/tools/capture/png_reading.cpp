/*
 * Decodes a PNG through libpng's low-level calls in the order the library needs: header
 * information, then rows, then the end of the file. No conversion is requested, so the samples
 * arrive as stored. Errors from libpng come back to one jump point, which frees its structures and
 * closes the file.
 */
#include "tests/tools/capture/png_reading.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

PngPicture ReadPng(const std::string& path) {
  PngPicture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return picture;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Declared before the jump point: libpng's errors jump back past nothing
  // that needs destroying.
  std::vector<png_bytep> rows;
  // setjmp gives 0 on the direct call and nonzero when a later libpng call fails, so this branch
  // serves both cases.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    picture.read = false;
    return picture;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.bit_depth = png_get_bit_depth(png, info);
  picture.colour_type = png_get_color_type(png, info);
  picture.transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count) != 0) {
    for (int i = 0; i < count; ++i)
      picture.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
  }
  // The stored format decides this: 320 pixels take 320 bytes as 8-bit indices, 960 as 8-bit RGB.
  const size_t row_bytes = png_get_rowbytes(png, info);
  picture.pixels.resize(row_bytes * picture.height);
  rows.resize(picture.height);
  for (int y = 0; y < picture.height; ++y)
    rows[y] = &picture.pixels[y * row_bytes];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  picture.read = true;
  return picture;
}
