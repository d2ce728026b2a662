#pragma once
// Named amounts (resources), each a signed 64-bit value kept in the settings store
// as text under "Resource_" + id. Every change computes the amount, stores it,
// puts it in memory, then broadcasts (id, amount). A resource is registered once
// before use; an id that was never registered is refused with a logged error.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "src/framework/core/base/MonoSingleton.hpp"

namespace PLGameplay {

// Callback with a resource id (`name`) and its new amount (`longInteger`).
using StringLongDelegate = engine::Event<const std::string&, int64_t>;

class ResourcesManager : public PLCore::Utils::MonoSingleton<ResourcesManager> {
  ENGINE_OBJECT(ResourcesManager, PLCore::Utils::MonoSingleton<ResourcesManager>)
 public:
  static constexpr std::string_view PREFS_RESOURCE = "Resource_";

  static inline StringLongDelegate ResourceValueChanged;

  void Init() override {}

  // Loads the stored amount and announces it; a second registration is refused.
  void RegisterResource(const std::string& resourceId);
  bool IsRegistered(const std::string& resourceId) const;
  // 0 for an id that was never registered.
  int64_t GetResource(const std::string& resourceId) const;
  // `value` may be negative. Sums stop at the 64-bit limits.
  void Add(const std::string& resourceId, int64_t value);
  void OverrideValue(const std::string& resourceId, int64_t newValue);
  bool Purchase(const std::string& resourceId, int64_t cost);
  bool CanAfford(const std::string& resourceId, int64_t cost) const;

  static void SendResourceValueChanged(const std::string& resource, int64_t newValue);

 private:
  // The entry of a registered id, or null after logging the caller's mistake.
  int64_t* Find(const std::string& resourceId, std::string_view operation);
  const int64_t* Find(const std::string& resourceId, std::string_view operation) const;
  void Change(const std::string& resourceId, int64_t& amount, int64_t newAmount);

  std::map<std::string, int64_t, std::less<>> m_resourcesValues;
};

}  // namespace PLGameplay
