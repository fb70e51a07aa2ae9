#include "platform/player/show_timeline.h"

namespace {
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
