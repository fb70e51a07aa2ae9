// The wireframe's frame: the merge of trails and backdrop against the least a
// pass over those buffers can cost, and the whole frame against three copies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "clock/tick_clock.h"
#include "vga/screen_buffer.h"
#include "vga/screen_buffers.h"
#include "wire3d/projection.h"
#include "wire3d/trail_compositor.h"
#include "wire3d/wireframe_scene.h"

namespace {
// The limit of the merge: one plain pass that reads three screen buffers and
// writes two of them in place, as the merge does, with next to no work per byte.
void ReadThreeWriteTwo(uint8_t* __restrict first, uint8_t* __restrict second,
                       const uint8_t* __restrict third) {
  for (int i = 0; i < kScreenBytes; ++i) {
    first[i] = static_cast<uint8_t>(first[i] + third[i]);
    second[i] = static_cast<uint8_t>(second[i] ^ third[i]);
  }
}

void BM_ReadThreeWriteTwo(benchmark::State& state) {
  std::vector<uint8_t> first = NoiseScreen(4), second = NoiseScreen(5), third = NoiseScreen(6);
  for (auto _ : state) {
    ReadThreeWriteTwo(first.data(), second.data(), third.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadThreeWriteTwo);

// The merge alone: ComposeFrame without its two copies and its lines. It has
// no branch on the pixels, so noise costs what a real frame costs.
void BM_MergeTrails(benchmark::State& state) {
  std::vector<uint8_t> frame = NoiseScreen(4), trails = NoiseScreen(5), backdrop = NoiseScreen(6);
  for (auto _ : state) {
    MergeTrails(frame.data(), trails.data(), backdrop.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MergeTrails);

// The angles of one swing of the scene at tick t: roll and pitch turn 3
// degrees a tick, yaw runs down from 151. The distance is either the one the
// swing starts at (152: the cube small in the middle) or the swing's own,
// 2 * yaw - 150, which passes through the cube near the turn, where its
// lines run far off the screen and are walked pixel by pixel.
void SetSwingPose(int t, bool whole_swing) {
  RollAngle = static_cast<int16_t>(3 * t);
  PitchAngle = static_cast<int16_t>(3 * t);
  YawAngle = static_cast<int16_t>(151 - t);
  ViewDistance = whole_swing ? static_cast<int16_t>(2 * YawAngle - 150) : 152;
}

// ComposeFrame whole, on the virtual machine as the scene runs it: the cube
// over a backdrop, a new pose every frame. Its copy into VgaScreen charges one
// refresh of virtual time, which costs nothing real.
void ComposeFrames(benchmark::State& state, bool whole_swing) {
  PlayOnMachine(state, [&](VirtualMachine&) {
    std::memcpy(PictureBuffer, NoiseScreen(6).data(), kScreenBytes);
    CentreX = kSceneCentreX;
    CentreY = kSceneCentreY;
    int t = 0;
    for (auto _ : state) {
      SetSwingPose(t, whole_swing);
      t = (t + 1) % (kSwingTurn + 1);
      ComposeFrame();
    }
  });
}
void BM_ComposeFrame(benchmark::State& state) {
  ComposeFrames(state, false);
}
void BM_ComposeFrameWholeSwing(benchmark::State& state) {
  ComposeFrames(state, true);
}
// A frame takes one refresh of virtual time; 20000 frames are under 5 virtual
// minutes, far inside the virtual machine's hour.
BENCHMARK(BM_ComposeFrame)->Iterations(20000);
BENCHMARK(BM_ComposeFrameWholeSwing)->Iterations(20000);

// A frame of the wireframe scene on average: the whole scene played, with
// its five morphs, and its time shared by the frames it showed.
void BM_WireframeSceneFrame(benchmark::State& state) {
  PlayOnMachine(state, [&](VirtualMachine& machine) {
    std::memcpy(PictureBuffer, NoiseScreen(6).data(), kScreenBytes);
    ClearBuffer(TrailBuffer);
    for (auto _ : state) {
      const int64_t copies_before = machine.ScreenCopies();
      const auto start = std::chrono::steady_clock::now();
      RunWireframeScene();
      const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      const int64_t frames = machine.ScreenCopies() - copies_before;
      state.SetIterationTime(elapsed.count() / static_cast<double>(frames));
    }
  });
}
// The scene lasts about a virtual minute.
BENCHMARK(BM_WireframeSceneFrame)->UseManualTime()->Iterations(10);
}  // namespace
