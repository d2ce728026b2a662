#pragma once
// A spinner shown while requests are pending: each AddRequest shows it, and it
// hides when the last request is removed. Hidden when created, unless it is being
// created by the request that shows it.
#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.hpp"
#include "src/framework/core/base/BaseBehaviour.hpp"

namespace PLCore::UI {

class LoadingSpinnerWidget : public Utils::BaseBehaviour {
  ENGINE_OBJECT(LoadingSpinnerWidget, Utils::BaseBehaviour)
 public:
  void AddRequest();
  // At zero (or below) the count stays at zero and the spinner hides.
  void RemoveRequest();
  void Clear();
  // Sets every object of m_turnOnObjects, then the spinner's own object.
  void ActivateSpinner(bool active);
  int32_t NumPendingRequests() const { return m_numPendingRequests; }

  void Reflect(engine::ReflectVisitor& v) override;
  void Awake() override;

 private:
  std::vector<engine::Ref<engine::SceneObject>> m_turnOnObjects;
  int32_t m_numPendingRequests = 0;
};

}  // namespace PLCore::UI
