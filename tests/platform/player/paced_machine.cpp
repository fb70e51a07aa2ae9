/*
 * Plays a ten-second show whose graphics frames carry the time they were drawn at, and turns a
 * display back into words a test can compare. DrawFrame puts the elapsed milliseconds and the
 * scene into the first five bytes of video memory, and Described reads them back from there. The
 * time is the sum of the waits, not a clock reading, so a replay draws the same frames at whatever
 * pace it runs.
 */
#include <cstdio>
#include <cstring>

#include "paced_machine.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/player/player_core.h"
#include "platform/scene_marks.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/warning.h"

ShowRuns show_runs;

namespace {
constexpr uint16_t kFrameMs = 100;
constexpr int kPictureFrames = 60;
constexpr int kCreditFrames = 20;
constexpr uint8_t kPicturesScene = 1, kCreditsScene = 2;

uint32_t elapsed_ms = 0;

void Wait(uint16_t ms) {
  DelayMs(ms);
  elapsed_ms += ms;
}

void DrawFrame(uint8_t scene) {
  uint8_t* memory = AdapterVideoMemory();
  std::memcpy(memory, &elapsed_ms, sizeof elapsed_ms);
  memory[sizeof elapsed_ms] = scene;
}
}  // namespace

void TheShow() {
  ++(dynamic_cast<PlayerCore*>(&ActiveMachine()) != nullptr ? show_runs.runs : show_runs.dry_runs);
  elapsed_ms = 0;
  PrepareConsole();
  MarkScene("banner");
  ConsoleWriteLine("Hello");
  Wait(500);
  ConsoleWriteLine("World");
  Wait(500);
  MarkScene("pictures");
  Warn("a warning of the pictures");
  AdapterSetMode(kModeGraphics);
  // Esc is read before each frame, so one pressed at 2.05 s ends the pictures at 2.1 s.
  for (int frame = 0; frame < kPictureFrames && ReadScanCode() != kScanEscPress; ++frame) {
    DrawFrame(kPicturesScene);
    Wait(kFrameMs);
  }
  MarkScene("credits");
  for (int frame = 0; frame < kCreditFrames; ++frame) {
    DrawFrame(kCreditsScene);
    Wait(kFrameMs);
  }
  AdapterSetMode(kModeText);
  ConsoleWriteLine("Thanks");
  Wait(1000);
}

std::string Described(const DisplayState& display) {
  if (display.mode == kModeGraphics) {
    uint32_t ms;
    std::memcpy(&ms, display.video_memory, sizeof ms);
    const uint8_t scene = display.video_memory[sizeof ms];
    char text[32];
    std::snprintf(text, sizeof text, "%s %u.%u", scene == kCreditsScene ? "credits" : "pictures",
                  ms / 1000, ms % 1000 / 100);
    return text;
  }
  std::string lines;
  for (const auto& row : display.text.chars) {
    std::string line(reinterpret_cast<const char*>(row), kTextColumns);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, which erases the whole
    // line.
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) continue;
    if (!lines.empty()) lines += '|';
    lines += line;
  }
  return lines;
}
