// The show's timeline as one run plays it: its scenes with their instants,
// and its length. Both follow the run's input (Esc cuts the wireframe short),
// so they are worked out by playing the run once, unpaced and silently, on a
// core of its own.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc/stepped_machine.h"
#include "platform/player/key_log.h"

struct ShowTimeline {
  std::vector<SceneMark> scenes;  // in order; the first at 0
  TimeUnits length = 0;           // the show's clock when the program ended
  // The name of the scene at `instant` ("" before the first).
  std::string SceneAt(TimeUnits instant) const;
  // Where the last scene begins: the show's closing picture, on view from
  // just after this instant.
  TimeUnits LastSceneStart() const;
  // The first refresh that shows the closing picture: the display at the
  // last scene's very instant is still the one before it.
  TimeUnits ClosingPicture() const;
  bool operator==(const ShowTimeline&) const = default;
};

// Plays `program` silently and unpaced, seeded with `time_of_day` and with the
// input of `log`, and returns what it marked and how long it lasted.
ShowTimeline WorkOutTimeline(const std::function<void()>& program, uint32_t time_of_day,
                             const KeyLog& log);

// The timelines a play has worked out, by the key log they were worked out
// with: a seek back that forgets the keys after its target often comes back
// to a log seen before (no key at all, most often), whose timeline is then
// known without another dry run. The last few are kept.
class KnownTimelines {
 public:
  // The timeline of `log`, if known.
  const ShowTimeline* Find(const KeyLog& log) const;
  void Remember(const KeyLog& log, const ShowTimeline& timeline);

 private:
  struct Known {
    KeyLog log;
    ShowTimeline timeline;
  };
  std::vector<Known> known_;  // the most recent last
};
