// The player's own rules that neither the window nor the page shows on its
// own: a drag's seeks collapse to the newest, a held clock (a hidden page)
// stands still and goes on from where it stood, and a hold never undoes the
// viewer's own pause.
#include <gtest/gtest.h>

#include "platform/pc/timeline_player.h"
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
