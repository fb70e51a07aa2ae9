// The virtual machine: the stepped core, unpaced.
//
// Runs on: any host, headless; the tests, demo-capture and display-log.
// Clock:   the show's own, which moves only at the show's waits and does not
//          wait for any other clock, so a whole show plays in a fraction of a
//          second; the same settings and input give the same run, display
//          for display.
// Records: what the display shows at every refresh (to observers), the
//          console's text and the error and warning lines, the files opened.
// Lacks:   a window, real keys and signals: its input is scheduled in advance.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/console_copy.h"
#include "platform/pc/display_state.h"
#include "platform/pc/machine_timing.h"
#include "platform/pc/stepped_machine.h"

// What an observer is shown: the display at one instant.
struct DisplayFrame {
  int64_t refresh;  // the number of the refresh (1 is the first), or 0 between refreshes
  TimeUnits time;
  const DisplayState& state;
};
using DisplayObserver = std::function<void(const DisplayFrame&)>;

struct ConsoleEvent {
  TimeUnits time;
  std::string text;  // code page 437 bytes as written
};

// The run passed kLongestRun of the show's time.
inline constexpr int kHangExitCode = 70;

class VirtualMachine final : public SteppedMachine {
 public:
  VirtualMachine();
  ~VirtualMachine() override;

  // --- Settings, made before Run -------------------------------------------
  // The heap gives no more than `bytes` in all.
  void SetMemoryLimit(size_t bytes) { heap_.SetLimit(bytes); }
  // Called at every display refresh, 70.086 times a virtual second.
  void OnRefresh(DisplayObserver observer) { on_refresh_ = std::move(observer); }
  // Called after every copy into video memory, before its cost is charged.
  void OnScreenCopy(DisplayObserver observer) { on_screen_copy_ = std::move(observer); }
  // Called as each wait of the show begins (an idle turn, a delay, the
  // adapter's cost), with the display as the show leaves it meanwhile: what
  // a machine in real time hands its window then.
  void OnWait(DisplayObserver observer) { on_wait_ = std::move(observer); }
  // Called when the video mode is about to change, with the display as it was.
  void OnModeChange(DisplayObserver observer) { on_mode_change_ = std::move(observer); }
  // Called once when the clock reaches `time`, after the refresh of that instant.
  void ProbeAt(TimeUnits time, DisplayObserver observer);
  // Console text also goes to standard output (as UTF-8, until a write to it
  // fails), error lines to standard error.
  void EchoConsole(bool echo) { echo_console_ = echo; }
  void EchoErrors(bool echo) { echo_errors_ = echo; }
  // Called with each warning line the run shows, instead of the echo.
  void OnWarning(std::function<void(std::string_view)> observer) {
    on_warning_ = std::move(observer);
  }

  // Plays `program` on this machine and returns its exit code: 0 when it
  // returns, the code of FatalError or of a break otherwise, kHangExitCode
  // when it passes kLongestRun. One run per machine.
  int Run(const std::function<void()>& program);

  // --- What the run did -----------------------------------------------------
  const DisplayState& Display() const { return video_.State(); }
  const std::string& ConsoleTranscript() const { return console_; }
  const std::vector<ConsoleEvent>& ConsoleLog() const { return console_log_; }
  const std::string& ErrorTranscript() const { return errors_; }
  // The warnings shown, one line each (a warning is shown once per run).
  const std::string& WarningTranscript() const { return warnings_; }
  // Every path the program tried to open, in order, as the program spelled it.
  const std::vector<std::string>& OpenedFiles() const { return opened_files_; }
  // The time of each of those opens.
  const std::vector<TimeUnits>& OpenedFileTimes() const { return opened_file_times_; }
  int64_t ScreenCopies() const { return screen_copies_; }
  size_t HeapBytesInUse() const { return heap_.BytesInUse(); }
  bool Hung() const { return hung_; }

  // --- Machine ---------------------------------------------------------------
  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;
  void ShowWarning(std::string_view line) override;
  // These also tell the observers and the records.
  void SetVideoMode(uint8_t mode) override;
  int OpenFile(std::string_view path, int* handle) override;

 private:
  void WaitBegins(TimeUnits until) override;
  void RefreshPassed() override;
  void ScreenCopied() override;
  DisplayFrame FrameNow(int64_t refresh) const { return {refresh, Now(), video_.State()}; }

  int64_t screen_copies_ = 0;
  bool hung_ = false;
  bool ran_ = false;

  DisplayObserver on_refresh_, on_screen_copy_, on_wait_, on_mode_change_;
  bool echo_console_ = false;
  ConsoleCopy console_copy_;
  bool echo_errors_ = false;
  std::string console_;
  std::vector<ConsoleEvent> console_log_;
  std::string errors_;
  std::string warnings_;
  std::function<void(std::string_view)> on_warning_;
  std::vector<std::string> opened_files_;
  std::vector<TimeUnits> opened_file_times_;
};
