// The --help text of demo-capture: its options' table, between what the
// program does and how times, outputs and exit codes work.
#include <string>

#include "platform/pc/picture_search.h"
#include "tools/capture/capture_options.h"

namespace {
constexpr const char* kDescription =
    "Plays the whole show on the virtual machine, faster than real time, and writes\n"
    "what a viewer would have seen. It finds the show's pictures as demo does.\n";

// These rules are enforced elsewhere, so a change there needs one here: ParseShot splits
// TIME:FILE, and CaptureSteps returns the exit codes 64, 69 and 1. In 1:23.5:x.png both "1" and
// "1:23.5" are times, and the longer wins, 60 + 23.5 = 83.5 s. In 12:a:b.png "12:a" is no time, so
// 12 stands. Without its ./ the last example, 1:23:x.png, would mean 83 s in x.png.
constexpr const char* kNotes =
    "TIME is an instant of the show, counted from the program's start: seconds\n"
    "(83.5), minutes and two digits of seconds (1:23.5), or 1m23.5s (also 1m, 23.5s,\n"
    "1m05s); at most one hour. In --shot TIME:FILE.png the time is the longest part\n"
    "before a colon that is a time, the rest is the file: --shot 1:23.5:x.png is the\n"
    "display at 83.5 s in x.png, --shot 12:a:b.png the one at 12 s in a:b.png. For a\n"
    "file whose name begins with two digits and a colon, write ./ before it:\n"
    "--shot 1:./23:x.png is the display at 1 s in 23:x.png.\n"
    "A number with a fraction (in TIME and F) is digits with a point: 12, 12.5, 12.\n"
    "and .5 are all numbers, with at most nine decimals; no sign, no exponent.\n"
    "--scale and --size shape the video only: shots are always the exact 320x200\n"
    "indexed picture (or the 640x400 text screen).\n"
    "The console text goes to standard output. Every output is written to a hidden\n"
    "temporary file beside its name and put in place only when the whole run has\n"
    "succeeded, all outputs or none; otherwise the files already there are left as\n"
    "they were. The hidden files of a capture that was killed are removed by the\n"
    "next capture that writes to the same directory.\n"
    "\n"
    "Exit status: The show's own; 64 for a command line that cannot be used (also a\n"
    "time the show does not reach), 69 when ffmpeg is missing, 1 when an output\n"
    "could not be made, 128 + N when signal N (SIGINT, SIGTERM, SIGHUP) interrupted\n"
    "the capture.\n"
    "\n";

constexpr const char* kSeeAlso =
    "\n"
    "See also: demo(6), the show in a window.\n";
}  // namespace

// CaptureSteps::ReadOptions hands this function's address to AnswerCommandLine, so a changed
// signature must suit that call too. The sum runs from the left and needs PictureSearchHelp()
// between the two constants, since two char pointers cannot be added.
std::string CaptureUsage() {
  return HelpText(CaptureCommandLine(), kDescription, kNotes + PictureSearchHelp() + kSeeAlso);
}
