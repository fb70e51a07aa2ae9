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
// The longest input line a page's reader tools take without a remark.
constexpr size_t kMostLineBytes = 80;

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

// `line` of running text in lines of at most kMostLineBytes, broken at
// spaces, which roff fills together again.
std::string TextLines(const std::string& line) {
  std::string roff;
  std::string_view rest = line;
  while (rest.size() > kMostLineBytes) {
    size_t space = rest.rfind(' ', kMostLineBytes);
    if (space == std::string_view::npos || space == 0) space = rest.find(' ');
    if (space == std::string_view::npos) break;
    roff += std::string(rest.substr(0, space)) + "\n";
    rest.remove_prefix(space + 1);
  }
  return roff + std::string(rest) + "\n";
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
// paragraph, its term (if any) on a line of its own above it. A paragraph
// that starts a section, or starts with an item, needs no .PP of its own.
std::string TextParagraph(const Paragraph& lines, bool options, bool starts_section) {
  const bool starts_with_item = Indent(lines[0]) >= kItemIndent;
  std::string roff = options || starts_section || starts_with_item ? "" : ".PP\n";
  bool in_item = false, after_item = false;
  for (const std::string& line : lines) {
    const size_t indent = Indent(line);
    if (indent >= kContinuationIndent && in_item) {
      roff += TextLines(Escaped(line.substr(indent)));
    } else if (indent >= kItemIndent) {
      const auto [term, text] = SplitItem(line);
      if (term.empty()) {
        roff += ".IP\n" + TextLines(Escaped(text));
      } else {
        roff += ".TP\n" + (options ? OptionTerm(term) : Bold(term)) + "\n" +
                (text.empty() ? "" : TextLines(Escaped(text)));
      }
      in_item = after_item = true;
    } else {
      if (after_item) roff += ".PP\n";
      roff += TextLines(Escaped(line));
      in_item = after_item = false;
    }
  }
  return roff;
}

// The usage's words (an option, "[--option VALUE]", "[--a | --b]...") as roff:
// option names in bold, their values in italics, the spaces inside a word
// unbreakable, so that a line breaks only between words.
std::string SynopsisWord(std::string_view word) {
  std::string roff;
  bool after_option = false;
  for (size_t start = 0; start < word.size();) {
    const size_t space = std::min(word.find(' ', start), word.size());
    std::string_view token = word.substr(start, space - start);
    const size_t name_start = token.find_first_not_of('[');
    const size_t name_end = std::min(token.find(']'), token.size());
    const std::string_view before = token.substr(0, std::min(name_start, token.size()));
    const std::string_view name =
        name_start < name_end ? token.substr(name_start, name_end - name_start) : "";
    const std::string_view after = token.substr(name_end);
    if (!roff.empty()) roff += "\\ ";
    roff += Escaped(before);
    if (name.rfind("--", 0) == 0) {
      roff += Bold(name);
      after_option = true;
    } else if (after_option && name != "|" && !name.empty()) {
      roff += "\\fI" + Escaped(name) + "\\fR";
      after_option = false;
    } else {
      roff += Escaped(name);
      after_option = false;
    }
    roff += Escaped(after);
    start = space + 1;
  }
  return roff;
}

// A synopsis word as input lines of at most kMostLineBytes: a long one is
// continued on the next line after "\c" at an unbreakable space, and one that
// ends in a full stop ("...") is kept from ending a sentence.
std::string SynopsisLines(std::string roff) {
  if (!roff.empty() && roff.back() == '.') roff += "\\&";
  constexpr std::string_view kJoin = "\\c";
  constexpr std::string_view kSpace = "\\ ";
  std::string lines;
  while (roff.size() > kMostLineBytes) {
    const size_t space = roff.rfind(kSpace, kMostLineBytes - kSpace.size() - kJoin.size());
    if (space == std::string::npos || space == 0) break;
    lines += roff.substr(0, space + kSpace.size()) + std::string(kJoin) + "\n";
    roff.erase(0, space + kSpace.size());
  }
  return lines + roff + "\n";
}

// The usage lines as the SYNOPSIS: the program's name, then its words, one
// line of the page each, which the reader fills to its width with the
// further lines under the first word.
std::string Synopsis(const Paragraph& usage) {
  std::string all;
  for (const std::string& line : usage)
    all += (all.empty() ? "" : " ") + line.substr(Indent(line));
  const std::string command = all.substr(kUsagePrefix.size());
  const size_t name_end = std::min(command.find(' '), command.size());
  std::string roff = ".SH SYNOPSIS\n.SY " + Escaped(command.substr(0, name_end)) + "\n";
  // Words end at spaces outside brackets.
  int depth = 0;
  std::string word;
  const auto end_word = [&] {
    if (!word.empty()) roff += SynopsisLines(SynopsisWord(word));
    word.clear();
  };
  for (size_t i = name_end; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' && depth == 0) {
      end_word();
      continue;
    }
    if (c == ' ' && !word.empty() && word.back() == ' ') continue;
    depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    word += c;
  }
  end_word();
  return roff + ".YS\n";
}

}  // namespace

std::string HelpToMan(const ManPageTitle& title, std::string_view help) {
  const std::string manual = title.section == 6 ? "Games" : "User Commands";
  std::string roff = ".TH " + Escaped(Upper(title.program)) + " " + std::to_string(title.section) +
                     " " + std::string(title.date) + " \"" + Escaped(title.source) + "\" \"" +
                     manual + "\"\n";
  roff += ".SH NAME\n" + TextLines(Escaped(title.program) + " \\- " + Escaped(title.summary));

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
    bool starts_section = false;
    if (heading.empty() && section.empty()) {
      section = "DESCRIPTION";
      roff += ".SH DESCRIPTION\n";
      starts_section = true;
    } else if (!heading.empty() && heading != section) {
      section = heading;
      roff += ".SH " + heading + "\n";
      starts_section = true;
    }
    if (!options && !heading.empty()) {
      if (rest.empty()) {
        paragraph.erase(paragraph.begin());
      } else {
        paragraph[0] = rest;
      }
    }
    if (!paragraph.empty()) roff += TextParagraph(paragraph, options, starts_section);
  }
  return roff;
}
