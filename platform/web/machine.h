// The browser machine's services: the page's clock, the page's keys and the
// browser's console. The show runs on the page's only thread, so every wait
// (a delay, an idle turn, the adapter's cost) gives the thread back to the
// browser until its deadline (Asyncify's sleep): the page stays responsive,
// presents meanwhile, and burns no processor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/pc/machine.h"
#include "platform/pc/machine_timing.h"

class WebMachine final : public PcMachine {
 public:
  // Starts the timer ticks (with a handler that does nothing) at once.
  WebMachine();

  // --- Called from the page's event handlers, while the show waits ---------
  // A key event on the page: a PC scan code, press or release.
  void KeyEvent(uint8_t scan_code) { scan_code_ = scan_code; }
  // Ctrl+Break or Ctrl+C on the page.
  void MakeBreakPending() { break_pending_ = true; }

  // A fixed time of day for the random generator's seed, for a play that is
  // the same every time; the page's local time otherwise.
  void FixTimeOfDay(uint32_t hundredths_since_midnight) {
    fixed_time_of_day_ = hundredths_since_midnight;
  }
  // What the display shows now: while the show waits, what it left there.
  const DisplayState& Display() const { return video_.State(); }
  // The show's clock: while the show waits, the time its wait began.
  TimeUnits Now() const { return now_; }
  // Hands the browser's console what is left of an unfinished console line.
  void FlushConsoleLine();

  TickHandler InstallTickHandler(TickHandler handler) override;
  void RestoreTickHandler(TickHandler handler) override;
  void IdleTurn() override;
  void DelayMs(uint16_t ms) override;
  void AdapterCopyCost(uint32_t bytes) override;
  uint32_t TimeOfDay() override;
  uint8_t ReadScanCode() override { return scan_code_; }
  bool TakePendingBreak() override;
  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;

 private:
  // Moves the show's clock to `target`, once the page's clock has reached it
  // (giving the thread to the browser meanwhile), and delivers the ticks due
  // by then, every one of them, late or not.
  void WaitUntil(TimeUnits target);

  // The show's clock, in the machine's exact units since the machine
  // started. Like the virtual machine's, it advances only through the waits
  // (computing costs nothing), but each wait ends only when the page's clock
  // has caught up with it, so the page plays the virtual machine's show at
  // the page's pace. `anchor_` is the page time (ms) of its 0.
  TimeUnits now_ = 0;
  double anchor_ = 0;

  TickHandler handler_ = &BiosTickHandler;
  TickSchedule tick_schedule_;  // the ticks of the installed handler
  uint64_t ticks_ = 0;          // every tick since the machine started
  uint64_t ticks_at_idle_return_ = 0;

  uint8_t scan_code_ = 0;
  bool break_pending_ = false;
  std::optional<uint32_t> fixed_time_of_day_;
  std::string console_line_;  // UTF-8, up to the next line end
};
