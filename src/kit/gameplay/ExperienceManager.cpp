/*
 * Passes experience grants to the Experience on the same object, then announces the result and, if
 * asked to, stores it. Init has to find that model first: until then the getters read 0, and
 * GiveXP logs an error and changes nothing. Both events are static, so their listeners are not
 * tied to one manager; the reset hook empties them.
 */
#include "src/kit/gameplay/ExperienceManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/storage/SettingsStore.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ExperienceManager, "PLGameplay.ExperienceManager")

namespace {
const bool kResetRegistered = (engine::StaticState::OnReset([] {
                                 ExperienceManager::XPChanged.Clear();
                                 ExperienceManager::LevelUp.Clear();
                               }),
                               true);

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
}  // namespace

void ExperienceManager::Reflect(engine::ReflectVisitor& v) {
  Super::Reflect(v);
  v.Field("m_saveBetweenBoots", m_saveBetweenBoots);
}

void ExperienceManager::Init() {
  m_xp = GetComponent<Experience>();
  if (!m_xp) {
    engine::Log::Error(name(), "Experience is null");
    return;
  }
  // On a first start neither key exists and both defaults of 0 apply. Without saving, the model is
  // left in whatever state it already has.
  if (m_saveBetweenBoots) m_xp->Init(Store().GetInt(CURRENT_LEVEL, 0), Store().GetInt(CURRENT_XP, 0));
}

int32_t ExperienceManager::Level() const { return m_xp ? m_xp->Level() : 0; }
int32_t ExperienceManager::CurrentXP() const { return m_xp ? m_xp->CurrentXP() : 0; }
int32_t ExperienceManager::MaxLevel() const { return m_xp ? m_xp->MaxLevel() : 0; }
float ExperienceManager::CurrentXPNormalized() const { return m_xp ? m_xp->CurrentXPNormalized() : 0.0f; }

void ExperienceManager::GiveXP(int32_t xp) {
  Experience* model = m_xp.get();
  if (!model) {
    engine::Log::Error(name(), "Experience is null");
    return;
  }
  if (model->GiveXP(xp)) {
    // The model is already updated here, so a LevelUp listener that reads Level() or
    // CurrentXPNormalized() gets the values of the new level.
    SendLevelUpEvent(model->Level(), model->GetReward(model->Level()));
    if (m_saveBetweenBoots) Store().SetInt(CURRENT_LEVEL, model->Level());
  }
  SendXPChangedEvent(model->CurrentXPNormalized());
  if (m_saveBetweenBoots) Store().SetInt(CURRENT_XP, model->CurrentXP());
}

void ExperienceManager::SendXPChangedEvent(float normalizedValue) {
  if (XPChanged.HasListeners()) XPChanged.Invoke(normalizedValue);
}

void ExperienceManager::SendLevelUpEvent(int32_t newValue, int32_t reward) {
  if (LevelUp.HasListeners()) LevelUp.Invoke(newValue, reward);
}

}  // namespace PLGameplay
