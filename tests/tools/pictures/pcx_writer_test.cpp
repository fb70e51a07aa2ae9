// The picture generator's PCX encoder, and the pictures it writes.
#include "tools/pictures/pcx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/pictures/noise.h"
#include "tools/pictures/pictures.h"

namespace {

using pictures::kHeight;
using pictures::kWidth;

// One run as a plain PCX decoder meets it: where it starts in the pixel
// stream and how many pixels it covers.
struct DecodedRun {
  // An offset from the first pixel of the image, not of the row. start % kWidth gives the column.
  size_t start;
  // 1 for a literal byte, otherwise the low six bits of the count byte, so at most 63.
  size_t count;
};

// Decodes RLE data the way the show's loader does: one continuous stream,
// no notion of rows. Counts consumed bytes and records every run.
std::vector<uint8_t> DecodeStream(const std::vector<uint8_t>& data, std::vector<DecodedRun>* runs,
                                  size_t* bytes_used = nullptr, size_t pixels = SIZE_MAX) {
  std::vector<uint8_t> out;
  size_t i = 0;
  // The limit is tested only between runs and a run is added whole, so the result can be longer
  // than `pixels` if the last run passes it.
  while (i < data.size() && out.size() < pixels) {
    size_t count = 1;
    // A byte with both top bits set is a count for the byte after it: 0xC5 0x80 gives five pixels
    // of 0x80. Any lower byte is one pixel of its own value.
    if ((data[i] & 0xC0) == 0xC0) {
      count = data[i] & 0x3F;
      ++i;
      // A count byte at the very end has no value to repeat, so it adds no pixels, though it is
      // counted as used.
      if (i == data.size()) break;
    }
    // Recorded before the pixels are added, while out.size() is still the position where the run
    // starts.
    if (runs != nullptr) runs->push_back({out.size(), count});
    out.insert(out.end(), count, data[i]);
    ++i;
  }
  if (bytes_used != nullptr) *bytes_used = i;
  return out;
}

// One row of pixels and the exact bytes it must become. Decoding alone would not notice a correct
// but longer encoding.
struct RowCase {
  const char* name;
  std::vector<uint8_t> row;
  std::vector<uint8_t> encoded;
};

// The parentheses matter: with braces this would be a vector of two bytes, `count` and `value`.
std::vector<uint8_t> Repeat(uint8_t value, int count) {
  return std::vector<uint8_t>(count, value);
}

// Joins the parts in order, so an expected encoding can be written one picture row at a time.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A run is 0xC0 plus its length, then the value, so the longest run of 63 has the count byte 0xFF.
// For 64 pixels one is left over: 0x07 can stand alone, but 0xC5 would read as a count and needs
// 0xC1 before it. 130 zeros split as 63 + 63 + 4.
TEST(PcxWriter, EncodesRowsByTheRunLengthRules) {
  const std::vector<RowCase> cases = {
      {"lone low byte is itself", {0x05}, {0x05}},
      {"highest literal", {0xBF}, {0xBF}},
      {"lone 0xC0 needs a count", {0xC0}, {0xC1, 0xC0}},
      {"lone 0xFF needs a count", {0xFF}, {0xC1, 0xFF}},
      {"pair becomes a run", {0x07, 0x07}, {0xC2, 0x07}},
      {"alternating high values", {0xC3, 0xC4, 0xC3}, {0xC1, 0xC3, 0xC1, 0xC4, 0xC1, 0xC3}},
      {"mixed", {1, 2, 2, 0xC0, 0xC0, 3}, {1, 0xC2, 2, 0xC2, 0xC0, 3}},
      {"63 is one run", Repeat(0x3F, 63), {0xFF, 0x3F}},
      {"64 splits after 63, low value", Repeat(0x07, 64), {0xFF, 0x07, 0x07}},
      {"64 splits after 63, high value", Repeat(0xC5, 64), {0xFF, 0xC5, 0xC1, 0xC5}},
      {"130 zeros", Repeat(0, 130), {0xFF, 0, 0xFF, 0, 0xC4, 0}},
      {"126 of 0xFF is two full runs", Repeat(0xFF, 126), {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const RowCase& c : cases) {
    // A new vector for each case, so that it holds this row's bytes alone.
    std::vector<uint8_t> out;
    pictures::EncodeRow(c.row, out);
    EXPECT_EQ(out, c.encoded) << c.name;
  }
}

// Eight equal pixels at width 4 must give two runs of 4, not one of 8. A full row of 320 equal
// pixels is five runs of 63 and one of 5, and the next row starts again with a full run.
TEST(PcxWriter, RunsEndWithTheirRow) {
  struct ImageCase {
    const char* name;
    int width;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> encoded;
  };
  const std::vector<ImageCase> cases = {
      {"equal rows", 4, Repeat(9, 8), {0xC4, 9, 0xC4, 9}},
      {"high value across the row end",
       3,
       {1, 0xD0, 0xD0, 0xD0, 0xD0, 2},
       {1, 0xC2, 0xD0, 0xC2, 0xD0, 2}},
      {"one-pixel rows", 1, {0xC0, 0xC0, 5}, {0xC1, 0xC0, 0xC1, 0xC0, 5}},
      {"full row of one value", 320, Repeat(0x80, 640),
       Concat({{0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xC5, 0x80},
               {0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xC5, 0x80}})},
  };
  for (const ImageCase& c : cases) {
    EXPECT_EQ(pictures::EncodePixels(c.pixels, c.width), c.encoded) << c.name;
  }
}

// Canvases that stress the encoder: long runs across rows, values on both
// sides of 0xC0, noise, and steps.
std::vector<pictures::Canvas> TestCanvases() {
  std::vector<pictures::Canvas> canvases(5);
  canvases[0].Fill(0xC0);
  canvases[1].Fill(0x00);
  // The fixed seed makes the canvases the same in every run. Canvases 2 and 4 draw from this one
  // generator in turn, so changing how one uses it changes the other as well.
  pictures::Rng rng(99);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      canvases[1].set(x, y, y % 2 == 0 ? 0xFF : x % 64);  // runs of 320, 64 and 1
      canvases[2].set(x, y, static_cast<int>(rng.Next() & 0xFF));
      // The value goes up by one every 7 pixels and by one each row. 320 is not a multiple of 7,
      // so the last run of a row is 5 pixels long.
      canvases[3].set(x, y, (x / 7 + y) & 0xFF);  // runs of 7, any value
      canvases[4].set(x, y, rng.Below(4) == 0 ? 0xBF + rng.Below(3) : 0xC0);  // near the flag
    }
  }
  return canvases;
}

// Checks what holds for any canvas rather than exact bytes: the pixels survive encoding and
// decoding, no byte is left over, and no run is empty, longer than 63 or spread over two rows.
TEST(PcxWriter, ContinuousDecodingGivesBackTheCanvas) {
  for (const pictures::Canvas& canvas : TestCanvases()) {
    const std::vector<uint8_t> data = pictures::EncodePixels(canvas.pixels(), kWidth);
    std::vector<DecodedRun> runs;
    size_t used = 0;
    EXPECT_EQ(DecodeStream(data, &runs, &used), canvas.pixels());
    // Equal pixels do not prove this by themselves, since trailing count bytes could decode to
    // nothing.
    EXPECT_EQ(used, data.size());
    for (const DecodedRun& run : runs) {
      ASSERT_GE(run.count, 1u);
      ASSERT_LE(run.count, 63u);
      // A run that starts in column 300 may cover 20 pixels at most.
      ASSERT_LE(run.start % kWidth + run.count, static_cast<size_t>(kWidth))
          << "run at pixel " << run.start << " crosses the end of its row";
    }
  }
}

TEST(PcxWriter, FileHasHeaderPixelsMarkerAndPalette) {
  pictures::Picture picture;
  picture.canvas = TestCanvases()[3];
  for (int i = 0; i < pictures::kPaletteSize; ++i) {
    // Red rises while green falls, and the two are never equal, so swapping them in the file would
    // show in every entry. Blue wraps as a byte: entry 40 gets 280 - 256 = 24.
    picture.palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 7)};
  }
  const std::vector<uint8_t> file = pictures::EncodePcx(picture);
  const std::vector<uint8_t> data = pictures::EncodePixels(picture.canvas.pixels(), kWidth);
  // 128 bytes of header, the pixel data, then one marker byte and 256 entries of 3 bytes. It must
  // hold before the fixed offsets below are read.
  ASSERT_EQ(file.size(), 128 + data.size() + 769);
  // Reads a 16-bit field with its low byte first: 320 is stored as 0x40, 0x01.
  auto word = [&](size_t offset) { return file[offset] | (file[offset + 1] << 8); };
  struct Field {
    const char* name;
    int value;
    int expected;
  };
  // xmax and ymax are the last column and row, so they are one less than the width and height,
  // while bytes per line is the full 320.
  const Field fields[] = {
      {"manufacturer", file[0], 0x0A},
      {"version", file[1], 5},
      {"encoding", file[2], 1},
      {"bits per pixel", file[3], 8},
      {"xmin", word(4), 0},
      {"ymin", word(6), 0},
      {"xmax", word(8), 319},
      {"ymax", word(10), 199},
      {"reserved", file[64], 0},
      {"planes", file[65], 1},
      {"bytes per line", word(66), 320},
      {"palette info", word(68), 1},
  };
  for (const Field& f : fields)
    EXPECT_EQ(f.value, f.expected) << f.name;
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 128, file.begin() + 128 + data.size()), data);
  // The palette is found from the end of the file, as the length of the pixel data varies. The
  // marker is the byte just before it.
  const size_t palette_at = file.size() - 768;
  EXPECT_EQ(file[palette_at - 1], 0x0C);
  for (int i = 0; i < pictures::kPaletteSize; ++i) {
    EXPECT_EQ(file[palette_at + 3 * i], picture.palette[i].r);
    EXPECT_EQ(file[palette_at + 3 * i + 1], picture.palette[i].g);
    EXPECT_EQ(file[palette_at + 3 * i + 2], picture.palette[i].b);
  }
}

// The order is checked as well as the names, because the slide palette test below picks slides by
// their position in this list.
TEST(Pictures, AreTheFourteenFilesOfTheShow) {
  const std::vector<std::string> expected = {
      "opener.pcx", "splash.pcx",  "backdrop.pcx", "slide1.pcx", "slide2.pcx",
      "slide3.pcx", "slide4.pcx",  "slide5.pcx",   "slide6.pcx", "slide7.pcx",
      "slide8.pcx", "ending1.pcx", "ending2.pcx",  "ending3.pcx"};
  std::vector<std::string> names;
  for (const pictures::PictureEntry& entry : pictures::AllPictures())
    names.push_back(entry.file_name);
  EXPECT_EQ(names, expected);
}

// Each picture is drawn twice and the encoded files compared, so a drawing that depended on state
// left by the one before would be caught.
TEST(Pictures, AreDeterministicAndLoadWhole) {
  for (const pictures::PictureEntry& entry : pictures::AllPictures()) {
    const pictures::Picture picture = entry.draw();
    const std::vector<uint8_t> first = pictures::EncodePcx(picture);
    const std::vector<uint8_t> second = pictures::EncodePcx(entry.draw());
    EXPECT_EQ(first, second) << entry.file_name << " differs between two drawings";
    // What the show's loader reads: at most 65535 bytes after the header,
    // decoded as one stream until the screen is full.
    const std::vector<uint8_t> readable(
        first.begin() + 128,
        first.begin() + 128 +
            std::min<size_t>(pictures::kMaxLoadablePixelData, first.size() - 128));
    // 64000 is 320 x 200 pixels. If a picture's data were cut off by the size limit, the decoded
    // stream would end early and differ from the canvas.
    const std::vector<uint8_t> decoded = DecodeStream(readable, nullptr, nullptr, 64000);
    EXPECT_EQ(decoded, picture.canvas.pixels()) << entry.file_name << " does not load whole";
  }
}

// The plain sum of the components, from 0 to 765, so limits compared with it are three times a
// per-component level.
int Brightness(pictures::Rgb c) {
  return c.r + c.g + c.b;
}

// Largest difference of any component between two entries.
int Step(pictures::Rgb a, pictures::Rgb b) {
  // Takes the largest difference rather than the sum, so a jump in one component is not hidden by
  // two that stay the same.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(Pictures, SlidePalettesCycleSmoothly) {
  // Slides 1..7: the dissolve shifts indices, so every neighbour pair,
  // including 255 -> 0, must be close in colour.
  constexpr int kMaxStep = 24;  // 8-bit component change between neighbouring entries
  for (int slide = 1; slide <= 7; ++slide) {
    // Three pictures come before the slides in the list, so slide 1 is at index 3.
    const pictures::Palette palette = pictures::AllPictures()[2 + slide].draw().palette;
    for (int i = 0; i < pictures::kPaletteSize; ++i) {
      // The remainder makes entry 255's neighbour entry 0, which closes the cycle.
      EXPECT_LE(Step(palette[i], palette[(i + 1) % pictures::kPaletteSize]), kMaxStep)
          << "slide" << slide << " between entries " << i << " and " << (i + 1) % 256;
    }
  }
}

// Entry 0 must be exactly black, and entry 255 at least 200 in its weakest component.
TEST(Pictures, LastSlideSuitsThePrompt) {
  const pictures::Picture slide8 = pictures::DrawGalaxySlide();
  EXPECT_EQ(slide8.palette[0], (pictures::Rgb{0, 0, 0}));
  EXPECT_GE(std::min({slide8.palette[255].r, slide8.palette[255].g, slide8.palette[255].b}), 200);
  // Shown shifted down by 40, the picture stays dark behind the typed text.
  long total = 0;
  for (uint8_t index : slide8.canvas.pixels()) {
    // The mask wraps the shift within 256 entries: index 50 is shown with entry 10, but index 10
    // with entry 226. Very low indices therefore land at the bright end, and the picture must use
    // few of them.
    total += Brightness(slide8.palette[(index - 40) & 0xFF]);
  }
  // Both sides are sums of three components, so the mean component must stay below 48.
  EXPECT_LT(total / (kWidth * kHeight), 3 * 48) << "mean brightness after the shift";
}

// One picture has to suit several effects, so each check limits a different part: the order of the
// palette, the lower rows, and the pixels at the top.
TEST(Pictures, BackdropServesTrailsCreditsAndFire) {
  const pictures::Picture backdrop = pictures::DrawBackdrop();
  EXPECT_EQ(backdrop.palette[0], (pictures::Rgb{0, 0, 0}));
  EXPECT_GE(std::min({backdrop.palette[255].r, backdrop.palette[255].g, backdrop.palette[255].b}),
            252);
  for (int i = 1; i < pictures::kPaletteSize; ++i) {
    // Equal neighbours are allowed, so the ramp may have flat stretches but may not fall.
    EXPECT_GE(Brightness(backdrop.palette[i]), Brightness(backdrop.palette[i - 1]))
        << "the trail ramp darkens at " << i;
  }
  // The credits text in index 55 goes over rows 140..195.
  for (int y = 135; y < kHeight; ++y) {
    // Covers rows 135 to 199, a few more than the text uses. Every index there must be below the
    // text's own 55.
    for (int x = 0; x < kWidth; ++x)
      ASSERT_LT(backdrop.canvas.at(x, y), 55) << x << "," << y;
  }
  // The second fire burns from row 0 and the first pixel of row 1.
  int lowest = 255;
  // Starts at the opposite end from `lowest`, so the first pixel sets both.
  int highest = 0;
  for (int x = 0; x < kWidth; ++x) {
    lowest = std::min<int>(lowest, backdrop.canvas.at(x, 0));
    highest = std::max<int>(highest, backdrop.canvas.at(x, 0));
  }
  EXPECT_GE(lowest, 150);
  EXPECT_LE(highest, 254);
  EXPECT_GE(highest - lowest, 40) << "row 0 should vary so the flames flicker";
  // Column 0 of row 1 is outside the loop over row 0, so it needs a check of its own.
  EXPECT_GE(backdrop.canvas.at(0, 1), 150);
}

}  // namespace
