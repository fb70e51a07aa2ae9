/*
 * Chooses whether an error also needs a message box: standard error is classified by what its
 * descriptor is open on, and only the remaining case joins the lines into one text for the box.
 */
#include "platform/host/error_box.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/window.h"

ErrorDestination StandardErrorDestination() {
  if (::isatty(STDERR_FILENO)) return ErrorDestination::kTerminal;
  struct stat status;
  if (::fstat(STDERR_FILENO, &status) == 0 && S_ISFIFO(status.st_mode))
    return ErrorDestination::kPipe;
  // A failed fstat, as on a closed descriptor, also ends here, so the box is still shown.
  return ErrorDestination::kElsewhere;
}

void ErrorBox::Show(const std::string& text) {
  // It needs no SDL_Init, and fails at once where there is no display.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kHostWindowTitle, text.c_str(), nullptr);
}

ErrorBox& DesktopErrorBox() {
  static ErrorBox box;
  return box;
}

void ReportEndingError(ErrorBox& box, const std::vector<std::string>& lines) {
  // The box itself is asked, so a subclass can answer with another destination.
  if (lines.empty() || box.StandardError() != ErrorDestination::kElsewhere) return;
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\n") + line;
  box.Show(text);
}
