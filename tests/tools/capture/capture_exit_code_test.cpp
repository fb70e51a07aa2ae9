// A show that fails ends the capture with the show's own message and code,
// and nothing is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tools/capture/capture_runner.h"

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
  // Then where the picture was looked for, when and how the show ended, and
  // that the run wrote nothing.
  ASSERT_EQ(lines.size(), 3u) << run.err;
  EXPECT_EQ(lines[1].rfind("demo-capture: opener.pcx is in none of the places looked in: ", 0), 0u)
      << lines[1];
  EXPECT_NE(lines[2].find("the show ended at "), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find(" s with runtime error " + std::to_string(run.exit_code) +
                          "; nothing was written"),
            std::string::npos)
      << lines[2];
  EXPECT_FALSE(std::filesystem::exists(scratch.File("end.png")));
}
}  // namespace
