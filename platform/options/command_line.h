// What the programs' command lines share (demo, demo-capture, display-log,
// the page's address): the exit code of a command line that cannot be used,
// the grammar of whole numbers, of numbers with a fraction, of sizes, of the
// seed and of the directory of pictures, and the quoting that keeps a message
// about an argument on one line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/time_of_day.h"

// The exit code of a command line that cannot be used (EX_USAGE).
inline constexpr int kUsageExitCode = 64;

// True when `text` is one or more of the digits 0 to 9 and nothing else.
bool AllDigits(std::string_view text);

// True when `text` ends in `ending` (lower case), in any mix of cases.
bool EndsWithNoCase(std::string_view text, std::string_view ending);

// A whole number within [low, high], written in digits only (leading zeros
// allowed), or nothing.
std::optional<int64_t> ParseWhole(std::string_view text, int64_t low, int64_t high);

// A number with a fraction, as every option writes one: digits with a point
// among them, either side of the point left out but not both ("12", "12.5",
// "12.", ".5"); no sign, no exponent, no spaces. Read exactly, digit by
// digit: its value is whole + fraction / 10^decimals.
inline constexpr int kMostDecimals = 9;
struct DecimalNumber {
  int64_t whole = 0;
  int64_t fraction = 0;  // the digits after the point, as a whole number
  int decimals = 0;      // how many digits follow the point
};
enum class DecimalProblem {
  kNone,
  kNotANumber,       // not of the form above
  kTooManyDecimals,  // more than kMostDecimals after the point
  kTooLarge,         // the digits before the point pass `most_whole`
};
// Reads `text` into `*number` when the answer is kNone.
DecimalProblem ParseDecimal(std::string_view text, int64_t most_whole, DecimalNumber* number);

// A size "WxH": two whole numbers from 1 to `most_side` (leading zeros
// allowed) with a lower-case x between them. Returns the problem, or "" when
// `*width` and `*height` were set.
std::string ParseSize(std::string_view text, int most_side, int* width, int* height);

// The seed of the random generator: the time of day in hundredths of a second
// since midnight, 0..kLastHundredthOfDay. Returns the problem, or "" when
// `*seed` was set.
std::string ParseSeed(std::string_view text, uint32_t* seed);

// --pictures DIR: a directory that exists. Returns the problem, or "" when
// `*directory` was set.
std::string ParsePictureDirectory(std::string_view text, std::filesystem::path* directory);

// `text` in quotes, with control characters and quotes written as escapes (a
// newline as \n, a quote as \x22), so that a message naming an argument
// stays on one line whatever the argument holds. A text that would take more
// than kMostQuotedColumns is shown by its beginning and its end (where a
// file's name is), with "…" for the rest between: what the program was given
// can be told, and the message still fits a terminal's line.
inline constexpr size_t kMostQuotedColumns = 42;
std::string Quoted(std::string_view text);

// The columns `text` (UTF-8) takes in a terminal: one a character.
size_t Columns(std::string_view text);

// What a program prints on standard error for a command line it cannot use:
// "PROGRAM: PROBLEM (see --help)" and a line end, in lines of at most
// kMessageColumns: a longer one goes on in lines of its own, two spaces in,
// broken between words (never within a value in quotes, nor in "(see
// --help)").
inline constexpr size_t kMessageColumns = 80;
std::string UsageMessage(std::string_view program, std::string_view problem);
