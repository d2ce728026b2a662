/*
 * Builds scene object trees from JSON and writes a tree back out as JSON. Loading has two phases:
 * Build recurses through the description, creating objects, components and template clones while
 * ids go into ids_ and field blocks into pending_; ApplyPending then reads the queued fields. The
 * queue holds pointers into the JSON, so the description must stay alive and unchanged until the
 * load call returns. Dumping numbers the whole tree first and then writes it.
 */
#include "engine/content/ObjectLoader.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "engine/content/Instantiate.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Behaviour.hpp"

namespace engine {

using nlohmann::json;

namespace {
std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

void CollectTargetFields(Object* target, std::vector<FieldEntry>& out) {
  if (auto* c = dynamic_cast<Component*>(target)) CollectFields(*c, out);
}

// Returns a pointer into j, or null when the key is missing. A member written as JSON null still
// gives a pointer, so "tag": null fails the type check instead of counting as absent.
const json* Member(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
}  // namespace

ObjectLoader::ObjectLoader(std::string file) : file_(std::move(file)) {}

void ObjectLoader::Fail(const std::string& objectPath, const std::string& what) const {
  Context(objectPath, "").Fail("", what);
}

// The id lookup captures this loader and runs when a reference is read, so the context must not
// outlive the loader. Ids map to handles, which ObjectRegistry turns back into objects.
ReadContext ObjectLoader::Context(const std::string& objectPath, const std::string& owner) const {
  ReadContext ctx;
  ctx.file = file_;
  ctx.objectPath = objectPath;
  ctx.owner = owner;
  ctx.resolveId = [this](const std::string& id) -> Object* {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : ObjectRegistry::Resolve(it->second);
  };
  ctx.resolveTemplate = [](const std::string& path) -> Object* { return Resources::Load(path); };
  return ctx;
}

std::vector<std::unique_ptr<SceneObject>> ObjectLoader::LoadObjects(const json& objects) {
  if (!objects.is_array()) Fail("", "\"objects\" must be a list of objects");
  std::vector<std::unique_ptr<SceneObject>> roots;
  for (const auto& o : objects) roots.push_back(Build(o, ""));
  ApplyPending();
  return roots;
}

std::unique_ptr<SceneObject> ObjectLoader::LoadObject(const json& object) {
  auto root = Build(object, "");
  ApplyPending();
  return root;
}

// ids_ is not cleared between load calls, so an id must be unique across everything this loader
// builds. emplace keeps the first entry and reports a second one as not inserted.
void ObjectLoader::RegisterId(const json& j, Object* target, const std::string& path) {
  const json* id = Member(j, "id");
  if (!id) return;
  if (!id->is_string() || id->get<std::string>().empty()) Fail(path, "\"id\" must be a non-empty text");
  auto [it, inserted] = ids_.emplace(id->get<std::string>(), target->Handle());
  if (!inserted) Fail(path, fmt::format("id '{}' is used twice", id->get<std::string>()));
}

// parentPath is empty for a root. Without a "name", messages call the object "New Object",
// although an instance keeps its template's name.
std::unique_ptr<SceneObject> ObjectLoader::Build(const json& j, const std::string& parentPath) {
  if (!j.is_object()) Fail(parentPath, "an object description must be a JSON object");
  std::string name = "New Object";
  if (const json* n = Member(j, "name")) {
    if (!n->is_string()) Fail(parentPath, "\"name\" must be a text");
    name = n->get<std::string>();
  }
  std::string path = ChildPath(parentPath, name);
  // Tested before the increment, so this failure leaves depth_ as it was. Both handlers and the
  // normal exit undo the increment, so siblings start from the same depth.
  if (depth_ >= MAX_OBJECT_DEPTH) Fail(path, fmt::format("objects nest deeper than {} levels", MAX_OBJECT_DEPTH));
  ++depth_;
  std::unique_ptr<SceneObject> built;
  try {
    built = Member(j, "template") ? BuildInstance(j, path) : BuildPlain(j, path);
  } catch (const ContentError&) {
    --depth_;
    throw;
  } catch (const std::exception& e) {
    // The innermost object names the place; our own errors pass through unchanged.
    --depth_;
    Fail(path, e.what());
  }
  --depth_;
  return built;
}

// Touches only what the description names, so a clone keeps its template's tag, layer and active
// state unless they are given.
void ObjectLoader::SetCommon(SceneObject& object, const json& j, const std::string& path) {
  if (const json* n = Member(j, "name")) {
    if (!n->is_string()) Fail(path, "\"name\" must be a text");
    object.SetName(n->get<std::string>());
  }
  if (const json* t = Member(j, "tag")) {
    if (!t->is_string()) Fail(path, "\"tag\" must be a text");
    object.SetTag(t->get<std::string>());
  }
  if (const json* l = Member(j, "layer")) {
    // The range is tested on the JSON number, before get<int32_t> could narrow it: 2147483648 is
    // refused.
    if (!l->is_number_integer() || *l < INT32_MIN || *l > INT32_MAX) Fail(path, "\"layer\" must be an integer");
    object.SetLayer(l->get<int32_t>());
  }
  if (const json* a = Member(j, "active")) {
    if (!a->is_boolean()) Fail(path, "\"active\" must be true or false");
    object.SetActive(a->get<bool>());
  }
}

// Members outside kKnown are errors, so a misspelt key stops the load rather than being ignored.
// Fields are not read here; their JSON is queued with its target and path.
std::unique_ptr<SceneObject> ObjectLoader::BuildPlain(const json& j, const std::string& path) {
  static const char* kKnown[] = {"name", "id", "tag", "layer", "active", "transform", "components", "children"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKnown) known |= it.key() == k;
    if (!known) Fail(path, fmt::format("unknown member '{}'", it.key()));
  }
  auto object = std::make_unique<SceneObject>();
  SetCommon(*object, j, path);
  RegisterId(j, object.get(), path);

  if (const json* t = Member(j, "transform")) {
    if (!t->is_object()) Fail(path, "\"transform\" must be an object");
    if (const json* type = Member(*t, "type")) {
      const TypeInfo* info = type->is_string() ? TypeRegistry::Find(type->get<std::string>()) : nullptr;
      // A "type" that is not a string leaves info null and fails here too. The IsA test makes the
      // static_cast below valid.
      if (!info || !info->IsA(Transform::StaticType()) || !info->IsCreatable())
        Fail(path, fmt::format("unknown transform type {}", type->dump()));
      std::unique_ptr<Object> made = info->Create();
      object->ReplaceTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
    }
    // Queued after any replacement, because the entry must point at the transform the object ends
    // up with. The block may still contain "type", which ApplyPending removes.
    pending_.push_back({t, object->transform(), path});
  }

  if (const json* comps = Member(j, "components")) {
    if (!comps->is_array()) Fail(path, "\"components\" must be a list");
    for (const auto& c : *comps) {
      if (!c.is_object()) Fail(path, "a component description must be a JSON object");
      const json* type = Member(c, "type");
      if (!type || !type->is_string()) Fail(path, "a component needs a \"type\" text");
      const std::string typeName = type->get<std::string>();
      const TypeInfo* info = TypeRegistry::Find(typeName);
      if (!info) Fail(path, fmt::format("unknown component type '{}'", typeName));
      // Transforms are refused because an object already has its one transform, chosen through the
      // "transform" member.
      if (!info->IsA(Component::StaticType()) || !info->IsCreatable() || info->IsA(Transform::StaticType()))
        Fail(path, fmt::format("'{}' is not a component that content can add", typeName));
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields")
          Fail(path, fmt::format("component '{}': unknown member '{}'", typeName, it.key()));
      Component* component = object->AddComponent(*info);
      RegisterId(c, component, path);
      if (const json* e = Member(c, "enabled")) {
        auto* b = dynamic_cast<Behaviour*>(component);
        if (!e->is_boolean() || !b) Fail(path, fmt::format("component '{}': bad \"enabled\"", typeName));
        b->SetEnabled(e->get<bool>());
      }
      if (const json* f = Member(c, "fields")) pending_.push_back({f, component, path});
    }
  }
  AddChildren(*object, j, path);
  return object;
}

// Each child is built whole, with its own descendants, before it is attached. For an instance
// these children come in addition to the template's.
void ObjectLoader::AddChildren(SceneObject& parent, const json& j, const std::string& path) {
  const json* children = Member(j, "children");
  if (!children) return;
  if (!children->is_array()) Fail(path, "\"children\" must be a list");
  for (const auto& c : *children) parent.AttachChild(Build(c, path));
}

// Changes are made to a clone, so the template stays as it is. "components" is not accepted: the
// clone's components can be adjusted through "overrides", but not added to.
std::unique_ptr<SceneObject> ObjectLoader::BuildInstance(const json& j, const std::string& path) {
  static const char* kKnown[] = {"template", "name", "id", "tag", "layer", "active", "transform", "overrides",
                                 "children"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKnown) known |= it.key() == k;
    if (!known) Fail(path, fmt::format("unknown member '{}'", it.key()));
  }
  const json& templatePath = j["template"];
  if (!templatePath.is_string()) Fail(path, "\"template\" must be a resource path");
  SceneObject* original = Resources::Load(templatePath.get<std::string>());
  if (!original) Fail(path, fmt::format("template '{}' could not be loaded", templatePath.get<std::string>()));
  std::unique_ptr<SceneObject> object = CloneDetached(*original);
  SetCommon(*object, j, path);
  RegisterId(j, object.get(), path);
  if (const json* t = Member(j, "transform")) {
    if (!t->is_object() || Member(*t, "type")) Fail(path, "an instance's \"transform\" holds only fields");
    pending_.push_back({t, object->transform(), path});
  }
  // Overrides run before AddChildren, so their paths reach the template's children and not those
  // listed in this description. Their fields are queued after the instance's transform, so an
  // override of the same transform field is read last and wins.
  if (const json* overrides = Member(j, "overrides")) {
    if (!overrides->is_array()) Fail(path, "\"overrides\" must be a list");
    for (const auto& o : *overrides) ApplyOverride(*object, o, path);
  }
  AddChildren(*object, j, path);
  return object;
}

// An override has two forms. Without "component" it changes the object itself; with it, one of the
// object's components or its transform. In both, an "id" gives that part of the clone a name that
// references in the file can use.
void ObjectLoader::ApplyOverride(SceneObject& root, const json& o, const std::string& rootPath) {
  if (!o.is_object()) Fail(rootPath, "an override must be a JSON object");
  std::string relative;
  if (const json* p = Member(o, "path")) {
    if (!p->is_string()) Fail(rootPath, "an override's \"path\" must be a text");
    relative = p->get<std::string>();
  }
  SceneObject* target = relative.empty() ? &root : root.Find(relative);
  std::string path = relative.empty() ? rootPath : rootPath + "/" + relative;
  if (!target) Fail(rootPath, fmt::format("override: no child '{}' in the template", relative));

  const json* componentName = Member(o, "component");
  if (!componentName) {
    for (auto it = o.begin(); it != o.end(); ++it)
      if (it.key() != "path" && it.key() != "id" && it.key() != "active" && it.key() != "name" && it.key() != "tag")
        Fail(path, fmt::format("override: unknown member '{}' (fields need a \"component\")", it.key()));
    SetCommon(*target, o, path);
    RegisterId(o, target, path);
    return;
  }
  if (!componentName->is_string()) Fail(path, "override: \"component\" must be a type name");
  const std::string typeName = componentName->get<std::string>();
  int index = 0;
  if (const json* i = Member(o, "index")) {
    if (!i->is_number_integer() || *i < 0 || *i > 1000000) Fail(path, "override: \"index\" must be 0 or more");
    index = i->get<int>();
  }
  Object* found = nullptr;
  // "Transform" matches a transform of a derived type too, and the index plays no part in this
  // branch.
  if (typeName == target->transform()->GetType().Name() || typeName == "Transform") {
    found = target->transform();
  } else {
    int seen = 0;
    // seen counts only components whose own type name matches, because && skips the increment
    // otherwise. For components A, B, A with type A and index 1, the first A compares 0, B is
    // skipped, and the second A compares 1 and is taken.
    for (const auto& c : target->components())
      if (c->GetType().Name() == typeName && seen++ == index) {
        found = c.get();
        break;
      }
  }
  if (!found) Fail(path, fmt::format("override: no component '{}' (index {})", typeName, index));
  for (auto it = o.begin(); it != o.end(); ++it)
    if (it.key() != "path" && it.key() != "component" && it.key() != "index" && it.key() != "id" &&
        it.key() != "fields" && it.key() != "enabled")
      Fail(path, fmt::format("override: unknown member '{}'", it.key()));
  RegisterId(o, found, path);
  if (const json* e = Member(o, "enabled")) {
    auto* b = dynamic_cast<Behaviour*>(found);
    if (!b || !e->is_boolean()) Fail(path, "override: bad \"enabled\"");
    b->SetEnabled(e->get<bool>());
  }
  if (const json* f = Member(o, "fields")) pending_.push_back({f, found, path});
}

void ObjectLoader::ApplyPending() {
  // Fields are read after every object of the file exists, so references can
  // point forwards as well as backwards.
  std::vector<FieldEntry> entries;
  for (const auto& p : pending_) {
    Object* target = p.target;
    entries.clear();
    CollectTargetFields(target, entries);
    std::vector<FieldEntry> usable;
    const json* fields = p.fields;
    // A transform's description may also name its type, which is not a field.
    json filtered;
    // ReadFields would report "type" as an unknown field, so it gets a copy without it.
    if (dynamic_cast<Transform*>(target) && fields->contains("type")) {
      filtered = *fields;
      filtered.erase("type");
      fields = &filtered;
    }
    const ReadContext ctx = Context(p.objectPath, target->GetType().Name());
    try {
      ReadFields(*fields, entries, ctx);
    } catch (const ContentError&) {
      // Must be caught first: ContentError is itself a std::exception, and the handler below would
      // wrap its message a second time.
      throw;
    } catch (const std::exception& e) {
      ctx.Fail("", e.what());
    }
  }
  // The entries point into JSON the caller may free after this call, so none may remain for the
  // next load.
  pending_.clear();
}

// ---- dumping ---------------------------------------------------------------------

namespace {
// Ids are assigned in the constructor, before any output, so a reference can name an object that
// is written later. Dump looks ids up with at(), which throws for an object outside the numbered
// tree.
class Dumper {
 public:
  explicit Dumper(const SceneObject& root) { Number(root); }

  json Dump(const SceneObject& o) {
    json j;
    j["name"] = o.name();
    j["id"] = ids_.at(o.Handle().index);
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (!o.activeSelf()) j["active"] = false;
    std::vector<FieldEntry> fields;
    CollectFields(*o.transform(), fields);
    json t = WriteFields(fields, Context());
    // A plain Transform is written without "type", which BuildPlain takes as keeping the transform
    // the object was made with.
    if (&o.transform()->GetType() != &Transform::StaticType()) t["type"] = o.transform()->GetType().Name();
    j["transform"] = t;
    json comps = json::array();
    for (const auto& c : o.components()) {
      if (c->IsDestroyed()) continue;
      json cj;
      cj["type"] = c->GetType().Name();
      cj["id"] = ids_.at(c->Handle().index);
      if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
      fields.clear();
      CollectFields(*c, fields);
      cj["fields"] = WriteFields(fields, Context());
      comps.push_back(cj);
    }
    if (!comps.empty()) j["components"] = comps;
    json kids = json::array();
    for (const auto& child : o.children()) kids.push_back(Dump(*child));
    if (!kids.empty()) j["children"] = kids;
    return j;
  }

 private:
  // One counter serves objects and components, parents first: a root with two components and one
  // child gets o1, c2, c3 and o4. Destroyed components are numbered as well, so the written ids
  // can have gaps. Transforms get no id.
  void Number(const SceneObject& o) {
    ids_[o.Handle().index] = fmt::format("o{}", next_++);
    for (const auto& c : o.components()) ids_[c->Handle().index] = fmt::format("c{}", next_++);
    for (const auto& child : o.children()) Number(*child);
  }
  WriteContext Context() {
    WriteContext ctx;
    // A reference to a transform is written as the id of its scene object. A target outside the
    // dumped tree gives an empty id, which stands for null.
    ctx.idOf = [this](Object* target) -> std::string {
      if (auto* t = dynamic_cast<Transform*>(target)) target = t->sceneObject();
      auto it = ids_.find(target->Handle().index);
      return it == ids_.end() ? std::string() : it->second;
    };
    return ctx;
  }
  std::unordered_map<uint32_t, std::string> ids_;
  int next_ = 1;
};
}  // namespace

json DumpObject(const SceneObject& root) {
  Dumper d(root);
  return d.Dump(root);
}

}  // namespace engine
