// The mock prompt, played on the virtual machine over a picture as the
// slideshow would leave it: what is typed where, the message layer, the
// flashing, and what the scene hands on to the fire.
#include "effects/prompt_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/timer.h"
#include "platform/virtual/machine.h"
#include "clock/tick_clock.h"
#include "vga/palette.h"
#include "vga/rom_font_text.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
using Screen = std::vector<uint8_t>;
using Dac = std::array<uint8_t, kPaletteBytes>;

// The lines as the scene must type them, in code page 437 bytes.
constexpr std::string_view kCtrlC = "C:\\^C";
constexpr std::string_view kPrompt = "C:\\";
constexpr std::string_view kFirst =
    "\x84"
    "hh vafan,liket h"
    "\x84"
    "r";
constexpr std::string_view kSecond =
    "det h"
    "\x84"
    "r var det j"
    "\x84"
    "vligaste jag sett p"
    "\x86"
    " l"
    "\x84"
    "nge";
constexpr std::string_view kThird =
    "det "
    "\x84"
    "r ingen som bryr sig om jag skippar skiten h"
    "\x84"
    "r va?";
constexpr std::string_view kMessage = "LIKET PROTECTION ENABLED";
static_assert(kFirst.size() == 19 && kSecond.size() == 44 && kThird.size() == 55);
constexpr uint8_t kRed[3] = {63, 0, 0};

// The last slide and the splash copy: no index above 200, so neither the
// text colours nor the shifted message colours are in them.
uint8_t SlidePixel(int x, int y) {
  return static_cast<uint8_t>((x + 2 * y) % 200 + 1);
}
uint8_t SplashPixel(int x, int y) {
  return static_cast<uint8_t>((3 * x + y) % 150 + 20);
}
// A DAC of the test's own; entry 254 is not red.
uint8_t Component(int entry, int c) {
  const int values[3] = {entry >> 2, (entry * 5) & 63, 63 - (entry >> 2)};
  return static_cast<uint8_t>(values[c]);
}

Screen Picture(uint8_t (*pixel)(int, int)) {
  Screen screen(kScreenBytes);
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      screen[PixelOffset(x, y)] = pixel(x, y);
  return screen;
}

Dac DacOf(const DisplayState& state) {
  Dac dac;
  std::copy(&state.dac[0][0], &state.dac[0][0] + kPaletteBytes, dac.begin());
  return dac;
}

struct Copy {
  TimeUnits time;
  Screen screen;
  Dac dac;
};
struct Refresh {
  size_t copies_before;  // how many copies into the screen came before it
  Screen screen;
};

struct PromptRun {
  int code = -1;
  std::vector<uint8_t> font;
  Screen slide, splash, trail;
  Dac dac_before{};
  std::vector<Copy> copies;
  std::vector<Refresh> flash_refreshes;       // from the first copy to the dissolve's first
  std::set<uint8_t> entry_254_before_copies;  // red components seen before any copy
  Screen screen, work, trail_after, picture, spare;
  Dac dac_after{};
  uint16_t ticks_after = 0;
};

const PromptRun& Played() {
  static PromptRun run;
  if (run.code != -1) return run;
  run.slide = Picture(SlidePixel);
  run.splash = Picture(SplashPixel);
  run.trail.resize(kScreenBytes);
  for (int i = 0; i < kScreenBytes; ++i)
    run.trail[i] = static_cast<uint8_t>(i / 7);
  VirtualMachine machine;
  machine.OnScreenCopy([&](const DisplayFrame& frame) {
    const uint8_t* memory = frame.state.video_memory;
    run.copies.push_back({frame.time, Screen(memory, memory + kScreenBytes), DacOf(frame.state)});
  });
  machine.OnRefresh([&](const DisplayFrame& frame) {
    const size_t copies = run.copies.size();
    if (copies == 0) run.entry_254_before_copies.insert(frame.state.dac[254][0]);
    if (copies >= 1 && copies <= 10) {
      const uint8_t* memory = frame.state.video_memory;
      run.flash_refreshes.push_back({copies, Screen(memory, memory + kScreenBytes)});
    }
  });
  run.code = machine.Run([&] {
    InstallTickHandler(TickHook);
    SetVideoMode(kModeGraphics);
    LoadRomFont();
    ObtainScreenBuffers();
    run.font.assign(RomFont, RomFont + 256 * 8);
    std::copy(run.slide.begin(), run.slide.end(), VgaScreen);
    std::copy(run.splash.begin(), run.splash.end(), SpareBuffer);
    std::copy(run.trail.begin(), run.trail.end(), TrailBuffer);
    // The slideshow leaves the last slide as loaded in PictureBuffer.
    std::copy(run.splash.rbegin(), run.splash.rend(), PictureBuffer);
    for (int i = 0; i < kPaletteEntries; ++i) {
      SetDacEntry(static_cast<uint8_t>(i), Component(i, 0), Component(i, 1), Component(i, 2));
      for (int c = 0; c < 3; ++c)
        run.dac_before[3 * i + c] = Component(i, c);
    }
    RunPromptScene();
    run.ticks_after = TickCount;
    run.screen.assign(VgaScreen, VgaScreen + kScreenBytes);
    run.work.assign(WorkBuffer, WorkBuffer + kScreenBytes);
    run.trail_after.assign(TrailBuffer, TrailBuffer + kScreenBytes);
    run.picture.assign(PictureBuffer, PictureBuffer + kScreenBytes);
    run.spare.assign(SpareBuffer, SpareBuffer + kScreenBytes);
    ReleaseScreenBuffers();
  });
  run.dac_after = DacOf(machine.Display());
  return run;
}

// Draws `text` from the font with the leftmost column of its first character
// at `column`, 8 columns a character, bit 7 of a glyph row on the left.
// Column 0 and columns from 320 on are never drawn.
void Ink(Screen& screen, const std::vector<uint8_t>& font, int column, int y, uint8_t colour,
         std::string_view text) {
  for (size_t n = 0; n < text.size(); ++n) {
    const uint8_t* glyph = font.data() + 8 * static_cast<uint8_t>(text[n]);
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const int px = column + 8 * static_cast<int>(n) + c;
        if ((glyph[r] >> (7 - c) & 1) && px > 0 && px < kScreenWidth)
          screen[PixelOffset(px, y + r)] = colour;
      }
    }
  }
}

struct Placed {
  int y, column;
  std::string_view text;
};

// The prompt screen: the prompts from x 1 (column 2), the typing from x 24
// (column 25), a wrapped line going on at column 1 ten rows lower.
std::vector<Placed> PromptLayout() {
  std::vector<Placed> layout;
  for (int y = 0; y <= 60; y += 10)
    layout.push_back({y, 2, kCtrlC});
  layout.push_back({70, 2, kPrompt});
  layout.push_back({70, 25, kFirst});
  layout.push_back({90, 2, kPrompt});
  layout.push_back({90, 25, kSecond.substr(0, 37)});
  layout.push_back({100, 1, kSecond.substr(37)});
  layout.push_back({110, 2, kPrompt});
  layout.push_back({110, 25, kThird.substr(0, 37)});
  layout.push_back({120, 1, kThird.substr(37)});
  return layout;
}

Screen PromptScreen(const PromptRun& run) {
  Screen screen = run.slide;
  for (const Placed& p : PromptLayout())
    Ink(screen, run.font, p.column, p.y, 255, p.text);
  return screen;
}

Screen MessageLayer(const PromptRun& run) {
  Screen layer(kScreenBytes, 0);
  for (int y : {90, 100, 110})
    Ink(layer, run.font, 51, y, 254, kMessage);
  return layer;
}

Screen Shifted(Screen screen, int shift) {
  for (uint8_t& b : screen)
    b = static_cast<uint8_t>(b - shift);
  return screen;
}

TEST(PromptScene, TypesEveryLineInItsPlaceOverTheLastSlide) {
  const PromptRun& run = Played();
  ASSERT_EQ(run.code, 0);
  ASSERT_EQ(run.copies.size(), 10u + 241u);  // the flashes, then the dissolve
  // The font must tell the Swedish letters from a plain "a", or the layout
  // could not show which bytes were typed.
  auto glyph = [&](uint8_t c) {
    return std::vector<uint8_t>(run.font.begin() + 8 * c, run.font.begin() + 8 * c + 8);
  };
  ASSERT_NE(glyph(0x84), glyph('a'));
  ASSERT_NE(glyph(0x86), glyph('a'));
  ASSERT_NE(glyph(0x84), glyph(0x86));
  const Screen prompt = PromptScreen(run);
  ASSERT_NE(prompt, run.slide);
  // The first flash shows the snapshot of the screen as typed.
  EXPECT_EQ(run.copies[0].screen, prompt);
  // The dissolve's interlude is the same snapshot, without the message.
  EXPECT_EQ(run.copies[10 + 200].screen, prompt);
  // The wrapped lines go on at column 1: columns 1..8 of rows 100 and 120
  // hold the 38th characters, in the text colour.
  for (int y : {100, 120}) {
    int ink = 0;
    for (int r = y; r < y + 8; ++r)
      for (int x = 1; x <= 8; ++x)
        ink += run.copies[0].screen[PixelOffset(x, r)] == 255;
    EXPECT_GT(ink, 0) << "row " << y;
  }
}

TEST(PromptScene, TheMessageLayerIsRedGlyphsOnAFieldOfZero) {
  const PromptRun& run = Played();
  ASSERT_EQ(run.copies.size(), 251u);
  const Screen layer = MessageLayer(run);
  ASSERT_GT(std::count(layer.begin(), layer.end(), 254), 0);
  EXPECT_EQ(run.copies[1].screen, layer);
  EXPECT_EQ(run.picture, layer);
  // Entry 254 turns red before the first flash, and nothing else changes.
  EXPECT_EQ(run.entry_254_before_copies, std::set<uint8_t>{Component(254, 0)});
  Dac expected = run.dac_before;
  std::copy(kRed, kRed + 3, expected.begin() + 3 * 254);
  EXPECT_EQ(run.copies[0].dac, expected);
  EXPECT_EQ(run.dac_after, expected);
}

TEST(PromptScene, FlashesThePromptFor100MsAndTheMessageFor200MsFiveTimes) {
  const PromptRun& run = Played();
  ASSERT_EQ(run.copies.size(), 251u);
  const Screen prompt = PromptScreen(run);
  const Screen layer = MessageLayer(run);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(run.copies[k].screen, k % 2 == 0 ? prompt : layer) << "copy " << k;
    // Each copy into the screen takes one refresh period, then the delay.
    const TimeUnits held = run.copies[k + 1].time - run.copies[k].time;
    EXPECT_EQ(held, kRefreshPeriod + (k % 2 == 0 ? 100 : 200) * kUnitsPerMillisecond)
        << "copy " << k;
  }
  // At the display's refreshes: 100 ms and one copy's time is 8 or 9
  // refreshes, 200 ms and one copy's time 15 or 16.
  std::vector<int> seen(10, 0);
  for (const Refresh& r : run.flash_refreshes) {
    ASSERT_EQ(r.screen, run.copies[r.copies_before - 1].screen);
    ++seen[r.copies_before - 1];
  }
  for (int k = 0; k < 10; ++k) {
    if (k % 2 == 0)
      EXPECT_TRUE(seen[k] == 8 || seen[k] == 9) << "prompt " << k << ": " << seen[k];
    else
      EXPECT_TRUE(seen[k] == 15 || seen[k] == 16) << "message " << k << ": " << seen[k];
  }
}

TEST(PromptScene, EndsWithTheShiftedMessageAndTheLastLineTyped) {
  const PromptRun& run = Played();
  ASSERT_EQ(run.code, 0);
  const Screen shifted = Shifted(MessageLayer(run), 40);
  Screen expected = shifted;
  Ink(expected, run.font, 2, 190, 255, kPrompt);
  Ink(expected, run.font, 25, 190, 255, "vafaan?");
  EXPECT_EQ(run.screen, expected);
  EXPECT_EQ(std::set<uint8_t>(run.screen.begin(), run.screen.end()),
            (std::set<uint8_t>{214, 216, 255}));
  EXPECT_EQ(run.screen[PixelOffset(0, 0)], 216);
  EXPECT_EQ(run.work, shifted);
  EXPECT_EQ(run.trail_after, run.trail);
  // The last character typed leaves the tick count at its reset plus 2, where
  // the fire's limits start counting.
  EXPECT_EQ(run.ticks_after, 2);
}

TEST(PromptScene, TheSnapshotGetsTheWholeLastLineOnePixelRightOfTheTypedOne) {
  const PromptRun& run = Played();
  ASSERT_EQ(run.code, 0);
  Screen expected = PromptScreen(run);
  Ink(expected, run.font, 2, 190, 255, "C:\\vafaan?");
  EXPECT_EQ(run.spare, expected);
  EXPECT_EQ(std::count(run.spare.begin(), run.spare.end(), 254), 0) << "no message in it";
  // Screen columns 26..80 hold only "vafaan?"; the snapshot holds the same
  // ink one column to the right.
  int ink = 0;
  for (int y = 190; y < 198; ++y) {
    for (int x = 26; x <= 80; ++x) {
      const bool typed = run.screen[PixelOffset(x, y)] == 255;
      EXPECT_EQ(typed, run.spare[PixelOffset(x + 1, y)] == 255) << x << ", " << y;
      ink += typed;
    }
  }
  EXPECT_GT(ink, 0);
}
}  // namespace
