// The machine the show runs on. Every service that the show takes from its
// host (the timer tick, delays, the console, the keyboard, the time of day,
// files, memory, the video hardware) is a method here. The machines live in
// the folders below this one, on one core in platform/pc/ that moves the
// show's time only at its waits: platform/virtual/ (headless and unpaced, for
// the tests and the capture tool), platform/host/ (a window, paced by the
// host's clock) and platform/web/ (a page's canvas, paced by the page's
// clock). The show never calls a machine directly; it calls the free functions
// of the other headers of this folder, which forward to the machine in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

using TickHandler = void (*)();

// The two video modes of the show, as the video BIOS numbers them.
inline constexpr uint8_t kModeText = 0x03;      // 80x25 colour text
inline constexpr uint8_t kModeGraphics = 0x13;  // 320x200, 256 colours

struct DacColour {
  uint8_t red, green, blue;
};

class Machine {
 public:
  virtual ~Machine() = default;

  // --- Time -----------------------------------------------------------------
  // Makes every tick from now on call `handler`. Tick k after this call falls
  // k * 65536 / 1193182 s later. Returns the handler the tick called before.
  virtual TickHandler InstallTickHandler(TickHandler handler) = 0;
  // Makes the tick call `handler` again, without moving the tick instants.
  virtual void RestoreTickHandler(TickHandler handler) = 0;
  // Called by every wait on the tick counter, once per turn of its loop.
  // Returns once a tick has arrived since the previous idle turn returned (at
  // once if one already has); burns no processor meanwhile.
  virtual void IdleTurn() = 0;
  // Returns `ms` milliseconds after the call (an absolute deadline taken at entry).
  virtual void DelayMs(uint16_t ms) = 0;
  // Called right after `bytes` were copied into video memory: waits the time
  // the adapter took to take them in.
  virtual void AdapterCopyCost(uint32_t bytes) = 0;
  // The time of day in hundredths of a second since midnight (0..8639999).
  virtual uint32_t TimeOfDay() = 0;

  // --- Input ----------------------------------------------------------------
  // The PC scan code of the most recent key event: press codes 1..127 (Esc 1),
  // a release is the press code + 128; 0 before any key event.
  virtual uint8_t ReadScanCode() = 0;
  // True once for each Ctrl-Break (or Ctrl-C) made pending since the last call.
  virtual bool TakePendingBreak() = 0;

  // --- Output ---------------------------------------------------------------
  // Writes code page 437 bytes at the cursor of the text screen; CR and LF move
  // the cursor, the screen scrolls at the bottom.
  virtual void ConsoleOutput(std::string_view cp437) = 0;
  // Writes one line of the fatal-error exit (no line end included).
  virtual void ErrorOutput(std::string_view line) = 0;
  // Writes one warning line (no line end included) on the error output,
  // unless the same line was already written in this run.
  virtual void WarningOutput(std::string_view line) = 0;
  // A scene of the show begins now; `name` is the viewer's word for it. The
  // machine keeps it for a viewer's timeline; the show is not changed by it.
  virtual void MarkScene(std::string_view name) = 0;

  // --- Video ----------------------------------------------------------------
  // Mode 13h: video memory all 0, the DAC loaded with the default palette.
  // Mode 3: the text screen cleared, the cursor at the top left.
  virtual void SetVideoMode(uint8_t mode) = 0;
  virtual uint8_t CurrentVideoMode() = 0;
  // The 64000 bytes of video memory; the same address for the machine's life.
  virtual uint8_t* VideoMemory() = 0;
  // Only the low 6 bits of each component are kept.
  virtual void WriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) = 0;
  virtual DacColour ReadDac(uint8_t index) = 0;
  // The 8x8 character bitmaps: 256 glyphs of 8 row bytes, bit 7 leftmost.
  virtual const uint8_t* FontTable() = 0;

  // --- Files (read only) ----------------------------------------------------
  // Each returns 0 on success or an error code: 2 file not found, 3 path not
  // found, 4 no handle left, 5 access denied, otherwise the system's own code.
  virtual int OpenFile(std::string_view path, int* handle) = 0;
  virtual int FileSize(int handle, uint32_t* size) = 0;
  virtual int SeekFile(int handle, uint32_t position) = 0;
  virtual int ReadBytes(int handle, void* buffer, uint32_t count, uint32_t* read) = 0;
  virtual int CloseFile(int handle) = 0;

  // --- Memory ---------------------------------------------------------------
  // A block of `bytes` bytes, or nullptr when it cannot be had.
  virtual void* ObtainMemory(size_t bytes) = 0;
  virtual void ReleaseMemory(void* block, size_t bytes) = 0;
};

// The machine in use, set by RunOnMachine for the length of one run.
Machine& ActiveMachine();
void SetActiveMachine(Machine* machine);

// Plays `program` on `machine`, which is the machine in use meanwhile, and
// returns the run's exit code: 0 when `program` returns, otherwise the code of
// the ProgramExit that ended it (the fatal-error exit, a break). Any other
// exception passes through, with no machine in use.
int RunOnMachine(Machine& machine, const std::function<void()>& program);
