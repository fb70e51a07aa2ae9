// The host machine's services, as the show's thread takes them: the real
// clock, the terminal and the window's keyboard. Every wait of the show (a
// delay, an idle turn, the adapter's memory cost) sleeps on a condition
// variable and first hands the window a copy of the display.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/host/clock.h"
#include "platform/host/display_handoff.h"
#include "platform/pc/console_copy.h"
#include "platform/pc/machine.h"

// The exit code of a run ended by closing the window, the code of a break.
inline constexpr int kWindowClosedExitCode = 255;

class HostMachine final : public PcMachine {
 public:
  // Starts the timer ticks (with a handler that does nothing) at once.
  explicit HostMachine(DisplayHandoff& handoff);
  ~HostMachine() override;

  // --- Called from the window's thread ---------------------------------------
  // A key event in the window: a PC scan code, press or release.
  void KeyEvent(uint8_t scan_code) { scan_code_.store(scan_code); }
  // Ends the show: its wait in progress, or its next one, ends the program
  // with kWindowClosedExitCode.
  void Stop();
  // Writes UTF-8 text on standard output, where the console's copy goes,
  // after the show's thread has stopped.
  void WriteToTerminal(std::string_view utf8) { console_copy_.WriteUtf8(utf8); }

  // --- Called on the show's thread --------------------------------------------
  // Offers the window a copy of the display.
  void HandOffDisplay() { handoff_.Offer(video_.State()); }

  TickHandler InstallTickHandler(TickHandler handler) override;
  void RestoreTickHandler(TickHandler handler) override;
  void IdleTurn() override;
  void DelayMs(uint16_t ms) override;
  void AdapterCopyCost(uint32_t bytes) override;
  uint32_t TimeOfDay() override;
  uint8_t ReadScanCode() override { return scan_code_.load(); }
  bool TakePendingBreak() override;
  void ConsoleOutput(std::string_view cp437) override;
  void ErrorOutput(std::string_view line) override;
  // The window keeps no timeline of the scenes yet.
  void MarkScene(std::string_view) override {}

 private:
  // Called on the tick thread after each tick's handler.
  void AfterTick();
  // Sleeps until `deadline` or a stop; a stop ends the program.
  void SleepUntil(HostClock::time_point deadline);

  DisplayHandoff& handoff_;
  std::atomic<uint8_t> scan_code_{0};
  ConsoleCopy console_copy_;  // written by the show's thread while it runs

  std::mutex mutex_;
  std::condition_variable woken_;
  uint64_t ticks_ = 0;                 // every tick since the machine started
  uint64_t ticks_at_idle_return_ = 0;  // ticks_ when the last idle turn returned
  bool idle_waiting_ = false;
  bool stopping_ = false;

  // When the adapter has taken in the last copy: a copy right after another
  // waits from there, so sleep overshoots never add up over a run of copies.
  HostClock::time_point adapter_busy_until_{};

  TickSource tick_source_;  // last: its thread calls AfterTick from the start
};
