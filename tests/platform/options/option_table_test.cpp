// A table of options gives the --help text's layout and the command line's
// reading: each option's value read by its row, in the order given, the
// first problem refused in one line.
#include "platform/options/option_table.h"

#include <gtest/gtest.h>

#include "tests/support/text_lines.h"

namespace {
// What the rows were given, in order, as "NAME=VALUE".
struct Options {
  // Each reader appends one entry, so the log keeps both the order and the repeats: --quiet given
  // twice leaves "--quiet=" twice.
  std::vector<std::string> log;
  // Set only by the long option's reader, so that NoWideSeed has a second option to weigh against
  // the seed.
  bool wide = false;
};

// Returns the empty text, which is how a reader says it found no problem, so a row can return this
// call directly. An option that takes no value is logged with nothing after the equals sign.
std::string Logged(std::string_view name, std::string_view value, Options& options) {
  options.log.push_back(std::string(name) + "=" + std::string(value));
  return "";
}

// A row holds the option's name, the form of its value (empty when it takes none), its help text,
// its reader and whether it may be repeated. The second --shot row has no reader: it adds a line
// to the help, but "--shot end:x" is still read by the first --shot row.
constexpr OptionRow<Options> kRows[] = {
    {"--quiet", "", "says nothing",
     [](std::string_view value, Options& options) { return Logged("--quiet", value, options); }},
    {"--seed", "N", "the seed",
     [](std::string_view value, Options& options) {
       // The reader gives only the value and the reason; the option's name is put in front by the
       // reading of the command line, which makes: --seed: "bad" is no seed.
       if (value == "bad") return RefusedValue(value, "is no seed");
       return Logged("--seed", value, options);
     }},
    {"--shot", "TIME:FILE", "a shot; may be repeated",
     [](std::string_view value, Options& options) { return Logged("--shot", value, options); },
     true},
    {"--shot", "end:FILE", "the last one", nullptr},
    {"--a-rather-long-option", "VALUE",
     "a text long enough to be wrapped onto a second line of the help, since it goes on and on "
     "past the eightieth column",
     [](std::string_view value, Options& options) {
       options.wide = true;
       return Logged("--a-rather-long-option", value, options);
     }},
};

// Refuses a wide option together with a seed.
std::string NoWideSeed(const Options& options) {
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix "--seed=". The clash is found whichever of the two options came first, since the
  // log and the flag are looked at together.
  for (const std::string& given : options.log) {
    if (options.wide && given.rfind("--seed=", 0) == 0) return "--seed and a wide option clash";
  }
  return "";
}

constexpr ProgramOptions<Options> kProgram = {"prog", kRows, &NoWideSeed};

TEST(OptionTable, TheHelpTextHasTheUsageTheRowsInAColumnAndTheNotes) {
  const std::string help = HelpText(kProgram, "Does things.\n", "Exit status: 0.\n");
  const std::vector<std::string> expected = {
      "usage: prog [--quiet] [--seed N] [--shot TIME:FILE]...",
      "            [--a-rather-long-option VALUE] [--help] [--version]",
      "",
      "Does things.",
      "",
      "  --quiet               says nothing",
      "  --seed N              the seed",
      "  --shot TIME:FILE      a shot; may be repeated",
      "  --shot end:FILE       the last one",
      "  --a-rather-long-option VALUE",
      "                        a text long enough to be wrapped onto a second line of",
      "                        the help, since it goes on and on past the eightieth",
      "                        column",
      "  --help                prints this text and exits (also -h)",
      "  --version             prints the program's version and exits",
      "",
      "Exit status: 0.",
  };
  // The whole text is compared line by line, so the wrapping, the blank lines and the column the
  // texts start in are all held. The long option's name runs past that column, so its text starts
  // on the next line.
  EXPECT_EQ(Lines(help), expected);
  // On one line, for a refusal.
  EXPECT_EQ(UsageLine(kProgram.program, FormsOf(kProgram)),
            expected[0] + " " + expected[1].substr(expected[1].find('[')));
}

TEST(OptionTable, ALongUsageGoesOnUnderItsFirstOption) {
  constexpr OptionReader<Options> kIgnored = [](std::string_view, Options&) {
    return std::string();
  };
  // The first two options bring the usage line to 63 characters and the third would make it 87, so
  // it moves to a second line, indented by the 15 characters of "usage: program ".
  const OptionRow<Options> rows[] = {{"--first-of-many", "VALUE", "a", kIgnored},
                                     {"--second-of-many", "VALUE", "b", kIgnored},
                                     {"--third-of-many", "VALUE", "c", kIgnored}};
  const std::vector<std::string> lines =
      Lines(HelpText(ProgramOptions<Options>{"program", rows}, "", ""));
  // Stops the test here when the usage was not wrapped, as the lines below index the first two
  // entries.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "usage: program [--first-of-many VALUE] [--second-of-many VALUE]");
  EXPECT_EQ(lines[1], "               [--third-of-many VALUE] [--help] [--version]");
}

TEST(OptionTable, TheCommandLineIsReadByTheTableInTheOrderGiven) {
  struct Case {
    std::vector<std::string_view> arguments;
    // Compared only when no error is expected, so a refused case leaves it empty even where an
    // option before the slip was good.
    std::vector<std::string> given;  // what the rows read, in order
    std::string error;
    bool help = false, version = false;
  };
  // An option that needs a value takes the next argument whatever it looks like, so "--seed
  // --quiet" reads "--quiet" as the seed. An empty value, as in "--seed=", counts as none.
  const Case cases[] = {
      {{}, {}, ""},
      {{"--quiet", "--seed", "12", "--quiet"}, {"--quiet=", "--seed=12", "--quiet="}, ""},
      {{"--seed=7"}, {"--seed=7"}, ""},
      {{"--seed", "--quiet"}, {"--seed=--quiet"}, ""},
      {{"--shot", "1:a", "--shot=2:b"}, {"--shot=1:a", "--shot=2:b"}, ""},
      {{"--help", "--version", "--help"}, {}, "", true, true},
      {{"-h"}, {}, "", true},
      {{"--quiet", "-h"}, {"--quiet="}, "", true},
      {{"-h=1"}, {}, "-h takes no value"},
      {{"-hh"}, {}, "unknown option \"-hh\""},
      {{"--x"}, {}, "unknown option \"--x\""},
      {{"--seed=1", "-q"}, {}, "unknown option \"-q\""},
      {{"--quiet=yes"}, {}, "--quiet takes no value"},
      {{"--help=me"}, {}, "--help takes no value"},
      {{"--seed"}, {}, "--seed needs a value"},
      {{"--seed="}, {}, "--seed needs a value"},
      {{"--seed", "1", "--seed", "2"}, {}, "--seed is given more than once"},
      {{"file.txt"}, {}, "unexpected argument \"file.txt\""},
      {{"--quiet\n"}, {}, "unknown option \"--quiet\\n\""},
      // A further form in --help only is no option of its own.
      {{"--shot", "end:x", "--shot=end:y"}, {"--shot=end:x", "--shot=end:y"}, ""},
      // The first problem in the order given: a value before a later slip.
      {{"--seed", "bad", "--x"}, {}, "--seed: \"bad\" is no seed"},
      {{"--x", "--seed", "bad"}, {}, "unknown option \"--x\""},
      // What depends on two options, once each is read.
      {{"--a-rather-long-option", "v", "--seed", "1"}, {}, "--seed and a wide option clash"},
      {{"--a-rather-long-option", "v", "--seed", "bad"}, {}, "--seed: \"bad\" is no seed"},
      // --help runs nothing for the two to clash in.
      {{"--a-rather-long-option", "v", "--seed", "1", "--help"},
       {"--a-rather-long-option=v", "--seed=1"},
       "",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const ParsedCommandLine<Options> parsed = ReadCommandLine(kProgram, c.arguments);
    EXPECT_EQ(parsed.error, c.error);
    // After a refusal only the error's exact words are held; the options read so far and the two
    // flags are left open.
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.log, c.given);
    EXPECT_EQ(parsed.help, c.help);
    EXPECT_EQ(parsed.version, c.version);
  }
}
}  // namespace
