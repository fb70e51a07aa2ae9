#include "platform/web/run.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <string_view>

#include "platform/options/command_line.h"
#include "platform/options/instant_text.h"
#include "platform/pc/time_of_day.h"
#include "platform/player/key_scan_codes.h"
#include "platform/web/page.h"
#include "platform/web/page_view.h"
#include "platform/web/player.h"

namespace {
// The page's one player, for the page's event handlers and its bar.
WebPlayer* the_player = nullptr;

// The run's seed, which the page writes into its links.
uint32_t the_seed = 0;

// The run's seed: the address's ?seed=N, read as demo --seed reads it, or
// the time of day.
uint32_t SeedOfTheAddress() {
  if (const std::optional<std::string> text = PageParameter("seed")) {
    uint32_t seed = 0;
    const std::string problem = ParseSeed(*text, &seed);
    if (problem.empty()) {
      PageFixedSeed(seed);
      return seed;
    }
    PageNotice(("The seed " + Quoted(*text) + " " + problem + "; the clock's is used.").c_str());
  }
  return TimeOfDayAt(std::chrono::system_clock::now());
}

// An address is typed in any case: "END" and "1M23S" read as "end" and "1m23s".
std::string LowerCase(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Where the address asks the show, whose timeline is `timeline`, to start
// (?t= or #t=), if it can. An instant past the end is the end, as on a video
// site (a link copied at the end names an instant a little past it), and so
// is one past the limit of a run.
TimeUnits StartOfTheAddress(const ShowTimeline& timeline) {
  const std::optional<std::string> text = PageParameter("t");
  if (!text) return 0;
  Instant instant;
  const std::string problem = ParseInstant(LowerCase(*text), &instant);
  if (problem == kPastTheLimit) return timeline.length;
  if (!problem.empty()) {
    PageNotice(("The time " + Quoted(*text) + " " + problem + "; the show starts at 0.").c_str());
    return 0;
  }
  return instant.at_end ? timeline.ClosingPicture() : std::min(instant.time, timeline.length);
}

// The modifiers held with a key, as the page hands them over: a bit each.
enum ModifierBit { kShiftBit = 1, kCtrlBit = 2, kAltBit = 4, kMetaBit = 8 };
constexpr int kModifierCombinations = 16;
HeldModifiers HeldOf(int modifiers) {
  return {(modifiers & kShiftBit) != 0, (modifiers & kCtrlBit) != 0, (modifiers & kAltBit) != 0,
          (modifiers & kMetaBit) != 0};
}
}  // namespace

// What the page hands over (its keys, its bar's commands), while the show
// sleeps or a replay lets the page's messages in.
extern "C" {
// A key event on the page: KeyboardEvent.key and .code, and the modifiers
// held. A viewer's key is its command on a press and never reaches the show;
// any other key reaches the show's scan-code port.
EMSCRIPTEN_KEEPALIVE void demo_key(int press, const char* key, const char* code, int modifiers) {
  if (the_player == nullptr) return;
  if (const std::optional<ViewerCommand> command = ViewerCommandOfKey(key, HeldOf(modifiers))) {
    if (press) the_player->Command(*command);
    return;
  }
  if (const uint8_t scan_code = PcScanCodeOfDomCode(code, press != 0))
    the_player->KeyEvent(scan_code);
}
// Ctrl+C or Ctrl+Break on the page: a break pending, as at a PC's console.
EMSCRIPTEN_KEEPALIVE void demo_break() {
  if (the_player != nullptr) the_player->MakeBreakPending();
}
// The viewer's keys, for the page to keep from the browser's own use of
// them: "MODIFIERS KEY" a line, for every combination of the modifiers held
// (as demo_key takes them) with which the key is the viewer's.
EMSCRIPTEN_KEEPALIVE const char* demo_viewer_keys() {
  static std::string text;
  text.clear();
  for (const std::string_view key : ViewerKeyNames()) {
    for (int modifiers = 0; modifiers < kModifierCombinations; ++modifiers) {
      if (ViewerCommandOfKey(key, HeldOf(modifiers)))
        text += std::to_string(modifiers) + ' ' + std::string(key) + '\n';
    }
  }
  return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void demo_play_pause() {
  if (the_player != nullptr) the_player->Command(ViewerCommand{ViewerCommand::kPlayPause});
}
EMSCRIPTEN_KEEPALIVE void demo_seek_to(double instant) {
  if (the_player == nullptr) return;
  the_player->Command(ViewerCommand{ViewerCommand::kSeekTo, 0, static_cast<TimeUnits>(instant)});
}
EMSCRIPTEN_KEEPALIVE void demo_set_speed_step(int step) {
  if (the_player == nullptr) return;
  the_player->Command(
      ViewerCommand{ViewerCommand::kSpeedStep, step - the_player->View().speed_step});
}
// The instant as the viewer's display writes it, with `decimals` digits of
// the seconds (m:ss.s with 1), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* demo_instant_text(double instant, int decimals) {
  static std::string text;
  text = InstantText(static_cast<TimeUnits>(instant), decimals);
  return text.c_str();
}
// The machine's time unit, in which every instant the page is told is counted.
EMSCRIPTEN_KEEPALIVE double demo_units_per_second() {
  return static_cast<double>(kUnitsPerSecond);
}
// The decimals of the times the viewer is shown now: more while stepping.
EMSCRIPTEN_KEEPALIVE int demo_time_decimals() {
  return the_player ? the_player->View().decimals : kLineDecimals;
}
EMSCRIPTEN_KEEPALIVE void demo_hold(int held) {
  if (the_player != nullptr) the_player->Hide(held != 0);
}
EMSCRIPTEN_KEEPALIVE double demo_shown_instant() {
  return the_player ? static_cast<double>(the_player->View().instant) : 0;
}
EMSCRIPTEN_KEEPALIVE int demo_paused() {
  return the_player && the_player->View().paused ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int demo_speed_step() {
  return the_player ? the_player->View().speed_step : 0;
}
EMSCRIPTEN_KEEPALIVE double demo_seed() {
  return the_seed;
}
EMSCRIPTEN_KEEPALIVE int demo_ended() {
  return the_player && the_player->View().ended ? 1 : 0;
}
}

void PlayOnWebMachine(void (*program)()) {
  // Both live as long as the page: the canvas shows the last display after
  // the program has ended.
  const uint32_t seed = SeedOfTheAddress();
  the_seed = seed;
  ShowTimeline timeline = WorkOutTimeline(program, seed, KeyLog());
  const TimeUnits start = StartOfTheAddress(timeline);
  static PageView view;
  static WebPlayer player(view.Handoff(), seed, std::move(timeline), start);
  view.PresentTo(player);
  the_player = &player;
  player.Play(program);
}
