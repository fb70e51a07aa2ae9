// How a run of the host machine, in this test's own process, ends: the show's
// code and text reach the caller, and the terminal's interrupt handler is
// put back.
#include <signal.h>

#include "host_machine_fixture.h"
#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/host_machine.h"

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
      {WriteWithABreakPending, 255, "^C\n", ""},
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

TEST_F(HostMachineTest, TheTerminalsInterruptHandlerIsPutBackAfterARun) {
  struct sigaction custom = {}, before = {}, after = {};
  custom.sa_handler = CustomInterruptHandler;
  custom.sa_flags = SA_NODEFER;
  sigemptyset(&custom.sa_mask);
  sigaction(SIGINT, &custom, &before);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunOnHostMachine(WriteWithABreakPending), 255);
  testing::internal::GetCapturedStdout();
  sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, &CustomInterruptHandler);
  EXPECT_EQ(after.sa_flags & SA_NODEFER, SA_NODEFER);
}
}  // namespace
