#include "platform/web/run.h"

#include <emscripten/html5.h>

#include <chrono>
#include <string_view>

#include "platform/pc/key_scan_codes.h"
#include "platform/pc/time_of_day.h"
#include "platform/web/machine.h"
#include "platform/web/page.h"
#include "platform/web/page_view.h"

namespace {
// Ctrl+C and Ctrl+Break make a break pending, as at a PC's console. Browsers
// name Ctrl+Break's key "Cancel" or its place "Pause".
bool IsBreak(const EmscriptenKeyboardEvent& key) {
  if (!key.ctrlKey) return false;
  const std::string_view code = key.code;
  return code == "KeyC" || code == "Pause" || std::string_view(key.key) == "Cancel";
}

int OnKey(int type, const EmscriptenKeyboardEvent* key, void* data) {
  auto* machine = static_cast<WebMachine*>(data);
  const bool press = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (const uint8_t code = PcScanCodeOfDomCode(key->code, press)) machine->KeyEvent(code);
  if (press && IsBreak(*key)) {
    machine->MakeBreakPending();
    return EM_TRUE;  // not the browser's copy
  }
  return EM_FALSE;
}

}  // namespace

int RunOnWebMachine(void (*program)()) {
  // Both live as long as the page: the canvas shows the last display after
  // the program has ended.
  static WebMachine machine;
  static PageView view(machine);
  if (const int seed = PageSeed(); seed >= 0 && seed <= static_cast<int>(kLastHundredthOfDay)) {
    machine.SetTimeOfDay(static_cast<uint32_t>(seed));
  } else {
    machine.SetTimeOfDay(TimeOfDayAt(std::chrono::system_clock::now()));
  }
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &machine, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &machine, EM_TRUE, &OnKey);

  PageShowStarted();
  const int code = RunOnMachine(machine, program);
  machine.FlushConsoleLine();
  PageShowEnded(code, UnitsToSeconds(machine.Now()));
  return code;
}
