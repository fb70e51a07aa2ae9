// make-icon SIZE FILE.png: writes the program's icon, SIZE x SIZE pixels,
// cut from the show's opener picture. make-icon SIZE FILE.inc writes the
// same pixels, red, green and blue from the top left, as the numbers of a C++
// array's initializer, for the window to carry the icon in its program.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/options/command_line.h"
#include "tools/capture/png_writer.h"
#include "tools/pictures/icon.h"
#include "tools/pictures/pictures.h"

namespace {
constexpr int kSmallestIcon = 16;
constexpr int kLargestIcon = 1024;
constexpr int kNumbersALine = 16;

std::string WriteInitializer(std::FILE* file, const RgbImage& icon) {
  for (size_t i = 0; i < icon.pixels.size(); ++i) {
    const char* after = (i + 1) % kNumbersALine == 0 ? ",\n" : ",";
    if (std::fprintf(file, "%d%s", icon.pixels[i], after) < 0) return "cannot be written";
  }
  return std::fputs("\n", file) < 0 ? "cannot be written" : "";
}
}  // namespace

int main(int argc, char** argv) {
  const auto size = argc == 3 ? ParseWhole(argv[1], kSmallestIcon, kLargestIcon) : std::nullopt;
  if (!size) {
    std::fprintf(stderr, "usage: make-icon SIZE FILE.png|FILE.inc (SIZE from %d to %d)\n",
                 kSmallestIcon, kLargestIcon);
    return kUsageExitCode;
  }
  const RgbImage icon =
      pictures::IconOf(pictures::DrawOpener(), pictures::kIconArea, static_cast<int>(*size));
  const bool initializer = EndsWithNoCase(argv[2], ".inc");
  std::FILE* file = std::fopen(argv[2], initializer ? "w" : "wb");
  std::string problem = "cannot be created";
  if (file) problem = initializer ? WriteInitializer(file, icon) : WriteRgbPng(file, icon);
  if (file && std::fclose(file) != 0 && problem.empty()) problem = "cannot be written";
  if (!problem.empty()) {
    std::fprintf(stderr, "make-icon: %s: %s\n", argv[2], problem.c_str());
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
