/*
 * Shows each distinct warning line once per machine; lines are remembered without the program's
 * name, so changing the name repeats none.
 */
#include "platform/pc/machine.h"

#include <cstdio>

void PcMachine::WarningOutput(std::string_view line) {
  if (!warned_.emplace(line).second) return;
  if (program_name_.empty()) {
    ShowWarning(line);
  } else {
    ShowWarning(program_name_ + ": " + std::string(line));
  }
}

void PcMachine::ShowWarning(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}
