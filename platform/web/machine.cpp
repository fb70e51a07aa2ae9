#include "platform/web/machine.h"

#include <emscripten.h>

#include <cmath>

#include "platform/pc/cp437.h"
#include "platform/pc/machine_timing.h"
#include "platform/web/page.h"

namespace {
// A page that falls further behind the show than this (a page in the
// background, whose timers the browser slows down) does not race to catch up:
// the show pauses instead, and goes on at the page's pace.
constexpr double kMostBehindMs = 100;

double UnitsToMilliseconds(TimeUnits units) {
  return static_cast<double>(units) / static_cast<double>(kUnitsPerMillisecond);
}
}  // namespace

WebMachine::WebMachine() : anchor_(emscripten_get_now()) {}

void WebMachine::WaitBegins(TimeUnits until) {
  const double deadline = anchor_ + UnitsToMilliseconds(until);
  double page_now = emscripten_get_now();
  if (page_now - deadline > kMostBehindMs) anchor_ += page_now - deadline - kMostBehindMs;
  while (page_now < deadline) {
    // The browser's timers wake at the earliest after the time asked for.
    emscripten_sleep(static_cast<unsigned>(std::ceil(deadline - page_now)));
    page_now = emscripten_get_now();
  }
}

void WebMachine::ConsoleOutput(std::string_view cp437) {
  video_.WriteText(cp437);
  // The browser's console takes whole lines: CR is dropped, LF ends one.
  for (const char c : Cp437ToUtf8(cp437)) {
    if (c == '\n') {
      PageConsoleLine(console_line_.c_str());
      console_line_.clear();
    } else if (c != '\r') {
      console_line_ += c;
    }
  }
}

void WebMachine::FlushConsoleLine() {
  if (console_line_.empty()) return;
  PageConsoleLine(console_line_.c_str());
  console_line_.clear();
}

void WebMachine::ErrorOutput(std::string_view line) {
  FlushConsoleLine();
  PageErrorLine(std::string(line).c_str());
}
