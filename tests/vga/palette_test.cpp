// Palette control: the file's 8-bit components in the 6-bit DAC, single
// entries, the capture and the 75-step fade as the display shows it.
#include "vga/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/pc/machine_timing.h"
#include "platform/timer.h"
#include "platform/virtual/machine.h"
#include "clock/tick_clock.h"
#include "vga/pcx_loader.h"
#include "vga/screen_buffer.h"
#include "vga/video_mode.h"

namespace {
using Palette = std::vector<uint8_t>;

// Flattens the DAC into a copy in which component c of entry e is at 3 * e + c, the layout the
// tests use for every palette.
Palette DacOf(const DisplayState& display) {
  return Palette(&display.dac[0][0], &display.dac[0][0] + kPaletteBytes);
}

TEST(ShowPcxPalette, DividesEachStoredComponentBy4) {
  struct Case {
    uint8_t stored;
    uint8_t shown;
  };
  // The division drops the remainder: 252 and 255 both become 63, while 251 becomes 62.
  const Case cases[] = {{255, 63}, {252, 63}, {251, 62}, {128, 32}, {4, 1}, {3, 0}, {0, 0}};
  // Each value in each of the three components, in entries spread over the DAC.
  Palette stored(kPaletteBytes, 0);
  // Entries no case touches stay 0 in both palettes, so a value written to the wrong place shows
  // as a difference.
  Palette expected(kPaletteBytes, 0);
  int entry = 1;
  for (const Case& c : cases) {
    for (int component = 0; component < 3; ++component) {
      stored[3 * entry + component] = c.stored;
      expected[3 * entry + component] = c.shown;
      // Seven values in three components fill 21 entries, from 1 up to 1 + 20 * 11 = 221.
      entry += 11;
    }
  }
  // The very last byte is set too, so a loop that stops short of entry 255 fails.
  stored[kPaletteBytes - 1] = 255;
  expected[kPaletteBytes - 1] = 63;
  VirtualMachine machine;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    std::memcpy(PcxPalette, stored.data(), kPaletteBytes);
    ShowPcxPalette();
  });
  const Palette shown = DacOf(machine.Display());
  for (int i = 0; i < kPaletteBytes; ++i)
    EXPECT_EQ(shown[i], expected[i])
        << "entry " << i / 3 << " component " << i % 3 << ", stored " << int{stored[i]};
}

TEST(SetDacEntry, WritesOneEntryUnscaled) {
  VirtualMachine machine;
  Palette before;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    // Taken after the mode is set, so the two calls below are the only changes since. Comparing
    // the whole DAC then proves that no other entry moved.
    before = DacOf(machine.Display());
    SetDacEntry(254, 255, 0, 0);
    SetDacEntry(3, 10, 20, 30);
  });
  Palette expected = before;
  expected[3 * 254] = 63;  // the DAC keeps the low 6 bits of 255
  expected[3 * 254 + 1] = 0;
  expected[3 * 254 + 2] = 0;
  expected[3 * 3] = 10;
  expected[3 * 3 + 1] = 20;
  expected[3 * 3 + 2] = 30;
  EXPECT_EQ(DacOf(machine.Display()), expected);
}

// The DAC is filled through ShowPcxPalette, so the captured values are the stored ones divided by
// 4, not the 8-bit originals.
TEST(CapturePalette, ReadsTheDacIntoBothPalettes) {
  Palette stored(kPaletteBytes);
  for (int i = 0; i < kPaletteBytes; ++i)
    stored[i] = static_cast<uint8_t>(i * 37 + i / 3);
  VirtualMachine machine;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    std::memcpy(PcxPalette, stored.data(), kPaletteBytes);
    ShowPcxPalette();
    CapturePalette();
  });
  for (int i = 0; i < kPaletteBytes; ++i) {
    EXPECT_EQ(SavedPalette[i], stored[i] / 4) << "byte " << i;
    EXPECT_EQ(FadePalette[i], stored[i] / 4) << "byte " << i;
  }
}

// Plays a fade on the virtual machine and looks at the DAC in the middle of
// each of its 75 steps of 60 ms, and once more after it.
struct FadeRecord {
  // Filled by the probes in order of time. With a second fade, its steps follow at index 75.
  std::vector<Palette> mid_step;  // [0] is step 1
  TimeUnits started = -1;
  TimeUnits took = -1;
  TimeUnits second_took = -1;
  // Both are copied after the first fade and before any second one.
  Palette saved_after, fade_after;
};

constexpr int kSteps = 75;
// 75 steps of 60 ms make a fade of 4.5 seconds.
constexpr TimeUnits kStep = 60 * kUnitsPerMillisecond;

// `colours` are 6-bit DAC contents to capture; `second_fade` plays another
// fade right after the first, over a DAC set all to white, without a capture.
FadeRecord PlayFade(const Palette& colours, bool second_fade) {
  FadeRecord record;
  VirtualMachine machine;
  const int fades = second_fade ? 2 : 1;
  for (int fade = 0; fade < fades; ++fade) {
    // The second fade's probes are placed as if it began the moment the first ended, so nothing
    // between the two may take time.
    const TimeUnits start = fade * kSteps * kStep;
    for (int step = 1; step <= kSteps; ++step) {
      // Half a step in, at 30 ms, 90 ms and so on, the colours of that step are already set and
      // the next change is still 30 ms away. All probes are placed before the run begins.
      machine.ProbeAt(start + (step - 1) * kStep + kStep / 2, [&](const DisplayFrame& frame) {
        record.mid_step.push_back(DacOf(frame.state));
      });
    }
  }
  machine.Run([&] {
    InstallTickHandler(TickHook);
    SetVideoMode(kModeGraphics);
    for (int i = 0; i < kPaletteEntries; ++i)
      SetDacEntry(static_cast<uint8_t>(i), colours[3 * i], colours[3 * i + 1], colours[3 * i + 2]);
    // Must come after the entries are set, because the capture is what gives the fade its starting
    // colours.
    CapturePalette();
    record.started = machine.Now();
    FadeToBlack();
    record.took = machine.Now() - record.started;
    record.saved_after.assign(SavedPalette, SavedPalette + kPaletteBytes);
    record.fade_after.assign(FadePalette, FadePalette + kPaletteBytes);
    // The DAC is made white but not captured, so what the second fade shows tells whether it
    // starts from the DAC or from the palette left in memory.
    if (second_fade) {
      for (int i = 0; i < kPaletteEntries; ++i)
        SetDacEntry(static_cast<uint8_t>(i), 63, 63, 63);
      const TimeUnits second_start = machine.Now();
      FadeToBlack();
      record.second_took = machine.Now() - second_start;
    }
  });
  return record;
}

TEST(FadeToBlack, EachComponentFallsOneUnitAStepOnItsOwn) {
  Palette colours(kPaletteBytes);
  for (int i = 0; i < kPaletteBytes; ++i)
    colours[i] = static_cast<uint8_t>((i * 13 + i / 7) % 64);
  // One entry with a component of 10 between a darker and a brighter one.
  colours[3 * 200] = 40;
  // With 40, 10 and 63 in one entry, the components reach black at different steps. A fade that
  // scaled them together, or stopped at the first zero, would differ.
  colours[3 * 200 + 1] = 10;
  colours[3 * 200 + 2] = 63;
  const FadeRecord record = PlayFade(colours, false);
  // If setting up the colours took any time, every probe would look at the wrong moment.
  ASSERT_EQ(record.started, 0) << "the probes assume the fade starts at time 0";
  ASSERT_EQ(record.mid_step.size(), static_cast<size_t>(kSteps));
  for (int step = 1; step <= kSteps; ++step) {
    Palette expected(kPaletteBytes);
    // The subtraction is done in int, so it can go below 0 before max brings it back: 10 is 1
    // after 9 steps, 0 after 10 and still 0 after 11.
    for (int i = 0; i < kPaletteBytes; ++i)
      expected[i] = static_cast<uint8_t>(std::max(0, colours[i] - step));
    EXPECT_EQ(record.mid_step[step - 1], expected) << "step " << step;
  }
  struct Sample {
    int step;
    std::array<uint8_t, 3> entry200;
  };
  // Worked values for entry 200, independent of the formula above. At step 40 the first component
  // has just reached 0 and the third is at 63 - 40 = 23.
  const Sample samples[] = {{9, {31, 1, 54}}, {10, {30, 0, 53}}, {11, {29, 0, 52}},
                            {40, {0, 0, 23}}, {63, {0, 0, 0}},   {75, {0, 0, 0}}};
  for (const Sample& s : samples) {
    const Palette& dac = record.mid_step[s.step - 1];
    // Entry 200 starts at byte 600.
    EXPECT_EQ((std::array<uint8_t, 3>{dac[600], dac[601], dac[602]}), s.entry200)
        << "step " << s.step;
  }
  EXPECT_EQ(record.took, kSteps * kStep);
  // The fade works on FadePalette alone: the saved colours remain, while the working copy ends all
  // zero.
  EXPECT_EQ(record.saved_after, colours) << "the saved palette changed";
  EXPECT_EQ(record.fade_after, Palette(kPaletteBytes, 0));
}

// The length of a fade must not depend on its colours, so one that is black from the start still
// takes the full 4.5 seconds.
TEST(FadeToBlack, TakesAll75StepsEvenWhenThereIsNothingToFade) {
  Palette colourful(kPaletteBytes);
  for (int i = 0; i < kPaletteBytes; ++i)
    colourful[i] = static_cast<uint8_t>(63 - i % 64);
  struct Case {
    const char* what;
    Palette colours;
    bool second_fade;
    // 0 when every step must be black. kSteps is the index of the second fade's first probe, which
    // skips the first fade, where colours are still visible.
    size_t black_from;  // the first probe that must see a black DAC
  };
  // In the second case the first fade leaves FadePalette at zero, so the second turns the white
  // DAC black from its first step.
  const Case cases[] = {
      {"an already black palette", Palette(kPaletteBytes, 0), false, 0},
      {"a second fade with no new capture, over a white DAC", colourful, true, kSteps},
  };
  for (const Case& c : cases) {
    const FadeRecord record = PlayFade(c.colours, c.second_fade);
    ASSERT_EQ(record.started, 0) << c.what;
    // Checked before the loop, which would otherwise pass without testing anything if no probe had
    // run.
    ASSERT_EQ(record.mid_step.size(), static_cast<size_t>(kSteps * (c.second_fade ? 2 : 1)));
    for (size_t probe = c.black_from; probe < record.mid_step.size(); ++probe)
      EXPECT_EQ(record.mid_step[probe], Palette(kPaletteBytes, 0)) << c.what << ", probe " << probe;
    EXPECT_EQ(record.took, kSteps * kStep) << c.what;
    if (c.second_fade) {
      EXPECT_EQ(record.second_took, kSteps * kStep) << c.what;
    }
  }
}
}  // namespace
