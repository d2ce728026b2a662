/*
 * Counts pending requests and keeps the spinner and its extra objects switched on while the count
 * is above zero.
 */
#include "src/framework/core/popups/LoadingSpinnerWidget.hpp"

namespace PLCore::UI {

ENGINE_REGISTER(LoadingSpinnerWidget, "PLCore.UI.LoadingSpinnerWidget")

void LoadingSpinnerWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_turnOnObjects", m_turnOnObjects);
}

void LoadingSpinnerWidget::Awake() {
  // A spinner authored inactive wakes inside the first AddRequest; that one must show.
  if (m_numPendingRequests <= 0) ActivateSpinner(false);
}

void LoadingSpinnerWidget::AddRequest() {
  // The count has to rise before the activation, because waking an inactive spinner runs Awake,
  // which would hide it again at a count of 0.
  ++m_numPendingRequests;
  ActivateSpinner(true);
}

void LoadingSpinnerWidget::RemoveRequest() {
  --m_numPendingRequests;
  if (m_numPendingRequests > 0) return;
  // An extra removal takes 0 to -1; setting it back to 0 lets the next AddRequest count from 1.
  m_numPendingRequests = 0;
  ActivateSpinner(false);
}

void LoadingSpinnerWidget::Clear() {
  m_numPendingRequests = 0;
  ActivateSpinner(false);
}

void LoadingSpinnerWidget::ActivateSpinner(bool active) {
  for (const engine::Ref<engine::SceneObject>& object : m_turnOnObjects)
    if (engine::SceneObject* target = object.get()) target->SetActive(active);
  if (engine::SceneObject* self = sceneObject()) self->SetActive(active);
}

}  // namespace PLCore::UI
