// How a run of the host machine, in this test's own process, ends: the show's
// code and text reach the caller, and the terminal's signal handlers are put
// back.
#include <signal.h>

#include "machine_fixture.h"
#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/host/error_box.h"
#include "platform/host/run.h"
#include "platform/host/terminal_break.h"
#include "platform/warning.h"
#include "vga/pcx_loader.h"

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

// --- An ending error where nobody reads standard error ------------------------

// A message box that shows nothing: it says where standard error goes, as the
// case wants, and keeps what it was asked to show.
class RecordingBox final : public ErrorBox {
 public:
  explicit RecordingBox(ErrorDestination stream) : stream_(stream) {}
  ErrorDestination StandardError() const override { return stream_; }
  void Show(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;

 private:
  ErrorDestination stream_;
};

void LoadAPictureFoundNowhere() {
  static uint8_t picture[kScreenBytes];
  LoadPcx("gfxdata\\nowhere.pcx", picture);
}

TEST_F(HostMachineTest, AnErrorThatEndsTheShowIsShownInABoxWhenStandardErrorReachesNobody) {
  const std::string not_found =
      "Runtime error 2 at LoadPcx gfxdata\\nowhere.pcx.\ndemo: nowhere.pcx is "
      "in none of the places looked in: ";
  struct Case {
    void (*program)();
    ErrorDestination stream;
    std::string shown;  // the start of the box's text; "" for no box
  };
  const Case cases[] = {
      {WriteAndFail, ErrorDestination::kElsewhere,
       "Runtime error 2 at LoadPcx gfxdata\\opener.pcx."},
      {LoadAPictureFoundNowhere, ErrorDestination::kElsewhere, not_found},
      {WriteAndFail, ErrorDestination::kTerminal, ""},
      {WriteAndFail, ErrorDestination::kPipe, ""},
      {ReturnAtOnce, ErrorDestination::kElsewhere, ""},
      {WarnTwice, ErrorDestination::kElsewhere, ""},
      {WriteWithABreakPending, ErrorDestination::kElsewhere, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.stream) << " " << c.shown);
    RecordingBox box(c.stream);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    RunOnHostMachine(c.program, {}, box);
    testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    if (c.shown.empty()) {
      EXPECT_TRUE(box.shown.empty()) << box.shown.front();
      continue;
    }
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].rfind(c.shown, 0), 0u) << box.shown[0];
    // The box shows what standard error got, line for line.
    EXPECT_EQ(box.shown[0] + "\n", errors);
  }
}

TEST_F(HostMachineTest, NoWindowIsShownInABoxWhenStandardErrorReachesNobody) {
  // No display, and no place where a Wayland session could be.
  const std::string display = std::getenv("DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> runtime_directory =
      runtime ? std::optional<std::string>(runtime) : std::nullopt;
  setenv("DISPLAY", "", 1);
  unsetenv("XDG_RUNTIME_DIR");
  RecordingBox box(ErrorDestination::kElsewhere);
  testing::internal::CaptureStderr();
  HostRunSettings settings;
  settings.started_as = "/opt/demo/bin/demo";
  const int code = RunOnHostMachine(ReturnAtOnce, settings, box);
  const std::string errors = testing::internal::GetCapturedStderr();
  setenv("DISPLAY", display.c_str(), 1);
  if (runtime_directory) setenv("XDG_RUNTIME_DIR", runtime_directory->c_str(), 1);
  EXPECT_EQ(code, 1);
  ASSERT_EQ(box.shown.size(), 1u) << errors;
  EXPECT_EQ(box.shown[0] + "\n", errors);
  EXPECT_NE(box.shown[0].find("DISPLAY=:0 /opt/demo/bin/demo"), std::string::npos) << box.shown[0];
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
