#include "platform/player/show_timeline.h"

#include <algorithm>

namespace {
// The timelines kept: the show with no key, and a few of the viewer's own.
constexpr size_t kTimelinesKept = 4;

// A core that shows and says nothing: what the show draws and writes stays in
// its video hardware.
class SilentMachine final : public SteppedMachine {
 public:
  void ConsoleOutput(std::string_view cp437) override { video_.WriteText(cp437); }
  void ErrorOutput(std::string_view) override {}

 private:
  void ShowWarning(std::string_view) override {}
};
}  // namespace

std::string ShowTimeline::SceneAt(TimeUnits instant) const {
  std::string name;
  for (const SceneMark& scene : scenes) {
    if (scene.time > instant) break;
    name = scene.name;
  }
  return name;
}

TimeUnits ShowTimeline::LastSceneStart() const {
  return scenes.empty() ? 0 : scenes.back().time;
}

TimeUnits ShowTimeline::ClosingPicture() const {
  return std::min(RefreshInstant(LastSceneStart() / kRefreshPeriod + 1), length);
}

ShowTimeline WorkOutTimeline(const std::function<void()>& program, uint32_t time_of_day,
                             const KeyLog& log) {
  SilentMachine machine;
  machine.SetTimeOfDay(time_of_day);
  log.ScheduleOn(machine);
  try {
    RunOnMachine(machine, program);
  } catch (const ShowHang&) {
    // A show that never ends has the timeline it reached.
  }
  return {machine.SceneMarks(), machine.Now()};
}

const ShowTimeline* KnownTimelines::Find(const KeyLog& log) const {
  for (const Known& known : known_) {
    if (known.log == log) return &known.timeline;
  }
  return nullptr;
}

void KnownTimelines::Remember(const KeyLog& log, const ShowTimeline& timeline) {
  const auto same = std::find_if(known_.begin(), known_.end(),
                                 [&](const Known& known) { return known.log == log; });
  if (same != known_.end()) known_.erase(same);
  // The show with no key pressed is the one most seeks come back to: it stays.
  if (known_.size() >= kTimelinesKept) {
    const auto oldest = std::find_if(known_.begin(), known_.end(),
                                     [](const Known& known) { return !known.log.Empty(); });
    known_.erase(oldest == known_.end() ? known_.begin() : oldest);
  }
  known_.push_back({log, timeline});
}
