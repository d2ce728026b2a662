/*
 * Gives animation tests a ready scene and a readable trace of the events that fired. Character
 * builds a small object tree in its own world and steps it, while clip events reach EventRecorder
 * through the method names it lists in Reflect. Each call is stored as text, and Joined turns the
 * calls into one string to compare.
 */
#pragma once
// A character object with an Animator and an event recorder, in a headless world.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.hpp"
#include "engine/core/Behaviour.hpp"
#include "tests/support/TestWorld.hpp"

namespace engine::animation_test {

// Receives animation events and writes down each call.
class EventRecorder : public Behaviour {
  ENGINE_OBJECT(EventRecorder, Behaviour)
 public:
  void Mark(int32_t n) { calls.push_back("Mark " + std::to_string(n)); }
  void Note(std::string text) { calls.push_back("Note " + text); }
  // Keeps four characters, so 0.5, printed as 0.500000, becomes 0.50.
  void Scale(float f) { calls.push_back("Scale " + std::to_string(f).substr(0, 4)); }
  void Ping() { calls.push_back("Ping"); }
  void Reflect(ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Method("Mark", &EventRecorder::Mark);
    v.Method("Note", &EventRecorder::Note);
    v.Method("Scale", &EventRecorder::Scale);
    v.Method("Ping", &EventRecorder::Ping);
  }
  std::string Joined() const {
    std::string out;
    // Separates calls without a leading bar, as in "Mark 1|Ping".
    for (const auto& c : calls) out += (out.empty() ? "" : "|") + c;
    return out;
  }
  std::vector<std::string> calls;
};

inline std::shared_ptr<AnimationClip> MoveClip(float length, bool loop, std::string path, Vec3 from, Vec3 to) {
  auto clip = AnimationClip::Make(length, loop);
  clip->AddTrack(std::move(path), "localPosition", {{0, {from.x, from.y, from.z}}, {length, {to.x, to.y, to.z}}});
  return clip;
}

struct Character {
  // Declared first, so it exists before the constructor creates objects in it.
  testing_support::TestWorld world;
  SceneObject* object = nullptr;
  SceneObject* arm = nullptr;
  Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;

  explicit Character(std::shared_ptr<AnimatorController> controller) {
    object = SceneObject::Create("Character");
    arm = SceneObject::Create("Arm", object);
    SceneObject::Create("Hand", arm);
    // Sits on the animator's own object.
    recorder = object->AddComponent<EventRecorder>();
    animator = object->AddComponent<Animator>();
    animator->SetController(AssetRef<AnimatorController>(std::move(controller)));
  }
  void Frames(int n) { world.Step(n); }
};

}  // namespace engine::animation_test
