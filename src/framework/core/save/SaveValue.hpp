#pragma once
// One value of a save bucket: what the framework's JSON text can hold, plus the
// exact integer and float widths the bucket reads and writes keep apart.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace PLCore::SaveData {

class SaveValue {
 public:
  using List = std::vector<SaveValue>;
  // Ordered so that written buckets are byte-for-byte reproducible.
  using Table = std::map<std::string, SaveValue, std::less<>>;
  using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, List, Table>;

  SaveValue() = default;
  SaveValue(bool v) : storage_(v) {}
  SaveValue(int32_t v) : storage_(v) {}
  SaveValue(int64_t v) : storage_(v) {}
  SaveValue(float v) : storage_(v) {}
  SaveValue(double v) : storage_(v) {}
  SaveValue(std::string v) : storage_(std::move(v)) {}
  // Without this a literal would pick the bool constructor.
  SaveValue(const char* v) : storage_(std::string(v)) {}
  SaveValue(std::string_view v) : storage_(std::string(v)) {}
  SaveValue(List v) : storage_(std::move(v)) {}
  SaveValue(Table v) : storage_(std::move(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(storage_); }
  template <class T>
  bool Is() const {
    return std::holds_alternative<T>(storage_);
  }
  // The value when it holds exactly T, else null.
  template <class T>
  const T* As() const {
    return std::get_if<T>(&storage_);
  }
  template <class T>
  T* As() {
    return std::get_if<T>(&storage_);
  }
  const Storage& Get() const { return storage_; }

  bool operator==(const SaveValue& other) const { return storage_ == other.storage_; }

 private:
  Storage storage_;
};

}  // namespace PLCore::SaveData
