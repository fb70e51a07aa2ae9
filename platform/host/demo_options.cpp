/*
 * Turns the arguments of the demo program into a DemoOptions, and words its help from the same
 * table. Each row of the table pairs an option's name and help text with a small function that
 * stores the value and returns a problem text, empty when the value was usable. ParseDemoOptions
 * comes first; its result then goes to AnswerWithoutPlaying, which gives an exit code when the
 * program is to end before the show. The table is constant, so the functions share no changing
 * state.
 */
#include "platform/host/demo_options.h"

#include "platform/options/option_values.h"
#include "platform/pc/picture_search.h"

namespace {
constexpr const char* kProgram = "demo";

constexpr OptionRow<DemoOptions> kRows[] = {
    {"--start", "T",
     "shows the show from the instant T on (83.5, 1:23.5, 1m23.5s; end for its closing "
     "picture), as if it had played up to there",
     [](std::string_view value, DemoOptions& options) {
       // Read into a local first, so that a value with a problem leaves both run fields as they
       // were. The time and the closing-picture flag are stored together: 1:23.5 is 60 + 23.5 =
       // 83.5 seconds, while the word end is told apart by the flag.
       Instant start;
       std::string problem = ReadInstantOption(value, &start);
       if (problem.empty()) {
         options.run.start = start.time;
         options.run.start_at_closing_picture = start.at_end;
       }
       return problem;
     }},
    {"--seed", "N",
     "the time of day that seeds the random generator, in hundredths of a second since "
     "midnight, 0..8639999 (default: the time of day at the start), as demo-capture's --seed",
     [](std::string_view value, DemoOptions& options) {
       return ReadSeedOption(value, &options.run.seed);
     }},
    {"--fullscreen", "",
     "starts in full screen rather than in a window (Alt+Enter or F11 switches back)",
     [](std::string_view, DemoOptions& options) {
       // The row names no argument, so the value is ignored; the empty string reports that nothing
       // went wrong.
       options.run.fullscreen = true;
       return std::string();
     }},
    {"--pictures", "DIR", kPicturesOptionText,
     [](std::string_view value, DemoOptions& options) {
       return ReadPicturesOption(value, &options.pictures);
     }},
};
// A day has 24 * 60 * 60 * 100 = 8640000 hundredths, counted from 0. The help text spells the last
// one out as a literal, so a changed constant stops the build here until the text follows.
static_assert(kLastHundredthOfDay == 8639999, "the --seed row's text says the range");

// Reading, help and early answers all take this one object, so an option added to kRows reaches
// all three.
constexpr ProgramOptions<DemoOptions> kCommandLine = {kProgram, kRows};

constexpr const char* kDescription =
    "Plays the show once in a window, in real time and at the pace of the PC it\n"
    "was made for, and exits. The banner and the closing line also go to standard\n"
    "output.\n";

constexpr const char* kNotes =
    "Keys:\n"
    "  Esc                   cuts the wireframe scene short (while paused, when the\n"
    "                        show plays on)\n"
    "  Alt+Enter, F11, F     switch between the window and full screen, as a double\n"
    "                        click in the window does\n"
    "  Ctrl+C, Ctrl+Break    (in the window or the terminal) ask the show to stop\n"
    "                        at its next line of text; a second one quits at once\n"
    "  Q                     quits at once, as closing the window does\n"
    "\n"
    "Viewer's keys, around the show (they never reach it):\n"
    "  Space, K              pause and play\n"
    "  Left, Right           5 s back or forward; with Shift 1 s\n"
    "  mouse wheel           5 s forward a notch away from you, back a notch towards\n"
    "  , and .               pause, and one refresh of the display back or forward;\n"
    "                        the line's time then shows hundredths\n"
    "  Home or 0; 1 to 9     to the start; to 10 % ... 90 % of the show\n"
    "  End                   to the closing picture, the credits text\n"
    "  [ and ]               half and double speed, from 1/8x to 8x; Backspace 1x\n"
    "\n"
    "Exit status: 0 when the show has played to its end; the number of the\n"
    "show's runtime error when it stopped on one; 255 after a break, a closed\n"
    "window, SIGTERM or SIGHUP; 1 when no window could be opened; 64 for a\n"
    "command line that cannot be used.\n"
    "\n";

constexpr const char* kSeeAlso =
    "\n"
    "See also: demo-capture(1), which plays the same show without a display and\n"
    "writes shots and videos of it.\n";
}  // namespace

ParsedDemoOptions ParseDemoOptions(const std::vector<std::string_view>& arguments) {
  return ReadCommandLine(kCommandLine, arguments);
}

std::string DemoHelp() {
  // PictureSearchHelp() has to give a std::string for these + signs to join text, since two plain
  // literals cannot be added. The blank line that ends kNotes sets its text apart.
  return HelpText(kCommandLine, kDescription, kNotes + PictureSearchHelp() + kSeeAlso);
}

std::optional<int> AnswerWithoutPlaying(const ParsedDemoOptions& parsed) {
  // DemoHelp is handed over as a function, not as finished text, so no help is built at this
  // point.
  return AnswerCommandLine(kCommandLine, parsed, &DemoHelp);
}
