// A display of the test's own for the host machine's window, for tests that
// run the host machine in their own process.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "x_display.h"

class HostMachineTest : public ::testing::Test {
 protected:
  HostMachineTest() : server_(1280, 1024) { setenv("DISPLAY", server_.Name().c_str(), 1); }
  XvfbServer server_;
};

inline constexpr auto kHostTestPatience = std::chrono::seconds(30);
