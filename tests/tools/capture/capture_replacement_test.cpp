// How outputs replace the files there: a file keeps its mode and a new one
// gets the mode the umask leaves, a symbolic link stays a link with its target
// replaced, the longest name a directory holds is written and replaced, and
// when one output cannot be put in place none is; names with any character
// are names, and messages about them stay on one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/tools/capture/capture_runner.h"
#include "tests/tools/capture/user_directory.h"
#include "tests/tools/capture/video_reading.h"

namespace {
namespace fs = std::filesystem;

constexpr mode_t kPrivateMode = 0600;
constexpr const char* kPngSignature = "\x89PNG";

mode_t ModeOf(const std::string& path) {
  struct stat status;
  EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

bool IsLink(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool IsPng(const std::string& path) {
  return ReadWholeFile(path).rfind(kPngSignature, 0) == 0;
}

TEST(CaptureReplacement, AReplacedFileKeepsItsModeAndALinkStaysALink) {
  if (ProgramOnPath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
  const UserDirectory user;
  ASSERT_EQ(chmod(user.File("keep.png").c_str(), kPrivateMode), 0);
  fs::create_directory(user.File("real"));
  std::ofstream(user.File("real/shot.png")) << kKept;
  std::ofstream(user.File("real/video.mkv")) << kKept;
  fs::create_symlink("real/shot.png", user.File("shot.png"));
  fs::create_symlink(user.File("real/video.mkv"), user.File("video.mkv"));
  // A link to a file not there yet: the file is made where it points.
  fs::create_symlink("real/new.png", user.File("new.png"));
  const CaptureRun run =
      RunCapture({"--quiet", "--scale", "1", "--fps", "1", "--shot", "2:keep.png", "--shot",
                  "3:shot.png", "--shot", "4:new.png", "--video", "video.mkv"},
                 "", user.Path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(IsPng(user.File("keep.png")));
  EXPECT_EQ(ModeOf(user.File("keep.png")), kPrivateMode);
  for (const char* link : {"shot.png", "video.mkv", "new.png"})
    EXPECT_TRUE(IsLink(user.File(link))) << link;
  EXPECT_EQ(fs::read_symlink(user.File("shot.png")), "real/shot.png");
  EXPECT_TRUE(IsPng(user.File("real/shot.png")));
  EXPECT_TRUE(IsPng(user.File("real/new.png")));
  EXPECT_FALSE(ProbeVideo(user.File("real/video.mkv")).empty()) << "the target is the video";
  EXPECT_EQ(Listing(user.File("real")),
            (std::set<std::string>{"shot.png", "video.mkv", "new.png"}));
}

TEST(CaptureReplacement, ANewFileGetsTheModeTheUmaskLeaves) {
  if (ProgramOnPath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
  for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
    SCOPED_TRACE(mask);
    const UserDirectory user;
    const mode_t before = umask(mask);
    const CaptureRun run = RunCapture(
        {"--quiet", "--scale", "1", "--fps", "1", "--shot", "2:new.png", "--video", "new.mkv"}, "",
        user.Path());
    umask(before);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    for (const char* made : {"new.png", "new.mkv"})
      EXPECT_EQ(ModeOf(user.File(made)), 0666 & ~mask) << made;
    user.ExpectAsBefore({"new.png", "new.mkv"});
  }
}

TEST(CaptureReplacement, TheLongestNameADirectoryHoldsIsWrittenAndReplaced) {
  const UserDirectory user;
  const size_t longest = static_cast<size_t>(pathconf(user.Path().c_str(), _PC_NAME_MAX));
  ASSERT_GT(longest, 4u);
  const std::string name = std::string(longest - 4, 'n') + ".png";
  // Once new, once over the file the first run wrote.
  for (const char* when : {"new", "replaced"}) {
    SCOPED_TRACE(when);
    const CaptureRun run = RunCapture({"--quiet", "--shot", "2:" + name}, "", user.Path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_TRUE(IsPng(user.File(name)));
    user.ExpectAsBefore({name});
  }
}

// A file with another mounted over it cannot be replaced: the last shot
// fails only when it is renamed into place, after a new file and a
// replacement were put in place before it.
TEST(CaptureReplacement, WhenOneOutputCannotBePutInPlaceNoneIs) {
  if (ProgramOnPath("unshare").empty()) GTEST_SKIP() << "no unshare";
  const UserDirectory user;
  std::ofstream(user.File("covered.png")) << kKept;
  std::ofstream(user.File("cover")) << "a file mounted over covered.png\n";
  const std::string results = user.File("results");
  fs::create_directory(results);
  const std::string capture = (BuildDirectory() / "demo-capture").string();
  const std::string script =
      "mount --bind cover covered.png || exit 77; "
      "\"$1\" --quiet --shot 1:new.png --shot 2:keep.png --shot 3:covered.png >/dev/null "
      "2>\"$2/err\"; "
      "echo $? >\"$2/code\"; ls -A >\"$2/files\"";
  const std::string command = "cd '" + user.Path() + "' && unshare -Urm sh -c '" + script +
                              "' sh '" + capture + "' '" + results + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 77 || !fs::exists(results + "/code"))
    GTEST_SKIP() << "this machine mounts nothing in a namespace of the test's own";
  const std::string err = ReadWholeFile(results + "/err");
  EXPECT_EQ(ReadWholeFile(results + "/code"), std::to_string(kOutputFailedExitCode) + "\n") << err;
  EXPECT_EQ(Lines(err).size(), 1u) << err;
  EXPECT_NE(err.find("\"covered.png\" could not be put in place"), std::string::npos) << err;
  EXPECT_NE(err.find("nothing was put in place"), std::string::npos) << err;
  // The new file is gone again, the replaced one went back to what it was;
  // nothing hidden is left.
  EXPECT_EQ(ReadWholeFile(results + "/files"),
            "cover\ncovered.png\ngfxdata\nkeep.mkv\nkeep.png\nresults\n");
  user.ExpectAsBefore({"cover", "covered.png", "results"});
  EXPECT_EQ(ReadWholeFile(user.File("covered.png")), kKept);
}

TEST(CaptureReplacement, ANameWithANewlineIsAFileAndEveryMessageAboutItIsOneLine) {
  if (ProgramOnPath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg";
  const UserDirectory user;
  const std::vector<std::string> video = {"--quiet", "--scale", "1", "--fps", "4", "--video"};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = video;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  // A lossless video in parts, joined by a list that names them.
  ASSERT_EQ(RunCapture(with({"plain.mkv"}), "", user.Path()).exit_code, 0);
  const CaptureRun run = RunCapture(with({"new\nline.mkv"}), "", user.Path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string plain = ReadWholeFile(user.File("plain.mkv"));
  EXPECT_FALSE(plain.empty());
  EXPECT_TRUE(ReadWholeFile(user.File("new\nline.mkv")) == plain) << "the same video";

  struct Case {
    std::vector<std::string> arguments;
    std::string encoder;  // a stand-in ffmpeg's script; the real one if empty
    int code;
  };
  const Case cases[] = {
      {{"--shot", "2:no\nsuch/x.png"}, "", kRefusedExitCode},
      {with({"no\nsuch/x.mkv"}), "", kRefusedExitCode},
      {{"--shot", "999:a\nb.png"}, "", kRefusedExitCode},
      {with({"a\nb.mkv"}), "cat >/dev/null; exit 3", kOutputFailedExitCode},
      {with({"a\nb.mp4"}), "cat >/dev/null; exit 3", kOutputFailedExitCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const std::string path = c.encoder.empty() ? "" : FakeEncoder(user, c.encoder);
    const CaptureRun failed = RunCapture(c.arguments, path, user.Path());
    EXPECT_EQ(failed.exit_code, c.code) << failed.err;
    ASSERT_EQ(Lines(failed.err).size(), 1u) << failed.err;
    EXPECT_NE(failed.err.find("\\n"), std::string::npos) << "the newline is written as \\n";
  }
}
}  // namespace
