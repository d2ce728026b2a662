#pragma once
// Assets are shared, immutable-while-playing data loaded by path (clips, curves,
// animator controllers, sprites). Fields hold them through AssetRef<T>.
#include <memory>
#include <string>

#include "engine/core/Object.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

class Asset : public Object {
  ENGINE_OBJECT(Asset, Object)
 public:
  // Resource path it was loaded from (empty for assets made in code).
  const std::string& path() const { return path_; }
  void SetPath(std::string p) { path_ = std::move(p); }
  // Assets stored as JSON list their fields like components do.
  virtual void Reflect(ReflectVisitor&) {}
  // Called after the fields of a JSON asset have been read; false with `error` set
  // when the content is inconsistent.
  virtual bool OnLoaded(std::string* /*error*/) { return true; }

 private:
  std::string path_;
};

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<T> asset) : asset_(std::move(asset)) {}
  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<T>& shared() const { return asset_; }
  bool operator==(const AssetRef&) const = default;

 private:
  std::shared_ptr<T> asset_;
};

template <class T>
struct FieldTypeOf<AssetRef<T>> {
  static const FieldType& Get() {
    static const AssetRefOps ops{
        []() -> const TypeInfo* { return &T::StaticType(); },
        [](const void* f) -> std::shared_ptr<Asset> { return static_cast<const AssetRef<T>*>(f)->shared(); },
        [](void* f, std::shared_ptr<Asset> a) {
          auto typed = std::dynamic_pointer_cast<T>(a);
          if (a && !typed) return false;
          *static_cast<AssetRef<T>*>(f) = AssetRef<T>(typed);
          return true;
        }};
    static const FieldType t{FieldKind::AssetRef, "asset", nullptr, nullptr, &ops};
    return t;
  }
};

}  // namespace engine
