/*
 * Adds recording and observers to the stepped core. The core's hooks for waits, refreshes and
 * copies each build a frame of the present display and hand it to the observer, if one is set;
 * output and file opens are logged with or without one. A frame refers to the live display state,
 * so an observer must copy what it wants to keep.
 */
#include "platform/virtual/machine.h"

#include <cstdio>
#include <cstdlib>

VirtualMachine::VirtualMachine() = default;
VirtualMachine::~VirtualMachine() = default;

void VirtualMachine::ProbeAt(TimeUnits time, DisplayObserver observer) {
  Schedule(time, [this, observer = std::move(observer)] { observer(FrameNow(0)); });
}

int VirtualMachine::Run(const std::function<void()>& program) {
  // The transcripts, counters and flags are not reset between runs, so a second run is refused.
  if (ran_) {
    std::fputs("internal error: a virtual machine plays one run only\n", stderr);
    std::abort();
  }
  ran_ = true;
  try {
    return RunOnMachine(*this, program);
  } catch (const ShowHang&) {
    // A hang ends as an ordinary exit code, with the flag and an error line to tell it from a
    // program that returns the same code.
    hung_ = true;
    ErrorOutput("virtual machine: the run passed one virtual hour and was stopped as a hang");
    return kHangExitCode;
  }
}

void VirtualMachine::WaitBegins(TimeUnits) {
  if (on_wait_) on_wait_(FrameNow(0));
}

void VirtualMachine::RefreshPassed() {
  if (on_refresh_) on_refresh_(FrameNow(Refreshes()));
}

void VirtualMachine::ScreenCopied() {
  ++screen_copies_;
  if (on_screen_copy_) on_screen_copy_(FrameNow(0));
}

void VirtualMachine::ConsoleOutput(std::string_view cp437) {
  console_.append(cp437);
  console_log_.push_back({Now(), std::string(cp437)});
  video_.WriteText(cp437);
  if (echo_console_) console_copy_.Write(cp437);
}

void VirtualMachine::ErrorOutput(std::string_view line) {
  errors_.append(line);
  errors_ += '\n';
  if (echo_errors_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void VirtualMachine::ShowWarning(std::string_view line) {
  warnings_.append(line);
  warnings_ += '\n';
  if (on_warning_) {
    // An observer replaces the echo, but the transcript above gets the line either way.
    on_warning_(line);
  } else if (echo_errors_) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

void VirtualMachine::SetVideoMode(uint8_t mode) {
  // Must come before the base call, which changes the mode, for the observer to see the old
  // display.
  if (on_mode_change_) on_mode_change_(FrameNow(0));
  PcMachine::SetVideoMode(mode);
}

int VirtualMachine::OpenFile(std::string_view path, int* handle) {
  // Recorded before the attempt, so failed opens are listed too. Both vectors grow together: a
  // path and its time share an index.
  opened_files_.emplace_back(path);
  opened_file_times_.push_back(Now());
  return PcMachine::OpenFile(path, handle);
}
