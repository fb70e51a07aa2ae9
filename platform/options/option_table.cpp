#include "platform/options/option_table.h"

#include <algorithm>
#include <optional>

#include "platform/options/command_line.h"

namespace {
// The layout of the --help text: 80 columns, each row's text from column 24,
// the usage's further lines under its first option.
constexpr size_t kLineWidth = 80;
constexpr size_t kTextColumn = 24;
constexpr size_t kOptionIndent = 2;
// Two spaces at least between a row's name and its text.
constexpr size_t kColumnGap = 2;

// The words of `text`, split at its spaces.
std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (size_t start = 0; start < text.size();) {
    const size_t space = std::min(text.find(' ', start), text.size());
    if (space > start) words.emplace_back(text.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

// `words` filled into lines of at most `width` characters, each started with
// `first_indent` (the first) or `indent` (the rest).
std::string Wrapped(const std::vector<std::string>& words, const std::string& first_indent,
                    const std::string& indent, size_t width) {
  std::string text, line = first_indent;
  bool line_empty = true;
  for (const std::string& word : words) {
    if (!line_empty && line.size() + 1 + word.size() > width) {
      text += line + "\n";
      line = indent;
      line_empty = true;
    }
    if (!line_empty) line += ' ';
    line += word;
    line_empty = false;
  }
  return text + line + "\n";
}

std::string Term(const OptionRow& row) {
  std::string term(row.name);
  if (!row.value.empty()) term += " " + std::string(row.value);
  return term;
}

const OptionRow* Find(std::span<const OptionRow> options, std::string_view name) {
  for (const OptionRow& row : options) {
    if (row.name == name) return &row;
  }
  return nullptr;
}
}  // namespace

std::string HelpText(const ProgramHelp& help) {
  // An option of the usage is never split between lines.
  std::vector<std::string> usage;
  for (const OptionRow& row : help.options)
    usage.push_back("[" + Term(row) + "]");
  const std::string usage_start = "usage: " + std::string(help.program) + " ";
  std::string text = Wrapped(usage, usage_start, std::string(usage_start.size(), ' '), kLineWidth);
  text += "\n" + std::string(help.description);
  if (!help.description.empty() && help.description.back() != '\n') text += '\n';
  text += "\n";
  const std::string column(kTextColumn, ' ');
  for (const OptionRow& row : help.options) {
    const std::string term = std::string(kOptionIndent, ' ') + Term(row);
    if (term.size() + kColumnGap > kTextColumn) {
      text += term + "\n" + Wrapped(WordsOf(row.text), column, column, kLineWidth);
    } else {
      text += Wrapped(WordsOf(row.text), term + std::string(kTextColumn - term.size(), ' '), column,
                      kLineWidth);
    }
  }
  if (!help.notes.empty()) text += "\n" + help.notes;
  return text;
}

ReadOptions ReadCommandLine(std::span<const OptionRow> options,
                            const std::vector<std::string_view>& arguments) {
  ReadOptions read;
  const auto fail = [&read](std::string message) {
    read.error = std::move(message);
    return read;
  };
  for (size_t next = 0; next < arguments.size();) {
    const std::string_view argument = arguments[next++];
    std::string_view name = argument;
    std::optional<std::string_view> inline_value;
    if (const size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inline_value = argument.substr(equals + 1);
    }
    const OptionRow* row = argument.substr(0, 2) == "--" ? Find(options, name) : nullptr;
    if (row == nullptr) {
      if (argument.substr(0, 1) == "-") return fail("unknown option " + Quoted(argument));
      return fail("unexpected argument " + Quoted(argument));
    }
    GivenOption given{row->name, ""};
    if (row->value.empty()) {
      if (inline_value) return fail(std::string(name) + " takes no value");
    } else {
      if (std::any_of(read.given.begin(), read.given.end(),
                      [&](const GivenOption& earlier) { return earlier.name == row->name; }))
        return fail(std::string(name) + " is given more than once");
      if (inline_value) {
        given.value = *inline_value;
      } else if (next < arguments.size()) {
        given.value = arguments[next++];
      }
      if (given.value.empty()) return fail(std::string(name) + " needs a value");
    }
    read.given.push_back(std::move(given));
  }
  return read;
}
