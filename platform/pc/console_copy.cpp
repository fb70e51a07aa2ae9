#include "platform/pc/console_copy.h"

#include <string>

#include "platform/pc/cp437.h"
#if defined(_WIN32)
#include "platform/pc/console_windows.h"
#endif

namespace {
// Lock-free, for the signal handlers that read it.
std::atomic<bool> standard_output_line_open{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

ConsoleCopy::ConsoleCopy(std::FILE* out)
    : out_(out), line_open_(out == stdout ? &standard_output_line_open : &own_line_open_) {
#if defined(_WIN32)
  // The copy is UTF-8, which a Windows console shows in its own code page otherwise.
  if (out == stdout) ShowUtf8OnTheConsole();
#endif
}

void ConsoleCopy::Write(std::string_view cp437) {
  WriteUtf8(Cp437ToUtf8(cp437));
}

void ConsoleCopy::WriteUtf8(std::string_view utf8) {
  if (stopped_ || utf8.empty()) return;
  // A signal handler reads the line the moment it sees the text: a line the
  // text leaves open is said to be open before the text is out, one it ends
  // only once its end is.
  const bool leaves_open = utf8.back() != '\n';
  if (leaves_open) line_open_->store(true);
  const bool written = std::fwrite(utf8.data(), 1, utf8.size(), out_) == utf8.size();
  if (!written || std::fflush(out_) != 0) {
    stopped_ = true;
    return;
  }
  if (!leaves_open) line_open_->store(false);
}

bool StandardOutputLineOpen() {
  return standard_output_line_open.load();
}

void StandardOutputLineEnded() {
  standard_output_line_open.store(false);
}
