// demo-capture: plays the show on the virtual machine, faster than real time,
// and writes what a viewer would have seen: shots of the display at chosen
// instants, and a video holding every display refresh exactly once.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/virtual_machine.h"
#include "sequencer/program_frame.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/display_shots.h"
#include "tools/capture/progress_bar.h"
#include "tools/capture/video_frames.h"
#include "tools/capture/video_pipe.h"

namespace {
// ffmpeg is not installed (EX_UNAVAILABLE).
constexpr int kNoEncoderExitCode = 69;
// The show ran, but an output asked for could not be made.
constexpr int kOutputFailedExitCode = 1;

// Esc is held this long, as a quick press of the key.
constexpr TimeUnits kEscHeld = kUnitsPerSecond / 10;
constexpr uint8_t kScanEscRelease = kScanEscPress | kScanReleaseBit;

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "demo-capture: %s\n", message.c_str());
  return code;
}

// The settings of the command line that the show itself sees.
void SetUpShow(VirtualMachine& machine, const CaptureOptions& options) {
  if (options.seed) machine.SetTimeOfDay(*options.seed);
  if (options.esc_at) {
    machine.ScheduleKey(*options.esc_at, kScanEscPress);
    machine.ScheduleKey(*options.esc_at + kEscHeld, kScanEscRelease);
  }
}

// The show's length in virtual seconds with these settings: the virtual
// machine plays it exactly the same way twice, and a run without outputs takes
// a small fraction of a second.
double ShowLength(const CaptureOptions& options) {
  VirtualMachine machine;
  SetUpShow(machine, options);
  machine.Run(RunProgram);
  return UnitsToSeconds(machine.Now());
}

// Checks that the video file can be made before the show is played for it.
std::string CheckWritable(const std::string& file) {
  std::FILE* probe = std::fopen(file.c_str(), "wb");
  if (!probe) return "the video file \"" + file + "\" cannot be written";
  std::fclose(probe);
  return "";
}
}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseCaptureOptions(arguments);
  if (!parsed.error.empty()) return Fail(kUsageExitCode, parsed.error + " (see --help)");
  const CaptureOptions& options = parsed.options;
  if (options.help) {
    std::fputs(CaptureUsage().c_str(), stdout);
    return 0;
  }

  std::string ffmpeg;
  if (!options.video_file.empty()) {
    ffmpeg = FindOnPath("ffmpeg");
    if (ffmpeg.empty())
      return Fail(kNoEncoderExitCode, "--video needs ffmpeg, which is not installed (not on PATH)");
  }
  std::vector<Shot> shots;
  if (const std::string problem = OpenShotFiles(options.shots, &shots); !problem.empty())
    return Fail(kUsageExitCode, problem);
  if (!options.video_file.empty()) {
    if (const std::string problem = CheckWritable(options.video_file); !problem.empty()) {
      DiscardShotFiles(shots);
      return Fail(kUsageExitCode, problem);
    }
  }

  VirtualMachine machine;
  SetUpShow(machine, options);
  machine.EchoConsole(true);
  // The show's error line is printed after the run, once the bar is off its line.
  machine.EchoErrors(false);
  for (Shot& shot : shots) {
    if (shot.request.at_end) continue;
    machine.ProbeAt(shot.request.time, [&shot](const DisplayFrame& frame) {
      shot.taken = std::make_unique<DisplayState>(frame.state);
    });
  }

  const bool show_progress = !options.quiet && isatty(STDERR_FILENO);
  ProgressBar bar(show_progress, show_progress ? ShowLength(options) : 0);
  EndFrame end_frame;
  machine.OnModeChange([&](const DisplayFrame& frame) {
    bar.Clear();
    end_frame.BeforeModeChange(frame.state);
  });

  VideoPipe video;
  VideoFrames frames(options.scale);
  if (!options.video_file.empty()) {
    const std::string problem = video.Start(ffmpeg, frames.Width(), frames.Height(),
                                            options.video_file, options.video_lossless);
    if (!problem.empty()) {
      DiscardShotFiles(shots);
      std::remove(options.video_file.c_str());
      return Fail(kOutputFailedExitCode, problem);
    }
  }
  const bool recording = video.Running();
  machine.OnRefresh([&](const DisplayFrame& frame) {
    if (recording && !video.Broken()) video.Write(frames.Frame(frame.state));
    bar.Show(frame.time, frame.state.mode == kModeGraphics);
  });

  const int code = machine.Run(RunProgram);
  bar.Clear();
  std::fputs(machine.ErrorTranscript().c_str(), stderr);
  end_frame.AtEndOfRun(machine.Display());

  bool outputs_made = true;
  if (recording) {
    if (const std::string problem = video.Finish(); !problem.empty()) {
      Fail(kOutputFailedExitCode,
           problem + "; the video \"" + options.video_file + "\" is not complete");
      outputs_made = false;
    }
  }
  for (Shot& shot : shots) {
    if (shot.request.at_end && end_frame.Frame())
      shot.taken = std::make_unique<DisplayState>(*end_frame.Frame());
  }
  if (!WriteShots(shots, machine.Now())) outputs_made = false;

  if (code != 0) return code;
  return outputs_made ? 0 : kOutputFailedExitCode;
}
