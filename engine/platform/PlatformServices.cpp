/*
 * Holds the platform services the rest of the program reaches through Android(), Analytics() and
 * Social(), starting with desktop versions that record their calls. The accessors and setters go
 * through S(), which builds the services on first use and registers their reset. The recorded
 * calls live in one list shared by the three desktop services. A Set* call or a reset destroys the
 * service it replaces, so a reference from an accessor must not be kept across either.
 */
#include "engine/platform/PlatformServices.hpp"

#include <fmt/format.h>

#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/StaticState.hpp"

namespace engine::platform {

namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Record(std::string call) {
  Log::Debug("Platform", "{}", call);
  // With 2048 calls stored, the first 1025 are erased and 1023 stay, so the push below makes
  // exactly 1024.
  std::vector<std::string>& calls = Calls();
  // Dropping the older half at once keeps the cost per call constant.
  if (calls.size() >= 2 * kRecordedCallLimit)
    calls.erase(calls.begin(), calls.end() - static_cast<std::ptrdiff_t>(kRecordedCallLimit - 1));
  calls.push_back(std::move(call));
}

class DesktopAndroid final : public AndroidBridge {
 public:
  std::set<std::string> granted;
  bool HasUserAuthorizedPermission(const std::string& permission) override {
    Record(fmt::format("HasUserAuthorizedPermission({})", permission));
    return granted.count(permission) > 0;
  }
  // Asking grants nothing here; only SetDesktopPermissionGranted() changes the answer of
  // HasUserAuthorizedPermission().
  void RequestUserPermission(const std::string& permission) override {
    Record(fmt::format("RequestUserPermission({})", permission));
  }
  int GetStaticIntField(const std::string& className, const std::string& field) override {
    Record(fmt::format("GetStaticIntField({}, {})", className, field));
    // The value Android gives HapticFeedbackConstants.VIRTUAL_KEY.
    return className == "android.view.HapticFeedbackConstants" && field == "VIRTUAL_KEY" ? 1 : 0;
  }
  bool PerformHapticFeedback(int feedbackConstant) override {
    Record(fmt::format("performHapticFeedback({})", feedbackConstant));
    return true;
  }
};

class DesktopAnalytics final : public AnalyticsSdk {
 public:
  void Initialize() override { Record("Analytics.Initialize()"); }
};

class DesktopSocial final : public SocialSdk {
 public:
  void Init(std::function<void()> onInitialized) override {
    Record("Social.Init()");
    initialized_ = true;
    // The callback runs before Init returns, and after the flag is set, so it already sees
    // IsInitialized() as true.
    if (onInitialized) onInitialized();
  }
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { Record("Social.ActivateApp()"); }

 private:
  bool initialized_ = false;
};

struct Services {
  std::unique_ptr<AndroidBridge> android = std::make_unique<DesktopAndroid>();
  std::unique_ptr<AnalyticsSdk> analytics = std::make_unique<DesktopAnalytics>();
  std::unique_ptr<SocialSdk> social = std::make_unique<DesktopSocial>();
};

Services& S() {
  static Services services;
  // A static initialiser runs once, so the reset is registered on the first call only. The reset
  // puts fresh desktop services in place, which also drops the granted permissions.
  static const bool registered = (StaticState::OnReset([] {
                                    services = Services{};
                                    Calls().clear();
                                  }),
                                  true);
  (void)registered;
  return services;
}

}  // namespace

// The reference is to the live list: later calls, a clear or a reset change what it shows.
const std::vector<std::string>& RecordedPlatformCalls() { return Calls(); }
void ClearRecordedPlatformCalls() { Calls().clear(); }

AndroidBridge& Android() { return *S().android; }
AnalyticsSdk& Analytics() { return *S().analytics; }
SocialSdk& Social() { return *S().social; }
void SetAndroid(std::unique_ptr<AndroidBridge> bridge) { S().android = std::move(bridge); }
void SetAnalytics(std::unique_ptr<AnalyticsSdk> sdk) { S().analytics = std::move(sdk); }
void SetSocial(std::unique_ptr<SocialSdk> sdk) { S().social = std::move(sdk); }

void SetDesktopPermissionGranted(const std::string& permission, bool granted) {
  // The cast gives null when another bridge is installed, and the call then does nothing.
  if (auto* desktop = dynamic_cast<DesktopAndroid*>(S().android.get())) {
    if (granted)
      desktop->granted.insert(permission);
    else
      desktop->granted.erase(permission);
  }
}

}  // namespace engine::platform
