// A --help text becomes a manual page: the synopsis, the description, the
// options, the headed sections with their items, and text that roff would
// otherwise read as requests or escapes.
#include "tools/man_page/help_to_man.h"

#include <gtest/gtest.h>

#include "tests/support/text_lines.h"

namespace {
// The sample puts the hard cases side by side: a usage that wraps, a line starting with a dot, a
// backslash, an option whose text continues on a second line, a key with its text on the same
// line, an item with no key, and plain text straight after the items.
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
  const std::string page = HelpToMan({"prog", 6, "shows things", "prog 1.2.3"}, kHelp);
  // Compared line by line, so order and extra lines count too. An item with a key becomes .TP, the
  // key in bold, then its text. An item without one becomes .IP and its text. Hyphens are escaped
  // as \-, the backslash as \e, and the leading dot is shielded by \&.
  const std::vector<std::string> expected = {
      ".TH PROG 6 \"\" \"prog 1.2.3\" \"Games\"",
      ".SH NAME",
      "prog \\- shows things",
      ".SH SYNOPSIS",
      ".nf",
      "\\fBprog\\fR [\\-\\-video FILE] [\\-\\-quiet]",
      "     [\\-\\-seed N]",
      ".fi",
      ".SH DESCRIPTION",
      ".PP",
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
      ".PP",
      ".TP",
      "\\fBEsc\\fR",
      "cuts it short",
      ".IP",
      "an item of text alone",
      "that goes on",
      ".PP",
      "After the items.",
      ".SH EXIT STATUS",
      ".PP",
      "Zero, mostly.",
      ".SH SEE ALSO",
      ".PP",
      "other(1).",
  };
  EXPECT_EQ(Lines(page), expected);
}

// The smallest help, a usage line alone, still has to give a title line, here with the manual name
// for section 1.
TEST(HelpToMan, ASectionOneProgramIsAUserCommand) {
  const std::string page = HelpToMan({"tool", 1, "does", "tool 1"}, "usage: tool\n");
  EXPECT_EQ(Lines(page).at(0), ".TH TOOL 1 \"\" \"tool 1\" \"User Commands\"");
}

// "Note that this one has" is too long to be a heading and "lower case" has no capital, so both
// lines stay in the description. "Files" qualifies, as the two-word "See also" does in the help
// above.
TEST(HelpToMan, OnlyAFewCapitalisedWordsBeforeAColonMakeAHeading) {
  const std::string page = HelpToMan({"tool", 1, "does", "tool 1"},
                                     "usage: tool\n"
                                     "\n"
                                     "Note that this one has: a colon late.\n"
                                     "\n"
                                     "lower case: is text.\n"
                                     "\n"
                                     "Files: the pictures.\n");
  const std::vector<std::string> lines = Lines(page);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ".SH DESCRIPTION"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ".SH FILES"), 1);
  // Counts the lines that begin with .SH, so a heading wrongly made from either text line would
  // raise the total above 4, whatever its name.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.rfind(".SH", 0) == 0; }),
            4);  // NAME, SYNOPSIS, DESCRIPTION, FILES
}
}  // namespace
