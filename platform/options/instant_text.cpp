#include "platform/options/instant_text.h"

#include <cstdio>

#include "platform/options/command_line.h"

namespace {
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kLatestSecond = kLongestRun / kUnitsPerSecond;
constexpr TimeUnits kUnitsPerThousandth = kUnitsPerSecond / 1000;
static_assert(kUnitsPerSecond % 1000 == 0);
constexpr int kExactDecimals = 3;
constexpr TimeUnits kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};
constexpr TimeUnits kUnitsPerTenth = kUnitsPerSecond / 10;

constexpr const char* kNotATime =
    "is not a time (seconds as 83.5, minutes and seconds as 1:23.5 or 1m23.5s, or end)";

// The fraction of a second `number` holds, rounded down to the unit. The
// second is a whole number of thousandths, so three decimals are exact;
// below that the fraction is rounded down.
TimeUnits FractionUnits(const DecimalNumber& number) {
  if (number.decimals <= kExactDecimals)
    return number.fraction * kPowersOfTen[kExactDecimals - number.decimals] * kUnitsPerThousandth;
  return number.fraction * kUnitsPerThousandth / kPowersOfTen[number.decimals - kExactDecimals];
}

// Seconds with a fraction, the whole part at most `most_whole`. Returns ""
// or the problem.
std::string ReadSeconds(std::string_view text, int64_t most_whole, TimeUnits* units) {
  DecimalNumber number;
  switch (ParseDecimal(text, most_whole, &number)) {
    case DecimalProblem::kNone:
      *units = number.whole * kUnitsPerSecond + FractionUnits(number);
      return "";
    case DecimalProblem::kNotANumber:
      return kNotATime;
    case DecimalProblem::kTooManyDecimals:
      return "has more than nine decimals";
    case DecimalProblem::kTooLarge:
      break;
  }
  return most_whole == kLatestSecond ? kPastTheLimit : kNotATime;
}

std::string ReadMinutes(std::string_view text, TimeUnits* units) {
  const auto minutes = ParseWhole(text, 0, kLatestSecond / kSecondsPerMinute);
  if (!AllDigits(text)) return kNotATime;
  if (!minutes) return kPastTheLimit;
  *units = *minutes * kSecondsPerMinute * kUnitsPerSecond;
  return "";
}

// "m:ss" with an optional fraction after ss.
std::string ReadColonForm(std::string_view text, size_t colon, TimeUnits* units) {
  const std::string_view seconds = text.substr(colon + 1);
  if (seconds.size() < 2 || !AllDigits(seconds.substr(0, 2)) ||
      (seconds.size() > 2 && seconds[2] != '.'))
    return kNotATime;
  TimeUnits minute_units = 0, second_units = 0;
  if (std::string problem = ReadMinutes(text.substr(0, colon), &minute_units); !problem.empty())
    return problem;
  if (std::string problem = ReadSeconds(seconds, kSecondsPerMinute - 1, &second_units);
      !problem.empty())
    return problem;
  *units = minute_units + second_units;
  return "";
}

// "1m23.5s", "1m", "23.5s".
std::string ReadUnitForm(std::string_view text, TimeUnits* units) {
  TimeUnits minute_units = 0, second_units = 0;
  const size_t m = text.find('m');
  std::string_view seconds = text;
  if (m != std::string_view::npos) {
    if (std::string problem = ReadMinutes(text.substr(0, m), &minute_units); !problem.empty())
      return problem;
    seconds = text.substr(m + 1);
  }
  if (!seconds.empty()) {
    if (seconds.back() != 's') return kNotATime;
    seconds.remove_suffix(1);
    const int64_t most = m == std::string_view::npos ? kLatestSecond : kSecondsPerMinute - 1;
    if (std::string problem = ReadSeconds(seconds, most, &second_units); !problem.empty())
      return problem;
  }
  *units = minute_units + second_units;
  return "";
}
}  // namespace

const char* const kPastTheLimit = "is past the one-hour limit of a run";

std::string ParseInstant(std::string_view text, Instant* instant) {
  if (text == "end") {
    *instant = Instant{true, 0};
    return "";
  }
  if (text.substr(0, 1) == "-") return "is negative";
  TimeUnits units = 0;
  std::string problem;
  if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    problem = ReadColonForm(text, colon, &units);
  } else if (text.find_first_of("ms") != std::string_view::npos) {
    problem = ReadUnitForm(text, &units);
  } else {
    problem = ReadSeconds(text, kLatestSecond, &units);
  }
  if (!problem.empty()) return problem;
  // The whole seconds may reach the limit, so the fraction can still pass it.
  if (units > kLongestRun) return kPastTheLimit;
  *instant = Instant{false, units};
  return "";
}

std::string ParseTime(std::string_view text, TimeUnits* time) {
  Instant instant;
  if (std::string problem = ParseInstant(text, &instant); !problem.empty()) return problem;
  if (instant.at_end)
    return "is none of the times this option takes: it takes an instant of the show (83.5, "
           "1:23.5, 1m23.5s)";
  *time = instant.time;
  return "";
}

std::string InstantText(TimeUnits time) {
  const int64_t tenths = time / kUnitsPerTenth;
  const int64_t tenths_per_minute = kSecondsPerMinute * 10;
  char text[32];
  std::snprintf(
      text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / tenths_per_minute),
      static_cast<long long>(tenths % tenths_per_minute / 10), static_cast<long long>(tenths % 10));
  return text;
}
