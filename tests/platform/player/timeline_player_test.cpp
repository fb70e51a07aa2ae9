// The timeline player as the window and the page play it: a table of viewer's
// keys and events at instants of a paced machine of the test's own, playing a
// short show of the test's own (paced_machine.h). Each row is played in the
// window's style and in the page's, and says what the presenter shows, what
// the viewer's line says and what the terminal was given.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "paced_machine.h"
#include "platform/keyboard.h"
#include "platform/player/timeline_player.h"

namespace {
// How a row ends, per style.
struct Ending {
  // Left empty, it stands for kRowOverCode: the show must still be playing, or staying at its end,
  // when the row's last step has passed and the machine stops the player.
  std::optional<int> exit_code = {};    // Play's code (kRowOverCode: the row ended it)
  // In the show's own seconds, not the pacing clock's. An Esc at 2.05 s is read at the 2.1 s
  // frame, then 2 s of credits and 1 s of thanks make the end 5.1. Left empty, it demands that no
  // end is reported at all.
  std::optional<double> ended_at = {};  // where the show ended and the player stays
};

// One script and what it must lead to. An empty terminal, warnings or ends_by leaves its check
// out, but an empty Ending is still checked. Rows name the fields in the order declared here, as
// C++ requires.
struct Row {
  const char* what = "";
  std::vector<Step> steps = {};
  TimeUnits start = 0;
  bool start_at_end = false;
  // False hands the player no timeline, so it has to work one out itself, which the row's look
  // counts as one dry run.
  bool timeline_given = true;
  std::string terminal = {};  // what the terminal was given, when checked
  Ending window = {};
  Ending page = {};
  bool page_only = false;
  // At 0 a replay takes no time on the pacing clock, so no later step can fall inside it. With
  // 0.0002, a replay to 4.55 s passes 37 waits, two of the banner and 35 frames, and takes 0.0074
  // s; a break made 0.0001 s after the seek then comes while it runs.
  double unpaced_wait_seconds = 0;  // what a wait of a replay costs the pacing clock
  // Looks that differ in the page's style, by their place among the row's looks.
  std::vector<std::pair<size_t, Look>> page_looks = {};
  std::optional<int> warnings = {};    // warning lines shown, when checked
  // Measured when Play returns. The window closed 0.0001 s into a seek has until 0.2002, one
  // unpaced wait after the key at 0.2; a second wait would bring the clock to 0.2004 and fail the
  // row.
  std::optional<double> ends_by = {};  // the pacing clock when the program has ended, at most
};

// Compares one look the machine kept with the row's. The display is compared each time, so a row
// has to give it; the other parts are compared when given. Failures carry `where`, since a row's
// looks are checked only after the whole row has been played.
void CheckLook(const Look& seen, const Look& expected, const std::string& where) {
  EXPECT_EQ(seen.display, expected.display) << where;
  if (expected.line) {
    EXPECT_EQ(seen.line, *expected.line) << where;
  }
  if (expected.instant) {
    // TakeLook fills the instant of each look it keeps, so it can be read without a check of its
    // own.
    EXPECT_NEAR(*seen.instant, *expected.instant, 1e-6) << where;
  }
  if (expected.runs) {
    // A seek forward goes on in the same run and a seek back starts another, so the count tells
    // how the target was reached. Keys that wait together add up first: from 2.05 s, +5, -5, +5
    // and -1 give 6.05, which lies ahead, and the count stays 1.
    EXPECT_EQ(seen.runs, *expected.runs) << where;
  }
  if (expected.dry_runs) {
    // Tells when a timeline is worked out anew after a key. With an Esc at 2.05 s the page has
    // made its dry run by the look at 2.55, while the window still has 0 there and reaches 1 after
    // the End key.
    EXPECT_EQ(seen.dry_runs, *expected.dry_runs) << where;
  }
  if (expected.ended) {
    // The state at the look's own moment: on the page it is true at 10.5 s and false at 10.75,
    // after a seek back has left the end.
    EXPECT_EQ(seen.ended, *expected.ended) << where;
  }
}

// Plays one row in one style and checks the outcome. While Play runs, the machine takes the row's
// steps from inside the player's calls to Sleep and LetEventsIn and stores each look, so the
// script needs no second thread and the checks come afterwards, on what was stored.
void PlayRow(const Row& row, const PlayingStyle& style, const char* style_name) {
  SCOPED_TRACE(std::string(row.what) + ", " + style_name);
  const bool page = style.stays_after_the_end;
  FakePacedMachine machine(row.steps, row.unpaced_wait_seconds);
  std::optional<ShowTimeline> timeline;
  if (row.timeline_given) timeline = WorkOutTimeline(TheShow, kShowSeed, KeyLog());
  // Has to follow WorkOutTimeline, whose run of TheShow is counted as a dry run; looks that expect
  // 0 dry runs would otherwise see 1. It also drops the counts of the row before.
  show_runs = {};
  TimelinePlayer player(machine, machine.Handoff(),
                        {kShowSeed, timeline, row.start, row.start_at_end, style, ""});
  // Has to come before Play: the steps and the handoff's wake-up reach the player and the machine
  // through the pointers set here.
  machine.Attach(player);
  const int code = player.Play(TheShow);

  // Looks are matched by position, so a row has to list them in the order they are taken. The
  // machine sorts steps by time but keeps those of one moment as written. That is why the look at
  // the next offer stands before the key of the same 5.55 s: it must be waiting when that key's
  // picture is offered.
  std::vector<Look> expected;
  for (const Step& step : row.steps) {
    if (step.what == Step::kLook || step.what == Step::kLookAtOffer) expected.push_back(step.look);
  }
  if (page) {
    // A page look replaces the row's look whole: what it leaves out is not checked, even if the
    // replaced one gave it. The index counts looks, not steps, and at() throws for one past the
    // end.
    for (const auto& [index, look] : row.page_looks)
      expected.at(index) = look;
  }
  // The loop below indexes both lists together, so a look missing or taken too often ends this row
  // here; the rows after it are still played.
  ASSERT_EQ(machine.Seen().size(), expected.size()) << "the looks taken before the program ended";
  for (size_t i = 0; i < expected.size(); ++i)
    CheckLook(machine.Seen()[i], expected[i], "look " + std::to_string(i));
  if (!row.terminal.empty()) {
    EXPECT_EQ(machine.Terminal(), row.terminal);
  }
  if (row.warnings) {
    EXPECT_EQ(machine.Warnings(), *row.warnings);
  }
  if (row.ends_by) {
    EXPECT_LE(machine.Now(), *row.ends_by + 1e-9);
  }
  const Ending& ending = page ? row.page : row.window;
  EXPECT_EQ(code, ending.exit_code.value_or(kRowOverCode));
  // The machine keeps the last end reported, even when a seek back has since left it: the row with
  // Home at 5.3 s still finds 5.1 here, as its replay is stopped long before 10 s.
  if (ending.ended_at) {
    ASSERT_TRUE(machine.EndedAt());
    EXPECT_NEAR(*machine.EndedAt(), *ending.ended_at, 1e-6);
  } else if (machine.EndedAt()) {
    ADD_FAILURE() << "the show ended at " << *machine.EndedAt();
  }
}

// The viewer's line, paused (double bar) or playing (triangle).
std::string Paused(const std::string& rest) {
  // A byte of code page 437, not UTF-8. The space also ends the hex escape, which would take in
  // any hex digits that followed.
  return "\xBA " + rest;
}
std::string Playing(const std::string& rest) {
  return "\x10 " + rest;
}
// The display's refresh `refresh` after `seconds`, in seconds.
double RefreshAfter(double seconds, int refreshes = 1) {
  // The division drops the part of a refresh already begun, so 0 gives the refresh just before
  // `seconds` and 1 the next one. From 4.05 s the rows read 4.03 for 0, then 4.05, 4.06 and 4.08
  // for 1, 2 and 3.
  return UnitsToSeconds(RefreshInstant(SecondsToUnits(seconds) / kRefreshPeriod + refreshes));
}

const std::vector<Row>& Rows() {
  // The closing picture: the first refresh of the credits, at 7 s.
  static const double kClosing = RefreshAfter(7);
  // Most instants lie 0.05 s past a frame, so that it is plain which frame is on view: 1.05 s
  // shows "pictures 1.0". A seek to exactly 5 s stops at the end of the wait begun at 4.9, before
  // the next frame is drawn, and shows "pictures 4.9". Speeds scale the pacing clock: from 1.05 s,
  // one second at 2x gives 3.05, one at 1x 4.05, and two at 1/4x 4.55.
  static const std::vector<Row> rows = {
      {.what = "Left from a paused instant replays to 5 s before it",
       .steps = {Press(6.05, " "), Press(6.5, "ArrowLeft"),
                 LookAt(7, {"pictures 1.0", Paused("0:01.0 / 0:10.0  pictures"), 1.05, 2, 0})}},
      {.what = "Shift+Left five times at once is one seek 5 s back: one replay",
       .steps = {Press(6.05, " "), Press(6.5, "Shift+ArrowLeft"), Press(6.5, "Shift+ArrowLeft"),
                 Press(6.5, "Shift+ArrowLeft"), Press(6.5, "Shift+ArrowLeft"),
                 Press(6.5, "Shift+ArrowLeft"),
                 LookAt(7, {"pictures 1.0", Paused("0:01.0 / 0:10.0  pictures"), 1.05, 2, 0})}},
      {.what = "seeks each way that wait together go by their net target",
       .steps = {Press(2.05, " "), Press(2.5, "ArrowRight"), Press(2.5, "ArrowLeft"),
                 Press(2.5, "ArrowRight"), Press(2.5, "Shift+ArrowLeft"),
                 LookAt(3, {"pictures 6.0", Paused("0:06.0 / 0:10.0  pictures"), 6.05, 1, 0})}},
      {.what = "each seek goes from where the one before it went, within the show",
       .steps = {Press(8.05, " "), Press(8.5, "ArrowRight"), Press(8.5, "ArrowLeft"),
                 LookAt(9, {"pictures 4.9", Paused("0:05.0 / 0:10.0  pictures"), 5, 2, 0})}},
      {.what = "a seek forward plays on to its target without a replay",
       .steps = {Press(2.05, " "), Press(2.5, "ArrowRight"),
                 LookAt(3, {"credits 7.0", Paused("0:07.0 / 0:10.0  credits"), 7.05, 1, 0})}},
      {.what = "steps go refresh by refresh, within the wait on view, past it, and back before it, "
               "the line in hundredths until the show plays again",
       .steps = {Press(3.05, " "), Press(3.2, "."),
                 LookAt(3.3, {"pictures 3.0", Paused("0:03.05 / 0:10.00  pictures"),
                              RefreshAfter(3.05), 1}),
                 Press(3.4, "."), Press(3.4, "."), Press(3.4, "."), Press(3.4, "."),
                 Press(3.4, "."), Press(3.4, "."), Press(3.4, "."),
                 LookAt(3.5, {"pictures 3.1", Paused("0:03.15 / 0:10.00  pictures"),
                              RefreshAfter(3.05, 8), 1}),
                 Press(3.6, ","), Press(3.6, ","), Press(3.6, ","), Press(3.6, ","),
                 LookAt(3.7, {"pictures 3.0", Paused("0:03.09 / 0:10.00  pictures"),
                              RefreshAfter(3.05, 4), 2}),
                 Press(3.8, " "),
                 LookAt(4.0, {"pictures 3.2", Playing("0:03.2 / 0:10.0  pictures"),
                              RefreshAfter(3.05, 4) + 0.2, 2})}},
      {.what = ". while playing pauses and steps, and each step shows another time",
       .steps = {Press(4.05, "."),
                 LookAt(4.2, {"pictures 4.0", Paused("0:04.05 / 0:10.00  pictures"),
                              RefreshAfter(4.05), 1}),
                 Press(4.3, "."),
                 LookAt(4.4, {"pictures 4.0", Paused("0:04.06 / 0:10.00  pictures"),
                              RefreshAfter(4.05, 2), 1}),
                 Press(4.5, "."),
                 LookAt(4.6, {"pictures 4.0", Paused("0:04.08 / 0:10.00  pictures"),
                              RefreshAfter(4.05, 3), 1})}},
      {.what = ", while playing pauses and steps back",
       .steps = {Press(4.05, ","),
                 LookAt(4.2, {"pictures 4.0", Paused("0:04.03 / 0:10.00  pictures"),
                              RefreshAfter(4.05, 0), 1})}},
      {.what = "Home, a tenth, End",
       .steps = {Press(5.05, " "), Press(5.2, "Home"),
                 LookAt(5.3, {"Hello", Paused("0:00.0 / 0:10.0  banner"), 0, 2}), Press(5.4, "5"),
                 LookAt(5.5, {"pictures 4.9", Paused("0:05.0 / 0:10.0  pictures"), 5, 2}),
                 Press(5.6, "End"),
                 LookAt(5.7, {"credits 7.0", Paused("0:07.0 / 0:10.0  credits"), kClosing, 2})}},
      {.what = "] doubles the speed, Backspace makes it 1x again, [ halves it",
       .steps = {Press(1.05, "]"),
                 LookAt(2.05, {"pictures 3.0", Playing("0:03.0 / 0:10.0  pictures  2x"), 3.05}),
                 Press(2.05, "Backspace"),
                 LookAt(3.05, {"pictures 4.0", Playing("0:04.0 / 0:10.0  pictures"), 4.05, 1}),
                 Press(3.05, "["), Press(3.05, "["),
                 LookAt(5.05,
                        {"pictures 4.5", Playing("0:04.5 / 0:10.0  pictures  1/4x"), 4.55, 1})}},
      {.what = "--start, then a seek back from there",
       .steps = {LookAt(0.2, {"pictures 5.2", Playing("0:05.2 / 0:10.0  pictures"), 5.25, 1}),
                 Press(0.5, "ArrowLeft"),
                 LookAt(0.6, {"Hello|World", Playing("0:00.6 / 0:10.0  banner"), 0.65, 2})},
       .start = SecondsToUnits(5.05)},
      {.what = "--start end shows the closing picture first",
       .steps = {LookAt(0.25, {"credits 7.2", std::nullopt, kClosing + 0.25, 1})},
       .start_at_end = true},
      {.what = "End right after an Esc goes to the closing picture of the show the Esc cut",
       .steps = {ScanCode(2.05, kScanEscPress), Press(2.25, "End"),
                 LookAt(2.3, {"credits 2.1", Playing("0:02.1 / 0:05.1  credits"),
                              RefreshAfter(2.1) + 0.05})}},
      {.what = "End right after an Esc: the page's timeline follows the Esc at once",
       .steps = {ScanCode(2.05, kScanEscPress),
                 LookAt(2.55, {"credits 2.5", std::nullopt, 2.55, std::nullopt, 0}),
                 Press(2.6, "End"),
                 LookAt(2.65, {"credits 2.1", Playing("0:02.1 / 0:05.1  credits"),
                               RefreshAfter(2.1) + 0.05, std::nullopt, 1})},
       .page_looks = {{0, {"credits 2.5", Playing("0:02.5 / 0:05.1  credits"), 2.55, 2, 1}}}},
      {.what = "an Esc pressed and released while paused is read when the show plays on",
       .steps = {Press(2.05, " "), ScanCode(2.2, kScanEscPress),
                 ScanCode(2.25, kScanEscPress | kScanReleaseBit), Press(2.3, " "),
                 LookAt(2.5, {"credits 2.2", std::nullopt, 2.25})}},
      {.what = "an Esc pressed while paused and released after play is read",
       .steps = {Press(2.05, " "), ScanCode(2.2, kScanEscPress), Press(2.3, " "),
                 ScanCode(2.32, kScanEscPress | kScanReleaseBit),
                 LookAt(2.5, {"credits 2.2", std::nullopt, 2.25})}},
      {.what = "a seek back after a key, to before it, goes by the timeline without the key",
       .steps = {ScanCode(2.05, kScanEscPress), Press(2.55, "Home"),
                 LookAt(2.6, {"Hello", Playing("0:00.0 / 0:10.0  banner"), 0.05, 2, 0})},
       .page_looks = {{0, {"Hello", Playing("0:00.0 / 0:10.0  banner"), 0.05, 3, 1}}}},
      {.what = "a key pressed while a replay is under way reaches the show at its target",
       .steps = {Press(5.75, "Shift+ArrowLeft"), Press(5.75, "Shift+ArrowLeft"),
                 Press(5.75, "Shift+ArrowLeft"), Press(5.75, "Shift+ArrowLeft"),
                 Press(5.75, "Shift+ArrowLeft"), ScanCode(5.7501, kScanEscPress),
                 LookAt(6.45, {"credits 1.4", std::nullopt, std::nullopt})},
       .unpaced_wait_seconds = 0.0002},
      {.what = "after an Esc, a seek back before it forgets it: the show is whole again",
       .steps = {ScanCode(2.05, kScanEscPress), Press(3.05, " "),
                 LookAt(3.1, {"credits 3.0", Paused("0:03.0 / 0:05.1  credits"), 3.05}),
                 Press(3.2, "Home"), LookAt(3.3, {"Hello", Paused("0:00.0 / 0:10.0  banner"), 0}),
                 Press(3.4, "3"),
                 LookAt(3.5, {"pictures 2.9", Paused("0:03.0 / 0:10.0  pictures"), 3})}},
      {.what = "a seek back with no timeline yet shows its line like any other",
       .steps = {Press(3.05, "ArrowLeft"), Press(3.05, "ArrowLeft"), Press(3.05, "Home"),
                 LookAt(3.2, {"Hello", Playing("0:00.1 / 0:10.0  banner"), 0.15, 2, 1})},
       .timeline_given = false},
      {.what = "a replay under way goes on to a newer target ahead of it, or starts again for "
               "one behind",
       .steps = {Press(8.05, " "), Press(8.5, "ArrowLeft"), Press(8.5035, "ArrowRight"),
                 LookAt(8.6, {"credits 8.0", Paused("0:08.0 / 0:10.0  credits"), 8.05, 2}),
                 Press(8.7, "ArrowLeft"), Press(8.7035, "Home"),
                 LookAt(8.8, {"Hello", Paused("0:00.0 / 0:10.0  banner"), 0, 4})},
       .unpaced_wait_seconds = 0.0002},
      {.what = "a seek's target is held until the presenter shows its own picture, not an "
               "older one",
       .steps = {PresenterLags(5.4, true), Press(5.55, "Shift+ArrowLeft"),
                 LookAt(5.7, {"pictures 4.5", Playing("0:04.5 / 0:10.0  pictures"), 4.55}),
                 PresenterLags(5.8, false),
                 LookAt(6.0, {"pictures 4.7", Playing("0:04.7 / 0:10.0  pictures"), 4.75})}},
      {.what = "the window closed during a seek ends the program before the seek lands",
       .steps = {Press(0.2, "End"), Stopped(0.2001)},
       .window = {kStoppedCode},
       .page = {kStoppedCode},
       .unpaced_wait_seconds = 0.0002,
       .ends_by = 0.2002},
      {.what = "a warning is shown once, however often the show is replayed past it",
       .steps = {Press(3, "ArrowLeft"), Press(3.5, "ArrowRight"), Press(4, "ArrowLeft"),
                 LookAt(4.05, {"pictures 1.0", std::nullopt, 1.05})},
       .warnings = 1},
      {.what = "the line's time changes with its picture, however late the presenter",
       .steps = {PresenterRuns(5.4, false), Press(5.55, "Shift+ArrowLeft"),
                 LookAt(5.7, {"pictures 5.3", Playing("0:05.3 / 0:10.0  pictures"), 5.3}),
                 PresenterRuns(6.0, true),
                 LookAt(6.3, {"pictures 4.8", Playing("0:04.8 / 0:10.0  pictures"), 4.85})}},
      {.what = "the line's pause sign and hundredths change with its picture after a step back "
               "while playing, however late the presenter",
       .steps = {PresenterRuns(5.4, false), Press(5.505, ","),
                 LookAt(5.7, {"pictures 5.3", Playing("0:05.4 / 0:10.0  pictures"), 5.4}),
                 PresenterRuns(6.0, true),
                 LookAt(6.3, {"pictures 5.4", Paused("0:05.49 / 0:10.00  pictures"),
                              RefreshAfter(5.505, 0), 2})}},
      {.what = "a copy presented the moment it is offered has its own time on the line",
       .steps = {LookAtNextOffer(5.55,
                                 {"pictures 4.5", Playing("0:04.5 / 0:10.0  pictures"), 4.55}),
                 Press(5.55, "Shift+ArrowLeft")}},
      {.what = "a hidden page stands still, also when a seek's picture comes meanwhile",
       .steps = {PresenterRuns(5.4, false), Press(5.55, "Shift+ArrowLeft"), Hidden(5.6, true),
                 PresenterRuns(6.0, true),
                 LookAt(6.5, {"pictures 4.5", Playing("0:04.5 / 0:10.0  pictures"), 4.55}),
                 Hidden(7.0, false),
                 LookAt(7.5, {"pictures 5.0", Playing("0:05.0 / 0:10.0  pictures"), 5.05})}},
      {.what = "a show far behind its clock goes on from a little behind",
       .steps = {Suspended(2.05, 5), LookAt(7.1, {"pictures 3.1", std::nullopt, 3.15}),
                 LookAt(7.3, {"pictures 3.3", std::nullopt, 3.35})},
       .page_looks = {{0, {"pictures 2.2", std::nullopt, 2.25}},
                      {1, {"pictures 2.4", std::nullopt, 2.45}}}},
      {.what = "the terminal is given each line once, however often the show is replayed past it",
       .steps = {Press(8, "Home"),
                 LookAt(9.25, {"pictures 1.2", Playing("0:01.2 / 0:10.0  pictures"), 1.25}),
                 Until(18.5)},
       .terminal = "Hello\r\nWorld\r\nThanks\r\n",
       .window = {0},
       .page = {std::nullopt, 10}},
      {.what = "after a seek back, a break's ^C reaches the terminal in its place",
       .steps = {Press(0.7, "Home"), Break(0.75), Until(1.5)},
       .terminal = "Hello\r\nWorld\r\n^C\r\n",
       .window = {255},
       .page = {std::nullopt, 0.5}},
      {.what = "a break made during a replay waits for the show to be on view",
       .steps = {Press(9.55, "ArrowLeft"), Break(9.5501),
                 // After 37 waits of a replay, 0.2 ms each.
                 LookAt(9.6,
                        {"pictures 4.5", Playing("0:04.5 / 0:10.0  pictures"), 4.6 - 37 * 0.0002}),
                 Until(14.5)},
       .terminal = "Hello\r\nWorld\r\nThanks\r\n^C\r\n",
       .window = {255},
       .page = {std::nullopt, 9},
       .unpaced_wait_seconds = 0.0002},
      {.what = "at the end the page stays, and a seek back plays the show again",
       .steps = {LookAt(10.5, {"Thanks", Playing("0:10.0 / 0:10.0  credits"), 10, 1, 0, true}),
                 Press(10.55, "ArrowRight"),
                 LookAt(10.58, {"Thanks", Playing("0:10.0 / 0:10.0  credits"), 10, 1, 0, true}),
                 Press(10.6, "ArrowLeft"),
                 LookAt(10.75,
                        {"pictures 5.1", Playing("0:05.1 / 0:10.0  pictures"), 5.15, 2, 0, false})},
       .terminal = "Hello\r\nWorld\r\nThanks\r\n",
       .page = {std::nullopt, 10},
       .page_only = true},
      {.what = "at the end of a show an Esc cut, a seek back before the Esc plays it whole",
       .steps = {ScanCode(2.05, kScanEscPress),
                 LookAt(5.2, {"Thanks", Playing("0:05.1 / 0:05.1  credits"), 5.1}),
                 Press(5.3, "Home"),
                 LookAt(8.35, {"pictures 3.0", Playing("0:03.0 / 0:10.0  pictures"), 3.05})},
       .page = {std::nullopt, 5.1},
       .page_only = true},
  };
  return rows;
}

class TimelinePlayerTable : public ::testing::TestWithParam<bool> {};

// All rows of a style run in one test. A failing row is named by the trace PlayRow sets and does
// not keep the next from being played, as each has its own machine and player.
TEST_P(TimelinePlayerTable, EachRowShowsWhatTheViewerAskedFor) {
  const bool page = GetParam();
  for (const Row& row : Rows()) {
    // These rows look and seek after the show's end, when Play has already returned in the
    // window's style and their later looks would not be taken.
    if (row.page_only && !page) continue;
    PlayRow(row, page ? kPageStyle : kWindowStyle, page ? "the page" : "the window");
  }
}

// The names stand in for the index in the test's full name, so a filter can pick one style; they
// have to differ and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Styles, TimelinePlayerTable, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Page" : "Window"; });
}  // namespace
