/*
 * Runs the real program on a virtual machine inside the test process and gathers what its
 * observers see into one result. Observers and probes are registered first, since the show plays
 * from start to end within a single Run call. Totals, console text and opened files are read from
 * the machine afterwards.
 */
#include "tests/tools/capture/reference_show.h"

#include <filesystem>

#include "platform/pc/cp437.h"
#include "platform/virtual/show_settings.h"
#include "sequencer/program_frame.h"

// `nth` counts down only on a matching name, because && skips the decrement otherwise.
TimeUnits ReferenceShow::OpenedAt(std::string_view file, int nth) const {
  for (size_t i = 0; i < opened_files.size(); ++i) {
    if (opened_files[i] == file && nth-- == 0) return opened_file_times[i];
  }
  return -1;
}

ReferenceShow PlayReferenceShow(const ReferenceSettings& settings) {
  ReferenceShow show;
  show.at.resize(settings.probe_times.size());
  VirtualMachine machine;
  SetUpShow(machine, {settings.seed, settings.esc_at});
  for (size_t i = 0; i < settings.probe_times.size(); ++i) {
    machine.ProbeAt(settings.probe_times[i], [&show, i](const DisplayFrame& frame) {
      show.at[i] = std::make_unique<DisplayState>(frame.state);
    });
  }
  std::unique_ptr<DisplayState> graphics;
  // Each graphics state reported at a mode change replaces the one before, leaving the latest.
  machine.OnModeChange([&](const DisplayFrame& frame) {
    if (frame.state.mode == kModeGraphics) graphics = std::make_unique<DisplayState>(frame.state);
  });
  machine.OnScreenCopy(
      [&](const DisplayFrame& frame) { show.screen_copies.push_back(frame.time); });
  if (settings.on_refresh) machine.OnRefresh(settings.on_refresh);
  // The current directory belongs to the whole process, so it is put back for later tests.
  const std::filesystem::path previous = std::filesystem::current_path();
  if (!settings.directory.empty()) std::filesystem::current_path(settings.directory);
  show.exit_code = machine.Run(RunProgram);
  std::filesystem::current_path(previous);
  if (machine.Display().mode != kModeGraphics) show.last_graphics = std::move(graphics);
  show.end = machine.Now();
  show.refreshes = machine.Refreshes();
  show.console_utf8 = Cp437ToUtf8(machine.ConsoleTranscript());
  show.opened_files = machine.OpenedFiles();
  show.opened_file_times = machine.OpenedFileTimes();
  return show;
}
