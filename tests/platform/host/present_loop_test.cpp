// The hand-over between the show's thread and the window's, under stress: the
// show offers views in bursts, as fast as it can and at random short gaps,
// while the window's thread runs the real present loop on an event queue of
// the test's own. After every burst the newest view must be presented.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/host/present_loop.h"
#include "platform/player/display_handoff.h"

namespace {
constexpr auto kRefresh = std::chrono::milliseconds(10);
constexpr auto kStressTime = std::chrono::seconds(4);
// A lost wake-up leaves the newest view unpresented for good; a busy machine
// presents it late, but never this late.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kMostOffersInABurst = 300;
constexpr int kLongestGapMicroseconds = 200;

struct PresentRecord {
  uint64_t view;  // the number the test wrote into the view
  HostClock::time_point at;
  bool changed;  // drawn anew, not shown again as drawn last
  ViewerLineView line;
};

// The window's side: a queue of events that the loop sleeps on, and the
// presents it makes.
class QueueWindow final : public PresentWindow {
 public:
  // The handoff's wake-up, the window closed, a resize or exposure, and a
  // device reset after which the window's textures are empty.
  enum class Event { kWakeUp, kClose, kRedraw, kRemade };

  void Post(Event event) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(event);
    }
    changed_.notify_all();
  }

  void WaitForEvents(std::optional<HostClock::duration> timeout, WindowEvents* events) override {
    std::unique_lock lock(mutex_);
    const auto queued = [&] { return !queue_.empty(); };
    if (timeout) {
      changed_.wait_for(lock, *timeout, queued);
    } else {
      sleeping_ = true;
      changed_.notify_all();
      changed_.wait(lock, queued);
      sleeping_ = false;
    }
    Drain(events);
  }
  void Reveal() override {
    std::lock_guard lock(mutex_);
    ++reveals_;
    reveals_before_present_.push_back(static_cast<int>(presents_.size()));
  }
  // Waits until the loop sleeps with nothing to do but wait for an event;
  // false after kPatience.
  bool WaitUntilSleeping() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return sleeping_; });
  }
  // How many presents had been made at each reveal.
  std::vector<int> Reveals() {
    std::lock_guard lock(mutex_);
    return reveals_before_present_;
  }
  void TakeQueuedEvents(WindowEvents* events) override {
    std::lock_guard lock(mutex_);
    Drain(events);
  }
  void Present(const DisplayState& state, bool changed, const ViewerLineView& line) override {
    uint64_t view;
    std::memcpy(&view, state.video_memory, sizeof(view));
    {
      std::lock_guard lock(mutex_);
      presents_.push_back({view, HostClock::now(), changed, line});
      changed_presents_ += changed ? 1 : 0;
    }
    changed_.notify_all();
  }
  HostClock::duration RefreshPeriod() const override { return kRefresh; }
  // The viewer's line is `line_` over every copy; the copy presented last is told.
  ViewerLineView ViewerLine(HostClock::time_point, uint64_t) override {
    std::lock_guard lock(mutex_);
    return line_;
  }
  void Presented(uint64_t serial) override {
    std::lock_guard lock(mutex_);
    presented_serial_ = serial;
  }
  void SetLine(ViewerLineView line) {
    std::lock_guard lock(mutex_);
    line_ = std::move(line);
  }
  uint64_t PresentedSerial() {
    std::lock_guard lock(mutex_);
    return presented_serial_;
  }

  // Waits until `view` has been presented; when, or nullopt after kPatience.
  // The loop's thread makes the first present, so there may be none yet.
  std::optional<HostClock::time_point> WaitForPresent(uint64_t view) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kPatience,
                           [&] { return !presents_.empty() && presents_.back().view == view; }))
      return std::nullopt;
    return presents_.back().at;
  }
  // Waits until more than `count` presents have been made; false after kPatience.
  bool WaitForPresentsPast(size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return presents_.size() > count; });
  }
  std::vector<PresentRecord> Presents() {
    std::lock_guard lock(mutex_);
    return presents_;
  }
  int ChangedPresents() {
    std::lock_guard lock(mutex_);
    return changed_presents_;
  }

 private:
  void Drain(WindowEvents* events) {
    for (Event event : queue_) {
      if (event == Event::kWakeUp) events->wake_up = true;
      if (event == Event::kClose) events->closed = true;
      if (event == Event::kRedraw) events->redraw = true;
      if (event == Event::kRemade) events->remade = events->redraw = true;
    }
    queue_.clear();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Event> queue_;
  std::vector<PresentRecord> presents_;
  int changed_presents_ = 0;
  ViewerLineView line_;
  uint64_t presented_serial_ = 0;
  bool sleeping_ = false;
  int reveals_ = 0;
  std::vector<int> reveals_before_present_;
};

QueueWindow* test_window = nullptr;
void PostWakeUp() {
  test_window->Post(QueueWindow::Event::kWakeUp);
}

TEST(PresentLoop, AfterEveryBurstOfOffersTheNewestViewIsPresentedWithinTwoRefreshes) {
  QueueWindow window;
  test_window = &window;
  DisplayHandoff handoff(&PostWakeUp);
  auto shown = std::make_unique<DisplayState>();
  std::memset(shown.get(), 0, sizeof(DisplayState));
  const HostClock::time_point started = HostClock::now();
  LoopEnd end = LoopEnd::kShowEnded;
  std::thread loop([&] { end = RunPresentLoop(window, handoff, *shown); });

  auto offered = std::make_unique<DisplayState>();
  std::memset(offered.get(), 0, sizeof(DisplayState));
  offered->mode = kModeGraphics;
  std::mt19937 random(12);
  std::uniform_int_distribution<int> burst_length(1, kMostOffersInABurst);
  std::uniform_int_distribution<int> gap(-kLongestGapMicroseconds, kLongestGapMicroseconds);
  uint64_t view = 0;
  std::vector<HostClock::duration> delays;  // from a burst's last offer to its present
  bool all_presented = true;
  while (HostClock::now() - started < kStressTime) {
    for (int offers = burst_length(random); offers > 0; --offers) {
      ++view;
      std::memcpy(offered->video_memory, &view, sizeof(view));
      handoff.Offer(*offered);
      // Half the offers come back to back.
      if (const int microseconds = gap(random); microseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }
    const HostClock::time_point last_offer = HostClock::now();
    const std::optional<HostClock::time_point> presented = window.WaitForPresent(view);
    if (!presented) {
      const std::vector<PresentRecord> presents = window.Presents();
      ADD_FAILURE() << "view " << view << " was never presented; the last present was of view "
                    << (presents.empty() ? 0 : presents.back().view);
      all_presented = false;
      break;
    }
    delays.push_back(*presented - last_offer);
  }
  window.Post(QueueWindow::Event::kClose);
  loop.join();
  const HostClock::time_point ended = HostClock::now();
  EXPECT_EQ(end, LoopEnd::kClosed);
  if (!all_presented) return;

  // Within two refreshes: one to wait out the present before, one for
  // scheduling. A busy machine delays some bursts, never most of them.
  ASSERT_FALSE(delays.empty());
  std::sort(delays.begin(), delays.end());
  EXPECT_LE(delays[delays.size() / 2], 2 * kRefresh)
      << "median of " << delays.size()
      << " bursts: " << std::chrono::duration<double, std::milli>(delays[delays.size() / 2]).count()
      << " ms";

  // Each present shows a newer view than the one before (nothing is
  // presented when nothing changed), and at most one per refresh.
  const std::vector<PresentRecord> presents = window.Presents();
  for (size_t i = 1; i < presents.size(); ++i)
    ASSERT_GT(presents[i].view, presents[i - 1].view) << "present " << i;
  EXPECT_EQ(window.ChangedPresents(), static_cast<int>(presents.size()));
  EXPECT_LE(static_cast<int64_t>(presents.size()), (ended - started) / kRefresh + 1);
}

// With the view standing still, a resize or an exposure shows the view drawn
// last again, and a device reset, which empties the window's textures, draws
// it anew: neither waits for the show to offer something new, and the
// viewer's line (a paused show's stays) is drawn over it again.
TEST(PresentLoop, AResizeOrADeviceResetPresentsTheShownViewWithoutANewOffer) {
  struct Case {
    const char* what;
    QueueWindow::Event event;
    bool drawn_anew;
  };
  const Case cases[] = {
      {"a resize", QueueWindow::Event::kRedraw, false},
      {"a device reset", QueueWindow::Event::kRemade, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QueueWindow window;
    test_window = &window;
    DisplayHandoff handoff(&PostWakeUp);
    auto shown = std::make_unique<DisplayState>();
    std::memset(shown.get(), 0, sizeof(DisplayState));
    std::thread loop([&] { RunPresentLoop(window, handoff, *shown); });

    constexpr uint64_t kView = 7;
    const ViewerLineView kLine{"\xBA 1:23.4 / 2:50.5  wireframe", ViewerLinePlace::kBottom};
    window.SetLine(kLine);
    auto offered = std::make_unique<DisplayState>();
    std::memset(offered.get(), 0, sizeof(DisplayState));
    std::memcpy(offered->video_memory, &kView, sizeof(kView));
    const uint64_t serial = handoff.Offer(*offered);
    const bool offer_presented = window.WaitForPresent(kView).has_value();
    EXPECT_TRUE(offer_presented);
    const size_t presents_before = window.Presents().size();
    window.Post(c.event);
    const bool presented_again = offer_presented && window.WaitForPresentsPast(presents_before);
    window.Post(QueueWindow::Event::kClose);
    loop.join();
    ASSERT_TRUE(presented_again) << "nothing was presented after the event";

    const PresentRecord again = window.Presents()[presents_before];
    EXPECT_EQ(again.view, kView);
    EXPECT_EQ(again.changed, c.drawn_anew);
    EXPECT_EQ(again.line, kLine);
    EXPECT_EQ(window.PresentedSerial(), serial) << "the player is told which copy is on view";
  }
}
// A show first seen later than its start: the window stays off the screen,
// with nothing presented, whatever else comes (a redraw, the viewer's line),
// until the show's first copy, which it shows first once revealed. From the
// start, the window is revealed with the opening display.
TEST(PresentLoop, TheWindowIsRevealedWithItsFirstPicture) {
  for (const FirstPicture first : {FirstPicture::kFirstOffer, FirstPicture::kOpeningDisplay}) {
    const bool opening = first == FirstPicture::kOpeningDisplay;
    SCOPED_TRACE(opening ? "from the start" : "later");
    QueueWindow window;
    test_window = &window;
    window.SetLine({"\x10 1:23.4 / 2:50.5  wireframe", ViewerLinePlace::kBottom});
    DisplayHandoff handoff(&PostWakeUp);
    auto shown = std::make_unique<DisplayState>();
    std::memset(shown.get(), 0, sizeof(DisplayState));
    constexpr uint64_t kOpening = 0, kFirstView = 5;
    std::thread loop([&] { RunPresentLoop(window, handoff, *shown, first); });

    window.Post(QueueWindow::Event::kRedraw);
    const bool slept = window.WaitUntilSleeping();
    const std::vector<PresentRecord> before_the_offer = window.Presents();
    auto offered = std::make_unique<DisplayState>();
    std::memset(offered.get(), 0, sizeof(DisplayState));
    std::memcpy(offered->video_memory, &kFirstView, sizeof(kFirstView));
    handoff.Offer(*offered);
    const bool presented = window.WaitForPresent(kFirstView).has_value();
    window.Post(QueueWindow::Event::kClose);
    loop.join();
    ASSERT_TRUE(slept);
    ASSERT_TRUE(presented);

    if (opening) {
      ASSERT_FALSE(before_the_offer.empty());
      EXPECT_EQ(before_the_offer.front().view, kOpening);
    } else {
      EXPECT_TRUE(before_the_offer.empty()) << "presented before the show's first copy";
      EXPECT_EQ(window.Presents().front().view, kFirstView);
    }
    EXPECT_EQ(window.Reveals(), std::vector<int>{0}) << "revealed once, before the first present";
  }
}
}  // namespace
