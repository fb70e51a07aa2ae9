#include "platform/options/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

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

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = text[text.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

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
    const auto value = ParseWhole(whole, 0, most_whole);
    if (!value) return DecimalProblem::kTooLarge;
    read.whole = *value;
  }
  std::from_chars(decimals.data(), decimals.data() + decimals.size(), read.fraction);
  read.decimals = static_cast<int>(decimals.size());
  *number = read;
  return DecimalProblem::kNone;
}

std::string ParseSize(std::string_view text, int most_side, int* width, int* height) {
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
  if (!std::filesystem::is_directory(text, error)) return "is not a directory";
  *directory = text;
  return "";
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      quoted += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}
