#pragma once
// Stand-ins for what a phone build gets from its platform: the Android runtime
// bridge (permissions, the player view's haptic feedback), an analytics service
// SDK and a social-network SDK. The desktop versions do nothing real; they record
// their recent calls (for tests) and log each at debug level. Platform builds
// install their own implementations with Set*.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& permission) = 0;
  virtual void RequestUserPermission(const std::string& permission) = 0;
  // Static int field of an Android class, e.g. ("android.view.HapticFeedbackConstants", "VIRTUAL_KEY").
  virtual int GetStaticIntField(const std::string& className, const std::string& field) = 0;
  // The player view's performHapticFeedback(constant); returns what the view reports.
  virtual bool PerformHapticFeedback(int feedbackConstant) = 0;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void Initialize() = 0;
};

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual void Init(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
};

// The calls the desktop stand-ins received, as "Name(arguments)", oldest first:
// every call since the last clear, until there are twice kRecordedCallLimit;
// then the oldest go, keeping the last kRecordedCallLimit, so hours of play (a
// vibration per patient) keep memory flat.
constexpr std::size_t kRecordedCallLimit = 1024;
const std::vector<std::string>& RecordedPlatformCalls();
void ClearRecordedPlatformCalls();

AndroidBridge& Android();
AnalyticsSdk& Analytics();
SocialSdk& Social();
void SetAndroid(std::unique_ptr<AndroidBridge> bridge);
void SetAnalytics(std::unique_ptr<AnalyticsSdk> sdk);
void SetSocial(std::unique_ptr<SocialSdk> sdk);

// The desktop Android stand-in grants nothing unless told; tests set this.
void SetDesktopPermissionGranted(const std::string& permission, bool granted);

}  // namespace engine::platform
