// How the real program starts and what it tells a desktop: its window's icon,
// full screen from the start with --fullscreen, the hint it gives when there
// is no display, and where its ending errors can reach someone.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <fstream>

#include "platform/host/error_box.h"
#include "platform/host/no_window_line.h"
#include "platform/host/window_icon.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/wait_until.h"
#include "x_display.h"

namespace {
// The upper bound on each wait for a window, a size or an exit in these tests; a wait that ends
// early costs nothing.
constexpr auto kPatience = std::chrono::seconds(60);

// The icon's pixels as the build drew them for the program: red, green and
// blue, from the numbers make-icon wrote.
std::vector<int> BuildsIconPixels() {
  // A file that cannot be opened makes the first getline fail, so the result is empty and the
  // caller's size check reports it.
  std::ifstream numbers(BuildDirectory() / "platform/host/window_icon.inc");
  std::vector<int> pixels;
  std::string number;
  while (std::getline(numbers, number, ',')) {
    // The text after the last comma may be only a line break, and stoi throws on a piece without
    // digits. Line breaks before a number do no harm, since stoi skips leading white space.
    if (number.find_first_of("0123456789") != std::string::npos)
      pixels.push_back(std::stoi(number));
  }
  return pixels;
}

// The window's _NET_WM_ICON: width, height, then one ARGB value a pixel.
std::vector<unsigned long> IconProperty(const std::string& display_name, Window window) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return {};
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  // The length is counted in 32-bit units, so 1 << 20 leaves room for about a million values. A
  // window without the property still gives Success, but with null data, which is why both are
  // tested.
  if (XGetWindowProperty(display, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &count, &left, &data) == Success &&
      data != nullptr) {
    // Format 32 comes as one long a value, whatever the long's size.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    // Copied out first, because XFree releases the memory that longs points into.
    values.assign(longs, longs + count);
    XFree(data);
  }
  XCloseDisplay(display);
  return values;
}

TEST(WindowIcon, TheWindowCarriesTheProgramsIcon) {
  XvfbServer server(1024, 768);
  XWindowManager manager(server.Name(), "demo", 0, 0);
  // Started last, so that the server and the window manager are there before the program maps its
  // window. Locals are destroyed in reverse order, so the program's object also goes before the
  // two it depends on.
  ChildProcess demo((BuildDirectory() / "demo").string(), DisplayEnvironment(server.Name()));
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  const std::vector<unsigned long> icon = IconProperty(server.Name(), window->id);
  const int side = WindowIconSize();
  // Two values for the sizes and one a pixel: a side of 64 would give 2 + 4096 = 4098. This must
  // be an ASSERT, as the loop below indexes the vector without further checks.
  ASSERT_EQ(icon.size(), 2u + static_cast<size_t>(side) * side);
  EXPECT_EQ(icon[0], static_cast<unsigned long>(side));
  EXPECT_EQ(icon[1], static_cast<unsigned long>(side));
  const std::vector<int> expected = BuildsIconPixels();
  ASSERT_EQ(expected.size(), static_cast<size_t>(side) * side * 3);
  // Counted rather than expected one by one, so a wrong icon gives one failure and not thousands.
  int differing = 0;
  for (size_t i = 0; i < static_cast<size_t>(side) * side; ++i) {
    const unsigned long argb = icon[2 + i];
    const int rgb[] = {static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                       static_cast<int>(argb & 0xFF)};
    // The build's numbers have no alpha, so each pixel must be fully opaque. A value of 0xFF102030
    // is compared as 0x10, 0x20, 0x30 with the three numbers from 3 * i on.
    if ((argb >> 24 & 0xFF) != 0xFF || rgb[0] != expected[3 * i] || rgb[1] != expected[3 * i + 1] ||
        rgb[2] != expected[3 * i + 2])
      ++differing;
  }
  EXPECT_EQ(differing, 0) << "pixels of the window's icon that are not the build's";
  demo.Signal(SIGTERM);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255);
}

TEST(FullScreenAtStart, TheWindowStartsAsLargeAsTheScreenAndF11GivesTheWindowBack) {
  constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
  constexpr int kWindowWidth = 640, kWindowHeight = 480;
  XvfbServer server(kScreenWidth, kScreenHeight);
  // The size given here differs from the screen's in both directions, so neither of the two checks
  // below can pass on the other's size.
  XWindowManager manager(server.Name(), "demo", kWindowWidth, kWindowHeight);
  XClient client(server.Name());
  ChildStart start;
  start.program = (BuildDirectory() / "demo").string();
  start.arguments = {"--fullscreen"};
  start.environment = DisplayEnvironment(server.Name());
  ChildProcess demo(start);
  const std::optional<MappedWindow> window = manager.WaitForWindow(kPatience);
  ASSERT_TRUE(window) << demo.Errors();
  // The window changes size some time after the request, so the size is polled. A failed query
  // counts as not there yet, and the captured w and h start afresh on each try.
  const auto has_size = [&](int width, int height) {
    return WaitUntil(
        [&] {
          int w = 0, h = 0;
          return client.Size(window->id, &w, &h) && w == width && h == height;
        },
        std::chrono::duration<double>(kPatience).count());
  };
  EXPECT_TRUE(has_size(kScreenWidth, kScreenHeight)) << demo.Errors();
  client.Key(window->id, XK_F11, true);
  client.Key(window->id, XK_F11, false);
  EXPECT_TRUE(has_size(kWindowWidth, kWindowHeight)) << demo.Errors();
  client.Close(window->id);
  EXPECT_EQ(demo.WaitForExit(kPatience), 255) << demo.Errors();
}

TEST(NoWindowLine, TheHintNamesTheProgramAsItWasStarted) {
  struct Case {
    const char* started_as;
    const char* command;  // in the hint, after DISPLAY=:0
  };
  // The expected commands can be pasted into a shell. A path with a space goes in single quotes,
  // and a quote inside it ends the quoted part, follows escaped and opens a new one. An empty name
  // falls back to plain demo.
  const Case cases[] = {
      {"demo", "demo"},
      {"./demo", "./demo"},
      {"/usr/bin/demo", "/usr/bin/demo"},
      {"/home/a user/.local/bin/demo", "'/home/a user/.local/bin/demo'"},
      {"/tmp/it's/demo", "'/tmp/it'\\''s/demo'"},
      {"", "demo"},
  };
  for (const Case& c : cases) {
    const std::string line =
        NoWindowLine(HostWindow::Failure::kNoDisplay, "No available video device", c.started_as);
    EXPECT_NE(line.find(std::string("(for example DISPLAY=:0 ") + c.command + ")"),
              std::string::npos)
        << line;
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(line.rfind("demo: no display was found", 0), 0u) << line;
    // 35 is the length of the expected ending, so SDL's own words must close the line; change both
    // together.
    EXPECT_EQ(line.substr(line.size() - 35), "SDL said: No available video device") << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  const std::string other = NoWindowLine(HostWindow::Failure::kNoWindow, "no GL", "demo");
  EXPECT_EQ(other.find("DISPLAY="), std::string::npos) << other;
}

// Standard error pointed at `descriptor` for as long as it lives.
class StandardErrorOn {
 public:
  // The duplicate is taken in the initializer, before the body replaces descriptor 2, or there
  // would be nothing to go back to. The descriptor passed in stays the caller's to close.
  explicit StandardErrorOn(int descriptor) : saved_(dup(STDERR_FILENO)) {
    dup2(descriptor, STDERR_FILENO);
  }
  ~StandardErrorOn() {
    // dup2 also works when descriptor 2 has been closed meanwhile, which the closed case of the
    // test below relies on.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(ErrorBox, StandardErrorIsToldATerminalAPipeAndEverythingElse) {
  const ScratchDirectory scratch;
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  int terminal = -1, terminal_side = -1;
  // The second descriptor is the side a program sees as its terminal, so that is the one the
  // terminal case uses; the first only keeps the pair open.
  ASSERT_EQ(openpty(&terminal, &terminal_side, nullptr, nullptr, nullptr), 0);
  const int file = open(scratch.File("log").c_str(), O_WRONLY | O_CREAT, 0600);
  const int null = open("/dev/null", O_WRONLY);
  struct Case {
    const char* what;
    int descriptor;
    ErrorDestination stream;
  };
  const Case cases[] = {
      {"a terminal", terminal_side, ErrorDestination::kTerminal},
      {"a pipe", pipe_ends[1], ErrorDestination::kPipe},
      {"a file", file, ErrorDestination::kElsewhere},
      {"/dev/null", null, ErrorDestination::kElsewhere},
  };
  for (const Case& c : cases) {
    // Kept outside the inner block so that the comparison runs after the real standard error is
    // back.
    ErrorDestination seen;
    {
      const StandardErrorOn redirected(c.descriptor);
      seen = StandardErrorDestination();
    }
    EXPECT_EQ(seen, c.stream) << c.what;
  }
  {
    // Closed, as a program started with no standard error has it.
    const StandardErrorOn redirected(null);
    // The redirection to /dev/null matters only for its saved copy, which brings standard error
    // back at the end of the block. Until then a newly opened file would get the free number 2.
    close(STDERR_FILENO);
    EXPECT_EQ(StandardErrorDestination(), ErrorDestination::kElsewhere) << "closed";
  }
  for (int descriptor : {pipe_ends[0], pipe_ends[1], terminal, terminal_side, file, null})
    close(descriptor);
}
}  // namespace
