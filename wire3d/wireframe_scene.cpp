#include "wire3d/wireframe_scene.h"

#include "platform/keyboard.h"
#include "clock/tick_clock.h"
#include "wire3d/edge_shapes.h"
#include "wire3d/projection.h"
#include "wire3d/trail_compositor.h"

int16_t ShapePhase = kFirstPhase;
bool Rising = true;

namespace {
// Roll and pitch turn 3 degrees per tick of the swing, yaw 1; the distance is
// 152 at the start of a swing and -68 at its turn, passing 0 at t = 76.
constexpr int kTurnPerTick = 3;
constexpr int kYawAtRest = 151;
constexpr int kDistanceOffset = 150;

// The swing value and everything worked out from it live in 16 bits and
// wrap as 16-bit registers do.
int16_t Wrap16(int value) {
  return static_cast<int16_t>(value);
}

// An angle outside the tables is set back to 0, not reduced modulo 360.
void WrapAngle(int16_t& angle) {
  if (angle >= kFullTurnDegrees || angle < 0) angle = 0;
}

// The morph that each new phase starts: cube, star, ring, hexagons, cube, star.
struct MorphOfPhase {
  int16_t phase;
  const EdgeShape& start;
  const EdgeShape& target;
};

// Each morph starts from its stored start shape, not from CurrentShape, so
// the rounding of one morph never carries into the next.
void SetUpMorph(int16_t phase) {
  EdgeShape cube, star;
  ConvertShape(CubeEdges, cube);
  ConvertShape(StarEdges, star);
  const MorphOfPhase morphs[] = {
      {kFirstPhase + 1 * kPhaseStep, cube, star},
      {kFirstPhase + 2 * kPhaseStep, star, DodecagonShape},
      {kFirstPhase + 3 * kPhaseStep, DodecagonShape, HexagonPairShape},
      {kFirstPhase + 4 * kPhaseStep, HexagonPairShape, cube},
      {kFirstPhase + 5 * kPhaseStep, cube, star},
  };
  for (const MorphOfPhase& morph : morphs) {
    if (morph.phase != phase) continue;
    MorphStart = morph.start;
    MorphTarget = morph.target;
  }
  MorphWork = MorphStart;
}
}  // namespace

void MorphShape() {
  EdgeShape step;
  for (int e = 1; e <= kEdgeCount; ++e)
    for (int p = 1; p <= kEndpointCount; ++p)
      for (int c = 1; c <= kCoordinateCount; ++c)
        step.At(e, p, c) = (MorphTarget.At(e, p, c) - MorphStart.At(e, p, c)) / kMorphSteps;

  // The step is added each time rather than interpolated from the start, so
  // the last frame reaches the target to within 64 roundings.
  for (int s = 1; s <= kMorphSteps; ++s) {
    for (int e = 1; e <= kEdgeCount; ++e) {
      for (int p = 1; p <= kEndpointCount; ++p) {
        for (int c = 1; c <= kCoordinateCount; ++c) {
          MorphWork.At(e, p, c) = MorphWork.At(e, p, c) + step.At(e, p, c);
          CurrentShape.At(e, p, c) = MorphWork.At(e, p, c);
        }
      }
    }
    ComposeFrame();
  }
}

void RunWireframeScene() {
  CentreX = kSceneCentreX;
  CentreY = kSceneCentreY;
  ShapePhase = kFirstPhase;
  Rising = true;
  // TickCount is not reset here: it still counts from start-up, far past the
  // turn, so the first pass turns the swing and starts it falling.
  for (;;) {
    const uint16_t ticks = TickCount.load(std::memory_order_relaxed);
    const int16_t t = Rising ? Wrap16(ticks) : Wrap16(kSwingTurn - ticks);

    RollAngle = Wrap16(kTurnPerTick * t);
    PitchAngle = Wrap16(kTurnPerTick * t);
    YawAngle = Wrap16(kYawAtRest - t);
    ViewDistance = Wrap16(2 * YawAngle - kDistanceOffset);
    WrapAngle(RollAngle);
    WrapAngle(PitchAngle);
    WrapAngle(YawAngle);

    // The turns look at t itself, never at the wrapped angles. A tick that
    // comes between the read above and a reset here is lost, as on the PC.
    if (t >= kSwingTurn) {
      Rising = false;
      TickCount.store(0, std::memory_order_relaxed);
    }
    if (t <= 0) {
      TickCount.store(0, std::memory_order_relaxed);
      Rising = true;
      ShapePhase = Wrap16(ShapePhase + kPhaseStep);
      SetUpMorph(ShapePhase);
      MorphShape();
    }

    ComposeFrame();
    if (ReadScanCode() == kScanEscPress) return;
    if (ShapePhase >= kLastPhase) return;
  }
}
