#include "sequencer/program_frame.h"

#include <optional>
#include <string_view>

#include "clock/tick_clock.h"
#include "platform/console.h"
#include "platform/scene_marks.h"
#include "platform/timer.h"
#include "sequencer/scene_script.h"
#include "vga/rom_font_text.h"
#include "vga/screen_buffers.h"
#include "vga/video_mode.h"
#include "wire3d/edge_shapes.h"
#include "wire3d/trig_tables.h"

namespace {
// The handler the timer tick called before the program installed its own.
TickHandler SavedTickVector = nullptr;

struct BannerStep {
  std::string_view text;
  bool line_end;
  std::optional<uint16_t> wait_for_tick;  // absolute, counted from start-up
};

// Each probe's "Failed" comes when the tick clock passes its limit; the limits
// count from start-up, so a slow write never makes the banner longer.
constexpr BannerStep kBanner[] = {
    {"Probing for music-hardware ... ", true, 20},
    {"Looking for Sound Blaster ...", false, 40},
    {"Failed", true, std::nullopt},
    {"Looking for GUS ...", false, 60},
    {"Failed", true, std::nullopt},
    {"Looking for MSS driver ...", false, 80},
    {"Failed", true, std::nullopt},
    {"Looking for ESS driver ...", false, 100},
    {"Failed", true, std::nullopt},
    {"Looking for SOMETHING PLAYABLE AT THIS #\"\"#%# MACHINE!", false, 120},
    {" !!!Failed!!!", true, std::nullopt},
    {"Using Nosound driver..", true, 140},
};

constexpr std::string_view kClosingLine = "Thanks for watching.";
}  // namespace

void PrintBanner() {
  for (const BannerStep& step : kBanner) {
    if (step.line_end) {
      ConsoleWriteLine(step.text);
    } else {
      ConsoleWrite(step.text);
    }
    if (step.wait_for_tick) WaitForTick(*step.wait_for_tick);
  }
}

void StartTickClock() {
  SavedTickVector = InstallTickHandler(TickHook);
  TickCount = 0;
}

void PrepareScenes() {
  BuildTrigTables();
  SetVideoMode(kModeGraphics);
  InitShapes();
  LoadRomFont();
  ObtainScreenBuffers();
}

void FinishScenes() {
  SetVideoMode(kModeText);
  ReleaseScreenBuffers();
  RestoreTickHandler(SavedTickVector);
}

void RunProgram() {
  PrepareConsole();
  StartTickClock();
  MarkScene("banner");
  PrintBanner();
  PrepareScenes();
  RunSceneScript();
  FinishScenes();
  ConsoleWriteLine(kClosingLine);
}
