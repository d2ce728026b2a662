/*
 * Turns field changes given as text into writes on loaded content. Parse only splits the text at
 * '='; Install then resolves each override to an asset, a template or a scene object. Assets and
 * templates are loaded and written at once, while scene overrides wait in the shared State until
 * ApplyToScene is called with the built roots. The writes end in SetField, and a refusal after
 * Parse goes through Fail, which marks the State before it throws, so that Failed can report it.
 */
#include "engine/content/ContentOverrides.hpp"

#include <fmt/format.h>

#include "engine/content/FieldSetter.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/TypeInfo.hpp"

namespace engine {

namespace {

// An override with its parts told apart.
struct Resolved {
  std::string text;
  std::string resource;    // template or asset path; empty for the scene
  bool asset = false;
  std::string objectPath;  // inside the scene or the template
  std::string component;   // empty for an asset
  std::string field;
  nlohmann::json value;
};

struct State {
  std::vector<Resolved> scene;
  bool failed = false;
  std::vector<std::shared_ptr<Asset>> pinned;  // changed assets stay cached for the run
};

State& Overrides() {
  static State s;
  return s;
}

// Gives at least one part: text without the separator comes back whole. Callers count on this when
// they read the first part without a check.
std::vector<std::string> Split(std::string_view text, char by) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(by, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, std::size_t from, std::size_t to, char by) {
  std::string s;
  for (std::size_t i = from; i < to; ++i) s += (i > from ? std::string(1, by) : std::string()) + parts[i];
  return s;
}

[[noreturn]] void Fail(const std::string& text, const std::string& what) {
  Overrides().failed = true;
  throw ContentError(fmt::format("--set {}: {}", text, what));
}

bool IsComponentType(const std::string& name) {
  const TypeInfo* info = TypeRegistry::Find(name);
  return info && info->IsA(Component::StaticType());
}

// The longest leading part of `path` ("A/B/C") that names a resource file.
std::string ResourcePrefix(const std::string& path, std::string& rest) {
  // Starts with the full path and drops one part each time. If 'Prefabs/Characters/Patient'
  // exists, 'Prefabs/Characters/Patient/Body' matches on the second try and `rest` becomes 'Body'.
  // With no match `rest` is left alone.
  std::vector<std::string> parts = Split(path, '/');
  for (std::size_t n = parts.size(); n > 0; --n) {
    std::string candidate = Join(parts, 0, n, '/');
    if (Resources::Exists(candidate)) {
      rest = Join(parts, n, parts.size(), '/');
      return candidate;
    }
  }
  return "";
}

Resolved Resolve(const FieldOverride& o) {
  Resolved r;
  r.text = o.text;
  r.value = o.value;
  // 'Canvas/TouchArea.PLGameplay.SimpleBank.balance' gives four tokens. From token 1 on, the
  // longest run is tried first, so 'PLGameplay.SimpleBank', if registered, is the component, with
  // the object path before it and 'balance' after it. A filled r.component ends both loops.
  std::vector<std::string> tokens = Split(o.left, '.');
  // The component is the first run of tokens (after at least one for the path, and
  // before at least one for the field) that names a component type.
  for (std::size_t i = 1; i + 1 < tokens.size() && r.component.empty(); ++i)
    for (std::size_t end = tokens.size() - 1; end > i && r.component.empty(); --end)
      if (IsComponentType(Join(tokens, i, end, '.'))) {
        r.component = Join(tokens, i, end, '.');
        r.objectPath = Join(tokens, 0, i, '.');
        r.field = Join(tokens, end, tokens.size(), '.');
      }
  if (r.component.empty()) {
    // No component: an asset and its field.
    std::string rest;
    // Here the first token must name a resource in full; a path with parts left over is refused.
    r.resource = ResourcePrefix(tokens[0], rest);
    if (r.resource.empty() || !rest.empty())
      Fail(o.text, fmt::format("'{}' names no component type (expected PATH.Component.field=VALUE, "
                               "or ASSET.field=VALUE for an asset)", o.left));
    r.asset = true;
    r.field = Join(tokens, 1, tokens.size(), '.');
    return r;
  }
  std::string rest;
  // A path that begins with a resource name counts as a template, even if the scene has an object
  // with that path. Otherwise r.resource stays empty and Install keeps the override for the scene.
  r.resource = ResourcePrefix(r.objectPath, rest);
  if (!r.resource.empty()) r.objectPath = rest;
  return r;
}

void ApplyToObject(const Resolved& r, SceneObject& object, const std::string& file, const std::string& objectPath) {
  ReadContext ctx;
  ctx.file = file;
  ctx.objectPath = objectPath;
  ctx.owner = r.component;
  Component* target = nullptr;
  // The type name must match exactly, and with several such components on the object the first one
  // is changed.
  for (const auto& c : object.components())
    if (c->GetType().Name() == r.component) {
      target = c.get();
      break;
    }
  if (!target) Fail(r.text, fmt::format("{}: object '{}' has no component {}", file, objectPath, r.component));
  // Errors from SetField are thrown again through Fail, so that the message starts with the
  // override's text and the failed flag is set.
  try {
    SetField(*target, r.field, r.value, ctx);
  } catch (const ContentError& e) {
    Fail(r.text, e.what());
  }
}

// Writes into the object tree that Load returns, not into a copy; `file` serves the messages only.
void ApplyToTemplate(const Resolved& r) {
  SceneObject* root = Resources::Load(r.resource);
  const std::string file = Resources::ResourcesDir() + "/" + r.resource + ".json";
  if (!root) Fail(r.text, fmt::format("template '{}' could not be loaded", r.resource));
  SceneObject* object = root;
  if (!r.objectPath.empty()) {
    Transform* found = root->transform()->Find(r.objectPath);
    if (!found) Fail(r.text, fmt::format("{}: no object '{}' in the template", file, r.objectPath));
    object = found->sceneObject();
  }
  ApplyToObject(r, *object, file, r.objectPath.empty() ? root->name() : root->name() + "/" + r.objectPath);
}

void ApplyToAsset(const Resolved& r, State& s) {
  // Asked for as the base type, since the override does not say which kind of asset the path
  // names.
  std::shared_ptr<Asset> asset = Resources::LoadAsset(r.resource, Asset::StaticType());
  const std::string file = Resources::ResourcesDir() + "/" + r.resource + ".json";
  if (!asset)
    Fail(r.text, fmt::format("'{}' names no component type, and '{}' is not an asset (expected "
                             "PATH.Component.field=VALUE, or ASSET.field=VALUE)", r.text.substr(0, r.text.find('=')), r.resource));
  ReadContext ctx;
  ctx.file = file;
  ctx.owner = asset->GetType().Name();
  try {
    SetField(*asset, r.field, r.value, ctx);
  } catch (const ContentError& e) {
    Fail(r.text, e.what());
  }
  s.pinned.push_back(std::move(asset));
}

}  // namespace

bool ContentOverrides::Parse(std::string_view text, FieldOverride& out, std::string& error) {
  const std::size_t eq = text.find('=');
  const std::string_view left = text.substr(0, eq);
  // The dot test must come before front() and back(): a text starting with '=' has an empty left
  // side, and those calls need at least one character.
  if (eq == std::string_view::npos || left.find('.') == std::string_view::npos || left.front() == '.' ||
      left.back() == '.') {
    error = fmt::format("--set {}: expected PATH.Component.field=VALUE", text);
    return false;
  }
  out.text = std::string(text);
  out.left = std::string(left);
  const std::string value(text.substr(eq + 1));
  out.value = nlohmann::json::parse(value, nullptr, /*allow_exceptions=*/false);
  // 90 stays a number and true a boolean, while Patient fails to parse and is kept as text.
  if (out.value.is_discarded()) out.value = value;
  return true;
}

void ContentOverrides::Install(const std::vector<FieldOverride>& overrides) {
  State& s = Overrides();
  // A throw ends the loop: overrides before the bad one have been taken in, those after it have
  // not.
  for (const FieldOverride& o : overrides) {
    Resolved r = Resolve(o);
    if (r.asset)
      ApplyToAsset(r, s);
    else if (!r.resource.empty())
      ApplyToTemplate(r);
    else
      s.scene.push_back(std::move(r));
  }
}

void ContentOverrides::Clear() { Overrides() = State{}; }

bool ContentOverrides::HasSceneOverrides() { return !Overrides().scene.empty(); }

bool ContentOverrides::Failed() { return Overrides().failed; }

void ContentOverrides::ApplyToScene(const std::string& file, std::vector<std::unique_ptr<SceneObject>>& roots) {
  // parts[0] picks the root by name, the first one if several share it; the rest, 'TouchArea' in
  // 'Canvas/TouchArea', is looked up below it. The list is kept, so the next scene gets the same
  // changes.
  for (const Resolved& r : Overrides().scene) {
    const std::vector<std::string> parts = Split(r.objectPath, '/');
    SceneObject* object = nullptr;
    for (const auto& root : roots)
      if (root->name() == parts[0]) {
        object = root.get();
        break;
      }
    if (object && parts.size() > 1) {
      Transform* found = object->transform()->Find(Join(parts, 1, parts.size(), '/'));
      object = found ? found->sceneObject() : nullptr;
    }
    if (!object) Fail(r.text, fmt::format("{}: no object '{}' in the scene", file, r.objectPath));
    ApplyToObject(r, *object, file, r.objectPath);
  }
}

}  // namespace engine
