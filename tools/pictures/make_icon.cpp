// make-icon SIZE FILE.png: writes the program's icon, SIZE x SIZE pixels,
// cut from the show's opener picture.
#include <cstdio>
#include <string>

#include "platform/options/command_line.h"
#include "tools/capture/png_writer.h"
#include "tools/pictures/icon.h"
#include "tools/pictures/pictures.h"

namespace {
constexpr int kSmallestIcon = 16;
constexpr int kLargestIcon = 1024;
}  // namespace

int main(int argc, char** argv) {
  const auto size = argc == 3 ? ParseWhole(argv[1], kSmallestIcon, kLargestIcon) : std::nullopt;
  if (!size) {
    std::fprintf(stderr, "usage: make-icon SIZE FILE.png (SIZE from %d to %d)\n", kSmallestIcon,
                 kLargestIcon);
    return kUsageExitCode;
  }
  const RgbImage icon =
      pictures::IconOf(pictures::DrawOpener(), pictures::kIconArea, static_cast<int>(*size));
  std::FILE* file = std::fopen(argv[2], "wb");
  const std::string problem = file ? WriteRgbPng(file, icon) : "cannot be created";
  if (file) std::fclose(file);
  if (!problem.empty()) {
    std::fprintf(stderr, "make-icon: %s: %s\n", argv[2], problem.c_str());
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
