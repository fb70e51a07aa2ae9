// A show that fails ends the capture with the show's own message and code.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/capture/capture_runner.h"

namespace {
TEST(CaptureExitCode, ARuntimeErrorOfTheShowGivesItsOwnMessageAndCode) {
  // Started where there is no gfxdata/, the show cannot load its first picture.
  const ScratchDirectory scratch;
  const CaptureRun run =
      RunCapture({"--shot", "end:" + scratch.File("end.png")}, "", scratch.File(""));
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_GE(lines.size(), 1u) << run.err;
  const std::string prefix = "Runtime error ";
  ASSERT_EQ(lines[0].substr(0, prefix.size()), prefix) << lines[0];
  EXPECT_EQ(run.exit_code, std::atoi(lines[0].c_str() + prefix.size())) << lines[0];
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.out.find("Using Nosound driver.."), std::string::npos) << "the banner played";
  EXPECT_EQ(run.out.find("Thanks for watching."), std::string::npos) << "the show did not end";
  // The end shot cannot be taken: the show never returned to text mode.
  ASSERT_EQ(lines.size(), 2u) << run.err;
  EXPECT_NE(lines[1].find("end.png"), std::string::npos) << lines[1];
}
}  // namespace
