#pragma once
// A page's local storage kept in memory, shared by the back ends made over it the
// way one origin's storage is shared by reloads of its page; it can be told to
// refuse writes (a full quota) or all access (storage disabled).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/web/WebStorage.hpp"

namespace testing_web {

struct StorageArea {
  std::map<std::string, std::string, std::less<>> items;
  bool refuseWrites = false;
  bool unavailable = false;
  int writes = 0;
};

class MemoryWebStorage final : public engine::WebStorage {
 public:
  explicit MemoryWebStorage(std::shared_ptr<StorageArea> area) : area_(std::move(area)) {}
  bool Available() override { return !area_->unavailable; }
  std::optional<std::string> Get(std::string_view key) override {
    auto it = area_->items.find(key);
    if (it == area_->items.end()) return std::nullopt;
    return it->second;
  }
  bool Set(std::string_view key, std::string_view value) override {
    if (area_->refuseWrites) return false;
    ++area_->writes;
    area_->items.insert_or_assign(std::string(key), std::string(value));
    return true;
  }
  void Remove(std::string_view key) override {
    if (auto it = area_->items.find(key); it != area_->items.end()) area_->items.erase(it);
  }
  std::vector<std::string> Keys() override {
    std::vector<std::string> keys;
    if (area_->unavailable) return keys;
    for (const auto& item : area_->items) keys.push_back(item.first);
    return keys;
  }

 private:
  std::shared_ptr<StorageArea> area_;
};

}  // namespace testing_web
