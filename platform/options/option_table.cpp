#include "platform/options/option_table.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/options/command_line.h"
#include "platform/options/program_version.h"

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

// Every program's own switches, after its table's rows.
constexpr OptionForm kHelp = {"--help", "", "prints this text and exits (also -h)", true, false};
// --help's short name, as most programs take it.
constexpr std::string_view kShortHelp = "-h";
constexpr OptionForm kVersion = {"--version", "", "prints the program's version and exits", true,
                                 false};

// The rows of the --help text and of the reading: the table's, then --help
// and --version.
std::vector<OptionForm> AllForms(std::span<const OptionForm> rows) {
  std::vector<OptionForm> forms(rows.begin(), rows.end());
  forms.push_back(kHelp);
  forms.push_back(kVersion);
  return forms;
}

std::string Term(const OptionForm& row) {
  std::string term(row.name);
  if (!row.value.empty()) term += " " + std::string(row.value);
  return term;
}

// The options of the usage, each never split between lines; a form shown in
// --help only is left out, an option that repeats is followed by "...".
std::vector<std::string> UsageTerms(std::span<const OptionForm> rows) {
  std::vector<std::string> usage;
  for (const OptionForm& row : AllForms(rows)) {
    if (row.read) usage.push_back("[" + Term(row) + "]" + (row.repeats ? "..." : ""));
  }
  return usage;
}

// The row `name` is read by, or none.
std::optional<size_t> Find(std::span<const OptionForm> rows, std::string_view name) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].read && rows[i].name == name) return i;
  }
  return std::nullopt;
}
}  // namespace

std::string RefusedValue(std::string_view value, std::string_view problem) {
  return Quoted(value) + " " + std::string(problem);
}

std::string HelpText(std::string_view program, std::span<const OptionForm> rows,
                     std::string_view description, std::string_view notes) {
  const std::string usage_start = "usage: " + std::string(program) + " ";
  std::string text =
      Wrapped(UsageTerms(rows), usage_start, std::string(usage_start.size(), ' '), kLineWidth);
  text += "\n" + std::string(description);
  if (!description.empty() && description.back() != '\n') text += '\n';
  text += "\n";
  const std::string column(kTextColumn, ' ');
  for (const OptionForm& row : AllForms(rows)) {
    const std::string term = std::string(kOptionIndent, ' ') + Term(row);
    if (term.size() + kColumnGap > kTextColumn) {
      text += term + "\n" + Wrapped(WordsOf(row.text), column, column, kLineWidth);
    } else {
      text += Wrapped(WordsOf(row.text), term + std::string(kTextColumn - term.size(), ' '), column,
                      kLineWidth);
    }
  }
  if (!notes.empty()) text += "\n" + std::string(notes);
  return text;
}

std::string UsageLine(std::string_view program, std::span<const OptionForm> rows) {
  std::string line = "usage: " + std::string(program);
  for (const std::string& term : UsageTerms(rows))
    line += " " + term;
  return line;
}

ScannedCommandLine ScanCommandLine(std::span<const OptionForm> rows,
                                   const std::vector<std::string_view>& arguments) {
  ScannedCommandLine scanned;
  const auto fail = [&scanned](std::string message) {
    scanned.error = std::move(message);
    return scanned;
  };
  for (size_t next = 0; next < arguments.size();) {
    const std::string_view argument = arguments[next++];
    std::string_view name = argument;
    std::optional<std::string_view> inline_value;
    if (const size_t equals = argument.find('='); equals != std::string_view::npos) {
      name = argument.substr(0, equals);
      inline_value = argument.substr(equals + 1);
    }
    const bool help = name == kHelp.name || name == kShortHelp;
    const bool version = name == kVersion.name;
    const std::optional<size_t> row =
        argument.substr(0, 2) == "--" ? Find(rows, name) : std::nullopt;
    if (!row && !help && !version) {
      if (argument.substr(0, 1) == "-") return fail("unknown option " + Quoted(argument));
      return fail("unexpected argument " + Quoted(argument));
    }
    if (help || version || rows[*row].value.empty()) {
      if (inline_value) return fail(std::string(name) + " takes no value");
      scanned.help = scanned.help || help;
      scanned.version = scanned.version || version;
      if (row) scanned.given.push_back({*row, ""});
      continue;
    }
    if (!rows[*row].repeats &&
        std::any_of(scanned.given.begin(), scanned.given.end(),
                    [&](const GivenOption& earlier) { return earlier.row == *row; }))
      return fail(std::string(name) + " is given more than once");
    std::string_view value;
    if (inline_value) {
      value = *inline_value;
    } else if (next < arguments.size()) {
      value = arguments[next++];
    }
    if (value.empty()) return fail(std::string(name) + " needs a value");
    scanned.given.push_back({*row, value});
  }
  return scanned;
}

std::optional<int> AnswerCommandLine(std::string_view program, const std::string& error, bool help,
                                     bool version, std::string (*help_text)()) {
  const std::string name(program);
  if (!error.empty()) {
    std::fputs(UsageMessage(name, error).c_str(), stderr);
    return kUsageExitCode;
  }
  if (!help && !version) return std::nullopt;
  const std::string text = help ? help_text() : VersionText(program);
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
