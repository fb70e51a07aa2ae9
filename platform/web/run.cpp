#include "platform/web/run.h"

#include <emscripten.h>
#include <emscripten/html5.h>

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

// Ctrl+C and Ctrl+Break make a break pending, as at a PC's console. Browsers
// name Ctrl+Break's key "Cancel" or its place "Pause".
bool IsBreak(const EmscriptenKeyboardEvent& key) {
  if (!key.ctrlKey) return false;
  const std::string_view code = key.code;
  return code == "KeyC" || code == "Pause" || std::string_view(key.key) == "Cancel";
}

// The viewer's command of a key event, if it is one of the viewer's keys.
std::optional<ViewerCommand> ViewerCommandOf(const EmscriptenKeyboardEvent& key) {
  return ViewerCommandOfKey(
      key.key, {key.shiftKey != 0, key.ctrlKey != 0, key.altKey != 0, key.metaKey != 0});
}

int OnKey(int type, const EmscriptenKeyboardEvent* key, void* data) {
  auto* player = static_cast<WebPlayer*>(data);
  const bool press = type == EMSCRIPTEN_EVENT_KEYDOWN;
  if (const std::optional<ViewerCommand> command = ViewerCommandOf(*key)) {
    if (press) player->Command(*command);
    return EM_TRUE;  // the viewer's keys never reach the show, nor scroll the page
  }
  if (const uint8_t code = PcScanCodeOfDomCode(key->code, press)) player->KeyEvent(code);
  if (press && IsBreak(*key)) {
    player->MakeBreakPending();
    return EM_TRUE;  // not the browser's copy
  }
  return EM_FALSE;
}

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
// site: a link copied at the end names an instant a little past it.
TimeUnits StartOfTheAddress(const ShowTimeline& timeline) {
  const std::optional<std::string> text = PageParameter("t");
  if (!text) return 0;
  Instant instant;
  const std::string problem = ParseInstant(LowerCase(*text), &instant);
  if (!problem.empty()) {
    PageNotice(("The time " + Quoted(*text) + " " + problem + "; the show starts at 0.").c_str());
    return 0;
  }
  return instant.at_end ? timeline.ClosingPicture() : std::min(instant.time, timeline.length);
}
}  // namespace

// What the page's bar calls, while the show sleeps.
extern "C" {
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
// The instant as the viewer's display writes it (m:ss.s), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* demo_instant_text(double instant) {
  static std::string text;
  text = InstantText(static_cast<TimeUnits>(instant));
  return text.c_str();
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
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &player, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &player, EM_TRUE, &OnKey);
  player.Play(program);
}
