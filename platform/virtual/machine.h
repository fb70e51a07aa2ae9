// The virtual machine: headless and deterministic. Its clock advances only
// through delays, idle turns and the adapter's memory cost; computing costs
// nothing. It records what the display shows at every refresh, and what the
// program wrote to the console and the error output.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/console_copy.h"
#include "platform/pc/display_state.h"
#include "platform/pc/machine.h"
#include "platform/pc/machine_timing.h"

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

// A run that passes this much virtual time is taken for a hang and stopped.
inline constexpr TimeUnits kVirtualHangLimit = 3600 * kUnitsPerSecond;
inline constexpr int kHangExitCode = 70;

// The time of day that seeds the random generator unless set: noon.
inline constexpr uint32_t kDefaultTimeOfDay = 12 * 60 * 60 * 100;

class VirtualMachine final : public PcMachine {
 public:
  VirtualMachine();
  ~VirtualMachine() override;

  // --- Settings, made before Run -------------------------------------------
  void SetTimeOfDay(uint32_t hundredths_since_midnight) {
    time_of_day_ = hundredths_since_midnight;
  }
  // The key event `scan_code` happens at `time` (a press code, or a release + 128).
  void ScheduleKey(TimeUnits time, uint8_t scan_code);
  // A Ctrl-Break is made pending at `time`.
  void ScheduleBreak(TimeUnits time);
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
  // when it passes kVirtualHangLimit. One run per machine.
  int Run(const std::function<void()>& program);

  // --- What the run did -----------------------------------------------------
  TimeUnits Now() const { return now_; }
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
  int64_t Refreshes() const { return refreshes_; }
  int64_t ScreenCopies() const { return screen_copies_; }
  TickHandler CurrentTickHandler() const { return tick_handler_; }
  size_t HeapBytesInUse() const { return heap_.BytesInUse(); }
  bool Hung() const { return hung_; }

  // --- Machine ---------------------------------------------------------------
  TickHandler InstallTickHandler(TickHandler handler) override;
  void RestoreTickHandler(TickHandler handler) override;
  void IdleTurn() override;
  void DelayMs(uint16_t ms) override;
  void AdapterCopyCost(uint32_t bytes) override;
  uint32_t TimeOfDay() override { return time_of_day_; }
  uint8_t ReadScanCode() override { return scan_code_; }
  bool TakePendingBreak() override;
  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;
  void ShowWarning(std::string_view line) override;
  // These also tell the observers and the records.
  void SetVideoMode(uint8_t mode) override;
  int OpenFile(std::string_view path, int* handle) override;

 private:
  struct TimedEvent {
    TimeUnits time;
    std::function<void()> action;
  };

  // Moves the clock to `target`, delivering every tick, refresh and scripted
  // event on the way in time order.
  void AdvanceTo(TimeUnits target);
  void Schedule(TimeUnits time, std::function<void()> action);
  DisplayFrame FrameNow(int64_t refresh) const { return {refresh, now_, video_.State()}; }

  TimeUnits now_ = 0;
  TickSchedule tick_schedule_;
  int64_t refreshes_ = 0;
  int64_t screen_copies_ = 0;
  TickHandler tick_handler_ = &BiosTickHandler;
  std::vector<TimedEvent> events_;  // kept sorted by time, stable
  size_t next_event_ = 0;

  uint32_t time_of_day_ = kDefaultTimeOfDay;
  uint8_t scan_code_ = 0;
  bool break_pending_ = false;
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
