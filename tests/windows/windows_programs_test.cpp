// The Windows build's programs, run under Wine, held against the Linux
// build: demo-capture.exe's shots byte for byte, both programs' command
// lines, and demo.exe's window under Xvfb against the virtual machine's
// display at the same instants with the same seed. tools/windows/test runs
// this program with DEMO_WINDOWS_BUILD naming the Windows build and
// WINEPREFIX a Wine prefix for it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/terminal_break.h"
#include "platform/pc/display_render.h"
#include "platform/player/show_timeline.h"
#include "platform/player/viewer_commands.h"
#include "platform/player/viewer_line_render.h"
#include "platform/virtual/machine.h"
#include "platform/virtual/show_settings.h"
#include "sequencer/program_frame.h"
#include "tests/platform/host/reference_views.h"
#include "tests/platform/host/x_display.h"
#include "tests/support/build_directory.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {
namespace fs = std::filesystem;

constexpr uint32_t kSeed = 3141592;
constexpr auto kPatience = std::chrono::seconds(120);
constexpr const char* kWine = "/usr/lib/wine/wine64";
// The window's size as the program opens it.
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;
// What the usage messages say of a bad command line (EX_USAGE), and of
// videos on Windows (EX_UNAVAILABLE).
constexpr int kUsageExitCode = 64;
constexpr int kUnavailableExitCode = 69;

fs::path WindowsBuild() {
  const char* build = std::getenv("DEMO_WINDOWS_BUILD");
  return build != nullptr ? fs::path(build) : fs::path();
}

// Wine's console output ends its lines in CR LF, as Windows does.
std::string WithUnixLineEnds(std::string text) {
  std::erase(text, '\r');
  return text;
}

// The paragraph of a --help that says where the pictures are, and the rest.
struct HelpParts {
  std::string files, rest;
};
HelpParts SplitHelp(const std::string& help) {
  const size_t start = help.find("Files:");
  if (start == std::string::npos) return {"", help};
  size_t end = help.find("\n\n", start);
  end = end == std::string::npos ? help.size() : end + 1;
  return {help.substr(start, end - start), help.substr(0, start) + help.substr(end)};
}

// One X server and one Wine session for all the tests: Wine's desktop
// process keeps the display of the program that started it.
class WineSession : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_FALSE(WindowsBuild().empty()) << "DEMO_WINDOWS_BUILD names no Windows build";
    ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "WINEPREFIX names no Wine prefix";
    server_ = std::make_unique<XvfbServer>(1280, 1024);
    display_ = server_->Name();
    // The first Wine program starts Wine's own services, which live on and
    // keep its standard output and error open: that one has none to give.
    const std::string first = "DISPLAY=" + display_ + " WINEDEBUG=-all " + kWine +
                              " cmd /c exit 0 </dev/null >/dev/null 2>&1";
    ASSERT_EQ(std::system(first.c_str()), 0) << first;
  }
  void TearDown() override { server_.reset(); }
  static const std::string& Display() { return display_; }

 private:
  std::unique_ptr<XvfbServer> server_;
  static inline std::string display_;
};
const testing::Environment* const kWineSession = testing::AddGlobalTestEnvironment(new WineSession);

// Starts the Windows `program` (demo.exe, demo-capture.exe) under Wine in
// `directory`, on the tests' X server.
ChildStart WindowsProgram(const std::string& program, std::vector<std::string> arguments,
                          const std::string& directory) {
  ChildStart start;
  start.program = kWine;
  arguments.insert(arguments.begin(), (WindowsBuild() / program).string());
  start.arguments = arguments;
  start.directory = directory;
  start.environment = {{"DISPLAY", WineSession::Display()},
                       {"WINEDEBUG", "-all"},
                       {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
  start.no_input = true;
  return start;
}

ChildStart LinuxProgram(const std::string& program, std::vector<std::string> arguments,
                        const std::string& directory) {
  ChildStart start;
  start.program = (BuildDirectory() / program).string();
  start.arguments = std::move(arguments);
  start.directory = directory;
  start.no_input = true;
  return start;
}

struct Finished {
  std::optional<int> code;
  std::string output, errors;
};
Finished RunToTheEnd(const ChildStart& start) {
  ChildProcess child(start);
  Finished finished;
  finished.code = child.WaitForExit(kPatience);
  finished.output = WithUnixLineEnds(child.Output());
  finished.errors = WithUnixLineEnds(child.Errors());
  return finished;
}

TEST(WindowsCapture, ShotsAreTheLinuxBuildsByteForByte) {
  // Run from a folder of their own: the Windows capture finds the pictures
  // beside the program, the Linux one in the build's gfxdata/.
  const ScratchDirectory windows_shots, linux_shots;
  const std::vector<std::string> shots = {"12:opener.png", "1:40:wireframe.png", "2:25:fire.png",
                                          "end:credits.png"};
  auto arguments = [&](const ScratchDirectory& into) {
    std::vector<std::string> list = {"--seed", std::to_string(kSeed), "--quiet"};
    for (const std::string& shot : shots) {
      const size_t colon = shot.rfind(':');
      list.push_back("--shot");
      list.push_back(shot.substr(0, colon + 1) + into.File(shot.substr(colon + 1)));
    }
    return list;
  };
  const Finished windows = RunToTheEnd(
      WindowsProgram("demo-capture.exe", arguments(windows_shots), windows_shots.Path().string()));
  const Finished linux_run =
      RunToTheEnd(LinuxProgram("demo-capture", arguments(linux_shots), BuildDirectory().string()));
  ASSERT_EQ(windows.code, 0) << windows.errors;
  ASSERT_EQ(linux_run.code, 0) << linux_run.errors;
  EXPECT_EQ(windows.output, linux_run.output) << "the console's text";
  EXPECT_NE(windows.output.find("Thanks for watching."), std::string::npos);
  for (const std::string& shot : shots) {
    const std::string name = shot.substr(shot.rfind(':') + 1);
    const std::string windows_png = ReadWholeFile(windows_shots.File(name));
    EXPECT_FALSE(windows_png.empty()) << name;
    EXPECT_TRUE(windows_png == ReadWholeFile(linux_shots.File(name))) << name << " differs";
  }
}

TEST(WindowsPrograms, CommandLinesAreReadAsOnLinux) {
  const std::string here = BuildDirectory().string();
  for (const std::string program : {"demo", "demo-capture"}) {
    const Finished windows_help = RunToTheEnd(WindowsProgram(program + ".exe", {"--help"}, here));
    const Finished linux_help = RunToTheEnd(LinuxProgram(program, {"--help"}, here));
    ASSERT_EQ(windows_help.code, 0) << program;
    const HelpParts windows_parts = SplitHelp(windows_help.output);
    const HelpParts linux_parts = SplitHelp(linux_help.output);
    EXPECT_EQ(windows_parts.rest, linux_parts.rest) << program << " --help";
    EXPECT_NE(windows_parts.files.find("%APPDATA%\\demo\\gfxdata"), std::string::npos)
        << program << ": " << windows_parts.files;

    const Finished windows_version =
        RunToTheEnd(WindowsProgram(program + ".exe", {"--version"}, here));
    EXPECT_EQ(windows_version.code, 0) << program;
    EXPECT_EQ(windows_version.output,
              RunToTheEnd(LinuxProgram(program, {"--version"}, here)).output)
        << program;

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--bogus"}, {"--seed", "12x"}, {"--shot"}}) {
      const Finished windows_bad = RunToTheEnd(WindowsProgram(program + ".exe", bad, here));
      const Finished linux_bad = RunToTheEnd(LinuxProgram(program, bad, here));
      EXPECT_EQ(windows_bad.code, kUsageExitCode) << program << " " << bad[0];
      EXPECT_EQ(windows_bad.errors, linux_bad.errors) << program << " " << bad[0];
      EXPECT_EQ(windows_bad.output, "") << program << " " << bad[0];
    }
  }
  const ScratchDirectory scratch;
  const Finished video = RunToTheEnd(
      WindowsProgram("demo-capture.exe", {"--video", "show.mkv"}, scratch.Path().string()));
  EXPECT_EQ(video.code, kUnavailableExitCode);
  EXPECT_NE(video.errors.find("videos are made by demo-capture on Linux"), std::string::npos)
      << video.errors;
  EXPECT_TRUE(fs::is_empty(scratch.Path())) << "the refused video left files behind";
}

// Explorer, the task bar and the start menu show the icon a program carries:
// demo.exe carries the one drawn for it, at each size Windows shows, as
// icoutils (Linux's reader of Windows' icons and resources) reads them.
TEST(WindowsPrograms, DemoCarriesItsIcon) {
  ChildStart start;
  start.program = "/usr/bin/wrestool";
  start.arguments = {"--extract", "--type=group_icon", (WindowsBuild() / "demo.exe").string()};
  ChildProcess wrestool(start);
  ASSERT_EQ(wrestool.WaitForExit(kPatience), 0) << wrestool.Errors();
  const std::string drawn = ReadWholeFile((WindowsBuild() / "platform/host/demo.ico").string());
  ASSERT_FALSE(drawn.empty());
  // wrestool writes the icon file it puts together, then zeros the size of
  // the program's directory of the icon's images.
  const std::string extracted = wrestool.Output();
  ASSERT_GE(extracted.size(), drawn.size());
  EXPECT_TRUE(extracted.compare(0, drawn.size(), drawn) == 0)
      << "the program's icon is not the one drawn for it";
  EXPECT_EQ(extracted.find_first_not_of('\0', drawn.size()), std::string::npos);

  start.program = "/usr/bin/icotool";
  start.arguments = {"--list", (WindowsBuild() / "platform/host/demo.ico").string()};
  ChildProcess icotool(start);
  ASSERT_EQ(icotool.WaitForExit(kPatience), 0) << icotool.Errors();
  for (const int side : {16, 24, 32, 48, 64, 256}) {
    const std::string size = std::to_string(side);
    EXPECT_NE(icotool.Output().find("--width=" + size + " --height=" + size + " --bit-depth=32"),
              std::string::npos)
        << icotool.Output();
  }
}

// The virtual machine's show with the seed the window was given.
class Reference {
 public:
  Reference() {
    VirtualMachine machine;
    SetUpShow(machine, {kSeed, std::nullopt});
    EXPECT_EQ(machine.Run(RunProgram), 0) << "the show on the virtual machine failed";
    timeline_ = {machine.SceneMarks(), machine.Now()};
  }
  const ShowTimeline& Timeline() const { return timeline_; }
  // What the window shows of the display at `instant`.
  RgbImage WindowAt(TimeUnits instant) const {
    VirtualMachine machine;
    SetUpShow(machine, {kSeed, std::nullopt});
    std::unique_ptr<DisplayState> display;
    machine.ProbeAt(instant, [&](const DisplayFrame& frame) {
      display = std::make_unique<DisplayState>(frame.state);
    });
    EXPECT_EQ(machine.Run(RunProgram), 0) << "the show on the virtual machine failed";
    EXPECT_TRUE(display) << "the show on the virtual machine never reached the instant";
    return display ? ExpectedWindow(RenderDisplay(*display), kWindowWidth, kWindowHeight)
                   : RgbImage{};
  }
  // The console's text of the Linux build's capture, as the window's terminal shows it.
  std::string Console() const {
    return RunToTheEnd(LinuxProgram("demo-capture", {"--seed", std::to_string(kSeed), "--quiet"},
                                    BuildDirectory().string()))
        .output;
  }

 private:
  ShowTimeline timeline_;
};

// The rows `height` high from `top` of `image`.
RgbImage Rows(const RgbImage& image, int top, int height) {
  RgbImage rows{image.width, height, {}};
  const size_t row_bytes = static_cast<size_t>(image.width) * 3;
  rows.pixels.assign(image.pixels.begin() + static_cast<ptrdiff_t>(top * row_bytes),
                     image.pixels.begin() + static_cast<ptrdiff_t>((top + height) * row_bytes));
  return rows;
}

// The window's client area in a shot of the whole X window (Wine may draw a
// frame of its own around it): the part of `width` x `height` nearest to
// `expected`, found by trying every place in the frame.
RgbImage ClientArea(const RgbImage& shot, const RgbImage& expected) {
  RgbImage best;
  double best_mean = 1e9;
  for (int y = 0; y + expected.height <= shot.height; ++y) {
    for (int x = 0; x + expected.width <= shot.width; ++x) {
      RgbImage area{expected.width, expected.height, {}};
      area.pixels.reserve(expected.pixels.size());
      for (int row = 0; row < expected.height; ++row) {
        const auto start = shot.pixels.begin() + ((y + row) * shot.width + x) * 3;
        area.pixels.insert(area.pixels.end(), start, start + expected.width * 3);
      }
      const double mean = Compare(area, expected).mean;
      if (mean < best_mean) {
        best_mean = mean;
        best = std::move(area);
      }
    }
  }
  return best;
}

class WindowsWindow : public testing::Test {
 protected:
  WindowsWindow() : client_(WineSession::Display()) {}

  void Start(std::vector<std::string> arguments, const std::string& directory) {
    arguments.insert(arguments.begin(), {"--seed", std::to_string(kSeed)});
    demo_.emplace(WindowsProgram("demo.exe", arguments, directory));
    window_ = client_.WaitForTopLevelWindow("demo", kPatience);
    ASSERT_TRUE(window_) << demo_->Errors();
    opened_ = TestClock::now();
  }

  // The window as it is now: Wine may make it anew once the program has
  // chosen its renderer.
  Window Current() {
    const std::optional<Window> window =
        client_.WaitForTopLevelWindow("demo", std::chrono::seconds(5));
    return window ? *window : *window_;
  }

  // Types `key` (xdotool's name) into the window, the pointer over it first,
  // as focus follows the pointer with no window manager.
  void Type(const std::string& key) {
    const std::string command = "DISPLAY=" + WineSession::Display() +
                                " xdotool mousemove --window " + std::to_string(Current()) +
                                " 100 100 key " + key;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Waits until the window's picture, but for the rows the viewer's line
  // covers at `line` when it is shown, is `expected`, pixel for pixel.
  testing::AssertionResult Shows(const RgbImage& expected, std::optional<ViewerLinePlace> line,
                                 const std::string& what) {
    // The line's band, with the row the scaling filters into it.
    const int band = (kViewerLineBandRows * kWindowHeight + kVideoHeight - 1) / kVideoHeight + 1;
    const int first = line == ViewerLinePlace::kTop ? band : 0;
    const int end = line == ViewerLinePlace::kBottom ? kWindowHeight - band : kWindowHeight;
    const RgbImage wanted = Rows(expected, first, end - first);
    const TestClock::time_point give_up = TestClock::now() + std::chrono::seconds(30);
    Difference difference{};
    RgbImage last;
    while (TestClock::now() < give_up) {
      last = client_.Capture(Current());
      if (last.width >= expected.width && last.height >= expected.height) {
        difference = Compare(Rows(ClientArea(last, expected), first, end - first), wanted);
        // Wine's Direct3D on Mesa draws it exactly.
        if (difference.mean == 0) {
          std::printf("%s: off by %.3f on average\n", what.c_str(), difference.mean);
          return testing::AssertionSuccess();
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The last shot, for a look at what the window showed instead.
    const fs::path kept = BuildDirectory() / "tests" / "windows-window-last-shot.ppm";
    if (std::FILE* file = std::fopen(kept.c_str(), "wb")) {
      std::fprintf(file, "P6\n%d %d\n255\n", last.width, last.height);
      std::fwrite(last.pixels.data(), 1, last.pixels.size(), file);
      std::fclose(file);
    }
    return testing::AssertionFailure()
           << "the window never showed " << what << " (the last " << last.width << "x"
           << last.height << " shot is in " << kept << "): off by " << difference.mean
           << " on average, " << difference.far_misses * 100 << "% far off";
  }

  XClient client_;
  std::optional<ChildProcess> demo_;
  std::optional<Window> window_;
  TestClock::time_point opened_;
};

TEST_F(WindowsWindow, PlaysTheOpenerPausesSeeksToTheEndAndEndsWithCode0) {
  const Reference reference;
  // From a folder of its own: the pictures are found beside the program.
  const ScratchDirectory elsewhere;
  Start({}, elsewhere.Path().string());
  // The opener is on view from 8.2 s to 15.9 s, whatever the few tenths the
  // window takes to open.
  std::this_thread::sleep_until(opened_ + std::chrono::seconds(12));
  EXPECT_TRUE(Shows(reference.WindowAt(12 * kUnitsPerSecond), std::nullopt, "the opener at 12 s"));

  // Paused, then at the closing picture, held there.
  Type("space");
  Type("End");
  const TimeUnits end = SeekTarget({ViewerCommand::kToEnd}, 0, reference.Timeline());
  // Over the credits text the line is at the top.
  EXPECT_TRUE(Shows(reference.WindowAt(end), ViewerLinePlace::kTop, "the credits text after End"));

  // Played on: the show ends as on Linux.
  Type("space");
  EXPECT_EQ(demo_->WaitForExit(kPatience), 0) << demo_->Errors();
  const std::string console = WithUnixLineEnds(demo_->Output());
  EXPECT_EQ(console, reference.Console());
  EXPECT_TRUE(console.ends_with("Thanks for watching.\n")) << console;
}
// Wine turns SIGINT into the console's Ctrl+C, which the program takes
// through its console control handler as demo takes SIGINT on Linux: the
// first makes the break pending and says so, the second quits. (Wine 8
// hands the first one over only when the second comes.)
TEST_F(WindowsWindow, CtrlCInTheConsoleIsTheShowsBreakAndASecondQuits) {
  const ScratchDirectory elsewhere;
  Start({}, elsewhere.Path().string());
  ASSERT_TRUE(demo_->WaitForOutput("Using Nosound driver", kPatience)) << demo_->Errors();
  demo_->Signal(SIGINT);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  demo_->Signal(SIGINT);
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255);
  EXPECT_EQ(WithUnixLineEnds(demo_->Errors()), kBreakNotice);
  EXPECT_TRUE(WithUnixLineEnds(demo_->Output()).ends_with("^C\n")) << demo_->Output();
}

TEST_F(WindowsWindow, ClosingTheWindowQuitsAtOnceWith255) {
  const ScratchDirectory elsewhere;
  Start({"--start", "1:00"}, elsewhere.Path().string());
  ASSERT_TRUE(demo_->WaitForOutput("Using Nosound driver", kPatience)) << demo_->Errors();
  client_.Close(Current());
  EXPECT_EQ(demo_->WaitForExit(kPatience), 255) << demo_->Errors();
}
}  // namespace
