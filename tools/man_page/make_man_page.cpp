// make-man-page PROGRAM SECTION SUMMARY DATE OUTPUT: writes the manual page of
// PROGRAM, made from what `PROGRAM --help` and `PROGRAM --version` print,
// dated DATE (the release's, YYYY-MM-DD).
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/options/command_line.h"
#include "tools/man_page/help_to_man.h"

namespace {
// Counts argv[0] too: the tool's own name and its five operands.
constexpr int kArguments = 6;
constexpr int kMostSection = 9;

// What `program option` prints on standard output, or nothing when it fails.
std::optional<std::string> OutputOf(const std::string& program, const char* option) {
  // The program's path goes in single quotes, so the shell takes spaces and `$` literally; a quote
  // inside closes, escapes and reopens them: it's becomes 'it'\''s'. `option` is appended
  // unquoted, so pass only plain words.
  std::string command = "'";
  for (char c : program)
    command += c == '\'' ? std::string("'\\''") : std::string(1, c);
  command += std::string("' ") + option;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  const int status = ::pclose(pipe);
  // popen succeeds even when the shell cannot find the program; that shows only here, as exit
  // status 127.
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}
}  // namespace

int main(int argc, char** argv) {
  // The count is checked first, so argv[2] is read only when it exists.
  const auto section = argc == kArguments ? ParseWhole(argv[2], 1, kMostSection) : std::nullopt;
  if (!section) {
    std::fprintf(stderr, "usage: make-man-page PROGRAM SECTION SUMMARY DATE OUTPUT\n");
    return kUsageExitCode;
  }
  const std::string program = argv[1];
  // Both runs come before the output is opened, so a failing program leaves an existing page
  // untouched.
  const std::optional<std::string> help = OutputOf(program, "--help");
  const std::optional<std::string> version = OutputOf(program, "--version");
  if (!help || !version) {
    std::fprintf(stderr, "make-man-page: %s --help or --version failed\n", program.c_str());
    return 1;
  }
  const std::string name = std::filesystem::path(program).filename().string();
  // Without a newline, find gives npos and substr keeps everything.
  const std::string source = version->substr(0, version->find('\n'));
  std::ofstream output(argv[5], std::ios::binary);
  output << HelpToMan({name, static_cast<int>(*section), argv[3], source, argv[4]}, *help);
  // Closing flushes the buffer, so the test below also catches late write errors, such as a full
  // disk.
  output.close();
  if (!output) {
    std::fprintf(stderr, "make-man-page: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}
