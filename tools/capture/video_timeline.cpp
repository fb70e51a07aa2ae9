/*
 * Plays a show on a virtual machine and picks out the displays that become video frames, numbered
 * from 0 at the clip's start. Displays come either from each refresh or from probes at the frame
 * instants of a chosen rate, and both ways meet in WholeFrame, which turns whole-video numbers
 * into clip numbers. StoredFrames then passes on the frames that look different from the last one
 * stored, plus the final one. Everything must be attached before the machine runs, and End comes
 * after it.
 */
#include "tools/capture/video_timeline.h"

#include "sequencer/program_frame.h"

VideoTiming TimingOf(const CaptureOptions& options) {
  return {options.fps.value_or(FrameRate{kRefreshRateNumerator, kRefreshRateDenominator}),
          !options.fps, options.clip};
}

// Rounds down to a whole unit; the product is 128 bits wide so that a large index cannot overflow
// it.
TimeUnits FrameInstant(int64_t index, FrameRate rate) {
  const __int128 units = static_cast<__int128>(index) * kUnitsPerSecond * rate.denominator;
  return static_cast<TimeUnits>(units / rate.numerator);
}

VideoFrameSource::VideoFrameSource(const VideoTiming& timing, Take take)
    : timing_(timing), take_(std::move(take)) {
  if (!timing_.clip.from) return;
  // The whole video's frame on view at --from: the last one that begins by then.
  origin_ = *timing_.clip.from;
  const __int128 scaled = static_cast<__int128>(origin_) * timing_.rate.numerator;
  first_whole_ = static_cast<int64_t>(
      scaled / (static_cast<__int128>(kUnitsPerSecond) * timing_.rate.denominator));
  // The division can land one frame low, because FrameInstant rounds down. With 100 units a second
  // and 3 frames a second, frame 1 begins at 33, yet an origin of 33 gives 99 / 100 = 0.
  while (FrameInstant(first_whole_ + 1, timing_.rate) <= origin_)
    ++first_whole_;
  while (first_whole_ > 0 && FrameInstant(first_whole_, timing_.rate) > origin_)
    --first_whole_;
  first_is_probed_ = true;
}

// Takes a clip number, so time counts from the clip's start; a frame beginning exactly at the end
// is left out.
bool VideoFrameSource::Holds(int64_t index) const {
  return !timing_.clip.to || FrameInstant(index, timing_.rate) < *timing_.clip.to - origin_;
}

void VideoFrameSource::Attach(VirtualMachine& machine) {
  if (first_is_probed_) {
    machine.ProbeAt(origin_, [this](const DisplayFrame& frame) { take_(0, frame.state); });
  }
  if (!timing_.every_refresh) ProbeFrame(machine, first_is_probed_ ? first_whole_ + 1 : 0);
}

// Each probe sets the next when it fires, so the chain ends at the first frame past the clip.
void VideoFrameSource::ProbeFrame(VirtualMachine& machine, int64_t whole_index) {
  if (!Holds(whole_index - first_whole_)) return;
  machine.ProbeAt(FrameInstant(whole_index, timing_.rate),
                  [this, &machine, whole_index](const DisplayFrame& frame) {
                    WholeFrame(whole_index, frame.state);
                    ProbeFrame(machine, whole_index + 1);
                  });
}

void VideoFrameSource::OnRefresh(const DisplayFrame& frame) {
  if (timing_.every_refresh) WholeFrame(frame.refresh - 1, frame.state);
}

void VideoFrameSource::WholeFrame(int64_t index, const DisplayState& display) {
  // With first_whole_ at 10, whole frame 10 becomes 0 and is dropped, as the probe at the origin
  // supplies it; 11 becomes 1.
  const int64_t clip_index = index - first_whole_;
  // With --from, frame 0 is the display at that instant, not a frame of the whole video.
  if (clip_index < (first_is_probed_ ? 1 : 0) || !Holds(clip_index)) return;
  take_(clip_index, display);
}

void StoredFrames::Take(int64_t index, const DisplayState& display) {
  // Kept for repeats too, since End needs the number of the last frame seen.
  last_index_ = index;
  last_stored_ = !shown_ || !SameView(*shown_, display);
  if (!last_stored_) return;
  if (!shown_) shown_ = std::make_unique<DisplayState>();
  *shown_ = display;
  store_(display, index);
}

void StoredFrames::End() {
  // Stores a closing repeat so the video keeps its length: if frames 0 to 9 change only at 0 and
  // 4, then 0, 4 and 9 are stored.
  if (!last_stored_ && shown_) store_(*shown_, last_index_);
}

TimeUnits PlayVideoFrames(const ShowSettings& show, const VideoTiming& timing,
                          StoredFrames& frames) {
  VirtualMachine machine;
  SetUpShow(machine, show);
  VideoFrameSource source(timing, [&frames](int64_t index, const DisplayState& display) {
    frames.Take(index, display);
  });
  source.Attach(machine);
  machine.OnRefresh([&source](const DisplayFrame& frame) { source.OnRefresh(frame); });
  machine.Run(RunProgram);
  frames.End();
  return machine.Now();
}
