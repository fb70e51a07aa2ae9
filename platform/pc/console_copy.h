// The copy of the console's text on standard output, as UTF-8, so the banner
// and the closing line are in the terminal too. The console itself is the
// text screen; the copy is a convenience, so once a write fails (a closed
// pipe, a full disk) the copy stops and the show goes on.
#pragma once

#include <cstdio>
#include <string_view>

class ConsoleCopy {
 public:
  explicit ConsoleCopy(std::FILE* out = stdout) : out_(out) {}

  // Writes code page 437 text as UTF-8 and flushes it, unless an earlier
  // write failed.
  void Write(std::string_view cp437);
  // Writes `utf8` as it is, on the same terms.
  void WriteUtf8(std::string_view utf8);
  bool Stopped() const { return stopped_; }

 private:
  std::FILE* out_;
  bool stopped_ = false;
};
