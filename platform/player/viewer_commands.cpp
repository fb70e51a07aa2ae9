/*
 * Turns a key's name into a command through one table, works out where a seeking command lands,
 * and writes the text of the viewer's line. Nothing here keeps state: the instant and the timeline
 * come from the caller, so several seeks add up when each target is passed in as the next one's
 * `now`. The table serves both the lookup and the list of key names, so a key added there appears
 * in both.
 */
#include "platform/player/viewer_commands.h"

#include <algorithm>

#include "platform/options/instant_text.h"
#include "platform/player/viewer_line_render.h"

namespace {
constexpr int kLongSeekSeconds = 5;
constexpr int kShortSeekSeconds = 1;
constexpr int kTenthsOfTheShow = 10;
// Code page 437's right-pointing triangle, and its double vertical line for
// two pause bars.
constexpr std::string_view kPlaying = "\x10";
constexpr std::string_view kPaused = "\xBA";
}  // namespace

namespace {
// A viewer's key, named as the page's KeyboardEvent.key names it, and its
// command; with Shift held the amount may differ.
struct ViewerKey {
  std::string_view key;
  ViewerCommand::Kind kind;
  int amount = 0;
  int amount_with_shift = 0;
};
// Names are compared exactly, so a letter needs a row for each case. A row whose amount Shift
// leaves alone must give it twice, as the second defaults to 0: without it, "." with Shift would
// be a step of 0, which SeekTarget takes as a step back.
constexpr ViewerKey kViewerKeys[] = {
    {" ", ViewerCommand::kPlayPause},
    {"k", ViewerCommand::kPlayPause},
    {"K", ViewerCommand::kPlayPause},
    {"ArrowLeft", ViewerCommand::kSeekBy, -kLongSeekSeconds, -kShortSeekSeconds},
    {"ArrowRight", ViewerCommand::kSeekBy, kLongSeekSeconds, kShortSeekSeconds},
    {",", ViewerCommand::kStepRefresh, -1, -1},
    {".", ViewerCommand::kStepRefresh, 1, 1},
    {"Home", ViewerCommand::kToStart},
    {"0", ViewerCommand::kToStart},
    {"1", ViewerCommand::kToTenth, 1, 1},
    {"2", ViewerCommand::kToTenth, 2, 2},
    {"3", ViewerCommand::kToTenth, 3, 3},
    {"4", ViewerCommand::kToTenth, 4, 4},
    {"5", ViewerCommand::kToTenth, 5, 5},
    {"6", ViewerCommand::kToTenth, 6, 6},
    {"7", ViewerCommand::kToTenth, 7, 7},
    {"8", ViewerCommand::kToTenth, 8, 8},
    {"9", ViewerCommand::kToTenth, 9, 9},
    {"End", ViewerCommand::kToEnd},
    {"[", ViewerCommand::kSpeedStep, -1, -1},
    {"]", ViewerCommand::kSpeedStep, 1, 1},
    {"Backspace", ViewerCommand::kNormalSpeed},
};
}  // namespace

std::optional<ViewerCommand> ViewerCommandOfKey(std::string_view key, HeldModifiers held) {
  if (held.ctrl || held.alt || held.meta) return std::nullopt;
  for (const ViewerKey& viewer_key : kViewerKeys) {
    if (viewer_key.key == key)
      return ViewerCommand{viewer_key.kind,
                           held.shift ? viewer_key.amount_with_shift : viewer_key.amount};
  }
  return std::nullopt;
}

// The views refer to the table's string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> ViewerKeyNames() {
  std::vector<std::string_view> names;
  for (const ViewerKey& viewer_key : kViewerKeys)
    names.push_back(viewer_key.key);
  return names;
}

// Must agree with SeekTarget: a kind that is false here leaves the target there at `now`.
bool Seeks(const ViewerCommand& command) {
  switch (command.kind) {
    case ViewerCommand::kSeekBy:
    case ViewerCommand::kStepRefresh:
    case ViewerCommand::kToStart:
    case ViewerCommand::kToTenth:
    case ViewerCommand::kToEnd:
    case ViewerCommand::kSeekTo:
      return true;
    default:
      return false;
  }
}

TimeUnits SeekTarget(const ViewerCommand& command, TimeUnits now, const ShowTimeline& timeline) {
  TimeUnits target = now;
  switch (command.kind) {
    case ViewerCommand::kSeekBy:
      target = now + command.amount * kUnitsPerSecond;
      break;
    case ViewerCommand::kStepRefresh: {
      const int64_t refresh = now / kRefreshPeriod;  // the last refresh at or before now
      const bool on_a_refresh = RefreshInstant(refresh) == now;
      // Between refreshes 10 and 11, a step back goes to 10 and a step forward to 11. Exactly on
      // 10 they go to 9 and 11; without the test for standing on a refresh, a step back from there
      // would not move.
      target = command.amount > 0 ? RefreshInstant(refresh + 1)
                                  : RefreshInstant(on_a_refresh ? refresh - 1 : refresh);
      break;
    }
    case ViewerCommand::kToStart:
      target = 0;
      break;
    case ViewerCommand::kToTenth:
      target = timeline.length * command.amount / kTenthsOfTheShow;
      break;
    case ViewerCommand::kSeekTo:
      target = command.instant;
      break;
    case ViewerCommand::kToEnd:
      target = timeline.ClosingPicture();
      break;
    default:
      break;
  }
  // Holds the targets that can overshoot: 5 s back from 3 s gives -2 s, which becomes 0, and an
  // instant past the end becomes the length. The length must not be negative, as the clamp needs
  // its bounds in order.
  return std::clamp<TimeUnits>(target, 0, timeline.length);
}

std::string ViewerLine(bool paused, TimeUnits now, const ShowTimeline& timeline, int speed_step,
                       int decimals) {
  const std::string times = std::string(paused ? kPaused : kPlaying) + ' ' +
                            InstantText(now, decimals) + " / " +
                            InstantText(timeline.length, decimals);
  std::string speed;
  // Two branches, since a shift by a negative count is undefined: step 3 gives "8x", step -3 gives
  // "1/8x", and step 0 adds nothing.
  if (speed_step > 0) speed = "  " + std::to_string(1 << speed_step) + "x";
  if (speed_step < 0) speed = "  1/" + std::to_string(1 << -speed_step) + "x";
  // `times` and `speed` are kept apart from the line so that it can be put together again without
  // the scene's name.
  std::string line = times;
  if (const std::string scene = timeline.SceneAt(now); !scene.empty()) line += "  " + scene;
  line += speed;
  // Where the whole line has no room, the scene's name goes first.
  if (line.size() > kViewerLineColumns) line = times + speed;
  // Cuts what is still too long without the scene. The play and pause signs are one byte each in
  // code page 437, so bytes count as columns here.
  return line.substr(0, kViewerLineColumns);
}
