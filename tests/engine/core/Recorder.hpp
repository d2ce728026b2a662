#pragma once
// A behaviour that writes every hook it receives into a shared journal, so tests
// can compare the exact order of lifecycle calls.
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"

namespace core_tests {

std::vector<std::string>& Journal();

class Recorder : public engine::Behaviour {
  ENGINE_OBJECT(Recorder, engine::Behaviour)
 public:
  std::string label = "?";
  // Optional actions run inside hooks, for re-entrancy cases.
  std::function<void(Recorder&)> onAwake, onStart, onUpdate;

  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Field("label", label);
  }
  void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); if (onStart) onStart(*this); }
  void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* hook) { Journal().push_back(label + ":" + hook); }
};

}  // namespace core_tests
