// The player's own rules that neither the window nor the page shows on its
// own: a drag's seeks collapse to the newest, a held clock (a hidden page)
// stands still and goes on from where it stood, and a hold never undoes the
// viewer's own pause.
#include <gtest/gtest.h>

#include "platform/player/timeline_player.h"
#include "platform/virtual/machine.h"

namespace {
constexpr TimeUnits kSecond = kUnitsPerSecond;
constexpr uint32_t kSeed = 1234;

ShowTimeline ATimeline() {
  ShowTimeline timeline;
  timeline.scenes = {{"banner", 0}, {"credits", 100 * kSecond}};
  timeline.length = 120 * kSecond;
  return timeline;
}

// A player whose run waits from 0 to 60 s, paced from the pacing clock's 0.
struct Waiting {
  TimelinePlayer player{{kSeed, std::nullopt, false}};
  VirtualMachine core;
  static constexpr TimeUnits kUntil = 60 * kSecond;

  Waiting() {
    player.TimelineWorkedOut(ATimeline(), player.Log().Version());
    player.StartRun(core, 0);
    EXPECT_TRUE(player.Paced(core, kUntil, 0));
  }
};

TEST(TimelinePlayer, SeeksToInstantsInARowCollapseToTheNewest) {
  Waiting waiting;
  TimelinePlayer& player = waiting.player;
  // Past the wait, then within it: taken one by one, the first would end the
  // wait for a replay forward; collapsed, only the second is taken.
  player.Command(ViewerCommand{ViewerCommand::kSeekTo, 0, 70 * kSecond});
  player.Command(ViewerCommand{ViewerCommand::kSeekTo, 0, 20 * kSecond});
  player.TakeCommands(waiting.core, Waiting::kUntil, 1);
  EXPECT_FALSE(player.SeekingForward());
  EXPECT_FALSE(player.HasCommands());
  EXPECT_EQ(player.CurrentInstant(1), 20 * kSecond);

  // Another command between two seeks keeps both.
  player.Command(ViewerCommand{ViewerCommand::kSeekTo, 0, 30 * kSecond});
  player.Command(ViewerCommand{ViewerCommand::kPlayPause});
  player.Command(ViewerCommand{ViewerCommand::kSeekTo, 0, 70 * kSecond});
  player.TakeCommands(waiting.core, Waiting::kUntil, 2);
  EXPECT_TRUE(player.Clock().Paused());
  EXPECT_TRUE(player.SeekingForward());
  EXPECT_EQ(player.ShownInstant(3), 70 * kSecond);
}

TEST(TimelinePlayer, AHeldClockStandsStillAndGoesOnFromWhereItStood) {
  Waiting waiting;
  TimelinePlayer& player = waiting.player;
  EXPECT_EQ(player.CurrentInstant(5), 5 * kSecond);
  player.Hold(true, 5);
  EXPECT_TRUE(player.Clock().Paused());
  EXPECT_EQ(player.CurrentInstant(35), 5 * kSecond);  // 30 s hidden
  EXPECT_FALSE(player.WaitOver(Waiting::kUntil, 1000, 0.1));
  player.Hold(false, 35);
  EXPECT_FALSE(player.Clock().Paused());
  EXPECT_EQ(player.CurrentInstant(36), 6 * kSecond);
  EXPECT_DOUBLE_EQ(player.WhenDue(Waiting::kUntil), 35 + 55);
}

TEST(TimelinePlayer, AHoldLeavesTheViewersPauseAsItIs) {
  Waiting waiting;
  TimelinePlayer& player = waiting.player;
  player.Command(ViewerCommand{ViewerCommand::kPlayPause});
  player.TakeCommands(waiting.core, Waiting::kUntil, 5);
  ASSERT_TRUE(player.Clock().Paused());
  player.Hold(true, 6);
  player.Hold(false, 7);
  EXPECT_TRUE(player.Clock().Paused()) << "shown again, the viewer's pause stays";
  EXPECT_EQ(player.CurrentInstant(8), 5 * kSecond);

  // Played by the viewer while held: the hold's end leaves it playing.
  player.Command(ViewerCommand{ViewerCommand::kPlayPause});
  player.TakeCommands(waiting.core, Waiting::kUntil, 10);
  player.Hold(true, 11);
  player.Command(ViewerCommand{ViewerCommand::kPlayPause});
  player.TakeCommands(waiting.core, Waiting::kUntil, 12);
  player.Hold(false, 13);
  EXPECT_FALSE(player.Clock().Paused());
  EXPECT_EQ(player.CurrentInstant(14), 8 * kSecond);  // played from 6 s at 12
}
}  // namespace

namespace {
// The Replay that taking `command` throws, 33 s into a wait from 30 s to
// 60 s, after a key has made the timeline stale.
TimeUnits ReplayOfAStaleTimeline(const ViewerCommand& command, TimelinePlayer& player) {
  VirtualMachine core;
  player.TimelineWorkedOut(ATimeline(), player.Log().Version());
  player.StartRun(core, 0);
  core.DelayMs(30000);
  EXPECT_TRUE(player.Paced(core, 60 * kSecond, 30));
  player.KeyEvent(0x2A, 31);  // Shift
  player.DeliverInput(core);
  EXPECT_TRUE(player.TimelineStale());
  player.Command(command);
  try {
    player.TakeCommands(core, 60 * kSecond, 33);
  } catch (const TimelinePlayer::Replay& replay) {
    return replay.target;
  }
  ADD_FAILURE() << "no replay";
  return -1;
}
}  // namespace

TEST(TimelinePlayer, WithAStaleTimelineASeekBackReplaysOnceToItsTarget) {
  struct Case {
    ViewerCommand command;
    TimeUnits replay;   // the run that follows is shown from here
    bool command_kept;  // and the command is taken after it
  };
  const Case cases[] = {
      // Back: the target is the same by any timeline.
      {{ViewerCommand::kSeekBy, -5}, 28 * kSecond, false},
      {{ViewerCommand::kSeekTo, 0, 10 * kSecond}, 10 * kSecond, false},
      {{ViewerCommand::kToStart}, 0, false},
      // Forward, or by the show's length: the timeline first, from here.
      {{ViewerCommand::kSeekBy, 5}, 33 * kSecond, true},
      {{ViewerCommand::kToTenth, 1}, 33 * kSecond, true},
      {{ViewerCommand::kPlayPause}, 33 * kSecond, true},
  };
  for (const Case& c : cases) {
    TimelinePlayer player({kSeed, std::nullopt, false});
    EXPECT_EQ(ReplayOfAStaleTimeline(c.command, player), c.replay) << c.command.kind;
    EXPECT_EQ(player.HasCommands(), c.command_kept) << c.command.kind;
    player.Replaying({c.replay});
    EXPECT_TRUE(player.TimelineWanted()) << "worked out before the next run";
  }
}
