#pragma once
// One named resource as grouped digits between a prefix and a suffix, counting
// towards each new amount like the coin counter. Broadcasts of other resources
// are ignored. The resource must be registered before the widget is created.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"

namespace PLGameplay {

class ResourcesWidget : public engine::Behaviour {
  ENGINE_OBJECT(ResourcesWidget, engine::Behaviour)
 public:
  // Shows the resource's amount at once.
  void Init();
  void SetValue(int64_t newValue, bool animate);
  void HandleResourceChanged(const std::string& resource, int64_t newAmmount);

  int64_t Value() const { return m_value; }
  int64_t FollowValue() const { return m_followValue; }
  void SetResource(std::string resource) { m_resource = std::move(resource); }

  void Awake() override;
  // The counting routine runs while the widget is enabled (one at a time).
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(engine::ReflectVisitor& v) override;

 private:
  engine::Routine CountRoutine();
  void Show(int64_t shown);

  engine::Ref<engine::Text> m_currentValue;
  std::string m_resource;
  std::string m_resourceSuffix;
  std::string m_resourcePrefix;
  int32_t m_valueInterpSpeed = 4;
  float m_valueDelay = 0.03f;
  int64_t m_value = 0;
  int64_t m_followValue = 0;
  engine::RoutineHandle m_counting;
};

}  // namespace PLGameplay
