#include "tools/man_page/help_to_man.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {
constexpr std::string_view kUsagePrefix = "usage: ";
// An item of a text section, or an option, starts this far in...
constexpr size_t kItemIndent = 2;
// ...and goes on at least this far in.
constexpr size_t kContinuationIndent = 4;
// A heading is a few words before a colon at the start of a paragraph.
constexpr size_t kMostHeadingWords = 3;

using Paragraph = std::vector<std::string>;

std::vector<Paragraph> Paragraphs(std::string_view text) {
  std::vector<Paragraph> paragraphs(1);
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(' ') == std::string::npos) {
      if (!paragraphs.back().empty()) paragraphs.emplace_back();
    } else {
      paragraphs.back().push_back(line);
    }
  }
  if (paragraphs.back().empty()) paragraphs.pop_back();
  return paragraphs;
}

size_t Indent(const std::string& line) {
  return line.find_first_not_of(' ');
}

// Text as roff prints it: backslashes and dashes as themselves, and no line
// that roff would take for a request.
std::string Escaped(std::string_view text) {
  std::string roff;
  for (char c : text) {
    if (c == '\\') {
      roff += "\\e";
    } else if (c == '-') {
      roff += "\\-";
    } else {
      roff += c;
    }
  }
  if (!roff.empty() && (roff[0] == '.' || roff[0] == '\'')) roff.insert(0, "\\&");
  return roff;
}

std::string Upper(std::string_view text) {
  std::string upper;
  for (char c : text)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string Bold(std::string_view text) {
  return "\\fB" + Escaped(text) + "\\fR";
}

// "--shot SECONDS:FILE.png": the name in bold, the value in italics.
std::string OptionTerm(std::string_view term) {
  const size_t space = term.find(' ');
  if (space == std::string_view::npos) return Bold(term);
  return Bold(term.substr(0, space)) + " \\fI" + Escaped(term.substr(space + 1)) + "\\fR";
}

// An item's line split at its first gap of two spaces or more: the term and
// the text; no term when there is no such gap.
std::pair<std::string, std::string> SplitItem(const std::string& line) {
  const std::string body = line.substr(Indent(line));
  const size_t gap = body.find("  ");
  if (gap == std::string::npos) return {"", body};
  return {body.substr(0, gap), body.substr(body.find_first_not_of(' ', gap))};
}

std::string Heading(const std::string& line, std::string* rest) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0 ||
      !std::isupper(static_cast<unsigned char>(line[0])))
    return "";
  const std::string words = line.substr(0, colon);
  size_t count = 1;
  for (char c : words) {
    if (c == ' ') ++count;
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != ' ') return "";
  }
  if (count > kMostHeadingWords) return "";
  const size_t text = line.find_first_not_of(' ', colon + 1);
  *rest = text == std::string::npos ? "" : line.substr(text);
  return Upper(words);
}

bool IsOptionLine(const std::string& line) {
  return Indent(line) == kItemIndent && line[kItemIndent] == '-';
}

// A paragraph of running text and items, as roff: each item an indented
// paragraph, its term (if any) on a line of its own above it.
std::string TextParagraph(const Paragraph& lines, bool options) {
  std::string roff = options ? "" : ".PP\n";
  bool in_item = false, after_item = false;
  for (const std::string& line : lines) {
    const size_t indent = Indent(line);
    if (indent >= kContinuationIndent && in_item) {
      roff += Escaped(line.substr(indent)) + "\n";
    } else if (indent >= kItemIndent) {
      const auto [term, text] = SplitItem(line);
      if (term.empty()) {
        roff += ".IP\n" + Escaped(text) + "\n";
      } else {
        roff += ".TP\n" + (options ? OptionTerm(term) : Bold(term)) + "\n" +
                (text.empty() ? "" : Escaped(text) + "\n");
      }
      in_item = after_item = true;
    } else {
      if (after_item) roff += ".PP\n";
      roff += Escaped(line) + "\n";
      in_item = after_item = false;
    }
  }
  return roff;
}

// The usage lines as the SYNOPSIS, kept as they are laid out: the program's
// name in bold, the further lines moved left as far as "usage: " is long.
std::string Synopsis(const Paragraph& usage) {
  const std::string& first = usage[0];
  const std::string command = first.substr(kUsagePrefix.size());
  const size_t name_end = std::min(command.find(' '), command.size());
  std::string roff = ".SH SYNOPSIS\n.nf\n" + Bold(command.substr(0, name_end)) +
                     Escaped(command.substr(name_end)) + "\n";
  for (size_t i = 1; i < usage.size(); ++i) {
    const size_t indent = Indent(usage[i]);
    const size_t kept = indent > kUsagePrefix.size() ? indent - kUsagePrefix.size() : 0;
    roff += std::string(kept, ' ') + Escaped(usage[i].substr(indent)) + "\n";
  }
  return roff + ".fi\n";
}
}  // namespace

std::string HelpToMan(const ManPageTitle& title, std::string_view help) {
  const std::string manual = title.section == 6 ? "Games" : "User Commands";
  std::string roff = ".TH " + Escaped(Upper(title.program)) + " " + std::to_string(title.section) +
                     " \"\" \"" + Escaped(title.source) + "\" \"" + manual + "\"\n";
  roff += ".SH NAME\n" + Escaped(title.program) + " \\- " + Escaped(title.summary) + "\n";

  std::vector<Paragraph> paragraphs = Paragraphs(help);
  size_t next = 0;
  if (!paragraphs.empty() && paragraphs[0][0].rfind(kUsagePrefix, 0) == 0) {
    roff += Synopsis(paragraphs[0]);
    next = 1;
  }
  std::string section;
  for (; next < paragraphs.size(); ++next) {
    Paragraph& paragraph = paragraphs[next];
    const bool options = IsOptionLine(paragraph[0]);
    std::string rest;
    const std::string heading = options ? "OPTIONS" : Heading(paragraph[0], &rest);
    if (heading.empty() && section.empty()) {
      section = "DESCRIPTION";
      roff += ".SH DESCRIPTION\n";
    } else if (!heading.empty() && heading != section) {
      section = heading;
      roff += ".SH " + heading + "\n";
    }
    if (!options && !heading.empty()) {
      if (rest.empty()) {
        paragraph.erase(paragraph.begin());
      } else {
        paragraph[0] = rest;
      }
    }
    if (!paragraph.empty()) roff += TextParagraph(paragraph, options);
  }
  return roff;
}
