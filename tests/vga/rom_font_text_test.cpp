// Text in the 8x8 font: where each character lands, the column clip, the wide
// variant and the typewriter's lines and pace. Expected pixels come from the
// font's own bits, so the tests hold for any glyph shapes; the full block
// (DBh) is the one glyph taken to be all ink, as on every PC.
#include "vga/rom_font_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/machine_timing.h"
#include "platform/timer.h"
#include "platform/virtual/machine.h"
#include "clock/tick_clock.h"
#include "vga/screen_buffer.h"
#include "vga/video_mode.h"

namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kBackground = 0x33;
constexpr uint8_t kInk = 0x99;
constexpr char kFullBlock = '\xDB';
constexpr uint8_t kTypedColour = 255;

// Runs `draw` on a 64000-byte buffer of background with the font loaded, and
// returns the buffer and a copy of the font.
struct Drawing {
  Bytes buffer;
  Bytes font;
};
Drawing Draw(const std::function<void(uint8_t*)>& draw) {
  Drawing drawing{Bytes(kScreenBytes, kBackground), {}};
  VirtualMachine machine;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    LoadRomFont();
    drawing.font.assign(RomFont, RomFont + 256 * 8);
    draw(drawing.buffer.data());
  });
  return drawing;
}

bool GlyphIsAllInk(const Bytes& font, char c) {
  for (int r = 0; r < 8; ++r) {
    if (font[8 * static_cast<uint8_t>(c) + r] != 0xFF) return false;
  }
  return true;
}

bool GlyphIsEmpty(const Bytes& font, char c) {
  for (int r = 0; r < 8; ++r) {
    if (font[8 * static_cast<uint8_t>(c) + r] != 0) return false;
  }
  return true;
}

// A buffer of background with ink in columns first..last of the given rows.
struct Span {
  int first, last;
};
Bytes Expected(const std::vector<Span>& spans, const std::vector<int>& rows, uint8_t colour) {
  Bytes buffer(kScreenBytes, kBackground);
  for (const Span& span : spans) {
    for (int row : rows) {
      for (int column = span.first; column <= span.last; ++column)
        buffer[PixelOffset(column, row)] = colour;
    }
  }
  return buffer;
}

std::vector<int> RowsFrom(int y, int step) {
  std::vector<int> rows;
  for (int r = 0; r < 8; ++r)
    rows.push_back(y + step * r);
  return rows;
}

// Where a difference is, for the failure message.
std::string FirstDifference(const Bytes& got, const Bytes& want) {
  for (int i = 0; i < kScreenBytes; ++i) {
    if (got[i] != want[i])
      return "first difference at column " + std::to_string(i % 320) + ", row " +
             std::to_string(i / 320) + ": " + std::to_string(got[i]) + " instead of " +
             std::to_string(want[i]);
  }
  return "no difference";
}

TEST(DrawText, PlacesAndClipsEachCharacter) {
  struct Case {
    const char* what;
    int16_t x;
    std::string text;
    uint8_t colour;
    std::vector<Span> ink;
  };
  const std::string block(1, kFullBlock);
  const Case cases[] = {
      {"x 0 starts at column 1", 0, block, kInk, {{1, 8}}},
      {"x 312 draws 313..319 and not 320", 312, block, kInk, {{313, 319}}},
      {"x -8 skips the first character", -8, block + block, kInk, {{1, 8}}},
      {"column 0 is never drawn", -1, block, kInk, {{1, 7}}},
      {"a space draws nothing but advances", 0, block + " " + block, kInk, {{1, 8}, {17, 24}}},
      {"characters follow at pitch 8", 100, block + block + block, kInk, {{101, 124}}},
      {"colour 0 is written as 0", 40, block, 0, {{41, 48}}},
      {"an empty text draws nothing", 40, "", kInk, {}},
      {"past the right edge nothing is drawn", 320, block, kInk, {}},
  };
  for (const Case& c : cases) {
    constexpr int16_t kY = 50;
    const Drawing drawing =
        Draw([&](uint8_t* target) { DrawText(c.x, kY, c.colour, c.text, target); });
    ASSERT_TRUE(GlyphIsAllInk(drawing.font, kFullBlock)) << "the font's full block has holes";
    ASSERT_TRUE(GlyphIsEmpty(drawing.font, ' ')) << "the font's space has ink";
    const Bytes want = Expected(c.ink, RowsFrom(kY, 1), c.colour);
    EXPECT_EQ(drawing.buffer, want) << c.what << ": " << FirstDifference(drawing.buffer, want);
  }
}

// Expected pixels of `text` from the font's bits: character i (from 1) has
// its leftmost column, bit 7 of each row byte, at x + 8(i - 1) + 1 (pitch 8)
// or x + 14(i - 1) + 7 (pitch 14), and glyph row r on row y + r * row_step.
Bytes FromGlyphs(const Bytes& font, int x, int y, int pitch, int row_step,
                 const std::string& text) {
  Bytes buffer(kScreenBytes, kBackground);
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = x + pitch * static_cast<int>(i + 1) - 7;
    for (int r = 0; r < 8; ++r) {
      const uint8_t row_byte = font[8 * static_cast<uint8_t>(text[i]) + r];
      for (int k = 0; k < 8; ++k) {
        const int column = left + k;
        if ((row_byte & (0x80 >> k)) != 0 && column > 0 && column < 320)
          buffer[PixelOffset(column, y + r * row_step)] = kInk;
      }
    }
  }
  return buffer;
}

bool IsMirrorSymmetric(const Bytes& font, char c) {
  for (int r = 0; r < 8; ++r) {
    const uint8_t b = font[8 * static_cast<uint8_t>(c) + r];
    uint8_t mirrored = 0;
    for (int k = 0; k < 8; ++k)
      if (b & (1 << k)) mirrored |= static_cast<uint8_t>(0x80 >> k);
    if (mirrored != b) return false;
  }
  return true;
}

TEST(DrawText, DrawsEachGlyphBit7LeftmostAndOnlyItsInk) {
  // Letters, digits and the prompt's own characters (84h, 86h, 94h).
  const std::string text = "F7Lj\x84\x86\x94?";
  struct Case {
    const char* what;
    int16_t x, y;
    int pitch, row_step;
    std::function<void(uint8_t*)> draw;
  };
  const Case cases[] = {
      {"DrawText", 30, 60, 8, 1, [&](uint8_t* t) { DrawText(30, 60, kInk, text, t); }},
      {"DrawTextSpaced", 30, 60, 14, 2, [&](uint8_t* t) { DrawTextSpaced(30, 60, kInk, text, t); }},
  };
  for (const Case& c : cases) {
    const Drawing drawing = Draw(c.draw);
    ASSERT_FALSE(IsMirrorSymmetric(drawing.font, 'F')) << "F must tell left from right";
    for (char ch : text)
      ASSERT_FALSE(GlyphIsEmpty(drawing.font, ch)) << "glyph " << int{static_cast<uint8_t>(ch)};
    const Bytes want = FromGlyphs(drawing.font, c.x, c.y, c.pitch, c.row_step, text);
    EXPECT_EQ(drawing.buffer, want) << c.what << ": " << FirstDifference(drawing.buffer, want);
  }
}

TEST(DrawTextSpaced, PlacesCharactersAtPitch14OnEveryOtherRow) {
  struct Case {
    const char* what;
    int16_t x;
    std::vector<Span> ink;
  };
  const Case cases[] = {
      {"x 10: 17..24 and 31..38", 10, {{17, 24}, {31, 38}}},
      {"x -10: the first character clipped at column 0", -10, {{1, 4}, {11, 18}}},
      {"x 295: the second character clipped at column 320", 295, {{302, 309}, {316, 319}}},
  };
  const std::string text = {kFullBlock, kFullBlock};
  for (const Case& c : cases) {
    constexpr int16_t kY = 140;
    const Drawing drawing =
        Draw([&](uint8_t* target) { DrawTextSpaced(c.x, kY, kInk, text, target); });
    ASSERT_TRUE(GlyphIsAllInk(drawing.font, kFullBlock)) << "the font's full block has holes";
    const Bytes want = Expected(c.ink, RowsFrom(kY, 2), kInk);
    EXPECT_EQ(drawing.buffer, want) << c.what << ": " << FirstDifference(drawing.buffer, want);
  }
}

TEST(TypeText, AnEmptyTextReturnsAtOnceAndLeavesTheTickCount) {
  VirtualMachine machine;
  TimeUnits before = -1, after = -1;
  uint16_t ticks_after = 0;
  machine.Run([&] {
    InstallTickHandler(TickHook);
    SetVideoMode(kModeGraphics);
    LoadRomFont();
    DelayMs(30);
    TickCount = 1234;
    TypedText.clear();
    before = machine.Now();
    TypeText(24, 90);
    after = machine.Now();
    ticks_after = TickCount;
  });
  EXPECT_EQ(after, before);
  EXPECT_EQ(ticks_after, 1234);
  EXPECT_EQ(Bytes(machine.Display().video_memory, machine.Display().video_memory + kScreenBytes),
            Bytes(kScreenBytes, 0));
}

// The typewriter at x 24: characters 1..37 end at column 24 + 8t on rows
// 90..97; from the 38th on, the line is 10 rows lower and 320 columns back.
constexpr int16_t kTypeX = 24;
constexpr int16_t kTypeY = 90;
Span TypedCell(int t) {
  if (t <= 37) return {kTypeX + 8 * t - 7, std::min(kTypeX + 8 * t, 319)};
  return {kTypeX - 320 + 8 * t - 7, kTypeX - 320 + 8 * t};
}
int TypedRow(int t) {
  return t <= 37 ? kTypeY : kTypeY + 10;
}

TEST(TypeText, WrapsAtThe38thCharacterFromColumn24) {
  const std::string blocks(44, kFullBlock);
  std::string alternate;
  for (int t = 1; t <= 44; ++t)
    alternate += t % 2 == 1 ? kFullBlock : ' ';
  for (const std::string& text : {blocks, alternate}) {
    VirtualMachine machine;
    Bytes font;
    machine.Run([&] {
      InstallTickHandler(TickHook);
      SetVideoMode(kModeGraphics);
      LoadRomFont();
      font.assign(RomFont, RomFont + 256 * 8);
      TypedText = text;
      TypeText(kTypeX, kTypeY);
    });
    ASSERT_TRUE(GlyphIsAllInk(font, kFullBlock)) << "the font's full block has holes";
    Bytes want(kScreenBytes, 0);
    for (int t = 1; t <= 44; ++t) {
      if (text[t - 1] != kFullBlock) continue;
      const Span cell = TypedCell(t);
      for (int row = TypedRow(t); row < TypedRow(t) + 8; ++row) {
        for (int column = cell.first; column <= cell.last; ++column)
          want[PixelOffset(column, row)] = kTypedColour;
      }
    }
    const Bytes got(machine.Display().video_memory, machine.Display().video_memory + kScreenBytes);
    EXPECT_EQ(got, want) << FirstDifference(got, want);
  }
}

TEST(TypeText, EachCharacterShowsTwoTicksAfterThePreviousOnesReset) {
  constexpr int kLength = 44;
  constexpr TimeUnits kStart = 30 * kUnitsPerMillisecond;  // between two ticks
  // The first character shows at once; each later one when the second tick
  // after the previous character's reset has come.
  auto shows_at = [&](int t) { return t == 1 ? kStart : TickInstant(2 * (t - 1)); };
  VirtualMachine machine;
  std::vector<int> before(kLength + 1, -1), after(kLength + 1, -1);
  // How many characters, from the first, are on the screen.
  auto typed_so_far = [](const DisplayState& state) {
    int n = 0;
    while (n < kLength) {
      const Span cell = TypedCell(n + 1);
      if (state.video_memory[PixelOffset(cell.first + 3, TypedRow(n + 1) + 3)] != kTypedColour)
        break;
      ++n;
    }
    return n;
  };
  for (int t = 1; t <= kLength; ++t) {
    machine.ProbeAt(shows_at(t) - 1,
                    [&, t](const DisplayFrame& f) { before[t] = typed_so_far(f.state); });
    machine.ProbeAt(shows_at(t) + 1,
                    [&, t](const DisplayFrame& f) { after[t] = typed_so_far(f.state); });
  }
  TimeUnits ended = -1;
  uint16_t ticks_after = 0;
  Bytes font;
  machine.Run([&] {
    InstallTickHandler(TickHook);
    SetVideoMode(kModeGraphics);
    LoadRomFont();
    font.assign(RomFont, RomFont + 256 * 8);
    DelayMs(30);
    TickCount = 5000;  // TypeText keeps its own time from each reset
    TypedText = std::string(kLength, kFullBlock);
    TypeText(kTypeX, kTypeY);
    ended = machine.Now();
    ticks_after = TickCount;
  });
  ASSERT_TRUE(GlyphIsAllInk(font, kFullBlock)) << "the font's full block has holes";
  for (int t = 1; t <= kLength; ++t) {
    EXPECT_EQ(before[t], t - 1) << "just before character " << t << " is due";
    EXPECT_EQ(after[t], t) << "just after character " << t << " is due";
  }
  EXPECT_EQ(ended, TickInstant(2 * kLength));
  EXPECT_EQ(ticks_after, 2);
}
}  // namespace
