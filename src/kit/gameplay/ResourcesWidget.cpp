/*
 * Shows one resource's amount and counts the figure on screen towards it. m_value is the target
 * and m_followValue the figure reached so far; a broadcast for this widget's resource goes through
 * SetValue, and the routine started by OnEnable then closes any gap between the two, one step per
 * wake-up.
 */
#include "src/kit/gameplay/ResourcesWidget.hpp"

#include <functional>

#include "engine/core/Log.hpp"
#include "src/kit/gameplay/CounterSteps.hpp"
#include "src/kit/gameplay/ResourcesManager.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ResourcesWidget, "PLGameplay.ResourcesWidget")

void ResourcesWidget::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_currentValue", m_currentValue, engine::Required);
  v.Field("m_resource", m_resource);
  v.Field("m_resourceSuffix", m_resourceSuffix);
  v.Field("m_resourcePrefix", m_resourcePrefix);
  v.Field("m_valueInterpSpeed", m_valueInterpSpeed);
  v.Field("m_valueDelay", m_valueDelay);
}

void ResourcesWidget::Awake() {
  ResourcesManager::ResourceValueChanged.Add(this, &ResourcesWidget::HandleResourceChanged);
  if (!m_currentValue) engine::Log::Error(name(), "Value text is null");
  Init();
}

void ResourcesWidget::OnEnable() {
  // Stopping the old handle first keeps two routines from stepping m_followValue at the same time.
  StopRoutine(m_counting);
  m_counting = StartRoutine(CountRoutine());
}

void ResourcesWidget::OnDisable() {
  StopRoutine(m_counting);
  m_counting = {};
}

void ResourcesWidget::OnDestroy() {
  ResourcesManager::ResourceValueChanged.Remove(this, &ResourcesWidget::HandleResourceChanged);
}

void ResourcesWidget::Init() {
  ResourcesManager* manager = ResourcesManager::Instance();
  // Without a manager the widget starts from 0, the same figure GetResource gives for an
  // unregistered id.
  m_value = manager ? manager->GetResource(m_resource) : 0;
  SetValue(m_value, false);
}

void ResourcesWidget::HandleResourceChanged(const std::string& resource, int64_t newAmmount) {
  if (resource == m_resource) SetValue(newAmmount, true);
}

void ResourcesWidget::SetValue(int64_t newValue, bool animate) {
  Show(Retarget(m_value, m_followValue, newValue, animate, std::equal_to<>()));
}

engine::Routine ResourcesWidget::CountRoutine() {
  for (;;) {
    if (m_followValue != m_value) {
      m_followValue = NextCountedValue(m_followValue, m_value, m_valueInterpSpeed);
      Show(m_followValue);
    }
    // The wait is outside the comparison, so the loop also yields when the target has been
    // reached. Without that it would spin without giving control back; with it, a later target is
    // noticed at the next wake-up.
    co_await engine::WaitForSeconds{m_valueDelay};
  }
}

void ResourcesWidget::Show(int64_t shown) {
  if (engine::Text* label = m_currentValue.get())
    label->SetText(CounterText(m_resourcePrefix, shown, m_resourceSuffix));
}

}  // namespace PLGameplay
