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

// Every text that is not of one of the forms, whatever is wrong with it.
constexpr const char* kNotATime = "is not a time (83.5, 1:23.5, 1m23.5s, end)";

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

// "m:ss" with an optional fraction after ss. The seconds' form comes
// before the minutes' limit: "99:99" is no time at all.
std::string ReadColonForm(std::string_view text, size_t colon, TimeUnits* units) {
  const std::string_view minutes = text.substr(0, colon);
  const std::string_view seconds = text.substr(colon + 1);
  if (!AllDigits(minutes) || seconds.size() < 2 || !AllDigits(seconds.substr(0, 2)) ||
      (seconds.size() > 2 && seconds[2] != '.'))
    return kNotATime;
  TimeUnits minute_units = 0, second_units = 0;
  if (std::string problem = ReadSeconds(seconds, kSecondsPerMinute - 1, &second_units);
      !problem.empty())
    return problem;
  if (std::string problem = ReadMinutes(minutes, &minute_units); !problem.empty()) return problem;
  *units = minute_units + second_units;
  return "";
}

// "1m23.5s", "1m", "23.5s"; the seconds' form first, as above.
std::string ReadUnitForm(std::string_view text, TimeUnits* units) {
  TimeUnits minute_units = 0, second_units = 0;
  const size_t m = text.find('m');
  const std::string_view minutes =
      m == std::string_view::npos ? std::string_view() : text.substr(0, m);
  std::string_view seconds = m == std::string_view::npos ? text : text.substr(m + 1);
  if (m != std::string_view::npos && !AllDigits(minutes)) return kNotATime;
  if (!seconds.empty()) {
    if (seconds.back() != 's') return kNotATime;
    seconds.remove_suffix(1);
    const int64_t most = m == std::string_view::npos ? kLatestSecond : kSecondsPerMinute - 1;
    if (std::string problem = ReadSeconds(seconds, most, &second_units); !problem.empty())
      return problem;
  }
  if (m != std::string_view::npos) {
    if (std::string problem = ReadMinutes(minutes, &minute_units); !problem.empty()) return problem;
  }
  *units = minute_units + second_units;
  return "";
}

// An instant that is a time, in any of its forms, with no sign.
std::string ReadTime(std::string_view text, TimeUnits* units) {
  std::string problem;
  if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    problem = ReadColonForm(text, colon, units);
  } else if (text.find_first_of("ms") != std::string_view::npos) {
    problem = ReadUnitForm(text, units);
  } else {
    problem = ReadSeconds(text, kLatestSecond, units);
  }
  if (!problem.empty()) return problem;
  // The whole seconds may reach the limit, so the fraction can still pass it.
  if (*units > kLongestRun) return kPastTheLimit;
  return "";
}
}  // namespace

const char* const kPastTheLimit = "is past the one-hour limit of a run";

std::string ParseInstant(std::string_view text, Instant* instant) {
  if (text == "end") {
    *instant = Instant{true, 0};
    return "";
  }
  // A minus sign before a time: zero ("-0") is zero, anything more is negative.
  const bool minus = text.substr(0, 1) == "-";
  if (minus) text.remove_prefix(1);
  TimeUnits units = 0;
  const std::string problem = ReadTime(text, &units);
  if (minus && (problem == kPastTheLimit || (problem.empty() && units > 0))) return "is negative";
  if (!problem.empty()) return problem;
  *instant = Instant{false, units};
  return "";
}

std::string ParseTime(std::string_view text, TimeUnits* time) {
  Instant instant;
  if (std::string problem = ParseInstant(text, &instant); !problem.empty()) return problem;
  if (instant.at_end) return "is not taken here, only a time (83.5, 1:23.5, 1m23.5s)";
  *time = instant.time;
  return "";
}

std::string InstantText(TimeUnits time, int decimals) {
  const int64_t seconds = time / kUnitsPerSecond;
  // The fraction's digits one at a time, each rounded down, as by hand.
  TimeUnits rest = time % kUnitsPerSecond;
  std::string fraction;
  for (int digit = 0; digit < decimals; ++digit) {
    rest *= 10;
    fraction += static_cast<char>('0' + rest / kUnitsPerSecond);
    rest %= kUnitsPerSecond;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.",
                static_cast<long long>(seconds / kSecondsPerMinute),
                static_cast<long long>(seconds % kSecondsPerMinute));
  return text + fraction;
}

std::pair<std::string, std::string> InstantTextsApart(TimeUnits a, TimeUnits b) {
  int decimals = 1;
  while (decimals < kMostInstantDecimals && InstantText(a, decimals) == InstantText(b, decimals))
    ++decimals;
  return {InstantText(a, decimals), InstantText(b, decimals)};
}
