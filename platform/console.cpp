/*
 * Prints console text through the active machine, but lets a pending break end the program first.
 * ConsoleWriteLine hands text and line end to ConsoleWrite as one string, so no break can fall
 * between them.
 */
#include "platform/console.h"

#include <string>

#include "platform/machine.h"
#include "platform/program_exit.h"

namespace {
constexpr int kBreakExitCode = 255;
constexpr std::string_view kLineEnd = "\r\n";

void ActOnPendingBreak() {
  if (!ActiveMachine().TakePendingBreak()) return;
  // Goes straight to the machine, since ConsoleWrite would check for a break again.
  ActiveMachine().ConsoleOutput("^C");
  ActiveMachine().ConsoleOutput(kLineEnd);
  throw ProgramExit{kBreakExitCode};
}
}  // namespace

void PrepareConsole() {
  if (ActiveMachine().CurrentVideoMode() != kModeText) ActiveMachine().SetVideoMode(kModeText);
}

void ConsoleWrite(std::string_view text) {
  ActOnPendingBreak();
  ActiveMachine().ConsoleOutput(text);
}

void ConsoleWriteLine(std::string_view text) {
  ConsoleWrite(std::string(text) + std::string(kLineEnd));
}
