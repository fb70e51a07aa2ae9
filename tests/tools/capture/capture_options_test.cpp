// The command line: what cannot be used is refused in one message, with
// exit code 64, before the show starts; --help lists every option.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/options/command_line.h"
#include "tests/tools/capture/capture_runner.h"

namespace {
// A file name of 252 bytes, 256 with its ending.
const std::string kLongName(252, 'n');

TEST(CaptureOptions, AnUnusableCommandLineIsRefusedInOneMessageBeforeTheShowStarts) {
  const ScratchDirectory scratch;
  const std::string shot = scratch.File("shot.png");
  struct Case {
    std::vector<std::string> arguments;
    std::string named;  // what the message must name
  };
  const Case cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      // Control characters are named as escapes, so the message stays one line.
      {{"--sho\nt"}, "\"--sho\\nt\""},
      {{"--scale", "3\r\t"}, "\"3\\x0D\\x09\""},
      {{"leftover"}, "leftover"},
      {{"--shot"}, "--shot"},
      {{"--esc-at"}, "--esc-at"},
      {{"--shot", "soon:" + shot}, "soon"},
      {{"--shot", "-1:" + shot}, "negative"},
      {{"--shot", "1e3:" + shot}, "1e3"},
      {{"--shot", "2." + shot}, "TIME:FILE.png"},
      {{"--shot", "1:60"}, "the file \"60\""},
      {{"--shot", "end"}, "TIME:FILE.png"},
      {{"--shot", "2:"}, "names no file"},
      {{"--shot", "2:" + scratch.File("shot.jpg")}, "shot.jpg"},
      {{"--shot", "2:" + shot, "--shot", "3:" + shot}, "two shots"},
      {{"--esc-at", "later"}, "later"},
      {{"--esc-at", "-0.5"}, "negative"},
      {{"--esc-at", "3601"}, "one-hour limit"},
      {{"--shot", "3600.000600001:" + shot}, "one-hour limit"},
      {{"--esc-at", "1", "--esc-at", "2"}, "more than once"},
      {{"--esc-at", "end"}, "\"end\" is not taken here"},
      {{"--esc-at", "1:75"}, "1:75"},
      {{"--from", "10"}, "give --video"},
      {{"--to", "10"}, "give --video"},
      {{"--from", "end", "--video", scratch.File("clip.mkv")}, "\"end\" is not taken here"},
      {{"--from", "soon", "--video", scratch.File("clip.mkv")}, "soon"},
      {{"--to", "3601", "--video", scratch.File("clip.mkv")}, "one-hour limit"},
      {{"--from", "20", "--to", "0:20", "--video", scratch.File("clip.mkv")}, "later than --from"},
      {{"--to", "0", "--video", scratch.File("clip.mkv")}, "later than --from"},
      {{"--from", "1", "--from", "2", "--video", scratch.File("clip.mkv")}, "more than once"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "11"}, "11"},
      {{"--scale", "2.5"}, "2.5"},
      {{"--seed", "8640000"}, "8640000"},
      {{"--seed", "-1"}, "-1"},
      {{"--seed", "noon"}, "noon"},
      {{"--video", scratch.File("show.avi")}, "show.avi"},
      {{"--size", "1920"}, "WxH"},
      {{"--size", "0x0"}, "WxH"},
      {{"--size", "7681x4320"}, "7681x4320"},
      {{"--size", "319x240"}, "too small"},
      {{"--size", "1920x239"}, "too small"},
      {{"--size", "1920x1080", "--scale", "2"}, "give one of them"},
      {{"--size", "641x480", "--video", scratch.File("show.mp4")}, "even"},
      {{"--size", "640x481", "--video", scratch.File("show.mp4")}, "even"},
      {{"--fps", "0"}, "from 1 to 1000"},
      {{"--fps", "1000/1001"}, "from 1 to 1000"},
      {{"--fps", "1000.5"}, "from 1 to 1000"},
      {{"--fps", ".5"}, "from 1 to 1000"},
      {{"--fps", "1000.0000000001"}, "nine decimals"},
      {{"--fps", "."}, "N/D"},
      {{"--fps", "1e3"}, "N/D"},
      {{"--fps", "60/0"}, "N/D"},
      {{"--fps", "sixty"}, "N/D"},
      {{"--fps", "-60"}, "N/D"},
      {{"--fps", "60", "--fps", "50"}, "more than once"},
      {{"--quiet=yes"}, "--quiet"},
      // A good option before a bad one: nothing is opened or written.
      {{"--shot", "2:" + shot, "--scale", "99"}, "99"},
      {{"--shot", "2:" + scratch.File("no-such-directory/shot.png")}, "no-such-directory/shot.png"},
      {{"--shot", "2:" + shot, "--video", scratch.File("no-such-directory/show.mkv")},
       "no-such-directory/show.mkv"},
      // Names longer than a directory holds (256 bytes): refused now, not
      // when the outputs are put in place after the whole show.
      {{"--shot", "2:" + shot, "--shot", "3:" + scratch.File(kLongName + ".png")},
       "File name too long"},
      {{"--video", scratch.File(kLongName + ".mkv")}, "File name too long"},
      // Instants the show never reaches are known from a silent first play.
      {{"--shot", "2:" + shot, "--shot", "500:" + scratch.File("late.png")}, "ends at"},
      {{"--video", scratch.File("clip.mp4"), "--from", "8:20"}, "--from 500.000 s"},
      {{"--video", scratch.File("clip.mkv"), "--to", "3:00"}, "--to 180.000 s"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments)
      shown += argument + " ";
    SCOPED_TRACE(shown);
    const CaptureRun run = RunCapture(c.arguments);
    EXPECT_EQ(run.exit_code, kRefusedExitCode);
    EXPECT_EQ(run.out, "") << "the show did not start";
    // One message: its first line, and the lines a refusal of the command
    // line goes on in, two spaces in, to fit 80 columns.
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("demo-capture: ", 0), 0u) << run.err;
    std::string message = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_LE(Columns(lines[i - 1]), kMessageColumns) << lines[i - 1];
      EXPECT_EQ(lines[i].rfind("  ", 0), 0u) << run.err;
      message += " " + lines[i].substr(2);
    }
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(shot));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()), {}), 0)
      << "no file is left in the directory, hidden or not";
}

TEST(CaptureOptions, EveryFormOfAGoodCommandLineIsTaken) {
  const ScratchDirectory scratch;
  // Each form of each option at once, at the edges of its range.
  const CaptureRun run = RunCapture(
      {"--shot", "0:" + scratch.File("a.png"), "--shot=.25:" + scratch.File("b.PNG"), "--shot",
       "end:" + scratch.File("c.png"), "--shot", "1:23.5:" + scratch.File("d.png"), "--shot",
       "1m23.5s:" + scratch.File("e.png"), "--esc-at=0", "--scale", "10", "--seed=0", "--quiet"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out, "");
  EXPECT_EQ(run.err, "");
  for (const char* name : {"a.png", "b.PNG", "c.png", "d.png", "e.png"})
    EXPECT_TRUE(std::filesystem::exists(scratch.File(name))) << name;
  EXPECT_EQ(ReadWholeFile(scratch.File("d.png")), ReadWholeFile(scratch.File("e.png")))
      << "1:23.5 and 1m23.5s are the same instant";
  // The largest legal values, and the other forms of numbers.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--seed", "8639999", "--scale=1"},
        {"--esc-at", "3600"},
        {"--esc-at", "60:00"},
        {"--size", "320x7680"},
        {"--size", "7680x240"},
        {"--esc-at", "12.", "--fps", "5."},
        {"--esc-at", ".5", "--fps", "29.970"}}) {
    std::vector<std::string> arguments = options;
    arguments.push_back("--quiet");
    EXPECT_EQ(RunCapture(arguments).exit_code, 0) << options[0] << " " << options[1];
  }
  // Sizes and rates at their edges; an odd side is fine when no H.264 is made.
  for (const std::vector<std::string>& video :
       {std::vector<std::string>{"--size", "320x240", "--fps", "1"},
        {"--size=7680x4320", "--fps=1000"},
        {"--size", "1921x1081", "--fps", "30000/1001"},
        {"--fps", "29.97"}}) {
    std::vector<std::string> arguments = video;
    arguments.push_back("--quiet");
    EXPECT_EQ(RunCapture(arguments).exit_code, 0) << video[0] << " " << video[1];
  }
}

TEST(CaptureOptions, WithoutFfmpegAVideoIsRefusedBeforeTheShowStarts) {
  const ScratchDirectory scratch;
  const std::string video = scratch.File("show.mkv");
  // A PATH of one empty directory: no ffmpeg anywhere on it.
  const std::string empty = scratch.File("bin");
  std::filesystem::create_directory(empty);
  const CaptureRun run = RunCapture({"--video", video}, empty);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_EQ(run.out, "") << "the show did not start";
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 1u) << run.err;
  EXPECT_NE(lines[0].find("ffmpeg"), std::string::npos) << lines[0];
  EXPECT_FALSE(std::filesystem::exists(video));
}

TEST(CaptureOptions, HelpListsEveryOptionAndPlaysNothing) {
  const CaptureRun run = RunCapture({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  for (const char* option :
       {"--video FILE", "--from TIME", "--to TIME", "--shot TIME:FILE.png", "--shot end:FILE.png",
        "--esc-at TIME", "--scale N", "--size WxH", "--fps F", "--seed N", "--quiet",
        // How a shot's time and file are told apart, and the way around it.
        "--shot 1:23.5:x.png", "--shot 1:./23:x.png", "12.5, 12."})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_EQ(run.out.find("Probing"), std::string::npos) << "the show did not play";
}
}  // namespace
