// demo-capture: plays the show on the virtual machine, faster than real time,
// and writes what a viewer would have seen: shots of the display at chosen
// instants, and a video holding every display refresh exactly once.
#include <csignal>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/capture/capture_steps.h"

int main(int argc, char** argv) {
#if defined(SIGPIPE)
  // Writes to a closed pipe (the console copy on standard output, the frames
  // to an ffmpeg that quit) fail with EPIPE instead of ending the capture.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  CaptureSteps capture(std::vector<std::string_view>(argv + 1, argv + argc));
  using Step = std::optional<int> (CaptureSteps::*)();
  for (const Step step :
       {&CaptureSteps::ReadOptions, &CaptureSteps::PlanOutputs, &CaptureSteps::Rehearse,
        &CaptureSteps::Play, &CaptureSteps::WriteOutputs, &CaptureSteps::PutInPlace}) {
    if (const std::optional<int> exit_code = (capture.*step)()) return *exit_code;
  }
  return 0;
}
