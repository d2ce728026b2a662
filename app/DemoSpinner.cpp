// A stand-in behaviour for the default scene until the game's own scene exists:
// it turns its object and counts the turns in the settings store.
#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace app {

class DemoSpinner : public engine::Behaviour {
  ENGINE_OBJECT(DemoSpinner, engine::Behaviour)
 public:
  void Reflect(engine::ReflectVisitor& v) override {
    Super::Reflect(v);
    v.Field("m_degreesPerSecond", m_degreesPerSecond);
  }
  void Start() override { turns_ = engine::SettingsStore::Instance().GetInt("demo_turns", 0); }
  void Update() override {
    angle_ += m_degreesPerSecond * engine::Time::deltaTime();
    transform()->SetLocalEulerAngles({0, angle_, 0});
    if (angle_ >= 360.0f) {
      angle_ -= 360.0f;
      engine::SettingsStore::Instance().SetInt("demo_turns", ++turns_);
      engine::Log::Debug(sceneObject()->Path(), "turn {}", turns_);
    }
  }

 private:
  float m_degreesPerSecond = 90.0f;
  float angle_ = 0;
  int32_t turns_ = 0;
};

ENGINE_REGISTER(DemoSpinner, "Demo.Spinner")

}  // namespace app
