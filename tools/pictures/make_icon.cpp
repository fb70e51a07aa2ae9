// make-icon SIZE FILE.png: writes the program's icon, SIZE x SIZE pixels,
// cut from the show's opener picture. make-icon SIZE FILE.inc writes the
// same pixels, red, green and blue from the top left, as the numbers of a C++
// array's initializer, for the window to carry the icon in its program.
// make-icon SIZE... FILE.ico writes a Windows icon file holding each size.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/options/command_line.h"
#include "tools/capture/png_writer.h"
#include "tools/pictures/icon.h"
#include "tools/pictures/icon_file.h"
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

std::string WriteBytes(std::FILE* file, const std::vector<uint8_t>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? ""
                                                                          : "cannot be written";
}

int Usage() {
  std::fprintf(stderr,
               "usage: make-icon SIZE FILE.png|FILE.inc, or make-icon SIZE... FILE.ico\n"
               "(SIZE from %d to %d, to %d in an .ico)\n",
               kSmallestIcon, kLargestIcon, pictures::kLargestIconFileSide);
  return kUsageExitCode;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view path = argv[argc - 1];
  const bool icon_file = EndsWithNoCase(path, ".ico");
  const bool initializer = EndsWithNoCase(path, ".inc");
  if (!icon_file && argc != 3) return Usage();
  const int largest = icon_file ? pictures::kLargestIconFileSide : kLargestIcon;
  const pictures::Picture opener = pictures::DrawOpener();
  std::vector<RgbImage> icons;
  for (int i = 1; i < argc - 1; ++i) {
    const auto size = ParseWhole(argv[i], kSmallestIcon, largest);
    if (!size) return Usage();
    icons.push_back(pictures::IconOf(opener, pictures::kIconArea, static_cast<int>(*size)));
  }
  std::FILE* file = std::fopen(argv[argc - 1], initializer ? "w" : "wb");
  std::string problem = "cannot be created";
  if (file) {
    problem = icon_file     ? WriteBytes(file, pictures::IconFile(icons))
              : initializer ? WriteInitializer(file, icons.front())
                            : WriteRgbPng(file, icons.front());
  }
  if (file && std::fclose(file) != 0 && problem.empty()) problem = "cannot be written";
  if (!problem.empty()) {
    std::fprintf(stderr, "make-icon: %s: %s\n", argv[argc - 1], problem.c_str());
    std::remove(argv[argc - 1]);
    return 1;
  }
  return 0;
}
