#pragma once
// The settings store's back end in the browser: the whole store kept as one text
// item of the page's local storage. One item per commit makes each commit all or
// nothing, and a write has landed when the call returns, so the per-frame commit
// and Save mean the same as on the desktop.
#include <memory>
#include <string>

#include "engine/storage/SettingsStore.hpp"
#include "engine/web/SettingsText.hpp"
#include "engine/web/WebStorage.hpp"

namespace engine {

class LocalStorageSettingsBackend final : public SettingsBackend {
 public:
  // The item's key; an unreadable item is kept aside under `<key>.unreadable`.
  LocalStorageSettingsBackend(std::unique_ptr<WebStorage> storage, std::string key);

  bool LoadAll(std::map<std::string, SettingValue, std::less<>>& out) override;
  bool Commit(const std::vector<SettingChange>& changes, bool clearFirst) override;
  // Local storage has no separate flush: true when the last commit was stored.
  bool Sync() override;

  static constexpr const char* kUnreadableSuffix = ".unreadable";

 private:
  void RestoreLastWritten();

  std::unique_ptr<WebStorage> storage_;
  std::string key_;
  SettingsMap values_;
  // The text last stored, and the buffer the next one is written into.
  std::string written_;
  std::string scratch_;
  std::vector<std::string> problems_;
  bool lastCommitStored_ = true;
};

}  // namespace engine
