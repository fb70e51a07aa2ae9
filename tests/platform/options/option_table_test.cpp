// A table of options gives the --help text's layout and the command line's
// reading.
#include "platform/options/option_table.h"

#include <gtest/gtest.h>

#include "tests/support/text_lines.h"

namespace {
constexpr OptionRow kRows[] = {
    {"--quiet", "", "says nothing"},
    {"--seed", "N", "the seed"},
    {"--a-rather-long-option", "VALUE",
     "a text long enough to be wrapped onto a second line of the help, since it goes on and on "
     "past the eightieth column"},
};

TEST(OptionTable, TheHelpTextHasTheUsageTheRowsInAColumnAndTheNotes) {
  const std::string help = HelpText({"prog", "Does things.\n", kRows, "Exit status: 0.\n"});
  const std::vector<std::string> expected = {
      "usage: prog [--quiet] [--seed N] [--a-rather-long-option VALUE]",
      "",
      "Does things.",
      "",
      "  --quiet               says nothing",
      "  --seed N              the seed",
      "  --a-rather-long-option VALUE",
      "                        a text long enough to be wrapped onto a second line of",
      "                        the help, since it goes on and on past the eightieth",
      "                        column",
      "",
      "Exit status: 0.",
  };
  EXPECT_EQ(Lines(help), expected);
}

TEST(OptionTable, ALongUsageGoesOnUnderItsFirstOption) {
  const OptionRow rows[] = {{"--first-of-many", "VALUE", "a"},
                            {"--second-of-many", "VALUE", "b"},
                            {"--third-of-many", "VALUE", "c"}};
  const std::vector<std::string> lines = Lines(HelpText({"program", "", rows, ""}));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "usage: program [--first-of-many VALUE] [--second-of-many VALUE]");
  EXPECT_EQ(lines[1], "               [--third-of-many VALUE]");
}

TEST(OptionTable, TheCommandLineIsReadByTheTable) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::vector<std::pair<std::string, std::string>> given;
    std::string error;
  };
  const Case cases[] = {
      {{}, {}, ""},
      {{"--quiet", "--seed", "12", "--quiet"},
       {{"--quiet", ""}, {"--seed", "12"}, {"--quiet", ""}},
       ""},
      {{"--seed=7"}, {{"--seed", "7"}}, ""},
      {{"--x"}, {}, "unknown option \"--x\""},
      {{"--seed=1", "-q"}, {}, "unknown option \"-q\""},
      {{"--quiet=yes"}, {}, "--quiet takes no value"},
      {{"--seed"}, {}, "--seed needs a value"},
      {{"--seed="}, {}, "--seed needs a value"},
      {{"--seed", "1", "--seed", "2"}, {}, "--seed is given more than once"},
      {{"file.txt"}, {}, "unexpected argument \"file.txt\""},
      {{"--quiet\n"}, {}, "unknown option \"--quiet\\n\""},
  };
  for (const Case& c : cases) {
    const ReadOptions read = ReadCommandLine(kRows, c.arguments);
    EXPECT_EQ(read.error, c.error) << testing::PrintToString(c.arguments);
    if (!c.error.empty()) continue;
    std::vector<std::pair<std::string, std::string>> given;
    for (const GivenOption& option : read.given)
      given.emplace_back(option.name, option.value);
    EXPECT_EQ(given, c.given) << testing::PrintToString(c.arguments);
  }
}
}  // namespace
