#include "platform/pc/console_copy.h"

#include <string>

#include "platform/pc/cp437.h"

void ConsoleCopy::Write(std::string_view cp437) {
  WriteUtf8(Cp437ToUtf8(cp437));
}

void ConsoleCopy::WriteUtf8(std::string_view utf8) {
  if (stopped_) return;
  const bool written = std::fwrite(utf8.data(), 1, utf8.size(), out_) == utf8.size();
  if (!written || std::fflush(out_) != 0) stopped_ = true;
}
