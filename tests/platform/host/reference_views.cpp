/*
 * Plays the show's program on a virtual machine and condenses the display frames it reports into a
 * list of distinct pictures or views, each with the time it was up. An observer callback does the
 * condensing and ends a run early by throwing ProgramExit from inside Run. The second half works
 * on images alone: ExpectedWindow builds what a window should show, Compare measures a screenshot
 * against it, and Matches turns the measures into a verdict.
 */
#include "reference_views.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/pc/cp437.h"
#include "platform/player/display_handoff.h"
#include "platform/program_exit.h"
#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"

namespace {
// Thrown from the observer to end the reference run at its end instant.
constexpr int kReferenceEnded = -1000;

bool SamePicture(const RgbImage& a, const RgbImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
}  // namespace

// Frames are told apart by their rendered pixels, so two states that draw alike count as one view,
// which keeps the state of its first frame.
std::vector<ReferenceView> PlayReferenceShow(TimeUnits end) {
  std::vector<ReferenceView> views;
  VirtualMachine machine;
  const auto observe = [&](const DisplayFrame& frame) {
    RgbImage picture = RenderDisplay(frame.state);
    if (views.empty() || !SamePicture(views.back().picture, picture)) {
      // The old view ends at the instant the new one begins, so the spans join without gaps.
      if (!views.empty()) views.back().until = frame.time;
      auto state = std::make_shared<DisplayState>();
      std::memcpy(state.get(), &frame.state, sizeof(DisplayState));
      views.push_back({frame.time, frame.time, std::move(state), std::move(picture)});
    }
    views.back().until = frame.time;
    // Tested after recording, so the first frame past the end still counts and may even add a last
    // view. PlayReferenceViews tests before recording instead.
    if (frame.time > end) throw ProgramExit{kReferenceEnded};
  };
  machine.OnRefresh(observe);
  machine.OnScreenCopy(observe);
  machine.Run(RunProgram);
  return views;
}

// Holds one state at a time and reports it only when the next view replaces it, since its end is
// not known earlier. The state passed to the callback is overwritten afterwards, so a callback
// that wants to keep it must copy it.
ReferenceRun PlayReferenceViews(
    const std::function<void(TimeUnits from, TimeUnits until, const DisplayState& state)>& view,
    uint32_t time_of_day, TimeUnits end) {
  VirtualMachine machine;
  machine.SetTimeOfDay(time_of_day);
  auto shown = std::make_unique<DisplayState>();
  bool showing = false;
  TimeUnits shown_from = 0;
  const auto observe = [&](const DisplayFrame& frame) {
    if (frame.time > end) throw ProgramExit{kReferenceEnded};
    if (showing && SameView(*shown, frame.state)) return;
    if (showing) view(shown_from, frame.time, *shown);
    std::memcpy(shown.get(), &frame.state, sizeof(DisplayState));
    shown_from = frame.time;
    showing = true;
  };
  // The display before the program has done anything: a blank text screen.
  observe({0, 0, machine.Display()});
  machine.OnRefresh(observe);
  machine.OnScreenCopy(observe);
  machine.OnModeChange(observe);
  machine.Run(RunProgram);
  // Catches a last change made after the final callback. The guard is needed because observe
  // throws past the end, and out here there is no Run around it.
  if (machine.Now() <= end) observe({0, machine.Now(), machine.Display()});
  // The last view has no successor to report it, so it is closed at the machine's present time.
  if (showing) view(shown_from, machine.Now(), *shown);
  ReferenceRun run;
  run.console = Cp437ToUtf8(machine.ConsoleTranscript());
  // front and back need a non-empty log; without console writes both instants stay 0.
  if (!machine.ConsoleLog().empty()) {
    run.first_console_write = machine.ConsoleLog().front().time;
    run.console_end = machine.ConsoleLog().back().time;
  }
  run.end = machine.Now();
  run.files = machine.OpenedFiles();
  run.file_times = machine.OpenedFileTimes();
  run.timeline = {machine.SceneMarks(), machine.Now()};
  return run;
}

std::vector<ReferenceView> ReferenceViewsDuring(TimeUnits from, TimeUnits until,
                                                uint32_t time_of_day) {
  std::vector<ReferenceView> views;
  PlayReferenceViews(
      [&](TimeUnits came, TimeUnits went, const DisplayState& state) {
        // Both bounds are inclusive: for 100 to 200, a view lasting from 50 to 100 is kept, and
        // one that came at 201 is dropped.
        if (went < from || came > until) return;
        auto copy = std::make_shared<DisplayState>();
        std::memcpy(copy.get(), &state, sizeof(DisplayState));
        views.push_back({came, went, std::move(copy), RenderDisplay(state)});
      },
      time_of_day, until);
  return views;
}

bool HasText(const ReferenceView& view) {
  // Only characters count, so a screen of coloured blanks has no text; 0 is as blank as a space.
  if (view.state->mode != kModeText) return false;
  for (const auto& row : view.state->text.chars) {
    for (uint8_t c : row) {
      if (c != ' ' && c != 0) return true;
    }
  }
  return false;
}

RgbImage ExpectedWindow(const RgbImage& picture, int width, int height) {
  // The 4:3 frame: full height with bars left and right when the window is
  // wider than 4:3, full width with bars above and below otherwise.
  int frame_width = width, frame_height = height;
  // Cross-multiplied to stay in whole numbers, with the added 1 and 2 rounding to the nearest
  // pixel. 1920x1080 gives 5760 > 4320, so the frame is 4321 / 3 = 1440 wide with bars of 240. At
  // 640x480 both products are 1920, and the frame fills the window.
  if (width * 3 > height * 4) {
    frame_width = (height * 4 + 1) / 3;
  } else {
    frame_height = (width * 3 + 2) / 4;
  }
  const int left = (width - frame_width) / 2;
  const int top = (height - frame_height) / 2;
  const RgbImage frame = ScaleToAspect(picture, frame_width, frame_height);
  // Zeroed pixels are the black bars, so only the frame's rows need copying in.
  RgbImage window{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3, 0)};
  for (int y = 0; y < frame_height; ++y) {
    std::memcpy(&window.pixels[(static_cast<size_t>(top + y) * width + left) * 3],
                &frame.pixels[static_cast<size_t>(y) * frame_width * 3],
                static_cast<size_t>(frame_width) * 3);
  }
  return window;
}

Difference Compare(const RgbImage& shot, const RgbImage& expected) {
  // The worst value in each field, so that Matches refuses it; the loops below index both images
  // by one size.
  if (shot.width != expected.width || shot.height != expected.height) return {255, 1, 1};
  const int width = expected.width, height = expected.height;
  const auto at = [&](const RgbImage& image, int x, int y) {
    return &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
  };
  int64_t total = 0, flat = 0, flat_missed = 0, far_missed = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* s = at(shot, x, y);
      const uint8_t* e = at(expected, x, y);
      int largest = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(s[c] - e[c]);
        total += d;
        largest = std::max(largest, d);
      }
      if (largest > 48) ++far_missed;
      // A pixel on the border lacks some of its eight neighbours, so it is never flat, and the
      // loops never read outside the image.
      bool is_flat = x > 0 && y > 0 && x < width - 1 && y < height - 1;
      for (int dy = -1; is_flat && dy <= 1; ++dy) {
        for (int dx = -1; is_flat && dx <= 1; ++dx)
          is_flat = std::memcmp(at(expected, x + dx, y + dy), e, 3) == 0;
      }
      // Blending equal neighbours changes nothing, so flat pixels are held to a difference of 1,
      // while edges only have to stay within 48.
      if (is_flat) {
        ++flat;
        if (largest > 1) ++flat_missed;
      }
    }
  }
  const double pixels = static_cast<double>(width) * height;
  return {static_cast<double>(total) / (pixels * 3),
          flat == 0 ? 0.0 : static_cast<double>(flat_missed) / static_cast<double>(flat),
          static_cast<double>(far_missed) / pixels};
}

// All three limits must hold. In a 1920x1080 window a share of 0.0005 is 1036.8 pixels, so 1036
// far misses pass and 1037 do not.
bool Matches(const Difference& difference) {
  return difference.mean < 0.25 && difference.flat_misses < 0.0005 &&
         difference.far_misses < 0.0005;
}
