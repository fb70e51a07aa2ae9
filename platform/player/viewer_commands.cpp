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

std::optional<ViewerCommand> ViewerCommandOfKey(std::string_view key, HeldModifiers held) {
  if (held.ctrl || held.alt || held.meta) return std::nullopt;
  const bool shift = held.shift;
  if (key == " " || key == "k" || key == "K") return ViewerCommand{ViewerCommand::kPlayPause};
  if (key == "ArrowLeft" || key == "ArrowRight") {
    const int seconds = shift ? kShortSeekSeconds : kLongSeekSeconds;
    return ViewerCommand{ViewerCommand::kSeekBy, key == "ArrowLeft" ? -seconds : seconds};
  }
  if (key == ",") return ViewerCommand{ViewerCommand::kStepRefresh, -1};
  if (key == ".") return ViewerCommand{ViewerCommand::kStepRefresh, 1};
  if (key == "Home" || key == "0") return ViewerCommand{ViewerCommand::kToStart};
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '9')
    return ViewerCommand{ViewerCommand::kToTenth, key[0] - '0'};
  if (key == "End") return ViewerCommand{ViewerCommand::kToEnd};
  if (key == "[") return ViewerCommand{ViewerCommand::kSpeedStep, -1};
  if (key == "]") return ViewerCommand{ViewerCommand::kSpeedStep, 1};
  if (key == "Backspace") return ViewerCommand{ViewerCommand::kNormalSpeed};
  return std::nullopt;
}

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
  return std::clamp<TimeUnits>(target, 0, timeline.length);
}

std::string ViewerLine(bool paused, TimeUnits now, const ShowTimeline& timeline, int speed_step,
                       int decimals) {
  const std::string times = std::string(paused ? kPaused : kPlaying) + ' ' +
                            InstantText(now, decimals) + " / " +
                            InstantText(timeline.length, decimals);
  std::string speed;
  if (speed_step > 0) speed = "  " + std::to_string(1 << speed_step) + "x";
  if (speed_step < 0) speed = "  1/" + std::to_string(1 << -speed_step) + "x";
  std::string line = times;
  if (const std::string scene = timeline.SceneAt(now); !scene.empty()) line += "  " + scene;
  line += speed;
  // Where the whole line has no room, the scene's name goes first.
  if (line.size() > kViewerLineColumns) line = times + speed;
  return line.substr(0, kViewerLineColumns);
}
