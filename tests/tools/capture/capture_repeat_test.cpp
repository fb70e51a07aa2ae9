// The seed and Esc change only the scenes that read them: the fire and the
// wireframe. Everything before them is captured the same.
#include <gtest/gtest.h>

#include "tests/tools/capture/capture_runner.h"
#include "tests/tools/capture/picture_expectations.h"
#include "tests/tools/capture/reference_show.h"

namespace {
constexpr TimeUnits kUnitsPerThousandth = kUnitsPerSecond / 1000;
constexpr const char* kBackdrop = "gfxdata\\backdrop.pcx";

struct Capture {
  CaptureRun run;
  std::vector<std::string> before;  // a shot at every whole second before the scene
  std::string in_scene;             // a shot at a chosen instant of the scene
  std::string in_scene_file;
  std::string end;  // the end shot
};

// Captures with `options`, shooting every whole second before `scene`, the
// instant `in_scene` (in thousandths) and the end.
Capture CaptureAround(const ScratchDirectory& scratch, const std::string& name, TimeUnits scene,
                      long long in_scene, std::vector<std::string> options) {
  std::vector<std::string> files;
  for (long long s = 0; s * kUnitsPerSecond < scene; ++s) {
    files.push_back(scratch.File(name + "-" + std::to_string(s) + ".png"));
    options.insert(options.end(), {"--shot", std::to_string(s) + ":" + files.back()});
  }
  Capture capture;
  capture.in_scene_file = scratch.File(name + "-scene.png");
  const std::string end = scratch.File(name + "-end.png");
  options.insert(options.end(), {"--shot", SecondsText(in_scene) + ":" + capture.in_scene_file,
                                 "--shot", "end:" + end});
  capture.run = RunCapture(options);
  for (const std::string& file : files)
    capture.before.push_back(ReadWholeFile(file));
  capture.in_scene = ReadWholeFile(capture.in_scene_file);
  capture.end = ReadWholeFile(end);
  return capture;
}

// Both ran to the end and agree before the scene and at the end.
void ExpectSameOutsideTheScene(const Capture& a, const Capture& b) {
  EXPECT_EQ(a.run.exit_code, 0) << a.run.err;
  EXPECT_EQ(b.run.exit_code, 0) << b.run.err;
  EXPECT_EQ(a.run.out, b.run.out);
  ASSERT_EQ(a.before.size(), b.before.size());
  for (size_t s = 0; s < a.before.size(); ++s) {
    EXPECT_FALSE(a.before[s].empty()) << "shot at " << s << " s";
    EXPECT_TRUE(a.before[s] == b.before[s]) << "the shot at " << s << " s differs";
  }
  EXPECT_FALSE(a.end.empty());
  EXPECT_TRUE(a.end == b.end) << "the end shot differs";
}

TEST(CaptureRepeat, TheSeedChangesTheFireAndNothingBeforeIt) {
  // The fire scene begins by loading the backdrop a second time; the copy
  // after the prompt screen's is its first pass, burning the random heat.
  const ReferenceShow plain = PlayReferenceShow();
  const TimeUnits fire = plain.OpenedAt(kBackdrop, 1);
  ASSERT_GT(fire, 0) << "the show has a fire scene";
  TimeUnits first_pass = -1;
  for (TimeUnits copy : plain.screen_copies) {
    if (copy > fire) {
      first_pass = copy;
      break;
    }
  }
  ASSERT_GT(first_pass, 0);
  const long long in_fire = (first_pass + kRefreshPeriod / 2) / kUnitsPerThousandth;

  const ScratchDirectory scratch;
  const Capture noon = CaptureAround(scratch, "noon", fire, in_fire, {});
  const uint32_t seeds[] = {0, 8639999};
  std::vector<Capture> seeded;
  for (uint32_t seed : seeds) {
    SCOPED_TRACE(seed);
    seeded.push_back(CaptureAround(scratch, "seed" + std::to_string(seed), fire, in_fire,
                                   {"--seed", std::to_string(seed)}));
    ExpectSameOutsideTheScene(noon, seeded.back());
    EXPECT_FALSE(seeded.back().in_scene == noon.in_scene) << "the fire burns the same";
  }
  EXPECT_FALSE(seeded[0].in_scene == seeded[1].in_scene) << "the fire burns the same";

  // The seed is the time of day the show reads: the same fire as the show's
  // own with that time of day.
  ReferenceSettings settings;
  settings.probe_times = {in_fire * kUnitsPerThousandth};
  settings.seed = seeds[0];
  const ReferenceShow zero = PlayReferenceShow(settings);
  ASSERT_TRUE(zero.at[0]);
  ExpectIndexedPicture(ReadPng(seeded[0].in_scene_file), zero.at[0]->video_memory, zero.at[0]->dac);
}

TEST(CaptureRepeat, EscAtTheWireframeCutsItToItsFirstFrameAndChangesNothingElse) {
  // The wireframe's frames are the screen copies from the backdrop's first
  // load up to the first slide's.
  const ReferenceShow plain = PlayReferenceShow();
  const TimeUnits scene = plain.OpenedAt(kBackdrop, 0);
  const TimeUnits slides = plain.OpenedAt("gfxdata\\slide1.pcx", 0);
  ASSERT_GT(scene, 0);
  ASSERT_GT(slides, scene);
  TimeUnits last_frame = -1;
  for (TimeUnits copy : plain.screen_copies) {
    if (copy >= scene && copy < slides) last_frame = copy;
  }
  ASSERT_GT(last_frame, scene) << "the wireframe draws more than one frame";

  // Esc goes down a moment before the first frame and is still down after it.
  const long long esc = scene / kUnitsPerThousandth;
  const long long one_second_in = esc + 1000;
  ReferenceSettings settings;
  settings.probe_times = {one_second_in * kUnitsPerThousandth};
  settings.esc_at = esc * kUnitsPerThousandth;
  const ReferenceShow cut = PlayReferenceShow(settings);
  // The show is shorter by the scene less its first frame; later waits on the
  // tick clock may add or take up to one tick.
  const TimeUnits shortened = plain.end - cut.end;
  EXPECT_LE(std::abs(shortened - (last_frame - scene)), kTickPeriod)
      << UnitsToSeconds(shortened) << " s instead of " << UnitsToSeconds(last_frame - scene);

  const ScratchDirectory scratch;
  const Capture without = CaptureAround(scratch, "plain", scene, one_second_in, {});
  const Capture with =
      CaptureAround(scratch, "esc", scene, one_second_in, {"--esc-at", SecondsText(esc)});
  ExpectSameOutsideTheScene(without, with);
  EXPECT_FALSE(with.in_scene == without.in_scene) << "the wireframe still turns a second later";
  ASSERT_TRUE(cut.at[0]);
  ExpectIndexedPicture(ReadPng(with.in_scene_file), cut.at[0]->video_memory, cut.at[0]->dac);
}
}  // namespace
