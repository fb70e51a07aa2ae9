// Errors that end the program before the show is seen (no pictures, a bad
// picture, no window) are printed on standard error. A program started from
// a desktop's menu has its standard error in a log or nowhere, so there they
// are also shown in a message box, which waits for the user to close it.
#pragma once

#include <string>
#include <vector>

// Where standard error goes: a terminal someone reads, a pipe another program
// reads (a script, `| tee`, a test), or anything else: a file, a log's
// socket, /dev/null, nothing at all.
enum class ErrorDestination { kTerminal, kPipe, kElsewhere };

// Where this process's standard error goes.
ErrorDestination StandardErrorDestination();

class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  virtual ErrorDestination StandardError() const { return StandardErrorDestination(); }
  // Shows `text` in a message box titled with the program's name, and returns
  // when the user has closed it (at once when no box can be shown).
  virtual void Show(const std::string& text);
};

// The message box of the desktop (SDL's simple message box).
ErrorBox& DesktopErrorBox();

// Shows the error `lines`, already printed on standard error, in `box` as one
// text, when standard error reaches neither a terminal nor a pipe. Nothing
// for no lines.
void ReportEndingError(ErrorBox& box, const std::vector<std::string>& lines);
