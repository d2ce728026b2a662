/*
 * Holds named amounts in a map that mirrors the settings store. Registration loads an amount from
 * the store, and from then on reads and affordability checks are answered from the map alone. Add,
 * OverrideValue and Purchase look up their entry through Find, work out the new amount and pass it
 * to Change, the one place where a registered amount is updated. An id that has not gone through
 * RegisterResource makes Find log an error, and the call then changes nothing.
 */
#include "src/kit/gameplay/ResourcesManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"
#include "src/kit/bank/SaturatingMath.hpp"
#include "src/kit/bank/SettingsStoreExtension.hpp"

namespace PLGameplay {

ENGINE_REGISTER(ResourcesManager, "PLGameplay.ResourcesManager")

namespace {
// The comma expression gives the constant its value, so the hook is installed during static
// initialisation. The event is static, so its listeners would otherwise outlive a state reset.
const bool kResetRegistered =
    (engine::StaticState::OnReset([] { ResourcesManager::ResourceValueChanged.Clear(); }), true);

std::string KeyOf(std::string_view resourceId) {
  std::string key(ResourcesManager::PREFS_RESOURCE);
  key += resourceId;
  return key;
}
}  // namespace

void ResourcesManager::RegisterResource(const std::string& resourceId) {
  if (m_resourcesValues.contains(resourceId)) {
    engine::Log::Error(name(), "resource \"{}\" is already registered", resourceId);
    return;
  }
  const int64_t amount = SettingsStoreExtension::GetLong(KeyOf(resourceId), 0);
  m_resourcesValues.emplace(resourceId, amount);
  SendResourceValueChanged(resourceId, amount);
}

bool ResourcesManager::IsRegistered(const std::string& resourceId) const {
  return m_resourcesValues.contains(resourceId);
}

int64_t ResourcesManager::GetResource(const std::string& resourceId) const {
  const int64_t* amount = Find(resourceId, "GetResource");
  return amount ? *amount : 0;
}

void ResourcesManager::Add(const std::string& resourceId, int64_t value) {
  if (int64_t* amount = Find(resourceId, "Add")) Change(resourceId, *amount, SaturatingAdd(*amount, value));
}

void ResourcesManager::OverrideValue(const std::string& resourceId, int64_t newValue) {
  if (int64_t* amount = Find(resourceId, "OverrideValue")) Change(resourceId, *amount, newValue);
}

bool ResourcesManager::Purchase(const std::string& resourceId, int64_t cost) {
  int64_t* amount = Find(resourceId, "Purchase");
  // A cost equal to the amount is accepted: 50 held and a cost of 50 leaves 0. A refusal stores
  // and broadcasts nothing.
  if (!amount || *amount < cost) return false;
  Change(resourceId, *amount, SaturatingSub(*amount, cost));
  return true;
}

bool ResourcesManager::CanAfford(const std::string& resourceId, int64_t cost) const {
  const int64_t* amount = Find(resourceId, "CanAfford");
  return amount && *amount >= cost;
}

void ResourcesManager::SendResourceValueChanged(const std::string& resource, int64_t newValue) {
  if (ResourceValueChanged.HasListeners()) ResourceValueChanged.Invoke(resource, newValue);
}

int64_t* ResourcesManager::Find(const std::string& resourceId, std::string_view operation) {
  return const_cast<int64_t*>(static_cast<const ResourcesManager*>(this)->Find(resourceId, operation));
}

const int64_t* ResourcesManager::Find(const std::string& resourceId, std::string_view operation) const {
  auto it = m_resourcesValues.find(resourceId);
  if (it != m_resourcesValues.end()) return &it->second;
  engine::Log::Error(name(), "{}: resource \"{}\" is not registered", operation, resourceId);
  return nullptr;
}

// `amount` refers to the map entry itself. It is written before the broadcast, so a listener that
// calls GetResource already reads the new amount.
void ResourcesManager::Change(const std::string& resourceId, int64_t& amount, int64_t newAmount) {
  SettingsStoreExtension::SetLong(KeyOf(resourceId), newAmount);
  amount = newAmount;
  SendResourceValueChanged(resourceId, newAmount);
}

}  // namespace PLGameplay
