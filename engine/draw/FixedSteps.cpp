#include "engine/draw/FixedSteps.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/draw/FramePacer.hpp"
#include "engine/draw/FrameRenderer.hpp"

namespace engine {

namespace {
// Display timestamps are rounded (the browser's to a fraction of a millisecond), so
// a frame that is due within this much counts as due: 120 Hz frames of 8.333 ms
// make a step every second frame, not now and then a third.
constexpr double kDueSlack = 1e-4;
}  // namespace

int StepClock::Advance(double elapsedSeconds, double stepSeconds) {
  if (!(stepSeconds > 0)) return 0;
  if (elapsedSeconds > 0 && std::isfinite(elapsedSeconds)) owed_ += elapsedSeconds;
  const double due = std::floor((owed_ + kDueSlack) / stepSeconds);
  if (due > kMaxStepsPerFrame) {
    owed_ = 0;
    return kMaxStepsPerFrame;
  }
  const int steps = static_cast<int>(due);
  owed_ -= steps * stepSeconds;
  return steps;
}

FixedSteps::FixedSteps(World& world) : world_(world) { world.GetSystem<FrameRenderer>().SetDrawInEveryStep(false); }

FixedSteps::~FixedSteps() {
  if (auto* renderer = world_.FindSystem<FrameRenderer>()) renderer->SetDrawInEveryStep(true);
}

double FixedSteps::StepSeconds() const {
  const int32_t rate = world_.clock().targetFrameRate;
  return 1.0 / (rate > 0 ? rate : FramePacer::kDefaultFrameRate);
}

int FixedSteps::Frame(double elapsedSeconds) {
  const double step = StepSeconds();
  const int due = clock_.Advance(elapsedSeconds, step);
  for (int i = 0; i < due; ++i) world_.Step(static_cast<float>(step));
  steps_ += static_cast<uint64_t>(due);
  world_.GetSystem<FrameRenderer>().Render();
  return due;
}

}  // namespace engine
