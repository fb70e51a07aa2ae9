// The grammar of numbers with a fraction and of sizes that every option shares.
#include "platform/options/command_line.h"

#include <gtest/gtest.h>

namespace {
TEST(CommandLine, ANumberWithAFractionIsReadDigitByDigit) {
  struct Case {
    const char* text;
    int64_t whole, fraction;
    int decimals;
  };
  const Case cases[] = {
      {"12", 12, 0, 0},
      {"12.5", 12, 5, 1},
      {"12.", 12, 0, 0},
      {".5", 0, 5, 1},
      {"007.250", 7, 250, 3},
      {"0.000000001", 0, 1, 9},
      {"1000.999999999", 1000, 999999999, 9},
      {"00000000000000000012.5", 12, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DecimalNumber number{-1, -1, -1};
    ASSERT_EQ(ParseDecimal(c.text, 1000, &number), DecimalProblem::kNone);
    EXPECT_EQ(number.whole, c.whole);
    EXPECT_EQ(number.fraction, c.fraction);
    EXPECT_EQ(number.decimals, c.decimals);
  }
}

TEST(CommandLine, WhatIsNoNumberWithAFractionIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    DecimalProblem problem;
  };
  const Case cases[] = {
      {"", DecimalProblem::kNotANumber},
      {".", DecimalProblem::kNotANumber},
      {"1.2.3", DecimalProblem::kNotANumber},
      {"-1", DecimalProblem::kNotANumber},
      {"+1", DecimalProblem::kNotANumber},
      {"1e3", DecimalProblem::kNotANumber},
      {" 1", DecimalProblem::kNotANumber},
      {"1,5", DecimalProblem::kNotANumber},
      {"1.1234567890", DecimalProblem::kTooManyDecimals},
      {"1001", DecimalProblem::kTooLarge},
      {"1001.5", DecimalProblem::kTooLarge},
      {"99999999999999999999", DecimalProblem::kTooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DecimalNumber number{-1, -1, -1};
    EXPECT_EQ(ParseDecimal(c.text, 1000, &number), c.problem);
    EXPECT_EQ(number.whole, -1) << "left as it was";
  }
}
TEST(CommandLine, ASizeIsTwoWholeNumbersWithAnXBetweenThem) {
  struct Case {
    const char* text;
    int width, height;  // 0: refused
  };
  const Case cases[] = {
      {"640x480", 640, 480},    {"1x1", 1, 1},      {"7680x7680", 7680, 7680},
      {"0640x00480", 640, 480}, {"0x480", 0, 0},    {"640x0", 0, 0},
      {"7681x480", 0, 0},       {"640x7681", 0, 0}, {"640", 0, 0},
      {"640x", 0, 0},           {"x480", 0, 0},     {"640X480", 0, 0},
      {"640x480x2", 0, 0},      {"+640x480", 0, 0}, {"640x-480", 0, 0},
      {" 640x480", 0, 0},       {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int width = -1, height = -1;
    const std::string problem = ParseSize(c.text, 7680, &width, &height);
    if (c.width == 0) {
      EXPECT_EQ(problem, "is not WxH, two whole numbers from 1 to 7680");
      EXPECT_EQ(width, -1) << "left as it was";
      EXPECT_EQ(height, -1) << "left as it was";
    } else {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(width, c.width);
      EXPECT_EQ(height, c.height);
    }
  }
}
}  // namespace
