// Waiting in a test for something another process or thread brings about.
#pragma once

#include <functional>

// Waits until `condition` holds, checking every few milliseconds, for at most
// `deadline_seconds`. Returns whether it came to hold.
bool WaitUntil(const std::function<bool()>& condition, double deadline_seconds = 120);
