// A user's files are never lost: a refused command, a failed show, a failing
// encoder, a full disk or an interruption leaves every existing file as it
// was and nothing under a final name; odd names are files; odd pictures end
// the show quickly, in little memory.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "tests/tools/capture/capture_runner.h"
#include "tests/tools/capture/user_directory.h"
#include "tests/tools/capture/video_reading.h"

namespace {
namespace fs = std::filesystem;

constexpr int kAccessDenied = 5;
// A sanitizer's shadow memory counts in the program's size.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long kMemoryBoundKb = 600 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr long kMemoryBoundKb = 600 * 1024;
#else
constexpr long kMemoryBoundKb = 100 * 1024;
#endif
#else
constexpr long kMemoryBoundKb = 100 * 1024;
#endif

TEST(CaptureSafety, EveryFailureLeavesTheUsersFilesAsTheyWere) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // shot and video names relative to the user's directory
    std::string encoder;                 // a stand-in ffmpeg's script; the real one if empty
    bool pictures = true;                // false: the backdrop is missing
    int code;
  };
  const Case cases[] = {
      {"a video in a missing directory",
       {"--shot", "12:keep.png", "--video", "/nonexistent/x.mkv"},
       "",
       true,
       kRefusedExitCode},
      {"a bad option after the outputs",
       {"--shot", "12:keep.png", "--video", "keep.mkv", "--seed", "noon"},
       "",
       true,
       kRefusedExitCode},
      {"a shot past the end", {"--shot", "500:keep.png"}, "", true, kRefusedExitCode},
      {"a shot past the end, with a video",
       {"--shot", "2:keep.png", "--shot", "500:late.png", "--video", "keep.mkv"},
       "",
       true,
       kRefusedExitCode},
      {"a clip past the end",
       {"--shot", "2:keep.png", "--video", "keep.mkv", "--from", "5", "--to", "500"},
       "",
       true,
       kRefusedExitCode},
      {"a second shot whose name is too long",
       {"--shot", "12:keep.png", "--shot", "13:" + std::string(252, 'n') + ".png"},
       "",
       true,
       kRefusedExitCode},
      {"a video whose name is too long",
       {"--shot", "12:keep.png", "--video", std::string(252, 'n') + ".mkv"},
       "",
       true,
       kRefusedExitCode},
      {"a show that fails", {"--shot", "2:keep.png", "--video", "keep.mkv"}, "", false, 2},
      {"an encoder that fails",
       {"--shot", "2:keep.png", "--video", "keep.mkv"},
       "cat >/dev/null; exit 3",
       true,
       kOutputFailedExitCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UserDirectory user;
    if (!c.pictures) fs::remove(user.File("gfxdata/backdrop.pcx"));
    std::vector<std::string> arguments = {"--scale", "1", "--quiet"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const std::string path = c.encoder.empty() ? "" : FakeEncoder(user, c.encoder);
    const CaptureRun run = RunCapture(arguments, path, user.Path());
    EXPECT_EQ(run.exit_code, c.code) << run.err;
    EXPECT_NE(run.err.find(c.code == kRefusedExitCode ? "demo-capture: " : "nothing was written"),
              std::string::npos)
        << run.err;
    // One message each: the capture's, and before it the show's own error
    // and the line naming where the missing picture was looked for, if any
    // (a refusal of the command line goes on in lines two spaces in).
    const std::vector<std::string> lines = Lines(run.err);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("  ", 0) != 0; }),
              c.pictures ? 1 : 3)
        << run.err;
    user.ExpectAsBefore(c.encoder.empty() ? std::set<std::string>{} : std::set<std::string>{"bin"});
  }
}

TEST(CaptureSafety, AnInterruptedCaptureEndsFfmpegAndWritesNothing) {
  const std::string ffmpeg = ProgramOnPath("ffmpeg");
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
  // The lossless video's parts and the H.264 video's one encoder, which
  // reads a pipe only the capture writes.
  const struct {
    int signal;
    const char* video;
  } cases[] = {
      {SIGINT, "keep.mkv"}, {SIGTERM, "keep.mkv"}, {SIGHUP, "keep.mkv"}, {SIGINT, "keep.mp4"}};
  for (const auto& [signal, video] : cases) {
    SCOPED_TRACE(std::string(strsignal(signal)) + " " + video);
    const UserDirectory user;
    // The real ffmpeg, run through a script that adds its process number to
    // a list: the lossless video's parts start several, and one the capture
    // ends as it starts has written nothing, rather than emptied the list.
    const std::string pid_file = user.File("ffmpeg.pid");
    const std::string path =
        FakeEncoder(user, "echo $$ >>'" + pid_file + "'\nexec '" + ffmpeg + "' \"$@\"");
    BackgroundCapture capture({"--quiet", "--scale", "1", "--video", video, "--shot", "2:keep.png",
                               "--shot", "end:end.png"},
                              path, user.Path());
    // Interrupted once an ffmpeg has started and written part of the video.
    ASSERT_TRUE(WaitUntil([&] {
      return HiddenFilesBegun(user.Path()) >= 1 && !ReadWholeFile(pid_file).empty();
    })) << "the video was never begun";
    capture.Signal(signal);
    const CaptureRun run = capture.Wait();
    EXPECT_EQ(run.exit_code, 128 + signal);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find(std::string("interrupted by SIG")), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("nothing was written"), std::string::npos) << lines[0];
    user.ExpectAsBefore({"bin", "ffmpeg.pid"});
    std::istringstream pids(ReadWholeFile(pid_file));
    int encoders = 0;
    for (pid_t encoder = 0; pids >> encoder; ++encoders)
      EXPECT_EQ(kill(encoder, 0), -1) << "ffmpeg " << encoder << " is still there";
    EXPECT_GT(encoders, 0);
  }
}

// The processes whose parent is `parent`, as /proc lists them now.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // The parent is the second field after the command's closing parenthesis.
    const std::string stat = ReadWholeFile(entry.path().string() + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      children.push_back(std::atoi(name.c_str()));
  }
  return children;
}

TEST(CaptureSafety, AnInterruptedLosslessCaptureEndsEveryProcessItStarted) {
  const std::string ffmpeg = ProgramOnPath("ffmpeg");
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
  const UserDirectory user;
  // Each ffmpeg leaves its process number and its parent's, the capture's.
  const std::string pid_file = user.File("ffmpeg.pids");
  const std::string path =
      FakeEncoder(user, "echo $$ $PPID >>'" + pid_file + "'\nexec '" + ffmpeg + "' \"$@\"");
  BackgroundCapture capture({"--quiet", "--scale", "1", "--video", "keep.mkv"}, path, user.Path());
  // Interrupted once two hidden files beside the video are being written.
  ASSERT_TRUE(WaitUntil([&] { return HiddenFilesBegun(user.Path()) >= 2; }))
      << "no two files were begun at once";
  std::istringstream pids(ReadWholeFile(pid_file));
  std::vector<pid_t> processes;
  pid_t encoder = 0, parent = 0;
  while (pids >> encoder >> parent)
    processes.push_back(encoder);
  ASSERT_GE(processes.size(), 2u);
  ASSERT_GT(parent, 0);
  // The encoders and whatever else the capture started.
  const std::vector<pid_t> children = ChildrenOf(parent);
  processes.insert(processes.end(), children.begin(), children.end());
  capture.Signal(SIGINT);
  const CaptureRun run = capture.Wait();
  EXPECT_EQ(run.exit_code, 128 + SIGINT);
  EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
  user.ExpectAsBefore({"bin", "ffmpeg.pids"});
  for (pid_t process : processes)
    EXPECT_EQ(kill(process, 0), -1) << "process " << process << " is still there";
}

TEST(CaptureSafety, NamesThatLookLikeOptionsOrProtocolsAreFilesOfThoseNames) {
  if (ProgramOnPath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
  const CaptureRun reference = RunCapture({"--quiet"});
  ASSERT_EQ(reference.exit_code, 0) << reference.err;
  for (const std::string name : {"pipe:1.mkv", "-y.mkv"}) {
    SCOPED_TRACE(name);
    const UserDirectory user;
    // One small frame a second: the name is what is tested, not the video.
    const CaptureRun run =
        RunCapture({"--quiet", "--scale", "1", "--fps", "1", "--video", name}, "", user.Path());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, reference.out) << "standard output holds the console text only";
    user.ExpectAsBefore({name});
    const auto properties = ProbeVideo(user.File(name));
    EXPECT_FALSE(properties.empty()) << "ffprobe reads the file";
  }
}

TEST(CaptureSafety, TheSameFileUnderTwoNamesIsRefused) {
  const UserDirectory user;
  fs::create_symlink("keep.png", user.File("link.png"));
  fs::create_hard_link(user.File("keep.png"), user.File("hard.png"));
  fs::create_directory(user.File("sub"));
  const std::vector<std::vector<std::string>> cases = {
      {"--shot", "12:a.png", "--shot", "5:./a.png"},
      {"--shot", "12:a.png", "--shot", "5:sub/../a.png"},
      {"--shot", "12:keep.png", "--shot", "5:" + user.File("keep.png")},
      {"--shot", "12:keep.png", "--shot", "5:link.png"},
      {"--shot", "12:hard.png", "--shot", "5:keep.png"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments[1] + " " + arguments[3]);
    const CaptureRun run = RunCapture(arguments, "", user.Path());
    EXPECT_EQ(run.exit_code, kRefusedExitCode);
    EXPECT_EQ(run.out, "") << "the show did not start";
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("are the same file"), std::string::npos) << lines[0];
    user.ExpectAsBefore({"link.png", "hard.png", "sub"});
  }
}

TEST(CaptureSafety, APictureThatIsNoRegularFileEndsTheShowQuicklyInLittleMemory) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;  // puts it at the given path
    int code;
  };
  const Case cases[] = {
      {"/dev/zero", [](const std::string& at) { fs::create_symlink("/dev/zero", at); },
       kAccessDenied},
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
       kAccessDenied},
      // Size and palette read, then one block's worth of zeros: the show plays on.
      {"a sparse file of 4 GiB less a byte",
       [](const std::string& at) {
         const int file = open(at.c_str(), O_WRONLY | O_CREAT, 0600);
         ASSERT_GE(file, 0);
         ASSERT_EQ(ftruncate(file, (off_t{1} << 32) - 1), 0);
         close(file);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UserDirectory user;
    fs::remove(user.File("gfxdata/opener.pcx"));
    c.make(user.File("gfxdata/opener.pcx"));
    BackgroundCapture capture({"--quiet", "--shot", "end:end.png"}, "", user.Path());
    const CaptureRun run = capture.Wait(60);
    EXPECT_EQ(run.exit_code, c.code) << run.err;
    EXPECT_LT(capture.MaxResidentKilobytes(), kMemoryBoundKb);
    if (c.code != 0) {
      EXPECT_NE(run.err.find("Runtime error " + std::to_string(c.code) +
                             " at LoadPcx gfxdata\\opener.pcx."),
                std::string::npos)
          << run.err;
    } else {
      // The zeros are no picture of the show's kind, and the user is told once.
      const std::string warning =
          "demo-capture: gfxdata\\opener.pcx is not a picture the show can draw";
      const size_t first = run.err.find(warning);
      EXPECT_NE(first, std::string::npos) << run.err;
      EXPECT_EQ(run.err.find(warning, first + 1), std::string::npos) << run.err;
    }
  }
}

TEST(CaptureSafety, AClosedStandardOutputStopsTheConsoleCopyNotTheShow) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);  // nobody reads: every write to it fails
  const ScratchDirectory scratch;
  BackgroundCapture capture({"--quiet", "--shot", "end:" + scratch.File("end.png")}, "", "",
                            ends[1]);
  close(ends[1]);
  const CaptureRun run = capture.Wait();
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::exists(scratch.File("end.png"))) << "the show played to its end";
}

// A disk that fills up: a small tmpfs in a mount namespace of the test's own.
TEST(CaptureSafety, AFullDiskLeavesTheUsersFilesAsTheyWereAndSaysWhy) {
  if (ProgramOnPath("unshare").empty()) GTEST_SKIP() << "no unshare";
  const UserDirectory user;
  const std::string disk = user.File("disk");
  fs::create_directory(disk);
  const std::string capture = (BuildDirectory() / "demo-capture").string();
  const std::string results = user.File("results");
  fs::create_directory(results);
  // On the disk: the kept files, gfxdata/ (a link) and a filler that takes
  // every block left. Each run's exit code, messages and the disk's files
  // after it are written to results/.
  const std::string script =
      "set -u; export LC_ALL=C; mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 77; cd \"$1\"; "
      "ln -s \"$4\" gfxdata; printf '%s' \"$5\" >keep.png; printf '%s' \"$5\" >keep.mkv; "
      "cat /dev/zero >filler 2>/dev/null; "
      "\"$2\" --quiet --shot 2:keep.png >/dev/null 2>\"$3/shot.err\"; echo $? >\"$3/shot.code\"; "
      "ls -A >\"$3/shot.files\"; cat keep.png >\"$3/shot.keep\"; "
      "\"$2\" --quiet --scale 1 --video keep.mkv >/dev/null 2>\"$3/video.err\"; "
      "echo $? >\"$3/video.code\"; ls -A >\"$3/video.files\"; cat keep.mkv >\"$3/video.keep\"";
  const std::string command = "unshare -Urm sh -c '" + script + "' sh '" + disk + "' '" + capture +
                              "' '" + results + "' '" + (BuildDirectory() / "gfxdata").string() +
                              "' '" + kKept + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 77 || !fs::exists(results + "/shot.code"))
    GTEST_SKIP() << "this machine gives no small tmpfs";
  for (const std::string run : {"shot", "video"}) {
    SCOPED_TRACE(run);
    EXPECT_EQ(ReadWholeFile(results + "/" + run + ".code"), "1\n")
        << ReadWholeFile(results + "/" + run + ".err");
    EXPECT_EQ(ReadWholeFile(results + "/" + run + ".keep"), kKept);
    EXPECT_EQ(ReadWholeFile(results + "/" + run + ".files"),
              "filler\ngfxdata\nkeep.mkv\nkeep.png\n");
    const std::string err = ReadWholeFile(results + "/" + run + ".err");
    EXPECT_NE(err.find("nothing was written"), std::string::npos) << err;
  }
  const std::string shot_err = ReadWholeFile(results + "/shot.err");
  EXPECT_NE(shot_err.find("No space left on device"), std::string::npos) << shot_err;
}
}  // namespace
