#include "tools/capture/capture_steps.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/pc/picture_search.h"
#include "sequencer/program_frame.h"
#include "tools/capture/interruption.h"
#if !defined(_WIN32)
#include "tools/capture/child_processes.h"
#endif

namespace {
// ffmpeg is not installed (EX_UNAVAILABLE).
constexpr int kNoEncoderExitCode = 69;
// The show ran, but an output asked for could not be made.
constexpr int kOutputFailedExitCode = 1;
constexpr const char* kNothingWritten = "; nothing was written";

// The lossless video is made in this many parts: about 300 frames each for
// the whole show, few enough that starting them costs little, enough that
// the last ones to finish keep few cores waiting.
constexpr int kLosslessVideoParts = 24;
// A clip's parts are no shorter than this many stored frames: a part costs
// the start of an ffmpeg.
constexpr size_t kLeastFramesAPart = 100;
// Threads that make a part's frames: its encoder takes far longer a frame.
constexpr unsigned kMakersPerPart = 1;
// A producer whose frames were not all taken.
constexpr int kProducerFailedExitCode = 1;

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "demo-capture: %s\n", message.c_str());
  return code;
}

// The message of a show that did not end normally.
std::string ShowFailed(const VirtualMachine& machine, int code) {
  const bool runtime_error = machine.ErrorTranscript().rfind("Runtime error ", 0) == 0;
  return "the show ended at " + EndText(machine.Now()) + " s with " +
         (runtime_error ? "runtime error " : "exit code ") + std::to_string(code);
}
}  // namespace

CaptureSteps::CaptureSteps(std::vector<std::string_view> arguments)
    : arguments_(std::move(arguments)) {}

std::optional<int> CaptureSteps::ReadOptions() {
  const ParsedOptions parsed = ParseCaptureOptions(arguments_);
  options_ = parsed.options;
  if (parsed.error.empty() && options_.pictures) UsePicturesFrom(*options_.pictures);
  return AnswerCommandLine(CaptureCommandLine(), parsed, &CaptureUsage);
}

std::optional<int> CaptureSteps::PlanOutputs() {
  if (!options_.video_file.empty()) {
#if defined(_WIN32)
    // Its encoders, fed by processes of the capture's own, are the Linux build's.
    return Fail(kNoEncoderExitCode,
                "--video: this build for Windows writes shots only; videos are made by "
                "demo-capture on Linux");
#else
    ffmpeg_ = FindOnPath("ffmpeg");
    if (ffmpeg_.empty())
      return Fail(kNoEncoderExitCode, "--video needs ffmpeg, which is not installed (not on PATH)");
#endif
  }
  std::vector<std::string> names;
  for (const ShotRequest& shot : options_.shots)
    names.push_back(shot.file);
  if (!options_.video_file.empty()) names.push_back(options_.video_file);
  if (const std::string problem = SameFileNamedTwice(names); !problem.empty())
    return Fail(kUsageExitCode, problem);

  show_progress_ = !options_.quiet && isatty(STDERR_FILENO);
  CatchInterruptions(show_progress_);
  if (const std::string problem = PrepareShotFiles(options_.shots, outputs_, &shots_);
      !problem.empty())
    return Fail(kUsageExitCode, problem);
  if (!options_.video_file.empty()) {
    if (const std::string problem = outputs_.Prepare(options_.video_file, "video", &video_file_);
        !problem.empty())
      return Fail(kUsageExitCode, problem);
  }
  return std::nullopt;
}

std::optional<int> CaptureSteps::Rehearse() {
  rehearsal_ = RehearseShow(options_);
  // A show that fails is left to fail in the run that shows it.
  if (rehearsal_.exit_code != 0) return std::nullopt;
  if (const std::string problem = UnreachedInstant(options_, rehearsal_); !problem.empty())
    return Fail(kUsageExitCode, problem + kNothingWritten);
  return std::nullopt;
}

#if !defined(_WIN32)
void CaptureSteps::StartVideo() {
  const VideoTiming timing = TimingOf(options_);
  if (!options_.video_lossless) {
    video_problem_ =
        video_.Start(ffmpeg_, options_.width, options_.height, timing.rate, video_file_, false);
    if (!video_problem_.empty()) return;
    stored_ = std::make_unique<StoredFrames>(
        [this](const DisplayState& display, int64_t index) { video_.Write(display, index); });
    frames_ = std::make_unique<VideoFrameSource>(
        timing, [this](int64_t index, const DisplayState& display) {
          if (!video_.Broken()) stored_->Take(index, display);
        });
    frames_->Attach(machine_);
    return;
  }
  // Each part's producer plays the show (a small fraction of a second) up
  // to the end of its part and sends the frames in it.
  const CaptureOptions& options = options_;
  const int parts = static_cast<int>(std::min<size_t>(
      kLosslessVideoParts, rehearsal_.stored_frames.size() / kLeastFramesAPart + 1));
  auto produce = [&options, timing](const VideoPart& part, int input) {
    VideoPipe pipe;
    pipe.Feed(input, options.width, options.height, timing.rate, FrameLayout::kBgr0,
              kMakersPerPart);
    const auto end = [&pipe] { _exit(pipe.Finish().empty() ? 0 : kProducerFailedExitCode); };
    StoredFrames frames([&](const DisplayState& display, int64_t index) {
      if (pipe.Broken()) end();
      if (index >= part.end) end();
      if (index >= part.begin) pipe.Write(display, index);
    });
    PlayVideoFrames(options.show, timing, frames);
    end();
    return 0;
  };
  video_problem_ = parted_.Start(ffmpeg_, timing.rate, options_.video_file, video_file_,
                                 CutIntoParts(rehearsal_.stored_frames, parts), options_.width,
                                 options_.height, produce, outputs_);
}
#endif

std::optional<int> CaptureSteps::Play() {
  // A show that fails plays without outputs, for its console text and its error.
  const bool outputs = rehearsal_.exit_code == 0;
  SetUpShow(machine_, options_.show);
  machine_.EchoConsole(true);
  // The show's error line is printed after the run, once the bar is off its line.
  machine_.EchoErrors(false);
  if (outputs) {
    for (Shot& shot : shots_) {
      if (shot.request.at.at_end) continue;
      machine_.ProbeAt(shot.request.at.time, [&shot](const DisplayFrame& frame) {
        shot.taken = std::make_unique<DisplayState>(frame.state);
      });
    }
  }
  bar_ = std::make_unique<ProgressBar>(show_progress_, UnitsToSeconds(rehearsal_.end));
  machine_.SetProgramName("demo-capture");
  machine_.OnWarning([this](std::string_view line) {
    bar_->Clear();
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  machine_.OnModeChange([this](const DisplayFrame& frame) {
    bar_->Clear();
    end_frame_.BeforeModeChange(frame.state);
  });
#if !defined(_WIN32)
  if (outputs && !video_file_.empty()) StartVideo();
  if (!video_problem_.empty()) return Fail(kOutputFailedExitCode, video_problem_ + kNothingWritten);
  machine_.OnRefresh([this](const DisplayFrame& frame) {
    if (frames_) frames_->OnRefresh(frame);
    // The parts of a parted video take far longer than the show: the bar
    // follows them instead.
    if (!parted_.Running()) bar_->Show(frame.time, frame.state.mode == kModeGraphics);
  });
#else
  machine_.OnRefresh([this](const DisplayFrame& frame) {
    bar_->Show(frame.time, frame.state.mode == kModeGraphics);
  });
#endif

  show_code_ = machine_.Run(RunProgram);
  bar_->Clear();
  std::fputs(machine_.ErrorTranscript().c_str(), stderr);
  if (!machine_.MissingPictureLine().empty())
    std::fprintf(stderr, "demo-capture: %s\n", machine_.MissingPictureLine().c_str());
  end_frame_.AtEndOfRun(machine_.Display());
  if (show_code_ != 0) return Fail(show_code_, ShowFailed(machine_, show_code_) + kNothingWritten);
  return std::nullopt;
}

std::optional<int> CaptureSteps::WriteOutputs() {
#if !defined(_WIN32)
  if (video_.Running()) {
    if (!video_.Broken()) stored_->End();
    video_problem_ = video_.Finish();
  }
  if (parted_.Running()) {
    const TimeUnits end = machine_.Now();
    ProgressBar& bar = *bar_;
    video_problem_ = parted_.Finish([&bar, end](double share) {
      bar.Show(static_cast<TimeUnits>(share * static_cast<double>(end)), true);
    });
    bar.Clear();
  }
  if (!video_problem_.empty()) {
    return Fail(kOutputFailedExitCode, video_problem_ + " writing the video " +
                                           Quoted(options_.video_file) + kNothingWritten);
  }
#endif
  for (Shot& shot : shots_) {
    if (shot.request.at.at_end && end_frame_.Frame())
      shot.taken = std::make_unique<DisplayState>(*end_frame_.Frame());
  }
  if (const std::string problem = WriteShots(shots_, machine_.Now()); !problem.empty())
    return Fail(kOutputFailedExitCode, problem + kNothingWritten);
  return std::nullopt;
}

std::optional<int> CaptureSteps::PutInPlace() {
  // Every output is complete: from here on an interruption comes too late to
  // stop anything, and is left pending until the program has ended.
  BlockInterruptionsHere();
  if (const std::string problem = outputs_.Commit(); !problem.empty())
    return Fail(kOutputFailedExitCode, problem + "; nothing was put in place");
  return std::nullopt;
}
