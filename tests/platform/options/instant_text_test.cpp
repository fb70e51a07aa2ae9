// Instants as every program's command line writes them, and as a viewer's
// display shows them.
#include "platform/options/instant_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// seconds_numerator / seconds_denominator seconds in time units, rounded
// down, worked out in wide integers apart from the parser's own steps.
TimeUnits Exact(int64_t seconds_numerator, int64_t seconds_denominator) {
  const __int128 units = static_cast<__int128>(seconds_numerator) * kUnitsPerSecond;
  return static_cast<TimeUnits>(units / seconds_denominator);
}

TEST(InstantText, EveryFormIsReadExactlyAndRoundedDownToTheUnit) {
  struct Case {
    const char* text;
    int64_t numerator, denominator;  // the seconds meant
  };
  const Case cases[] = {
      {"0", 0, 1},
      {"83.5", 835, 10},
      {"12.", 12, 1},
      {".5", 1, 2},
      {"007.250", 29, 4},
      {"0.000000001", 1, 1000000000},
      {"1.999999999", 1999999999, 1000000000},
      {"3599.999999999", 3599999999999, 1000000000},
      {"3600", 3600, 1},
      {"1:23.5", 835, 10},
      {"1:23", 83, 1},
      {"1:23.", 83, 1},
      {"0:05.25", 21, 4},
      {"00:00", 0, 1},
      {"59:59.999999999", 3599999999999, 1000000000},
      {"60:00", 3600, 1},
      {"1m23.5s", 835, 10},
      {"1m", 60, 1},
      {"23.5s", 235, 10},
      {"1m05s", 65, 1},
      {"1m5s", 65, 1},
      {"1m.5s", 121, 2},
      {"90s", 90, 1},
      {"60m", 3600, 1},
      {"3600s", 3600, 1},
      // Zero with a minus sign is zero.
      {"-0", 0, 1},
      {"-0.000", 0, 1},
      {"-0:00", 0, 1},
      {"-0m0s", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Instant instant{true, -1};
    ASSERT_EQ(ParseInstant(c.text, &instant), "");
    EXPECT_FALSE(instant.at_end);
    EXPECT_EQ(instant.time, Exact(c.numerator, c.denominator));
  }
  Instant end;
  ASSERT_EQ(ParseInstant("end", &end), "");
  EXPECT_TRUE(end.at_end);
}

TEST(InstantText, WhatIsNoInstantIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    const char* reason;  // a part of the problem's words
  };
  const Case cases[] = {
      {"", "not a time"},
      {".", "not a time"},
      {"soon", "not a time"},
      {"1e3", "not a time"},
      {"12.5.3", "not a time"},
      {"+1", "not a time"},
      {" 1", "not a time"},
      {"1 ", "not a time"},
      {"0x10", "not a time"},
      {"END", "not a time"},
      {"ends", "not a time"},
      {"1:5", "not a time"},
      {"1:60", "not a time"},
      {"1:23:45", "not a time"},
      {":23", "not a time"},
      {"1:", "not a time"},
      {"1:.5", "not a time"},
      {"1:ab", "not a time"},
      {"1m60s", "not a time"},
      {"1m23", "not a time"},
      {"m", "not a time"},
      {"s", "not a time"},
      {"1ms", "not a time"},
      {"5s1m", "not a time"},
      {"1m-5s", "not a time"},
      {"1.5m", "not a time"},
      // Malformed is not a time, whatever the size of the rest.
      {"99:99", "not a time"},
      {"61:60", "not a time"},
      {"99m99s", "not a time"},
      {"-99:99", "not a time"},
      {"-abc", "not a time"},
      {"--1", "not a time"},
      {"-", "not a time"},
      {"-1", "negative"},
      {"-3601", "negative"},
      {"-0.000000001", "negative"},
      {"-0.5", "negative"},
      {"-1:00", "negative"},
      {"1.1234567890", "nine decimals"},
      {"1:23.1234567890", "nine decimals"},
      {"3601", "one-hour limit"},
      {"3600.000000001", "one-hour limit"},
      {"60:00.1", "one-hour limit"},
      {"61:00", "one-hour limit"},
      {"61m", "one-hour limit"},
      {"3601s", "one-hour limit"},
      {"60m0.5s", "one-hour limit"},
      {"99999999999999", "one-hour limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Instant instant{false, 12345};
    const std::string problem = ParseInstant(c.text, &instant);
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    // One reason each: a text is refused for one thing only.
    for (const char* other : {"not a time", "negative", "nine decimals", "one-hour limit"}) {
      if (std::string_view(other) != c.reason) {
        EXPECT_EQ(problem.find(other), std::string::npos) << problem;
      }
    }
    EXPECT_EQ(instant.time, 12345) << "left as it was";
    // A time is an instant less "end": refused for the same reason.
    TimeUnits time = 12345;
    EXPECT_EQ(ParseTime(c.text, &time), problem);
    EXPECT_EQ(time, 12345) << "left as it was";
  }
  TimeUnits time = 12345;
  EXPECT_NE(ParseTime("end", &time).find("only a time"), std::string::npos);
  EXPECT_EQ(time, 12345);
  ASSERT_EQ(ParseTime("1:23.5", &time), "");
  EXPECT_EQ(time, 835 * kUnitsPerSecond / 10);
}

TEST(InstantText, TheViewersTextIsMinutesSecondsAndTheDecimalsAskedForRoundedDown) {
  struct Case {
    TimeUnits time;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, "0:00.0"},
      {Exact(835, 10), 1, "1:23.5"},
      {Exact(835, 10) - 1, 1, "1:23.4"},
      {Exact(5999, 100), 1, "0:59.9"},
      {Exact(60, 1), 1, "1:00.0"},
      {Exact(1705395, 10000), 1, "2:50.5"},
      {kLongestRun, 1, "60:00.0"},
      {Exact(1705395, 10000), 2, "2:50.53"},
      {Exact(1705395, 10000) - 1, 4, "2:50.5394"},
      {Exact(170539, 1000), 9, "2:50.539000000"},  // a whole thousandth is exact
      {Exact(1, 3), 9, "0:00.333333333"},
      {Exact(5999, 100), 2, "0:59.99"},
      {kLongestRun, 3, "60:00.000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InstantText(c.time, c.decimals), c.text) << c.time << ", " << c.decimals;
  // What the display shows reads back as an instant at most a tenth earlier.
  for (TimeUnits time : {Exact(1, 3), Exact(2999, 7), Exact(3599, 1)}) {
    Instant instant;
    ASSERT_EQ(ParseInstant(InstantText(time), &instant), "") << InstantText(time);
    EXPECT_LE(instant.time, time);
    EXPECT_GT(instant.time, time - kUnitsPerSecond / 10);
  }
}
// Two instants are shown with as many decimals as it takes to tell them
// apart, each rounded down, so the earlier never reads as the later.
TEST(InstantText, TwoInstantsAreShownAsPreciseAsItTakesToTellThemApart) {
  struct Case {
    TimeUnits a, b;
    const char* a_text;
    const char* b_text;
  };
  const Case cases[] = {
      {Exact(170518, 1000), Exact(17054, 100), "2:50.51", "2:50.54"},
      {Exact(170518, 1000), Exact(170519, 1000), "2:50.518", "2:50.519"},
      {Exact(170518, 1000), Exact(1706, 10), "2:50.5", "2:50.6"},
      {Exact(170518, 1000), Exact(200, 1), "2:50.5", "3:20.0"},
      {Exact(170518, 1000), Exact(170518, 1000) + 1, "2:50.518000000", "2:50.518000000"},
  };
  for (const Case& c : cases) {
    const auto [a, b] = InstantTextsApart(c.a, c.b);
    EXPECT_EQ(a, c.a_text);
    EXPECT_EQ(b, c.b_text);
  }
}
}  // namespace
