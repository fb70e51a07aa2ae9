// A program's options as one table, from which come its --help text and the
// reading of its command line; its manual page is made from the --help text
// at build time (tools/man_page/). Each row names an option, says what it
// does and reads its value into the program's options, so adding a row is all
// it takes to add an option to all three. --help and --version are every
// program's: they follow the table's rows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/options/command_line.h"

// Reads an option's value (empty for a switch) into `options`. Returns "" when
// it was taken, or what is wrong, which the refusal writes after the option's
// name and a colon ("--seed: " + problem); RefusedValue words the usual one.
template <typename Options>
using OptionReader = std::string (*)(std::string_view value, Options& options);

template <typename Options>
struct OptionRow {
  std::string_view name;   // "--seed"
  std::string_view value;  // what follows it in the usage ("N"); empty for a switch
  std::string_view text;   // what it does, wrapped into the --help text's column
  // Null for a further form of the row before it, shown in --help only
  // ("--shot end:FILE.png" after "--shot TIME:FILE.png").
  OptionReader<Options> read;
  bool repeats = false;  // an option with a value that may be given again; a switch always may
};

// The problem of a value as refusals word it: the value in quotes, then what
// is wrong with it ("\"noon\" is not a whole number from 0 to 8639999").
std::string RefusedValue(std::string_view value, std::string_view problem);

template <typename Options>
struct ProgramOptions {
  std::string_view program;  // "demo"
  std::span<const OptionRow<Options>> rows;
  // What depends on more than one option, once every option is read: "" or
  // the problem, the whole of the refusal's message. Null when nothing does.
  std::string (*together)(const Options& options) = nullptr;
};

// A program's options as read from its command line, or the problem that
// makes the command line unusable.
template <typename Options>
struct ParsedCommandLine {
  Options options;
  std::string error;  // empty when the command line is usable
  bool help = false;
  bool version = false;
};

// What the reader and the --help text need of a row, whatever the program's
// options are.
struct OptionForm {
  std::string_view name, value, text;
  bool read;     // false: a form shown in --help only
  bool repeats;  // a value that may be given again
};

// Options met on the command line, in order, by their row.
struct GivenOption {
  size_t row;
  std::string_view value;
};
struct ScannedCommandLine {
  std::vector<GivenOption> given;
  bool help = false;
  bool version = false;
  std::string error;
};

// Reads `arguments` (those after the program's name) by the rows: a switch
// alone, an option with a value as "--name VALUE" or "--name=VALUE". A
// switch may be repeated, an option with a value only when its row repeats.
// Stops at the first problem and names it in `error`, in one line;
// `given` holds what came before it.
ScannedCommandLine ScanCommandLine(std::span<const OptionForm> rows,
                                   const std::vector<std::string_view>& arguments);

// The --help text: "usage: PROGRAM [--name VALUE]...", the description, one
// line or more a row (the name and value, then the text in a column of its
// own), and the notes, each part a paragraph.
std::string HelpText(std::string_view program, std::span<const OptionForm> rows,
                     std::string_view description, std::string_view notes);

// The usage of HelpText's first paragraph on one line, for a program that
// shows it with a refusal.
std::string UsageLine(std::string_view program, std::span<const OptionForm> rows);

// What a program does with its command line before anything else: prints the
// problem of one that cannot be used (one line on standard error,
// "PROGRAM: PROBLEM (see --help)") and returns kUsageExitCode, or prints the
// --help text (made by `help_text`) or the --version text and returns 0 (1
// when standard output fails). Nothing when the program goes on.
std::optional<int> AnswerCommandLine(std::string_view program, const std::string& error, bool help,
                                     bool version, std::string (*help_text)());

template <typename Options>
std::vector<OptionForm> FormsOf(const ProgramOptions<Options>& program) {
  std::vector<OptionForm> forms;
  for (const OptionRow<Options>& row : program.rows)
    forms.push_back({row.name, row.value, row.text, row.read != nullptr, row.repeats});
  return forms;
}

// Reads the command line into the program's options, each option's value by
// its row in the order given, then checks what depends on more than one
// (unless --help or --version was given).
template <typename Options>
ParsedCommandLine<Options> ReadCommandLine(const ProgramOptions<Options>& program,
                                           const std::vector<std::string_view>& arguments) {
  ParsedCommandLine<Options> parsed;
  const ScannedCommandLine scanned = ScanCommandLine(FormsOf(program), arguments);
  for (const GivenOption& given : scanned.given) {
    const OptionRow<Options>& row = program.rows[given.row];
    if (std::string problem = row.read(given.value, parsed.options); !problem.empty()) {
      parsed.error = std::string(row.name) + ": " + problem;
      return parsed;
    }
  }
  parsed.help = scanned.help;
  parsed.version = scanned.version;
  parsed.error = scanned.error;
  // --help and --version run nothing for the other options to be checked against.
  if (parsed.error.empty() && !parsed.help && !parsed.version && program.together != nullptr)
    parsed.error = program.together(parsed.options);
  return parsed;
}

template <typename Options>
std::string HelpText(const ProgramOptions<Options>& program, std::string_view description,
                     std::string_view notes) {
  return HelpText(program.program, FormsOf(program), description, notes);
}

template <typename Options>
std::optional<int> AnswerCommandLine(const ProgramOptions<Options>& program,
                                     const ParsedCommandLine<Options>& parsed,
                                     std::string (*help_text)()) {
  return AnswerCommandLine(program.program, parsed.error, parsed.help, parsed.version, help_text);
}
