#include "platform/host/demo_options.h"

#include <cstdio>

#include "platform/options/command_line.h"
#include "platform/options/instant_text.h"
#include "platform/options/option_table.h"
#include "platform/options/program_version.h"
#include "platform/pc/picture_search.h"

namespace {
constexpr const char* kProgram = "demo";

constexpr OptionRow kOptions[] = {
    {"--start", "T",
     "shows the show from the instant T on (83.5, 1:23.5, 1m23.5s; end for its closing "
     "picture), as if it had played up to there"},
    {"--seed", "N",
     "the time of day that seeds the random generator, in hundredths of a second since "
     "midnight, 0..8639999 (default: the time of day at the start), as demo-capture's --seed"},
    {"--fullscreen", "",
     "starts in full screen rather than in a window (Alt+Enter or F11 switches back)"},
    {"--pictures", "DIR",
     "reads every picture from the directory DIR and nowhere else, rather than from the "
     "places under Files below"},
    {"--help", "", "prints this text and exits"},
    {"--version", "", "prints the program's version and exits"},
};

constexpr const char* kDescription =
    "Plays the show once in a window, in real time and at the pace of the PC it\n"
    "was made for, and exits. The banner and the closing line also go to standard\n"
    "output.\n";

constexpr const char* kNotes =
    "Keys:\n"
    "  Esc                   cuts the wireframe scene short\n"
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
    "  , and .               while paused, one refresh of the display back or forward\n"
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
  ParsedDemoOptions parsed;
  const ReadOptions read = ReadCommandLine(kOptions, arguments);
  parsed.error = read.error;
  for (const GivenOption& given : read.given) {
    if (!parsed.error.empty()) break;
    if (given.name == "--help") parsed.options.help = true;
    if (given.name == "--version") parsed.options.version = true;
    if (given.name == "--fullscreen") parsed.options.run.fullscreen = true;
    if (given.name == "--pictures") {
      std::filesystem::path directory;
      if (const std::string problem = ParsePictureDirectory(given.value, &directory);
          !problem.empty()) {
        parsed.error = "--pictures: " + Quoted(given.value) + " " + problem;
      } else {
        parsed.options.pictures = directory;
      }
    }
    if (given.name == "--start") {
      Instant start;
      if (const std::string problem = ParseInstant(given.value, &start); !problem.empty()) {
        parsed.error = "--start: " + Quoted(given.value) + " " + problem;
      } else {
        parsed.options.run.start = start.time;
        parsed.options.run.start_at_closing_picture = start.at_end;
      }
    }
    if (given.name == "--seed") {
      uint32_t seed;
      if (const std::string problem = ParseSeed(given.value, &seed); !problem.empty()) {
        parsed.error = "--seed: " + Quoted(given.value) + " " + problem;
      } else {
        parsed.options.run.seed = seed;
      }
    }
  }
  return parsed;
}

std::string DemoHelp() {
  return HelpText({kProgram, kDescription, kOptions, kNotes + PictureSearchHelp() + kSeeAlso});
}

std::optional<int> AnswerWithoutPlaying(const ParsedDemoOptions& parsed) {
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s: %s (see --help)\n", kProgram, parsed.error.c_str());
    return kUsageExitCode;
  }
  if (parsed.options.help || parsed.options.version) {
    const std::string text = parsed.options.help ? DemoHelp() : VersionText(kProgram);
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  return std::nullopt;
}
