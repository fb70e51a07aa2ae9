/*
 * Writes a display state or an RGB picture as a PNG to a stdio stream that the caller has opened
 * and that stays open. Both public functions build a table of row pointers into the caller's
 * pixels, without copying them, and pass WritePng a lambda that sets the header and, for the
 * indexed kind, the palette. WritePng owns libpng's structures and frees them on each way out. A
 * libpng error goes through OnPngError, which leaves its text in a PngError and jumps back to
 * WritePng's setjmp.
 */
#include "tools/capture/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {
struct PngError {
  std::string message;
};

// libpng's own writes report only "Write Error": the system's reason is
// in errno.
void OnPngError(png_structp png, png_const_charp message) {
  // Read first, before another call can change it.
  const int error = errno;
  const bool write_failed = std::strcmp(message, "Write Error") == 0 && error != 0;
  static_cast<PngError*>(png_get_error_ptr(png))->message =
      write_failed ? std::strerror(error) : message;
  // libpng does not allow an error handler to return.
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Writes one image of `height` rows at `rows[y]`; the header and palette are
// set by `describe`. libpng reports errors by a long jump back to here, so
// nothing with a destructor lives between the setjmp and the calls below.
template <typename Describe>
std::string WritePng(std::FILE* file, const std::vector<png_bytep>& rows, Describe describe) {
  PngError error;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) return "libpng could not start";
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "libpng could not start";
  }
  // Cleared so that an error left by earlier, unrelated work is not reported as the reason for a
  // failed write.
  errno = 0;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return error.message.empty() ? "libpng failed" : error.message;
  }
  png_init_io(png, file);
  describe(png, info);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  errno = 0;
  // Bytes may still wait in stdio's buffer, so a full disk can show up only at this flush. A
  // stream error that left errno at 0 is reported as EIO.
  if (std::fflush(file) != 0 || std::ferror(file)) return std::strerror(errno != 0 ? errno : EIO);
  return "";
}
}  // namespace

std::string WriteIndexedPng(std::FILE* file, const DisplayState& display) {
  png_color palette[kDacEntries];
  for (int i = 0; i < kDacEntries; ++i) {
    palette[i].red = ExpandDacComponent(display.dac[i][0]);
    palette[i].green = ExpandDacComponent(display.dac[i][1]);
    palette[i].blue = ExpandDacComponent(display.dac[i][2]);
  }
  std::vector<png_bytep> rows(kVideoHeight);
  for (int y = 0; y < kVideoHeight; ++y)
    rows[y] = const_cast<png_bytep>(&display.video_memory[y * kVideoWidth]);
  return WritePng(file, rows, [&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, kVideoWidth, kVideoHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, kDacEntries);
  });
}

std::string WriteRgbPng(std::FILE* file, const RgbImage& image) {
  std::vector<png_bytep> rows(image.height);
  // Widened before multiplying, so that the byte offset of a row in a large picture does not
  // overflow int.
  for (int y = 0; y < image.height; ++y)
    rows[y] = const_cast<png_bytep>(&image.pixels[static_cast<size_t>(y) * image.width * 3]);
  return WritePng(file, rows, [&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  });
}
