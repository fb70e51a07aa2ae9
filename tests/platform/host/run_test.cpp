// How a run of the host machine, in this test's own process, ends: the show's
// code and text reach the caller, and the terminal's signal handlers are put
// back.
#include <signal.h>

#include "machine_fixture.h"
#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/host/run.h"
#include "platform/host/terminal_break.h"
#include "platform/warning.h"

namespace {
// --- How a run ends -----------------------------------------------------------

void ReturnAtOnce() {}
void WriteAndFail() {
  ConsoleWrite("\x84hh h\x84r \x94");
  FatalError(2, "LoadPcx gfxdata\\opener.pcx");
}
void WriteWithABreakPending() {
  raise(SIGINT);  // as if typed in the terminal
  ConsoleWrite("never shown");
}
void BreakInTheMiddleOfALine() {
  ConsoleWrite("Looking for GUS ...");
  raise(SIGINT);
  ConsoleWrite("Failed");
}
void WarnTwice() {
  Warn("gfxdata\\slide3.pcx is not a picture the show can draw as it is meant");
  Warn("gfxdata\\slide3.pcx is not a picture the show can draw as it is meant");
}

TEST_F(HostMachineTest, TheRunEndsWithTheShowsCodeAndItsTextInTheTerminal) {
  struct Case {
    void (*program)();
    int code;
    const char* output;
    const char* errors;
  };
  const Case cases[] = {
      {ReturnAtOnce, 0, "", ""},
      {WriteAndFail, 2, "\xC3\xA4hh h\xC3\xA4r \xC3\xB6",
       "Runtime error 2 at LoadPcx gfxdata\\opener.pcx.\n"},
      {WriteWithABreakPending, 255, "^C\n", kBreakNotice},
      // Standard error is not where the console's text goes here, so the
      // notice needs no line of its own there.
      {BreakInTheMiddleOfALine, 255, "Looking for GUS ...^C\n", kBreakNotice},
      // Once, with the program's name, as the program's other messages.
      {WarnTwice, 0, "",
       "demo: gfxdata\\slide3.pcx is not a picture the show can draw as it is meant\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunOnHostMachine(c.program);
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(errors, c.errors);
  }
}

// --- The terminal as it was found ----------------------------------------------

void CustomInterruptHandler(int) {}

TEST_F(HostMachineTest, TheTerminalsSignalHandlersArePutBackAfterARun) {
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction custom = {}, before[3] = {}, after = {};
  custom.sa_handler = CustomInterruptHandler;
  custom.sa_flags = SA_NODEFER;
  sigemptyset(&custom.sa_mask);
  for (int i = 0; i < 3; ++i)
    sigaction(signals[i], &custom, &before[i]);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunOnHostMachine(WriteWithABreakPending), 255);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(signals[i]);
    sigaction(signals[i], &before[i], &after);
    EXPECT_EQ(after.sa_handler, &CustomInterruptHandler);
    EXPECT_EQ(after.sa_flags & SA_NODEFER, SA_NODEFER);
  }
}
}  // namespace
