// The copy of the console's text on standard output, as UTF-8, so the banner
// and the closing line are in the terminal too. The console itself is the
// text screen; the copy is a convenience, so once a write fails (a closed
// pipe, a full disk) the copy stops and the show goes on.
#pragma once

#include <atomic>
#include <cstdio>
#include <string_view>

class ConsoleCopy {
 public:
  explicit ConsoleCopy(std::FILE* out = stdout);

  // Writes code page 437 text as UTF-8 and flushes it, unless an earlier
  // write failed.
  void Write(std::string_view cp437);
  // Writes `utf8` as it is, on the same terms.
  void WriteUtf8(std::string_view utf8);
  // True when the text written so far stops in the middle of a line.
  bool LineOpen() const { return line_open_->load(); }
  bool Stopped() const { return stopped_; }

 private:
  std::FILE* out_;
  bool stopped_ = false;
  // The stream's line: standard output's is shared by every copy on it.
  std::atomic<bool>* line_open_;
  std::atomic<bool> own_line_open_{false};
};

// True when the console's copy has left standard output in the middle of a
// line. A signal handler may call it.
bool StandardOutputLineOpen();
// Says that standard output's line was ended by a write that did not go
// through a copy (a notice on standard error, on the same terminal). A signal
// handler may call it.
void StandardOutputLineEnded();
