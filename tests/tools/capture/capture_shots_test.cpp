// Shots: the display at an instant, or at the end of the graphics, as PNG
// files that hold exactly what the machine's display held.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>

#include "platform/pc/display_render.h"
#include "platform/pc/text_screen.h"
#include "tests/tools/capture/capture_runner.h"
#include "tests/tools/capture/picture_expectations.h"
#include "tests/tools/capture/png_reading.h"
#include "tests/tools/capture/reference_show.h"
#include "vga/pcx_loader.h"

namespace {
// Turns the milliseconds used on the command line into the units of the reference show's clock, so
// both can be given the same instant.
constexpr TimeUnits kUnitsPerThousandth = kUnitsPerSecond / 1000;

TEST(CaptureShots, ABannerShotIsTheTextScreenAsTheMonitorShowsIt) {
  // 1.153 s and 1.154 s straddle the second banner line (tick 21, 1.1534 s),
  // so the shot's instant is taken to the millisecond.
  const long long thousandths[] = {500, 1153, 1154, 3000, 7500};
  // The index ties the lists together: thousandths[i], times[i] and show.at[i] are one instant,
  // and its file is named after the milliseconds, such as 1153.png.
  std::vector<TimeUnits> times;
  for (long long t : thousandths)
    times.push_back(t * kUnitsPerThousandth);
  ReferenceSettings settings;
  settings.probe_times = times;
  const ReferenceShow show = PlayReferenceShow(settings);

  const ScratchDirectory scratch;
  std::vector<std::string> arguments;
  for (long long t : thousandths)
    arguments.insert(arguments.end(),
                     {"--shot", SecondsText(t) + ":" + scratch.File(std::to_string(t) + ".png")});
  const CaptureRun run = RunCapture(arguments);
  ASSERT_EQ(run.exit_code, 0) << run.err;

  for (size_t i = 0; i < times.size(); ++i) {
    SCOPED_TRACE("shot at " + SecondsText(thousandths[i]) + " s");
    // A probe the show did not reach holds nothing, so this must stop the test before the
    // dereferences below.
    ASSERT_TRUE(show.at[i]);
    ASSERT_EQ(show.at[i]->mode, kModeText);
    EXPECT_NE(TextScreenRow(show.at[i]->text, 0), "") << "the banner has begun";
    const RgbImage expected = RenderDisplay(*show.at[i]);
    const PngPicture png = ReadPng(scratch.File(std::to_string(thousandths[i]) + ".png"));
    ASSERT_TRUE(png.read);
    EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(png.bit_depth, 8);
    ASSERT_EQ(png.width, kTextPixelWidth);
    ASSERT_EQ(png.height, kTextPixelHeight);
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not every byte of
    // two pictures.
    EXPECT_TRUE(png.pixels == expected.pixels) << "the text screen differs";
  }
  // Entries 1 and 2 are the shots at 1.153 s and 1.154 s: the second row is still empty in one and
  // written in the other. Without this difference the pixel checks above would not show that a
  // shot is exact to the millisecond. Changing the order of the times breaks these indexes.
  EXPECT_EQ(TextScreenRow(show.at[1]->text, 1), "");
  EXPECT_NE(TextScreenRow(show.at[2]->text, 1), "");
}

TEST(CaptureShots, AShotDuringTheOpenersHoldIsTheOpenerPictureExactly) {
  // The same instant as the "9:" given to the capture below; the two must be changed together.
  const TimeUnits hold = 9 * kUnitsPerSecond;
  ReferenceSettings settings;
  settings.probe_times = {hold};
  const ReferenceShow show = PlayReferenceShow(settings);
  // The machine is deterministic: the opener is always on view at 9 s.
  ASSERT_TRUE(show.at[0]) << "the show has ended before 9 s";
  ASSERT_EQ(show.at[0]->mode, kModeGraphics) << "the show is not in graphics mode at 9 s";

  // The picture as the loader itself decodes it, and its palette as the DAC takes it.
  static uint8_t opener[kScreenBytes];
  uint8_t dac[kDacEntries][3];
  VirtualMachine loader;
  // LoadPcx runs inside a machine of its own, and leaves the colours in the global PcxPalette,
  // which is why the palette is read only after this call.
  ASSERT_EQ(loader.Run([&] { LoadPcx("gfxdata\\opener.pcx", opener); }), 0);
  for (int i = 0; i < kDacEntries; ++i) {
    // The DAC takes six bits a component, so the file's 0 to 255 becomes 0 to 63; 252 and 255 both
    // give 63.
    for (int c = 0; c < 3; ++c)
      dac[i][c] = PcxPalette[i * 3 + c] / 4;
  }

  const ScratchDirectory scratch;
  const CaptureRun run = RunCapture({"--shot", "9:" + scratch.File("opener.png")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ExpectIndexedPicture(ReadPng(scratch.File("opener.png")), opener, dac);
}

// Checks the end shot twice: against the last graphics display of a reference show, and against
// the backdrop file, which does not depend on that show having drawn the right screen.
TEST(CaptureShots, TheEndShotIsTheCreditsScreenTheShowLeavesGraphicsWith) {
  const ReferenceShow show = PlayReferenceShow();
  ASSERT_EQ(show.exit_code, 0);
  ASSERT_TRUE(show.last_graphics) << "the show returns from graphics to text mode";

  const ScratchDirectory scratch;
  const CaptureRun run = RunCapture({"--shot", "end:" + scratch.File("end.png")});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const PngPicture end = ReadPng(scratch.File("end.png"));
  ExpectIndexedPicture(end, show.last_graphics->video_memory, show.last_graphics->dac);

  // The credits: the backdrop in its own colours, with the credits text
  // written over its lower rows.
  static uint8_t backdrop[kScreenBytes];
  VirtualMachine loader;
  ASSERT_EQ(loader.Run([&] { LoadPcx("gfxdata\\backdrop.pcx", backdrop); }), 0);
  // The palette and pixels are indexed directly from here on, so a PNG that was not read must end
  // the test first.
  ASSERT_TRUE(end.read);
  for (int i = 0; i < kDacEntries; ++i) {
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(end.palette[i][c], ExpandDacComponent(PcxPalette[i * 3 + c] / 4)) << i;
  }
  // The first row the text may touch. Rows 0 to 139 must equal the backdrop byte for byte, while
  // below them a single differing pixel is enough, so the wording of the credits can change but
  // not rise above this row.
  constexpr int kTextTop = 140;
  EXPECT_TRUE(std::equal(backdrop, backdrop + kTextTop * kScreenWidth, end.pixels.begin()))
      << "the backdrop above the credits text";
  EXPECT_FALSE(std::equal(backdrop + kTextTop * kScreenWidth, backdrop + kScreenBytes,
                          end.pixels.begin() + kTextTop * kScreenWidth))
      << "the credits text is written";
}

TEST(CaptureShots, AShotPastTheEndIsRefusedBeforeTheShowIsPlayedAndNothingIsWritten) {
  const ReferenceShow show = PlayReferenceShow();
  // The division rounds down, so the result is never later than the real end: an end at 12.3456 s
  // gives 12345, which is still reached, and 12346 is the first millisecond past it.
  const long long show_end = show.end / kUnitsPerThousandth;
  const ScratchDirectory scratch;
  const std::string last = scratch.File("last.png"), early = scratch.File("early.png");
  // The show's end as the message gives it is a time the show still reaches.
  const CaptureRun at_end = RunCapture({"--quiet", "--shot", SecondsText(show_end) + ":" + last});
  EXPECT_EQ(at_end.exit_code, 0) << at_end.err;
  EXPECT_TRUE(std::filesystem::exists(last));

  // One millisecond past the end tests the exact limit, and a full second past it a plainly late
  // time.
  for (const long long late_at : {show_end + 1, show_end + 1000}) {
    SCOPED_TRACE(late_at);
    const std::string late = scratch.File("late.png");
    // The shot at 2 s is valid by itself and comes first, so its missing file below shows that one
    // late shot refuses the whole command.
    const CaptureRun run =
        RunCapture({"--shot", "2:" + early, "--shot", SecondsText(late_at) + ":" + late});
    EXPECT_EQ(run.exit_code, kRefusedExitCode);
    EXPECT_EQ(run.out, "") << "the show was not played";
    const std::vector<std::string> errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_NE(errors[0].find("the show ends at " + SecondsText(show_end) + " s"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(SecondsText(late_at)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(late), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nothing was written"), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(late));
    EXPECT_FALSE(std::filesystem::exists(early));
  }
}
}  // namespace
