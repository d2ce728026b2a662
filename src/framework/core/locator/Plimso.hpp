/*
 * Gives callers short static calls for audio, haptics, pop-ups and saved values. Each one fetches
 * the Umbrella instance anew and forwards to its audio, haptics or core access. No access pointer
 * is kept here, so a call made after the audio access was replaced reaches the new one. The
 * matching access must have been created before a call.
 */
#pragma once
// The framework's static facade: one-line forwarders over the service locator's
// access objects. Audio and haptics calls assume start-up has run.
#include "src/framework/core/locator/Umbrella.hpp"

namespace PLCore {

class Plimso {
 public:
  using HapticType = PLHaptics::Haptics::HapticsManager::HapticType;

  // With only a clip given, the call passes delay 0, force on, looping off, an empty callback and
  // pitch 1 on the SFX channel. The callback is taken by value and moved on, which spares a second
  // copy.
  static void PlaySFX(const PLAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true,
                      bool looping = false, std::function<void()> callback = {},
                      int32_t channel = PLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f) {
    Umbrella::Instance().Audio()->PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
  }
  // Looping is off by default here too, so music that should repeat has to ask for it.
  static void PlayMusic(const PLAudio::AudioClipReference* clipRef, uint64_t delay = 0, bool force = true,
                        bool looping = false, std::function<void()> callback = {},
                        int32_t channel = PLAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.0f) {
    Umbrella::Instance().Audio()->PlayMusic(clipRef, delay, force, looping, std::move(callback), channel, pitch);
  }
  // Has no delay, force, looping or callback parameter; a caller who needs one of those goes
  // through PlaySFX.
  static void PlayOneShotSFX(const PLAudio::AudioClipReference* clip, float volume = 1.0f,
                             int32_t channel = PLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f) {
    Umbrella::Instance().Audio()->PlayOneShotSFX(clip, volume, channel, pitch);
  }
  static void TriggerHaptics(HapticType type) { Umbrella::Instance().Haptics()->Trigger(type); }
  static void ShowPopUpInfo(std::function<void()> closedCallback, const std::string& overrideBodyText = {}) {
    Umbrella::Instance().Core()->ShowPopUpInfo(std::move(closedCallback), overrideBodyText);
  }
  // The setters below forward their value and do not call this themselves.
  static void Save() { Umbrella::Instance().Core()->SaveBucketData(); }

  // The scalar getters and setters share one shape: a key, then a value or default, then an
  // optional sub-key that is passed on as an empty string when left out. The default travels with
  // the call, and the core access decides when it applies.
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0, const std::string& subKey = {}) {
    return Umbrella::Instance().Core()->GetInt(key, defaultValue, subKey);
  }
  static void SetInt(const std::string& key, int32_t value, const std::string& subKey = {}) {
    Umbrella::Instance().Core()->SetInt(key, value, subKey);
  }
  static float GetFloat(const std::string& key, float defaultValue = 0.0f, const std::string& subKey = {}) {
    return Umbrella::Instance().Core()->GetFloat(key, defaultValue, subKey);
  }
  static void SetFloat(const std::string& key, float value, const std::string& subKey = {}) {
    Umbrella::Instance().Core()->SetFloat(key, value, subKey);
  }
  static bool GetBool(const std::string& key, bool defaultValue = false, const std::string& subKey = {}) {
    return Umbrella::Instance().Core()->GetBool(key, defaultValue, subKey);
  }
  static void SetBool(const std::string& key, bool value, const std::string& subKey = {}) {
    Umbrella::Instance().Core()->SetBool(key, value, subKey);
  }
  // For values beyond the 32-bit range of GetInt: a count of milliseconds, for example, overflows
  // an int32_t after about 24.8 days.
  static int64_t GetLong(const std::string& key, int64_t defaultValue = 0, const std::string& subKey = {}) {
    return Umbrella::Instance().Core()->GetLong(key, defaultValue, subKey);
  }
  static void SetLong(const std::string& key, int64_t value, const std::string& subKey = {}) {
    Umbrella::Instance().Core()->SetLong(key, value, subKey);
  }
  static std::string GetString(const std::string& key, const std::string& defaultValue = {},
                               const std::string& subKey = {}) {
    return Umbrella::Instance().Core()->GetString(key, defaultValue, subKey);
  }
  static void SetString(const std::string& key, const std::string& value, const std::string& subKey = {}) {
    Umbrella::Instance().Core()->SetString(key, value, subKey);
  }
  // T appears only in the return type, so the caller has to name it, as in GetList<int32_t>(key).
  // Unlike the scalar getters it takes no default.
  template <class T>
  static std::vector<T> GetList(const std::string& key, const std::string& subKey = {}) {
    return Umbrella::Instance().Core()->GetList<T>(key, subKey);
  }
  // Here T can be deduced from the vector, so the element type of the argument decides which
  // SetList is used.
  template <class T>
  static void SetList(const std::string& key, const std::vector<T>& list, const std::string& subKey = {}) {
    Umbrella::Instance().Core()->SetList<T>(key, list, subKey);
  }
  // Both K and V have to be named by the caller. The result is a std::map, so iterating it follows
  // key order.
  template <class K, class V>
  static std::map<K, V> GetDictionary(const std::string& key, const std::string& subKey = {}) {
    return Umbrella::Instance().Core()->GetDictionary<K, V>(key, subKey);
  }
  template <class K, class V>
  static void SetDictionary(const std::string& key, const std::map<K, V>& dict, const std::string& subKey = {}) {
    Umbrella::Instance().Core()->SetDictionary<K, V>(key, dict, subKey);
  }
  static bool IsInAirplaneMode() { return Umbrella::Instance().Core()->IsAirplaneMode(); }
  // The answer comes back as the return value; the callback is only handed on and is not called
  // here.
  static bool CheckCanPlay(std::function<void()> closeCallback) {
    return Umbrella::Instance().Core()->CheckForConnectionToPlay(std::move(closeCallback));
  }
};

}  // namespace PLCore
