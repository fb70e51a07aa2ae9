/*
 * Builds the one-line message for a window that did not open. The failure picks the explanation,
 * and the command in the no-display hint is quoted so that it can be pasted into a shell.
 */
#include "platform/host/no_window_line.h"

#include <algorithm>
#include <cctype>

namespace {
// Characters a shell takes as they are in a word.
bool PlainInShell(char c) {
  // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("%+,-./:=@_").find(c) != std::string_view::npos;
}

std::string ShellWord(std::string_view word) {
  // An empty word must be quoted too, or the shell would see no word.
  if (!word.empty() && std::all_of(word.begin(), word.end(), PlainInShell))
    return std::string(word);
  // A quote inside closes the string, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  std::string quoted = "'";
  for (char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
}  // namespace

std::string NoWindowLine(HostWindow::Failure failure, std::string_view why,
                         std::string_view started_as) {
  const std::string program = ShellWord(started_as.empty() ? kHostWindowTitle : started_as);
  const std::string what =
      failure == HostWindow::Failure::kNoDisplay
          ? "no display was found to open the window on; start it from a desktop, or point it at "
            "one with DISPLAY (for example DISPLAY=:0 " +
                program + ")"
          : "the window could not be opened on this display";
  return std::string(kHostWindowTitle) + ": " + what +
         "; demo-capture plays the show without a display. SDL said: " + std::string(why);
}
