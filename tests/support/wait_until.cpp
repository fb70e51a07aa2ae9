/*
 * Polls the condition against the steady clock, testing it before the deadline in each round, so
 * one that already holds succeeds even with no time allowed.
 */
#include "tests/support/wait_until.h"

#include <chrono>
#include <thread>

namespace {
constexpr auto kPollPeriod = std::chrono::milliseconds(5);
}  // namespace

bool WaitUntil(const std::function<bool()>& condition, double deadline_seconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(deadline_seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollPeriod);
  }
  return true;
}
