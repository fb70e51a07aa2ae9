// The loader and other PCX tools agree, both ways: the show's pictures decode
// in ImageMagick and netpbm to the colours the loader gives, and pictures
// those tools write load to the colours they put in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/virtual/machine.h"
#include "tests/support/build_directory.h"
#include "tests/vga/pcx_fixture.h"
#include "vga/pcx_loader.h"
#include "vga/screen_buffer.h"

namespace {
namespace fs = std::filesystem;
using pcx_fixture::Bytes;
using pcx_fixture::GfxdataDirectory;

// The common form in which the loader's result and each tool's output are compared. A non-empty
// `error` means the pixels are missing or incomplete.
struct RgbPicture {
  int width = 0, height = 0;
  Bytes rgb;  // red, green, blue per pixel, row-major
  std::string error;
};

// `error` takes no part in equality, so the tests check it on the loaded picture before they
// compare.
bool operator==(const RgbPicture& a, const RgbPicture& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// A failed EXPECT_EQ prints its operands through this operator, so the message shows the size and
// not the 192000 bytes of a 320 x 200 picture.
std::ostream& operator<<(std::ostream& out, const RgbPicture& p) {
  out << p.width << "x" << p.height;
  if (!p.error.empty()) out << " (" << p.error << ")";
  return out;
}

// Where the first pixel differs, for the failure message.
std::string FirstDifference(const RgbPicture& a, const RgbPicture& b) {
  // Different sizes end the search here, because the column and row below are worked out with one
  // width for both pictures.
  if (a.width != b.width || a.height != b.height) return "the sizes differ";
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
      // Three bytes make a pixel: at width 320, i = 963 is pixel 321, which is column 1, row 1.
      const size_t pixel = i / 3;
      std::ostringstream text;
      // The int{} conversions print the samples as numbers; a stream would print a uint8_t as a
      // character.
      text << "first difference at column " << pixel % a.width << ", row " << pixel / a.width
           << ": " << int{a.rgb[i]} << "," << int{a.rgb[i + 1]} << "," << int{a.rgb[i + 2]}
           << " against " << int{b.rgb[i]} << "," << int{b.rgb[i + 1]} << "," << int{b.rgb[i + 2]};
      return text.str();
    }
  }
  return "no difference";
}

// Reads a binary PPM (P6, maxval 255).
RgbPicture ReadPpm(const fs::path& path) {
  RgbPicture picture;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  auto skip_comments = [&] {
    in >> std::ws;
    // A PPM header may hold comment lines that start with #, and several may follow one another,
    // so this runs before each number is read.
    while (in.peek() == '#') {
      std::string ignored;
      std::getline(in, ignored);
      in >> std::ws;
    }
  };
  in >> magic;
  skip_comments();
  in >> picture.width;
  skip_comments();
  in >> picture.height;
  skip_comments();
  in >> maxval;
  // Exactly one whitespace byte separates maxval from the samples. Skipping more with std::ws
  // would swallow leading samples whose value happens to be a space or a newline, such as 32 or
  // 10.
  in.get();
  // The stream state is tested before width and height are used, so a header that does not parse
  // never sizes the buffer.
  if (!in || magic != "P6" || maxval != 255) {
    picture.error = "not a binary PPM of 8-bit samples: " + path.string();
    return picture;
  }
  // The cast comes first so that the whole product is computed in size_t and not in int.
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  in.read(reinterpret_cast<char*>(picture.rgb.data()),
          static_cast<std::streamsize>(picture.rgb.size()));
  // A short read sets the stream's fail bit. The samples that were not read keep the zeros resize
  // gave them.
  if (!in) picture.error = "cut short: " + path.string();
  return picture;
}

void WritePpm(const fs::path& path, const RgbPicture& picture) {
  std::ofstream out(path, std::ios::binary);
  // The single newline after 255 ends the header, and the samples start with the very next byte,
  // as ReadPpm expects.
  out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
  out.write(reinterpret_cast<const char*>(picture.rgb.data()),
            static_cast<std::streamsize>(picture.rgb.size()));
}

// Single quotes keep the shell from splitting a path at spaces or expanding characters in it.
std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Runs a shell command; its error output goes to `log`. True when it succeeds.
bool RunTool(const std::string& command, const fs::path& log) {
  // `command` may carry its own ">" for standard output; only standard error is added here. The
  // log is overwritten by each call, so it has to be read before the next tool runs.
  return std::system((command + " 2>" + Quoted(log)).c_str()) == 0;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tools these tests need, and the package that has each.
std::string MissingTools() {
  struct Tool {
    const char* name;
    const char* package;
  };
  const Tool tools[] = {{"convert", "imagemagick"},
                        {"pcxtoppm", "netpbm"},
                        {"ppmtopcx", "netpbm"},
                        {"pnmquant", "netpbm"}};
  std::string missing;
  for (const Tool& tool : tools) {
    // "command -v" looks the name up without running the tool, and its output is discarded because
    // only the exit status counts.
    const std::string probe = std::string("command -v ") + tool.name + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0)
      missing += std::string(missing.empty() ? "" : ", ") + tool.name + " (" + tool.package + ")";
  }
  // An empty string means every tool was found; otherwise the text reads like "pcxtoppm (netpbm),
  // pnmquant (netpbm)".
  return missing;
}

// The picture as the loader gives it: each pixel's index looked up in PcxPalette.
RgbPicture LoadedColours(const std::string& show_path) {
  RgbPicture picture;
  Bytes pixels(kScreenBytes);
  VirtualMachine machine;
  // The load runs inside the virtual machine, so a runtime error comes back as a non-zero code
  // with a transcript and the test can go on to report it.
  const int code = machine.Run([&] { LoadPcx(show_path, pixels.data()); });
  if (code != 0) {
    picture.error = "the loader failed: " + machine.ErrorTranscript();
    return picture;
  }
  picture.width = kScreenWidth;
  picture.height = kScreenHeight;
  for (uint8_t index : pixels) {
    // PcxPalette has three bytes an entry, so index 5 takes bytes 15, 16 and 17. It is global and
    // holds the colours of the latest load, so the lookup has to happen before another picture is
    // loaded.
    for (int c = 0; c < 3; ++c)
      picture.rgb.push_back(PcxPalette[3 * index + c]);
  }
  return picture;
}

// How each tool decodes a PCX file to RGB.
struct Decoder {
  const char* name;
  // Builds the shell command line only; RunTool executes it. The lambdas below capture nothing,
  // which lets them convert to this plain function pointer.
  std::string (*command)(const fs::path& pcx, const fs::path& ppm);
};
const Decoder kDecoders[] = {
    {"pcxtoppm",
     [](const fs::path& pcx, const fs::path& ppm) {
       // pcxtoppm writes the picture to standard output, hence the redirection.
       return "pcxtoppm " + Quoted(pcx) + " >" + Quoted(ppm);
     }},
    {"convert",
     [](const fs::path& pcx, const fs::path& ppm) {
       // The "ppm:" prefix fixes the output format, and -depth 8 asks for the 8-bit samples that
       // ReadPpm insists on.
       return "convert " + Quoted(pcx) + " -depth 8 " + Quoted("ppm:" + ppm.string());
     }},
};

TEST(PcxInterop, TheShowsPicturesDecodeAlikeInEveryTool) {
  const std::string missing = MissingTools();
  ASSERT_TRUE(missing.empty()) << "not installed: " << missing;
  const fs::path gfxdata = BuildDirectory() / "gfxdata";
  std::vector<fs::path> pictures;
  std::error_code error;
  // With the error_code overload a missing directory gives an empty loop instead of an exception,
  // and the assertion below then reports it with a hint.
  for (const auto& entry : fs::directory_iterator(gfxdata, error)) {
    if (entry.path().extension() == ".pcx") pictures.push_back(entry.path());
  }
  ASSERT_FALSE(pictures.empty()) << "no pictures in " << gfxdata << " (build the pictures target)";

  GfxdataDirectory dir;
  for (const fs::path& picture : pictures) {
    const std::string name = picture.filename().string();
    // The loader is given a path relative to the current directory, which `dir` has changed, so
    // each picture is copied into its gfxdata folder first.
    fs::copy_file(picture, dir.HostPath(name));
    const RgbPicture loaded = LoadedColours(GfxdataDirectory::ShowPath(name));
    ASSERT_TRUE(loaded.error.empty()) << name << ": " << loaded.error;
    for (const Decoder& decoder : kDecoders) {
      // The decoder's name is part of the file name, so one tool's output can't be mistaken for
      // the other's.
      const fs::path ppm = dir.Root() / (name + "." + decoder.name + ".ppm");
      const fs::path log = dir.Root() / "log";
      ASSERT_TRUE(RunTool(decoder.command(dir.HostPath(name), ppm), log))
          << decoder.name << " cannot read " << name << ": " << Contents(log);
      const RgbPicture decoded = ReadPpm(ppm);
      EXPECT_EQ(loaded, decoded) << name << " in " << decoder.name << ": "
                                 << FirstDifference(loaded, decoded);
    }
  }
}

size_t DistinctColours(const RgbPicture& picture) {
  std::set<uint32_t> colours;
  // Each colour is packed into 24 bits so that the set can compare it as one number: 255, 128, 0
  // becomes FF8000h.
  for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
  return colours.size();
}

// A 320 x 200 picture with thousands of colours: smooth gradients crossed by
// rings and a little texture, so a quantizer needs all 256 entries.
RgbPicture ManyColours() {
  RgbPicture picture{kScreenWidth, kScreenHeight, {}, {}};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int dx = x - 160, dy = y - 100;
      // Squared distance from the centre, cut into bands numbered 0 to 63. The top left corner has
      // 160 * 160 + 100 * 100 = 35600, which gives 367 and then band 47.
      const int ring = (dx * dx + dy * dy) / 97 % 64;
      picture.rgb.push_back(static_cast<uint8_t>(x * 255 / 319));
      // ^ binds more loosely than * and /, so the scaled row is computed first. The ring is below
      // 64 and flips only the low six bits, which keeps the result within 0 to 255.
      picture.rgb.push_back(static_cast<uint8_t>(y * 255 / 199 ^ ring));
      picture.rgb.push_back(static_cast<uint8_t>((x * y / 7 + ring * 4) % 256));
    }
  }
  return picture;
}

TEST(PcxInterop, PicturesTheToolsWriteLoadAsTheyPutThemIn) {
  const std::string missing = MissingTools();
  ASSERT_TRUE(missing.empty()) << "not installed: " << missing;
  GfxdataDirectory dir;
  const fs::path source = dir.Root() / "source.ppm";
  const fs::path quantized = dir.Root() / "quantized.ppm";
  const fs::path log = dir.Root() / "log";
  WritePpm(source, ManyColours());
  ASSERT_TRUE(RunTool("pnmquant 256 " + Quoted(source) + " >" + Quoted(quantized), log))
      << Contents(log);

  // More than 200 colours need palette indexes beyond C0h, so the files made from this picture
  // also exercise pixels that a PCX writer can't store as a plain byte.
  ASSERT_GT(DistinctColours(ReadPpm(quantized)), 200u) << "the test picture needs more colours";

  struct Writer {
    const char* what;
    fs::path pcx;
    std::string command;  // writes `pcx`
    fs::path put_in;      // the colours the tool was given, or empty: as it decodes its file
  };
  const fs::path im_direct = dir.HostPath("im_direct.pcx");
  const fs::path im_quantized = dir.HostPath("im_quantized.pcx");
  const fs::path netpbm = dir.HostPath("netpbm.pcx");
  // The first writer picks its own 256 colours from a source with far more, so there is no exact
  // picture to compare with and `put_in` stays empty. The other two get a picture already reduced
  // to 256 colours and must keep each one.
  const Writer writers[] = {
      {"convert, reducing to 256 colours itself",
       im_direct,
       "convert " + Quoted(source) + " -colors 256 -type Palette " +
           Quoted("PCX:" + im_direct.string()),
       {}},
      {"convert, from 256 colours", im_quantized,
       "convert " + Quoted(quantized) + " -type Palette " + Quoted("PCX:" + im_quantized.string()),
       quantized},
      {"ppmtopcx -8bit", netpbm, "ppmtopcx -8bit " + Quoted(quantized) + " >" + Quoted(netpbm),
       quantized},
  };
  for (const Writer& writer : writers) {
    const fs::path& pcx = writer.pcx;
    // The tool has to write the file before the loader and the decoders can read it, so a failure
    // here ends the test.
    ASSERT_TRUE(RunTool(writer.command, log)) << writer.what << ": " << Contents(log);
    const RgbPicture loaded = LoadedColours(GfxdataDirectory::ShowPath(pcx.filename().string()));
    ASSERT_TRUE(loaded.error.empty()) << writer.what << ": " << loaded.error;
    if (!writer.put_in.empty()) {
      const RgbPicture given = ReadPpm(writer.put_in);
      EXPECT_EQ(loaded, given) << writer.what << ": " << FirstDifference(loaded, given);
    }
    // Both tools read every file, including the one that wrote it, so the picture without a
    // `put_in` is still checked twice.
    for (const Decoder& decoder : kDecoders) {
      const fs::path ppm = dir.Root() / (pcx.stem().string() + "." + decoder.name + ".ppm");
      ASSERT_TRUE(RunTool(decoder.command(pcx, ppm), log))
          << writer.what << ", " << decoder.name << ": " << Contents(log);
      const RgbPicture decoded = ReadPpm(ppm);
      EXPECT_EQ(loaded, decoded) << writer.what << ", as " << decoder.name
                                 << " reads it: " << FirstDifference(loaded, decoded);
    }
  }
}
}  // namespace
