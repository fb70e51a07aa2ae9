#include "platform/host/clock.h"

namespace {
constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int64_t kNanosecondsPerMillisecond = 1000000;
// The millisecond is a whole number of units, so the part below a second
// converts through it; splitting whole seconds off first keeps every product
// inside 64 bits.
static_assert(kUnitsPerMillisecond * 1000 == kUnitsPerSecond);
static_assert(kUnitsPerSecond < INT64_MAX / kNanosecondsPerMillisecond);
}  // namespace

HostClock::duration HostDuration(TimeUnits units) {
  const int64_t seconds = units / kUnitsPerSecond;
  const int64_t rest = units % kUnitsPerSecond;
  const int64_t nanoseconds =
      seconds * kNanosecondsPerSecond + rest * kNanosecondsPerMillisecond / kUnitsPerMillisecond;
  return std::chrono::duration_cast<HostClock::duration>(std::chrono::nanoseconds(nanoseconds));
}

TickSource::TickSource(TickHandler handler, std::function<void()> after_tick)
    : after_tick_(std::move(after_tick)), handler_(handler), epoch_(HostClock::now()) {
  thread_ = std::thread([this] { Run(); });
}

TickSource::~TickSource() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

TickHandler TickSource::Install(TickHandler handler) {
  TickHandler previous;
  {
    std::lock_guard lock(mutex_);
    previous = handler_;
    handler_ = handler;
    epoch_ = HostClock::now();
    next_tick_ = 1;
    ++generation_;
  }
  changed_.notify_all();
  return previous;
}

void TickSource::Restore(TickHandler handler) {
  std::lock_guard lock(mutex_);
  handler_ = handler;
}

void TickSource::Run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    const uint64_t generation = generation_;
    const HostClock::time_point due = epoch_ + HostDuration(TickInstant(next_tick_));
    // Sleeps until the tick is due, unless an installation moves the schedule
    // or the source stops first.
    if (changed_.wait_until(lock, due, [&] { return quit_ || generation_ != generation; }))
      continue;
    ++next_tick_;
    const TickHandler handler = handler_;
    // The handler runs unlocked, as an interrupt would: it may take any time
    // without holding up an installation.
    lock.unlock();
    handler();
    after_tick_();
    lock.lock();
  }
}
