// Warnings as the machines show them: once per run, and starting with the
// program's name when the program has given one, as its other messages do.
#include <gtest/gtest.h>

#include <string>

#include "platform/virtual/machine.h"
#include "platform/warning.h"

namespace {
constexpr char kOdd[] = "gfxdata\\slide3.pcx is not a picture the show can draw as it is meant";
constexpr char kOther[] = "gfxdata\\slide4.pcx is not a picture the show can draw as it is meant";

TEST(Warning, IsShownOncePerRunWithTheProgramsNameInFront) {
  struct Case {
    const char* program_name;  // nullptr: none given
    std::string shown;
  };
  const Case cases[] = {
      {nullptr, std::string(kOdd) + "\n" + kOther + "\n"},
      {"demo-capture", std::string("demo-capture: ") + kOdd + "\ndemo-capture: " + kOther + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program_name ? c.program_name : "no name");
    VirtualMachine machine;
    machine.EchoErrors(false);
    if (c.program_name != nullptr) machine.SetProgramName(c.program_name);
    machine.Run([] {
      Warn(kOdd);
      Warn(kOther);
      Warn(kOdd);
    });
    EXPECT_EQ(machine.WarningTranscript(), c.shown);
  }
}
}  // namespace
