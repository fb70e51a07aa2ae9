// A --help text becomes a manual page: the synopsis, the description, the
// options, the headed sections with their items, and text that roff would
// otherwise read as requests or escapes.
#include "tools/man_page/help_to_man.h"

#include <gtest/gtest.h>

#include "tests/support/text_lines.h"

namespace {
// Each part is there for one rule: a usage that wraps, a description continued on a second line, a
// leading dot, a single backslash (doubled here for C++), an item with no gap to split it into
// term and text, and headings with their text on the same line or below.
constexpr const char* kHelp =
    "usage: prog [--video FILE] [--quiet]\n"
    "            [--seed N]\n"
    "\n"
    "Plays the show. A line\n"
    ".starting with a dot and a back\\slash.\n"
    "\n"
    "  --video FILE          the show as a video,\n"
    "                        continued here\n"
    "  --quiet               no bar\n"
    "\n"
    "A note on the options.\n"
    "\n"
    "Keys:\n"
    "  Esc     cuts it short\n"
    "  an item of text alone\n"
    "    that goes on\n"
    "After the items.\n"
    "\n"
    "Exit status: Zero, mostly.\n"
    "\n"
    "See also: other(1).\n";

TEST(HelpToMan, EachPartOfTheHelpGoesToItsSection) {
  const std::string page =
      HelpToMan({"prog", 6, "shows things", "prog 1.2.3", "2026-12-25"}, kHelp);
  // The whole page is compared, so a line too many fails as well as a wrong one. In roff, \& has
  // no width and keeps the dot from standing first on its line, where it would start a request; \e
  // prints a backslash and \- a dash that can be copied as typed. An item with a term takes .TP,
  // one of text alone .IP, and .PP returns to the outer margin.
  const std::vector<std::string> expected = {
      ".TH PROG 6 2026-12-25 \"prog 1.2.3\" \"Games\"",
      ".SH NAME",
      "prog \\- shows things",
      ".SH SYNOPSIS",
      ".SY prog",
      "[\\fB\\-\\-video\\fR\\ \\fIFILE\\fR]",
      "[\\fB\\-\\-quiet\\fR]",
      "[\\fB\\-\\-seed\\fR\\ \\fIN\\fR]",
      ".YS",
      ".SH DESCRIPTION",
      "Plays the show. A line",
      "\\&.starting with a dot and a back\\eslash.",
      ".SH OPTIONS",
      ".TP",
      "\\fB\\-\\-video\\fR \\fIFILE\\fR",
      "the show as a video,",
      "continued here",
      ".TP",
      "\\fB\\-\\-quiet\\fR",
      "no bar",
      ".PP",
      "A note on the options.",
      ".SH KEYS",
      ".TP",
      "\\fBEsc\\fR",
      "cuts it short",
      ".IP",
      "an item of text alone",
      "that goes on",
      ".PP",
      "After the items.",
      ".SH EXIT STATUS",
      "Zero, mostly.",
      ".SH SEE ALSO",
      "other(1).",
  };
  EXPECT_EQ(Lines(page), expected);
}

TEST(HelpToMan, ASectionOneProgramIsAUserCommand) {
  const std::string page = HelpToMan({"tool", 1, "does", "tool 1", "2026-12-25"}, "usage: tool\n");
  // at() throws on an empty page, which fails the test where [] would be undefined.
  EXPECT_EQ(Lines(page).at(0), ".TH TOOL 1 2026-12-25 \"tool 1\" \"User Commands\"");
}

TEST(HelpToMan, OnlyAFewCapitalisedWordsBeforeAColonMakeAHeading) {
  const std::string page = HelpToMan({"tool", 1, "does", "tool 1", "2026-12-25"},
                                     "usage: tool\n"
                                     "\n"
                                     "Note that this one has: a colon late.\n"
                                     "\n"
                                     "lower case: is text.\n"
                                     "\n"
                                     "Files: the pictures.\n");
  const std::vector<std::string> lines = Lines(page);
  // The two paragraphs that are refused as headings stay in the one description and do not open it
  // a second time.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ".SH DESCRIPTION"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ".SH FILES"), 1);
  // Counting every .SH line also catches a heading made under some other name, which the two
  // counts above would miss.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind(".SH", 0) == 0; }),
            4);  // NAME, SYNOPSIS, DESCRIPTION, FILES
}
// The words of a synopsis stay whole however the reader fills its lines, and
// no input line passes 80 bytes, where a page's checkers complain.
TEST(HelpToMan, LongLinesAreBrokenWhereRoffJoinsThemAgain) {
  // With its seven pairs of dashes the option's text is 82 characters, and 96 once each dash is
  // written as \-, so it has to be broken.
  const std::string long_text(30, 'x');
  const std::string help =
      "usage: prog [--video FILE [--from TIME] [--to TIME] [--again TIME]] [--shot T:F]...\n"
      "            [--a | --b]\n"
      "\n"
      "A line of running text with many dashes: --one --two --three --four --five.\n"
      "\n"
      "  --video FILE          " +
      long_text + " -- -- -- -- -- -- -- " + long_text + "\n";
  const std::string page = HelpToMan({"prog", 1, "does", "prog 1", "2026-12-25"}, help);
  const std::vector<std::string> lines = Lines(page);
  for (const std::string& line : lines)
    EXPECT_LE(line.size(), 80u) << line;
  const auto at = std::find(lines.begin(), lines.end(), ".SY prog");
  ASSERT_NE(at, lines.end()) << page;
  // Takes the four lines of the synopsis and the .YS that closes it. The check above must come
  // first, as at + 1 is not valid when nothing was found.
  const std::vector<std::string> synopsis(at + 1, at + 6);
  // The first two literals are one line of 77 bytes. Its \c makes roff go on with the next line
  // without a space, so the word stays whole; with TIME and its bracket still on it the line would
  // reach 88. An escaped space never breaks, and the \& after the dots keeps them from counting as
  // the end of a sentence.
  const std::vector<std::string> expected = {
      "[\\fB\\-\\-video\\fR\\ \\fIFILE\\fR\\ [\\fB\\-\\-from\\fR\\ \\fITIME\\fR]\\ "
      "[\\fB\\-\\-to\\fR\\ \\c",
      "\\fITIME\\fR]\\ [\\fB\\-\\-again\\fR\\ \\fITIME\\fR]]",
      "[\\fB\\-\\-shot\\fR\\ \\fIT:F\\fR]...\\&", "[\\fB\\-\\-a\\fR\\ |\\ \\fB\\-\\-b\\fR]", ".YS"};
  EXPECT_EQ(synopsis, expected);
  // The running text is all there, in order, once its lines are joined.
  std::string joined;
  // One space for each line end is how roff fills text, so this finds the words wherever the
  // breaks fell.
  for (const std::string& line : lines)
    joined += " " + line;
  EXPECT_NE(
      joined.find(long_text + " \\-\\- \\-\\- \\-\\- \\-\\- \\-\\- \\-\\- \\-\\- " + long_text),
      std::string::npos)
      << page;
}
}  // namespace
