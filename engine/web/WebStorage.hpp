#pragma once
// A page's key/value text storage as the browser offers it (window.localStorage):
// synchronous, per origin, kept across reloads and restarts of the browser.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WebStorage {
 public:
  virtual ~WebStorage() = default;
  // False where the page may not use storage at all (disabled, sandboxed frame).
  virtual bool Available() = 0;
  virtual std::optional<std::string> Get(std::string_view key) = 0;
  // False when the value could not be stored (quota reached, storage refused).
  virtual bool Set(std::string_view key, std::string_view value) = 0;
  virtual void Remove(std::string_view key) = 0;
  // Every key the page's storage holds (empty where it cannot be read).
  virtual std::vector<std::string> Keys() = 0;
};

// The browser's window.localStorage (browser build only).
class BrowserLocalStorage final : public WebStorage {
 public:
  bool Available() override;
  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view value) override;
  void Remove(std::string_view key) override;
  std::vector<std::string> Keys() override;
};

}  // namespace engine
