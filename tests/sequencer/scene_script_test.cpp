// The scene script, played whole on the virtual machine with the generated
// pictures: which picture goes where, the palette in force, the buffers'
// roles, the fixed durations, the final screen, and a missing picture.
#include "sequencer/scene_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"
#include "vga/palette.h"
#include "vga/pcx_loader.h"
#include "vga/rom_font_text.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"

namespace {
namespace fs = std::filesystem;
using Screen = std::vector<uint8_t>;
using Dac = std::array<uint8_t, kPaletteBytes>;

const std::vector<std::string> kLoads = {
    "gfxdata\\opener.pcx",  "gfxdata\\splash.pcx",  "gfxdata\\backdrop.pcx",
    "gfxdata\\slide1.pcx",  "gfxdata\\slide2.pcx",  "gfxdata\\slide3.pcx",
    "gfxdata\\slide4.pcx",  "gfxdata\\slide5.pcx",  "gfxdata\\slide6.pcx",
    "gfxdata\\slide7.pcx",  "gfxdata\\slide8.pcx",  "gfxdata\\backdrop.pcx",
    "gfxdata\\ending1.pcx", "gfxdata\\ending2.pcx", "gfxdata\\ending3.pcx",
    "gfxdata\\backdrop.pcx"};

struct Picture {
  Screen pixels;
  Dac shown;  // the palette as the DAC holds it after ShowPcxPalette
};

// Each picture as the loader itself decodes it.
const Picture& Decoded(const std::string& file) {
  static std::map<std::string, Picture> pictures;
  auto found = pictures.find(file);
  if (found != pictures.end()) return found->second;
  Picture picture;
  VirtualMachine machine;
  machine.Run([&] {
    SetVideoMode(kModeGraphics);
    ObtainScreenBuffers();
    LoadPcx(file, WorkBuffer);
    picture.pixels.assign(WorkBuffer, WorkBuffer + kScreenBytes);
    for (int i = 0; i < kPaletteBytes; ++i)
      picture.shown[i] = PcxPalette[i] / 4;
    ReleaseScreenBuffers();
  });
  return pictures[file] = picture;
}

Dac DacOf(const DisplayState& state) {
  Dac dac;
  std::copy(&state.dac[0][0], &state.dac[0][0] + kPaletteBytes, dac.begin());
  return dac;
}

// A dissolve's copies that the tests look at: the splash between its two
// phases, and the last step of the second phase.
constexpr size_t kInterludeCopy = 200;
constexpr size_t kLastDissolveCopy = 240;

// What is seen at one copy into the screen, with the buffers at that moment.
// Every copy keeps its time and DAC; the screen and the buffers are kept only
// for the copies the tests look at (the first after each load, and a
// dissolve's interlude and last step), since five screens a copy over the
// whole show would take gigabytes.
struct CopySeen {
  TimeUnits time;
  size_t loads;  // pictures opened so far
  Dac dac;
  Screen screen, work, trail, picture, spare;
};

bool KeepsBuffers(size_t copy_after_load) {
  return copy_after_load == 0 || copy_after_load == kInterludeCopy ||
         copy_after_load == kLastDissolveCopy;
}

struct ShowRecord {
  int code = -1;
  std::vector<std::string> loads;
  std::vector<TimeUnits> load_times;
  std::vector<CopySeen> copies;
  std::vector<std::pair<TimeUnits, Dac>> refresh_dacs;
  TimeUnits text_mode_at = -1;
  Screen final_screen;
  Dac final_dac;
};

Screen BufferCopy(const uint8_t* buffer) {
  return buffer ? Screen(buffer, buffer + kScreenBytes) : Screen();
}

const ShowRecord& WholeShow() {
  static ShowRecord record;
  static bool played = false;
  if (played) return record;
  played = true;
  VirtualMachine machine;
  size_t copy_after_load = 0;
  machine.OnScreenCopy([&](const DisplayFrame& frame) {
    const size_t loads = machine.OpenedFiles().size();
    copy_after_load =
        !record.copies.empty() && record.copies.back().loads == loads ? copy_after_load + 1 : 0;
    CopySeen seen{frame.time, loads, DacOf(frame.state), {}, {}, {}, {}, {}};
    if (KeepsBuffers(copy_after_load)) {
      seen.screen = BufferCopy(frame.state.video_memory);
      seen.work = BufferCopy(WorkBuffer);
      seen.trail = BufferCopy(TrailBuffer);
      seen.picture = BufferCopy(PictureBuffer);
      seen.spare = BufferCopy(SpareBuffer);
    }
    record.copies.push_back(std::move(seen));
  });
  machine.OnRefresh([&](const DisplayFrame& frame) {
    record.refresh_dacs.emplace_back(frame.time, DacOf(frame.state));
  });
  machine.OnModeChange([&](const DisplayFrame& frame) {
    if (frame.state.mode == kModeGraphics) {
      record.text_mode_at = frame.time;
      record.final_screen = BufferCopy(frame.state.video_memory);
      record.final_dac = DacOf(frame.state);
    }
  });
  record.code = machine.Run(RunProgram);
  record.loads = machine.OpenedFiles();
  record.load_times = machine.OpenedFileTimes();
  return record;
}

// The copies made while `loads` pictures had been opened.
std::vector<const CopySeen*> CopiesDuring(size_t loads) {
  std::vector<const CopySeen*> copies;
  for (const CopySeen& copy : WholeShow().copies) {
    if (copy.loads == loads) copies.push_back(&copy);
  }
  return copies;
}

Screen Shifted(const Screen& picture, int shift) {
  Screen shifted(picture);
  for (uint8_t& v : shifted)
    v = static_cast<uint8_t>(v - shift);
  return shifted;
}

const Dac kBlack = {};

TEST(SceneScript, LoadsEveryPictureInOrderAndEndsNormally) {
  const ShowRecord& show = WholeShow();
  EXPECT_EQ(show.code, 0);
  EXPECT_EQ(show.loads, kLoads);
}

TEST(SceneScript, TheFixedDurationsHoldExactly) {
  const ShowRecord& show = WholeShow();
  ASSERT_EQ(show.load_times.size(), kLoads.size());
  const TimeUnits ms = kUnitsPerMillisecond;
  const TimeUnits dissolve = 241 * kRefreshPeriod + 1400 * ms;  // 241 copies, 200 ms, 40 x 30 ms
  const TimeUnits fade = 75 * 60 * ms;
  auto between = [&](size_t from, size_t to) {
    return show.load_times[to] - show.load_times[from];
  };
  EXPECT_EQ(between(0, 1), kRefreshPeriod + 8000 * ms) << "the opener's copy and its hold";
  EXPECT_EQ(between(1, 2), dissolve) << "the splash";
  EXPECT_GE(between(2, 3), fade) << "the wireframe scene and the fade";
  for (size_t slide = 3; slide < 10; ++slide)
    EXPECT_EQ(between(slide, slide + 1), dissolve);
  EXPECT_GE(between(10, 11), dissolve) << "the last slide and the prompt";
  EXPECT_GE(between(11, 12), dissolve + fade) << "the fire and the fade";
  for (size_t ending = 12; ending < 15; ++ending) {
    EXPECT_EQ(between(ending, ending + 1), kRefreshPeriod + fade) << "a credits picture";
  }
  EXPECT_EQ(show.text_mode_at - show.load_times[15], kRefreshPeriod + 5000 * ms)
      << "the credits text's hold";
}

TEST(SceneScript, EachStepShowsItsPicturesInThePaletteInForce) {
  // Step 1: the opener's pixels arrive while the default palette is in the DAC.
  const auto opener = CopiesDuring(1);
  ASSERT_EQ(opener.size(), 1u);
  EXPECT_EQ(opener[0]->screen, Decoded(kLoads[0]).pixels);
  EXPECT_NE(opener[0]->dac, Decoded(kLoads[0]).shown);
  // Step 2 and the slides: every dissolve copy in the picture's own palette.
  for (size_t load : {2, 4, 5, 6, 7, 8, 9, 10, 11}) {
    const auto copies = CopiesDuring(load);
    ASSERT_GE(copies.size(), 241u) << kLoads[load - 1];
    for (size_t step = 0; step < 241; ++step) {
      ASSERT_EQ(copies[step]->dac, Decoded(kLoads[load - 1]).shown) << kLoads[load - 1];
    }
  }
  // The prompt: the last slide's palette with entry 254 turned red.
  Dac prompt_palette = Decoded(kLoads[10]).shown;
  prompt_palette[3 * 254] = 63;
  prompt_palette[3 * 254 + 1] = 0;
  prompt_palette[3 * 254 + 2] = 0;
  const auto slide8_and_prompt = CopiesDuring(11);
  ASSERT_GT(slide8_and_prompt.size(), 241u);
  for (size_t copy = 241; copy < slide8_and_prompt.size(); ++copy) {
    ASSERT_EQ(slide8_and_prompt[copy]->dac, prompt_palette) << "prompt copy " << copy;
  }
  // The fire: the backdrop's palette throughout.
  const auto fire = CopiesDuring(12);
  ASSERT_GT(fire.size(), 241u);
  for (const CopySeen* copy : fire)
    ASSERT_EQ(copy->dac, Decoded(kLoads[11]).shown);
  // The credits: the palette is set before each picture reaches the screen.
  for (size_t load : {13, 14, 15, 16}) {
    const auto copies = CopiesDuring(load);
    ASSERT_EQ(copies.size(), 1u) << kLoads[load - 1];
    EXPECT_EQ(copies[0]->dac, Decoded(kLoads[load - 1]).shown) << kLoads[load - 1];
  }
}

TEST(SceneScript, FadesEndInBlackBeforeTheNextPicture) {
  const ShowRecord& show = WholeShow();
  // The last refresh before each load that follows a fade shows black.
  for (size_t load : {3, 12, 13, 14, 15}) {
    const TimeUnits at = show.load_times[load];
    const Dac* before = nullptr;
    for (const auto& [time, dac] : show.refresh_dacs) {
      if (time < at) before = &dac;
    }
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(*before, kBlack) << "before " << kLoads[load];
  }
}

// `palette` after `step` steps of a fade: every component lowered by one a
// step, down to 0.
Dac Faded(const Dac& palette, int step) {
  Dac faded;
  for (int i = 0; i < kPaletteBytes; ++i)
    faded[i] = static_cast<uint8_t>(std::max(0, palette[i] - step));
  return faded;
}

TEST(SceneScript, EachFadeWearsDownThePaletteInForceWhenItBegan) {
  const ShowRecord& show = WholeShow();
  const TimeUnits step_time = 60 * kUnitsPerMillisecond;
  const int fade_steps = 75;
  // Each fade begins when the last copy before it has reached the screen and
  // is all that happens until the next picture loads. The palette in force is
  // that of the picture loaded last: the backdrop after the wireframe scene
  // and after the fire (which loads it again), each credits picture's own.
  struct Fade {
    const char* after;
    size_t next_load;  // the first load after the fade
  };
  const Fade fades[] = {
      {"the wireframe scene", 3},
      {"the fire", 12},
      {"ending1", 13},
      {"ending2", 14},
      {"ending3", 15},
  };
  // The first two steps, one in the middle, the last at which a component of
  // full intensity (63) still shows, and the last.
  const int steps[] = {1, 2, 40, 62, 75};
  for (const Fade& fade : fades) {
    const TimeUnits next_load = show.load_times.at(fade.next_load);
    TimeUnits last_copy = -1;
    for (const CopySeen& copy : show.copies) {
      if (copy.time < next_load) last_copy = copy.time;
    }
    ASSERT_GE(last_copy, 0) << fade.after;
    const TimeUnits begins = last_copy + kRefreshPeriod;
    EXPECT_EQ(begins + fade_steps * step_time, next_load) << fade.after;
    const Dac& in_force = Decoded(kLoads[fade.next_load - 1]).shown;
    for (int step : steps) {
      // A refresh strictly inside the step: the step's palette is written at
      // its start and holds for its 60 ms.
      const TimeUnits from = begins + (step - 1) * step_time;
      const TimeUnits to = begins + step * step_time;
      const Dac* seen = nullptr;
      for (const auto& [time, dac] : show.refresh_dacs) {
        if (time > from && time < to) {
          seen = &dac;
          break;
        }
      }
      ASSERT_NE(seen, nullptr) << fade.after << ", step " << step;
      EXPECT_EQ(*seen, Faded(in_force, step))
          << "the fade after " << fade.after << ", step " << step;
    }
  }
}

TEST(SceneScript, TheBuffersHoldTheirRoles) {
  const Picture& splash = Decoded(kLoads[1]);
  // The splash copy serves as the interlude of the splash's and each slide's
  // dissolve; the slide is the dissolve's source.
  for (size_t load : {2, 4, 5, 6, 7, 8, 9, 10, 11}) {
    const auto copies = CopiesDuring(load);
    ASSERT_GE(copies.size(), 241u);
    const CopySeen& interlude = *copies[kInterludeCopy];
    EXPECT_EQ(interlude.screen, splash.pixels) << kLoads[load - 1];
    EXPECT_EQ(interlude.spare, splash.pixels) << kLoads[load - 1];
    EXPECT_EQ(interlude.picture, Decoded(kLoads[load - 1]).pixels) << kLoads[load - 1];
    EXPECT_EQ(copies[kLastDissolveCopy]->work, Shifted(Decoded(kLoads[load - 1]).pixels, 40));
  }
  // The credits: three buffers cleared, each credits picture in WorkBuffer.
  const Screen zero(kScreenBytes, 0);
  for (size_t load : {13, 14, 15}) {
    const auto copies = CopiesDuring(load);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->work, Decoded(kLoads[load - 1]).pixels);
    EXPECT_EQ(copies[0]->screen, Decoded(kLoads[load - 1]).pixels);
    EXPECT_EQ(copies[0]->trail, zero);
    EXPECT_EQ(copies[0]->picture, zero);
    EXPECT_EQ(copies[0]->spare, zero);
  }
}

TEST(SceneScript, EndsWithTheCreditsTextOverTheBackdrop) {
  const ShowRecord& show = WholeShow();
  const Picture& backdrop = Decoded("gfxdata\\backdrop.pcx");
  Screen expected = backdrop.pixels;
  VirtualMachine machine;
  machine.Run([&] {
    LoadRomFont();
    DrawTextSpaced(10, 140, 55, "by vobbel for snirk", expected.data());
    DrawTextSpaced(10, 160, 55, "of zorbak ", expected.data());
    DrawTextSpaced(10, 180, 55, "tjox(tm)..", expected.data());
  });
  EXPECT_NE(expected, backdrop.pixels) << "the credits text drew nothing";
  EXPECT_EQ(show.final_screen, expected);
  EXPECT_EQ(show.final_dac, backdrop.shown);
}

// Plays the show in a copy of gfxdata/ with one picture taken away.
struct BrokenRun {
  int code;
  std::string errors;
  std::vector<std::string> loads;
};

BrokenRun PlayWithout(const std::string& missing) {
  const fs::path build = fs::current_path();
  // Named for the process too, so that runs of the tests side by side keep apart.
  const fs::path root = fs::temp_directory_path() /
                        ("scene_script_missing_" + missing + "_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  if (missing != "gfxdata") {
    fs::copy(build / "gfxdata", root / "gfxdata");
    fs::remove(root / "gfxdata" / missing);
  }
  fs::current_path(root);
  VirtualMachine machine;
  BrokenRun run{machine.Run(RunProgram), machine.ErrorTranscript(), machine.OpenedFiles()};
  fs::current_path(build);
  fs::remove_all(root);
  return run;
}

TEST(SceneScript, AMissingPictureEndsTheShowAtItsLoad) {
  struct Case {
    std::string missing;
    int code;
    std::string file;
  };
  const Case cases[] = {
      {"gfxdata", 3, "gfxdata\\opener.pcx"},
      {"opener.pcx", 2, "gfxdata\\opener.pcx"},
      {"slide3.pcx", 2, "gfxdata\\slide3.pcx"},
      {"ending3.pcx", 2, "gfxdata\\ending3.pcx"},
  };
  for (const Case& c : cases) {
    const BrokenRun run = PlayWithout(c.missing);
    EXPECT_EQ(run.code, c.code) << c.missing;
    EXPECT_EQ(run.errors,
              "Runtime error " + std::to_string(c.code) + " at LoadPcx " + c.file + ".\n");
    ASSERT_FALSE(run.loads.empty());
    EXPECT_EQ(run.loads.back(), c.file) << "a later picture was loaded";
    EXPECT_EQ(std::count(run.loads.begin(), run.loads.end(), c.file), 1);
  }
}
}  // namespace
