// A capture hung up on under nohup goes on; one killed with SIGKILL, which
// it cannot catch, leaves no encoder running, and the hidden files it leaves
// go with the next capture that writes to that directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/tools/capture/capture_runner.h"
#include "tests/tools/capture/user_directory.h"
#include "tests/tools/capture/video_reading.h"

namespace {
namespace fs = std::filesystem;

// Whether `process` runs: it exists and is not a zombie waiting for a
// parent that may never reap it.
bool Runs(pid_t process) {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(process) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

std::vector<pid_t> Numbers(const std::string& file) {
  std::istringstream text(ReadWholeFile(file));
  std::vector<pid_t> numbers;
  for (pid_t number; text >> number;)
    numbers.push_back(number);
  return numbers;
}

std::vector<std::string> HiddenNames(const std::string& directory) {
  std::vector<std::string> hidden;
  for (const std::string& name : Listing(directory)) {
    if (name.rfind('.', 0) == 0) hidden.push_back(name);
  }
  return hidden;
}

// A stand-in for ffmpeg that says it has started, in the file `started`,
// and then waits until the file `go` is there before it runs the real one:
// the capture is sure to be running until the test lets it go on.
std::string HeldEncoder(const UserDirectory& user, const std::string& ffmpeg) {
  return FakeEncoder(user, "echo $$ >>'" + user.File("started") + "'\nwhile [ ! -e '" +
                               user.File("go") + "' ]; do sleep 0.02; done\nexec '" + ffmpeg +
                               "' \"$@\"");
}

TEST(CaptureKill, ACaptureStartedUnderNohupIsNotEndedByAHangup) {
  const std::string ffmpeg = ProgramOnPath("ffmpeg"), nohup = ProgramOnPath("nohup");
  if (ffmpeg.empty() || nohup.empty()) GTEST_SKIP() << "no ffmpeg or no nohup";
  const UserDirectory user;
  ChildStart start;
  start.program = nohup;
  start.arguments = {(BuildDirectory() / "demo-capture").string(),
                     "--to",
                     "20",
                     "--quiet",
                     "--scale",
                     "1",
                     "--fps",
                     "10",
                     "--video",
                     "keep.mkv"};
  start.environment["PATH"] = HeldEncoder(user, ffmpeg);
  start.directory = user.Path();
  start.no_input = true;
  ChildProcess capture(start);
  // Hung up on while it waits for the video's first part.
  ASSERT_TRUE(WaitUntil([&] { return !Numbers(user.File("started")).empty(); }));
  capture.Signal(SIGHUP);
  std::ofstream(user.File("go")) << "";
  const std::optional<int> code = capture.WaitForExit(std::chrono::seconds(300));
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << capture.Errors();
  EXPECT_EQ(capture.Errors(), "");
  const auto properties = ProbeVideo(user.File("keep.mkv"));
  ASSERT_FALSE(properties.empty()) << "the video was written";
  EXPECT_EQ(properties.at("codec_name"), "ffv1");
}

TEST(CaptureKill, ACaptureKilledWithSigkillLeavesNoEncoderAndTheNextCaptureCleansUp) {
  const std::string ffmpeg = ProgramOnPath("ffmpeg");
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
  // Each stand-in encoder leaves its process number and then waits far
  // longer than any test: only the end of the capture can end it.
  const std::string wait_for_ever = "echo $$ >>\"$PIDS\"; exec sleep 100000";
  struct Case {
    const char* what;
    std::string video;
    std::string script;  // the encoder
  };
  const Case cases[] = {
      {"in the parts", "keep.mkv", wait_for_ever},
      {"in the join", "keep.mkv",
       "case \"$*\" in *concat*) " + wait_for_ever + ";; esac\nexec '" + ffmpeg + "' \"$@\""},
      {"an H.264 video", "keep.mp4", wait_for_ever},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UserDirectory user;
    const std::string pids = user.File("encoders");
    const std::string path = FakeEncoder(user, "PIDS='" + pids + "'\n" + c.script);
    {
      BackgroundCapture capture(
          {"--quiet", "--scale", "1", "--fps", "10", "--shot", "12:keep.png", "--video", c.video},
          path, user.Path());
      ASSERT_TRUE(WaitUntil([&] { return !Numbers(pids).empty(); })) << "no encoder was started";
      capture.Signal(SIGKILL);
      EXPECT_EQ(capture.Wait().exit_code, 128 + SIGKILL);
    }
    const std::vector<pid_t> encoders = Numbers(pids);
    for (pid_t encoder : encoders) {
      EXPECT_TRUE(WaitUntil([&] { return !Runs(encoder); }))
          << "encoder " << encoder << " outlives the capture";
    }
    EXPECT_FALSE(HiddenNames(user.Path()).empty()) << "a killed capture leaves its temporaries";
    // Another capture in the same directory removes them, and leaves none of its own.
    const CaptureRun next = RunCapture({"--quiet", "--shot", "1:other.png"}, "", user.Path());
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_EQ(HiddenNames(user.Path()), std::vector<std::string>{});
    user.ExpectAsBefore({"bin", "encoders", "other.png"});
  }
}

// The host's name as a capture's temporary files carry it.
std::string HostTag() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  std::string tag;
  for (const char* c = name; *c != '\0' && tag.size() < 32; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) tag += *c;
  }
  return tag;
}

TEST(CaptureKill, OnlyTheHiddenFilesOfCapturesThatNoLongerRunAreRemoved) {
  const std::string ffmpeg = ProgramOnPath("ffmpeg");
  if (ffmpeg.empty()) GTEST_SKIP() << "no ffmpeg";
  const UserDirectory user;
  // A process that has ended, and a capture that runs until the test lets it go.
  ChildProcess ended(ChildStart{"/bin/true", {}, {}, "", std::nullopt, -1, true});
  ASSERT_TRUE(ended.WaitForExit(std::chrono::seconds(60)));
  BackgroundCapture running({"--quiet", "--scale", "1", "--fps", "1", "--video", "running.mkv"},
                            HeldEncoder(user, ffmpeg), user.Path());
  ASSERT_TRUE(WaitUntil([&] { return !Numbers(user.File("started")).empty(); }));
  const std::vector<std::string> theirs = HiddenNames(user.Path());
  ASSERT_FALSE(theirs.empty());

  const std::string host = HostTag();
  const std::string dead = std::to_string(ended.Pid());
  const std::string not_a_capture = std::to_string(getpid());
  const std::vector<std::string> stale = {
      ".a.png.demo-capture-" + host + "-" + dead + "-AbC123",
      ".demo-capture-" + host + "-" + dead + "-part-x0Y9zZ",
      ".b.mkv.demo-capture-" + host + "-" + not_a_capture + "-QwErTy",
  };
  const std::vector<std::string> kept = {
      ".c.png.demo-capture-otherhost-" + dead + "-AbC123",    // another host's
      ".d.png.demo-capture-" + host + "-" + dead + "-AbC12",  // not a temporary's name
      ".demo-capture-" + host + "-" + dead + "-part-x0Y9zZ.mkv",
      "e.png.demo-capture-" + host + "-" + dead + "-AbC123",  // not hidden
  };
  for (const std::string& name : stale)
    std::ofstream(user.File(name)) << kKept;
  for (const std::string& name : kept)
    std::ofstream(user.File(name)) << kKept;
  // A directory of a temporary's name is not a file the capture made.
  const std::string directory = ".f.png.demo-capture-" + host + "-" + dead + "-ZZZZZZ";
  fs::create_directory(user.File(directory));

  const CaptureRun next = RunCapture({"--quiet", "--shot", "1:other.png"}, "", user.Path());
  EXPECT_EQ(next.exit_code, 0) << next.err;
  for (const std::string& name : stale)
    EXPECT_FALSE(fs::exists(user.File(name))) << name;
  for (const std::string& name : kept)
    EXPECT_EQ(ReadWholeFile(user.File(name)), kKept) << name;
  EXPECT_TRUE(fs::is_directory(user.File(directory)));
  for (const std::string& name : theirs)
    EXPECT_TRUE(fs::exists(user.File(name))) << "the running capture's " << name;
  std::ofstream(user.File("go")) << "";
  const CaptureRun ran = running.Wait();
  EXPECT_EQ(ran.exit_code, 0) << ran.err;
  EXPECT_FALSE(ProbeVideo(user.File("running.mkv")).empty());
}
}  // namespace
