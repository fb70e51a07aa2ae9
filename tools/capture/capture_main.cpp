// demo-capture: plays the show on the virtual machine, faster than real time,
// and writes what a viewer would have seen: shots of the display at chosen
// instants, and a video holding every display refresh exactly once.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/pc/program_version.h"
#include "platform/virtual/machine.h"
#include "sequencer/program_frame.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/display_shots.h"
#include "tools/capture/interruption.h"
#include "tools/capture/output_files.h"
#include "tools/capture/progress_bar.h"
#include "tools/capture/video_frames.h"
#include "tools/capture/video_parts.h"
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

// The virtual instant of frame `index` at `rate`: n / rate seconds, rounded
// down to the time unit.
TimeUnits FrameInstant(int64_t index, FrameRate rate) {
  const __int128 units = static_cast<__int128>(index) * kUnitsPerSecond * rate.denominator;
  return static_cast<TimeUnits>(units / rate.numerator);
}

// The message of a show that did not end normally.
std::string ShowFailed(const VirtualMachine& machine, int code) {
  const bool runtime_error = machine.ErrorTranscript().rfind("Runtime error ", 0) == 0;
  return "the show ended at " + EndText(machine.Now()) + " s with " +
         (runtime_error ? "runtime error " : "exit code ") + std::to_string(code);
}

constexpr const char* kNothingWritten = "; nothing was written";

// The lossless video is made in this many parts: about 300 frames each for
// the whole show, few enough that starting them costs little, enough that
// the last ones to finish keep few cores waiting.
constexpr int kLosslessVideoParts = 24;
// Threads that make a part's frames: its encoder takes far longer a frame.
constexpr unsigned kMakersPerPart = 1;
// A producer whose frames were not all taken.
constexpr int kProducerFailedExitCode = 1;

// The frames the video stores: a frame that looks like the one before is
// left out, and the one before stays on view. The last frame is always
// stored, so that the video lasts as long as the show.
class StoredFrames {
 public:
  using Store = std::function<void(const DisplayState& display, int64_t index)>;
  explicit StoredFrames(Store store) : store_(std::move(store)) {}

  void Take(int64_t index, const DisplayState& display) {
    last_index_ = index;
    last_stored_ = !shown_ || !SameView(*shown_, display);
    if (!last_stored_) return;
    if (!shown_) shown_ = std::make_unique<DisplayState>();
    *shown_ = display;
    store_(display, index);
  }
  // After the show's last frame.
  void End() {
    if (!last_stored_ && shown_) store_(*shown_, last_index_);
  }

 private:
  Store store_;
  std::unique_ptr<DisplayState> shown_;
  int64_t last_index_ = -1;
  bool last_stored_ = false;
};

// Plays the show silently and hands `frames` frame n of the video for every
// n: refresh n + 1, or the display at n / fps. Returns the show's length.
TimeUnits PlayVideoFrames(const CaptureOptions& options, FrameRate rate, StoredFrames& frames) {
  VirtualMachine machine;
  SetUpShow(machine, options);
  if (!options.fps) {
    machine.OnRefresh(
        [&frames](const DisplayFrame& frame) { frames.Take(frame.refresh - 1, frame.state); });
  }
  std::function<void(int64_t)> probe_frame = [&](int64_t index) {
    machine.ProbeAt(FrameInstant(index, rate), [&, index](const DisplayFrame& frame) {
      frames.Take(index, frame.state);
      probe_frame(index + 1);
    });
  };
  if (options.fps) probe_frame(0);
  machine.Run(RunProgram);
  frames.End();
  return machine.Now();
}
}  // namespace

int main(int argc, char** argv) {
  // Writes to a closed pipe (the console copy on standard output, the frames
  // to an ffmpeg that quit) fail with EPIPE instead of ending the capture.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseCaptureOptions(arguments);
  if (!parsed.error.empty()) return Fail(kUsageExitCode, parsed.error + " (see --help)");
  const CaptureOptions& options = parsed.options;
  if (options.help || options.version) {
    std::fputs((options.help ? CaptureUsage() : VersionText("demo-capture")).c_str(), stdout);
    return 0;
  }

  std::string ffmpeg;
  if (!options.video_file.empty()) {
    ffmpeg = FindOnPath("ffmpeg");
    if (ffmpeg.empty())
      return Fail(kNoEncoderExitCode, "--video needs ffmpeg, which is not installed (not on PATH)");
  }
  std::vector<std::string> output_names;
  for (const ShotRequest& shot : options.shots)
    output_names.push_back(shot.file);
  if (!options.video_file.empty()) output_names.push_back(options.video_file);
  if (const std::string problem = SameFileNamedTwice(output_names); !problem.empty())
    return Fail(kUsageExitCode, problem);

  const bool show_progress = !options.quiet && isatty(STDERR_FILENO);
  CatchInterruptions(show_progress);
  // Every output goes to a temporary file until the run has succeeded; the
  // temporary files go when `outputs` does, unless committed.
  OutputFiles outputs;
  std::vector<Shot> shots;
  if (const std::string problem = PrepareShotFiles(options.shots, outputs, &shots);
      !problem.empty())
    return Fail(kUsageExitCode, problem);
  std::string video_file;
  if (!options.video_file.empty()) {
    if (const std::string problem = outputs.Prepare(options.video_file, "video", &video_file);
        !problem.empty())
      return Fail(kUsageExitCode, problem);
  }

  // Frame n of the video: refresh n + 1, or the display at n / fps.
  const FrameRate rate_of_video =
      options.fps.value_or(FrameRate{kRefreshRateNumerator, kRefreshRateDenominator});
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

  // The frames a lossless video stores, found by playing the show once
  // first: the video is made in parts cut among them.
  std::vector<int64_t> stored_frames;
  double show_length = 0;
  if (!video_file.empty() && options.video_lossless) {
    StoredFrames stored(
        [&stored_frames](const DisplayState&, int64_t index) { stored_frames.push_back(index); });
    show_length = UnitsToSeconds(PlayVideoFrames(options, rate_of_video, stored));
  } else if (show_progress) {
    show_length = ShowLength(options);
  }
  ProgressBar bar(show_progress, show_length);
  machine.OnWarning([&bar](std::string_view line) {
    bar.Clear();
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  EndFrame end_frame;
  machine.OnModeChange([&](const DisplayFrame& frame) {
    bar.Clear();
    end_frame.BeforeModeChange(frame.state);
  });

  const FrameRate rate = rate_of_video;
  VideoPipe video;
  PartedVideo parted;
  if (!video_file.empty() && !options.video_lossless) {
    const std::string problem = video.Start(ffmpeg, options.width, options.height, rate, video_file,
                                            options.video_lossless);
    if (!problem.empty()) return Fail(kOutputFailedExitCode, problem + kNothingWritten);
  }
  if (!video_file.empty() && options.video_lossless) {
    // Each part's producer plays the show (a small fraction of a second) up
    // to the end of its part and sends the frames in it.
    const CaptureOptions& show = options;
    auto produce = [&show, rate](const VideoPart& part, int input) {
      VideoPipe pipe;
      pipe.Feed(input, show.width, show.height, rate, FrameLayout::kBgr0, kMakersPerPart);
      const auto end = [&pipe] { _exit(pipe.Finish().empty() ? 0 : kProducerFailedExitCode); };
      StoredFrames frames([&](const DisplayState& display, int64_t index) {
        if (pipe.Broken()) end();
        if (index >= part.end) end();
        if (index >= part.begin) pipe.Write(display, index);
      });
      PlayVideoFrames(show, rate, frames);
      end();
      return 0;
    };
    const std::string problem =
        parted.Start(ffmpeg, rate, options.video_file, video_file,
                     CutIntoParts(stored_frames, kLosslessVideoParts), produce, outputs);
    if (!problem.empty()) return Fail(kOutputFailedExitCode, problem + kNothingWritten);
  }
  const bool recording = video.Running();
  StoredFrames stored(
      [&video](const DisplayState& display, int64_t index) { video.Write(display, index); });
  auto take_frame = [&](int64_t index, const DisplayState& display) {
    if (!video.Broken()) stored.Take(index, display);
  };
  machine.OnRefresh([&](const DisplayFrame& frame) {
    if (recording && !options.fps) take_frame(frame.refresh - 1, frame.state);
    // The parts of a parted video take far longer than the show: the bar
    // follows them instead.
    if (!parted.Running()) bar.Show(frame.time, frame.state.mode == kModeGraphics);
  });
  std::function<void(int64_t)> probe_frame = [&](int64_t index) {
    machine.ProbeAt(FrameInstant(index, rate), [&, index](const DisplayFrame& frame) {
      take_frame(index, frame.state);
      probe_frame(index + 1);
    });
  };
  if (recording && options.fps) probe_frame(0);

  const int code = machine.Run(RunProgram);
  bar.Clear();
  std::fputs(machine.ErrorTranscript().c_str(), stderr);
  end_frame.AtEndOfRun(machine.Display());

  if (recording && !video.Broken()) stored.End();
  std::string video_problem = recording ? video.Finish() : "";
  if (parted.Running() && code == 0) {
    const TimeUnits end = machine.Now();
    video_problem = parted.Finish([&bar, end](double share) {
      bar.Show(static_cast<TimeUnits>(share * static_cast<double>(end)), true);
    });
    bar.Clear();
  }
  if (code != 0) return Fail(code, ShowFailed(machine, code) + kNothingWritten);
  if (!video_problem.empty()) {
    return Fail(kOutputFailedExitCode, video_problem + " writing the video \"" +
                                           options.video_file + "\"" + kNothingWritten);
  }
  for (Shot& shot : shots) {
    if (shot.request.at_end && end_frame.Frame())
      shot.taken = std::make_unique<DisplayState>(*end_frame.Frame());
  }
  if (const std::string problem = WriteShots(shots, machine.Now()); !problem.empty())
    return Fail(kOutputFailedExitCode, problem + kNothingWritten);

  // Every output is complete: from here on an interruption comes too late to
  // stop anything, and is left pending until the program has ended.
  BlockInterruptionsHere();
  if (const std::string problem = outputs.Commit(); !problem.empty())
    return Fail(kOutputFailedExitCode, problem);
  return 0;
}
