#include "platform/pc/machine.h"

#include <cstdio>

void PcMachine::ShowWarning(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}
