// The viewer's line as the window draws it over the picture: the whole line
// on the picture in its own pixels, whatever its length, in graphics and in
// text mode, at the bottom or lifted to the top, and the picture untouched
// around the band.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/pc/display_state.h"
#include "platform/pc/rom_font.h"
#include "platform/player/viewer_commands.h"
#include "platform/player/viewer_line_render.h"

namespace {
constexpr TimeUnits kSecond = kUnitsPerSecond;
constexpr uint8_t kWhite = 255;

RgbImage White(int width, int height) {
  return {width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, kWhite)};
}

bool IsInk(const RgbImage& picture, int x, int y) {
  const uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 3];
  return std::memcmp(pixel, kTextInk, 3) == 0;
}

// The line read back from the picture, glyph by glyph, as a person reads it:
// each 8x8 cell of font pixels (`scale` picture pixels each) along the band
// from `left`, taken for the character whose glyph it is; '?' for a cell that
// is no glyph of the font, and the reading stops at the picture's edge.
std::string ReadLine(const RgbImage& picture, int top, int left, int scale) {
  std::string read;
  for (int x = left; x + 8 * scale <= picture.width; x += 8 * scale) {
    uint8_t cell[8] = {};
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (IsInk(picture, x + column * scale, top + row * scale))
          cell[row] |= static_cast<uint8_t>(0x80 >> column);
      }
    }
    char found = '?';
    for (int c = 1; c < 256 && found == '?'; ++c) {
      if (std::memcmp(cell, &kRomFont[c * kFontGlyphBytes], 8) == 0) found = static_cast<char>(c);
    }
    read += found;
  }
  // Blank cells after the text read as spaces.
  return read.substr(0, read.find_last_not_of(' ') + 1);
}

TEST(ViewerLineRender, TheWholeLongestLineIsOnThePictureInBothModesAndPlaces) {
  // As many characters as the line has room for, no two alike in a row.
  std::string text;
  for (int i = 0; i < kViewerLineColumns; ++i)
    text += static_cast<char>('A' + i % 26);
  struct Case {
    int width, height;  // the display as rendered: mode 13h, text mode
    ViewerLinePlace place;
  };
  for (const Case& c :
       {Case{kVideoWidth, kVideoHeight, ViewerLinePlace::kBottom},
        Case{kVideoWidth, kVideoHeight, ViewerLinePlace::kTop},
        Case{640, 400, ViewerLinePlace::kBottom}, Case{640, 400, ViewerLinePlace::kTop}}) {
    SCOPED_TRACE(std::to_string(c.width) + (c.place == ViewerLinePlace::kTop ? " top" : " bottom"));
    const int scale = c.width / kVideoWidth;
    RgbImage picture = White(c.width, c.height);
    DrawViewerLine({text, c.place}, picture);
    // The band: 12 rows of the 320x200 picture, glyphs 2 rows into it, 4
    // columns from the left.
    const int band = kViewerLineBandRows * scale;
    const int band_top = c.place == ViewerLinePlace::kTop ? 0 : c.height - band;
    EXPECT_EQ(ReadLine(picture, band_top + 2 * scale, 4 * scale, scale), text);
    for (int y = 0; y < c.height; ++y) {
      const bool in_band = y >= band_top && y < band_top + band;
      const uint8_t* row = &picture.pixels[static_cast<size_t>(y) * c.width * 3];
      int untouched = 0;
      for (int x = 0; x < c.width; ++x)
        untouched += row[x * 3] == kWhite;
      // Outside the band the picture is as it was; inside it every pixel is
      // darkened or a glyph's.
      ASSERT_EQ(untouched, in_band ? 0 : c.width) << "row " << y;
    }
  }
}

TEST(ViewerLineRender, ALineLongerThanItsRoomLeavesOutTheSceneFirst) {
  ShowTimeline timeline;
  timeline.length = 170 * kSecond;
  timeline.scenes = {{"banner", 0},
                     {"wireframe", 20 * kSecond},
                     {"a scene with a name far too long to fit", 60 * kSecond}};
  struct Case {
    TimeUnits now;
    int speed_step;
    std::string line;
  };
  const Case cases[] = {
      // The longest the show's own scenes give: whole.
      {40 * kSecond, -3, "\xBA 0:40.0 / 2:50.0  wireframe  1/8x"},
      {90 * kSecond, -3, "\xBA 1:30.0 / 2:50.0  1/8x"},
      {90 * kSecond, 0, "\xBA 1:30.0 / 2:50.0"},
  };
  for (const Case& c : cases) {
    const std::string line = ViewerLine(true, c.now, timeline, c.speed_step);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), static_cast<size_t>(kViewerLineColumns));
  }
}

TEST(ViewerLineRender, TheLineIsLiftedOverTheClosingPictureOnly) {
  ShowTimeline timeline;
  timeline.length = 170 * kSecond;
  timeline.scenes = {{"banner", 0}, {"credits", 150 * kSecond}, {"credits", 165 * kSecond}};
  // The closing picture is on view from just after its mark.
  for (const auto& [now, place] : {std::pair{0 * kSecond, ViewerLinePlace::kBottom},
                                   std::pair{155 * kSecond, ViewerLinePlace::kBottom},
                                   std::pair{165 * kSecond, ViewerLinePlace::kBottom},
                                   std::pair{165 * kSecond + 1, ViewerLinePlace::kTop},
                                   std::pair{170 * kSecond, ViewerLinePlace::kTop}}) {
    EXPECT_EQ(ViewerLinePlaceAt(now, timeline), place) << UnitsToSeconds(now);
  }
}
}  // namespace
