/*
 * Turns the text of command-line options into checked values, and builds the messages that tell
 * the user what is wrong with one. The numeric parsers all rest on ParseWhole, which itself rests
 * on AllDigits, so signs, spaces and trailing letters are refused everywhere. ParseSize, ParseSeed
 * and ParsePictureDirectory return an empty string on success and otherwise the rest of a sentence
 * whose subject the caller supplies; outputs are written only on success. Quoted and Wrapped both
 * measure text with Columns, and Wrapped relies on the way Quoted escapes quote marks. No state is
 * kept between calls.
 */
#include "platform/options/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

namespace {
// More digits than any value the programs take; from_chars cannot overflow below.
constexpr size_t kMostDigits = 12;
}  // namespace

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Only `text` is lowered, and only its ASCII letters, so `ending` must be given in lower case. An
// empty ending matches every text.
bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = text[text.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

// The digit check comes first, so a minus sign gives nullopt even where `low` is negative. "007"
// is cut to "7"; for "000" the search finds nothing and the size - 1 bound keeps one "0" to
// convert.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t low, int64_t high) {
  if (!AllDigits(text)) return std::nullopt;
  // Leading zeros change nothing, however many there are.
  text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
  if (text.size() > kMostDigits) return std::nullopt;
  int64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < low || value > high) return std::nullopt;
  return value;
}

DecimalProblem ParseDecimal(std::string_view text, int64_t most_whole, DecimalNumber* number) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const bool digits = (whole.empty() || AllDigits(whole)) &&
                      (decimals.empty() || AllDigits(decimals)) &&
                      !(whole.empty() && decimals.empty());
  if (!digits) return DecimalProblem::kNotANumber;
  if (decimals.size() > static_cast<size_t>(kMostDecimals)) return DecimalProblem::kTooManyDecimals;
  DecimalNumber read;
  if (!whole.empty()) {
    // The text is known to be digits and the lower bound is 0, so a failure here can only mean too
    // large.
    const auto value = ParseWhole(whole, 0, most_whole);
    if (!value) return DecimalProblem::kTooLarge;
    read.whole = *value;
  }
  // The count of decimals is kept beside the fraction because the fraction alone loses its leading
  // zeros: "1.5" gives 5 with 1 decimal, "1.05" gives 5 with 2. For "5." the range is empty and
  // from_chars leaves the fraction as it was initialised.
  std::from_chars(decimals.data(), decimals.data() + decimals.size(), read.fraction);
  read.decimals = static_cast<int>(decimals.size());
  *number = read;
  return DecimalProblem::kNone;
}

std::string ParseSize(std::string_view text, int most_side, int* width, int* height) {
  // Only a small x separates the sides. A second one, as in "640x400x2", falls into the second
  // number and fails its digit check.
  const size_t x = text.find('x');
  const auto across = ParseWhole(text.substr(0, x), 1, most_side);
  const auto down =
      x == std::string_view::npos ? std::nullopt : ParseWhole(text.substr(x + 1), 1, most_side);
  if (!across || !down)
    return "is not WxH, two whole numbers from 1 to " + std::to_string(most_side);
  *width = static_cast<int>(*across);
  *height = static_cast<int>(*down);
  return "";
}

std::string ParseSeed(std::string_view text, uint32_t* seed) {
  const auto value = ParseWhole(text, 0, kLastHundredthOfDay);
  if (!value) return "is not a whole number from 0 to " + std::to_string(kLastHundredthOfDay);
  *seed = static_cast<uint32_t>(*value);
  return "";
}

std::string ParsePictureDirectory(std::string_view text, std::filesystem::path* directory) {
  std::error_code error;
  // With an error code passed in, a failed lookup yields false instead of an exception, so a
  // missing path gets the same message as a plain file.
  if (!std::filesystem::is_directory(text, error)) return "is not a directory";
  *directory = text;
  return "";
}

namespace {
// The length of the UTF-8 character at text[at], or 0 when the bytes there
// are not one (a stray continuation byte, a sequence cut short).
size_t CharacterLength(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  // C0 and C1 could begin only overlong forms, and F5 upwards lies beyond Unicode's last code
  // point, so none of them counts as a lead byte.
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = at + 1; i < at + length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

constexpr std::string_view kCut = "\u2026";  // …
constexpr std::string_view kSeeHelp = "(see --help)";
constexpr std::string_view kGoesOn = "  ";
}  // namespace

std::string Quoted(std::string_view text) {
  // The text as shown, a piece a character (or its escape).
  std::vector<std::string> shown;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = CharacterLength(text, i);
    if (byte == '\n') {
      shown.emplace_back("\\n");
    } else if (byte < 0x20 || byte == 0x7F || byte == '"' || length == 0) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown.emplace_back(escape);
    } else {
      shown.emplace_back(text.substr(i, length));
    }
    // An escape stands for one byte of input however long it is: a newline becomes two characters
    // but moves on by 1. A real backslash also takes this branch, rightly, being one byte itself.
    i += shown.back().front() == '\\' ? 1 : shown.back().size();
  }
  size_t columns = 0;
  for (const std::string& piece : shown)
    columns += Columns(piece);
  std::string quoted = "\"";
  if (columns <= kMostQuotedColumns) {
    for (const std::string& piece : shown)
      quoted += piece;
    return quoted + "\"";
  }
  // Too long: its beginning and its end, "…" between; the end, where a
  // file's name is, takes two thirds of the room.
  const size_t room = kMostQuotedColumns - Columns(kCut);
  // Whole pieces are taken, so neither a character nor an escape is cut in two. Columns the
  // beginning leaves unused go to the end: with a room of 60, a beginning that stops at 18 leaves
  // 42.
  size_t head = 0, head_columns = 0;
  while (head < shown.size() && head_columns + Columns(shown[head]) <= room / 3)
    head_columns += Columns(shown[head++]);
  size_t tail = shown.size(), tail_columns = 0;
  while (tail > head && tail_columns + Columns(shown[tail - 1]) <= room - head_columns)
    tail_columns += Columns(shown[--tail]);
  for (size_t i = 0; i < head; ++i)
    quoted += shown[i];
  quoted += kCut;
  for (size_t i = tail; i < shown.size(); ++i)
    quoted += shown[i];
  return quoted + "\"";
}

// Counts the bytes that are not UTF-8 continuation bytes, so each character is one column: "é" is
// two bytes but counts 1.
size_t Columns(std::string_view text) {
  size_t columns = 0;
  for (const char c : text)
    columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return columns;
}

namespace {
// "PROGRAM: TEXT" and `last` (a word of its own when not empty), in lines of
// at most kMessageColumns.
std::string Wrapped(std::string_view program, std::string_view text, std::string_view last) {
  const std::string message = std::string(program) + ": " + std::string(text);
  // Its words, a value in quotes one word whatever it holds (Quoted writes
  // no quote within one).
  std::vector<std::string> words(1);
  bool in_quotes = false;
  for (const char c : message) {
    if (c == '"') in_quotes = !in_quotes;
    if (c == ' ' && !in_quotes) {
      // A run of spaces starts only one new word.
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  // Added whole, after the splitting, so the space inside "(see --help)" never becomes a line
  // break.
  words.emplace_back(last);
  std::string lines, line;
  for (const std::string& next : words) {
    if (next.empty()) continue;
    // The 1 is the joining space. A word wider than the limit is not split; it overruns its line,
    // and the next word starts another.
    if (!line.empty() && Columns(line) + 1 + Columns(next) > kMessageColumns) {
      lines += line + "\n";
      line = std::string(kGoesOn);
    } else if (!line.empty()) {
      line += ' ';
    }
    line += next;
  }
  return lines + line + "\n";
}
}  // namespace

std::string UsageMessage(std::string_view program, std::string_view problem) {
  return Wrapped(program, problem, kSeeHelp);
}
