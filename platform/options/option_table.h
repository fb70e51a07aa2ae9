// A program's options as one table, from which come both its --help text and
// the reading of its command line; its manual page is made from the --help
// text at build time (tools/man_page/), so adding a row is all it takes to
// add an option to all three.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct OptionRow {
  std::string_view name;   // "--seed"
  std::string_view value;  // what follows it in the usage ("N"); empty for a switch
  std::string_view text;   // what it does, wrapped into the --help text's column
};

struct ProgramHelp {
  std::string_view program;      // "demo"
  std::string_view description;  // the paragraphs between the usage line and the options
  std::span<const OptionRow> options;
  std::string notes;  // the paragraphs after the options, "Heading: text" for a section
};

// The --help text: "usage: PROGRAM [--name VALUE]...", the description, one
// line or more a row (the name and value, then the text in a column of its
// own), and the notes, each part a paragraph.
std::string HelpText(const ProgramHelp& help);

struct GivenOption {
  std::string_view name;  // a row's name
  std::string value;      // "" for a switch
};

struct ReadOptions {
  std::vector<GivenOption> given;  // in the order given
  std::string error;               // empty when the command line is usable
};

// Reads `arguments` (those after the program's name) by the table: a switch
// alone, an option with a value as "--name VALUE" or "--name=VALUE". A
// switch may be repeated; an option with a value may not. Stops at the first
// problem and names it in `error`, in one line.
ReadOptions ReadCommandLine(std::span<const OptionRow> options,
                            const std::vector<std::string_view>& arguments);
