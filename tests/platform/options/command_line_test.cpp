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
// A value in a message: in quotes, its control characters and quotes
// escaped, and past kMostQuotedColumns shown by its beginning and its end
// with "…" between, never cut within a character or an escape.
TEST(CommandLine, AValueInAMessageIsQuotedEscapedAndCutShort) {
  const auto repeated = [](size_t count, char c) { return std::string(count, c); };
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"", "\"\""},
      {"1:75", "\"1:75\""},
      {"a\nb\x01", "\"a\\nb\\x01\""},
      {"say \"hi\"", "\"say \\x22hi\\x22\""},
      {"C:\\pictures\\", "\"C:\\pictures\\\""},
      {repeated(42, '7'), "\"" + repeated(42, '7') + "\""},
      {repeated(42, '7') + "8", "\"" + repeated(13, '7') + "\u2026" + repeated(27, '7') + "8\""},
      {repeated(3000, '9'), "\"" + repeated(13, '9') + "\u2026" + repeated(28, '9') + "\""},
      // The end, where a file's name is, has the more room.
      {"/tmp/" + repeated(60, 'd') + "/no-such-directory/shot.png",
       "\"/tmp/" + repeated(8, 'd') + "\u2026d/no-such-directory/shot.png\""},
      // Characters, not bytes, are counted, and none is cut in two.
      {repeated(12, 'y') + "\u00e9" + repeated(40, 'z'),
       "\"" + repeated(12, 'y') + "\u00e9\u2026" + repeated(28, 'z') + "\""},
      // Bytes that are no UTF-8 character are escaped one by one; a lead
      // byte never takes the newline or the bytes after it with it.
      {"1:23.5\xFF\n-to", "\"1:23.5\\xFF\\n-to\""},
      {"\xE9t\xC3", "\"\\xE9t\\xC3\""},
      {"\x80\xF0\x9F\x98", "\"\\x80\\xF0\\x9F\\x98\""},
      // An escape goes whole or not at all.
      {repeated(12, 'z') + "\n" + repeated(40, 'w'),
       "\"" + repeated(12, 'z') + "\u2026" + repeated(29, 'w') + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(Quoted(c.text), c.quoted);
    EXPECT_LE(Columns(Quoted(c.text)), kMostQuotedColumns + 2);
  }
}

// A refusal is one line when it fits 80 columns, and otherwise goes on in
// lines two spaces in, broken between words, never in the quoted value.
TEST(CommandLine, ARefusalFitsEightyColumns) {
  EXPECT_EQ(UsageMessage("demo", "--seed: \"x\" is not a whole number from 0 to 8639999"),
            "demo: --seed: \"x\" is not a whole number from 0 to 8639999 (see --help)\n");
  const std::string long_value = Quoted("a value with spaces that goes on and on");
  const std::string message = UsageMessage(
      "demo-capture", "--esc-at: " + long_value + " is not a time (83.5, 1:23.5, 1m23.5s, end)");
  EXPECT_EQ(message, "demo-capture: --esc-at: " + long_value +
                         " is not a time\n  (83.5, 1:23.5, 1m23.5s, end) (see --help)\n");
  // However long the words, each line fits.
  std::string problem = "--shot:";
  for (int i = 0; i < 40; ++i)
    problem += " word" + std::to_string(i) + (i % 7 == 0 ? " " + Quoted(std::string(40, 'q')) : "");
  const std::string wrapped = UsageMessage("demo-capture", problem);
  size_t start = 0;
  for (size_t end; (end = wrapped.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(Columns(wrapped.substr(start, end - start)), kMessageColumns);
    if (start > 0) {
      EXPECT_EQ(wrapped.substr(start, 2), "  ");
    }
  }
  EXPECT_EQ(start, wrapped.size()) << "ends with a line end";
}
}  // namespace
