/*
 * Walks loaded scene objects through reflection and turns unmet field needs into lines of text.
 * CheckNeeds runs CheckObject on each root, which goes down the tree and gives each component a
 * fresh NeedChecker; that visitor adds to two lists shared by the whole run, the problems and the
 * templates that references lead to. CheckNeeds then works off the template list, which may grow
 * meanwhile. A set of objects already taken up ends this even when templates refer to each other
 * in a circle.
 */
#include "engine/content/ContentCheck.hpp"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/content/FieldCodec.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Asset.hpp"

namespace engine {

namespace {

// Climbs from a scene object, or from the object a component sits on, to the topmost parent. A
// target that is neither gives null, which NoteTemplate has to allow for.
SceneObject* RootOf(Object* target) {
  SceneObject* object = dynamic_cast<SceneObject*>(target);
  if (auto* component = dynamic_cast<Component*>(target)) object = component->sceneObject();
  while (object && object->parent()) object = object->parent();
  return object;
}

// Needs at least one bound set: with neither, the last line would print a maximum that was not
// declared. CheckRange returns early in that case.
std::string RangeText(const FieldNeed& need) {
  if (need.hasMin && need.hasMax) return fmt::format("between {} and {}", need.min, need.max);
  if (need.hasMin) return fmt::format("at least {}", need.min);
  return fmt::format("at most {}", need.max);
}

// Both bounds are inclusive: with min 0 and max 10, the values 0 and 10 pass. NaN is refused up
// front because comparisons with it are false, so the second line alone would let it through.
bool InRange(double value, const FieldNeed& need) {
  if (std::isnan(value)) return false;
  return !(need.hasMin && value < need.min) && !(need.hasMax && value > need.max);
}

// Visits one component's fields: evaluates each declared need, and notes every
// template a reference points at.
class NeedChecker final : public ReflectVisitor {
 public:
  NeedChecker(const ReadContext& where, std::vector<std::string>& problems, std::vector<const SceneObject*>& templates)
      : where_(where), problems_(problems), templates_(templates) {}

 protected:
  void OnField(const char* name, void* field, const FieldType& type) override { Walk(field, type, Qualified(name)); }

  void OnNeed(const char* name, void* field, const FieldType& type, const FieldNeed& need) override {
    Evaluate(field, type, need, Qualified(name));
  }

 private:
  std::string Qualified(const char* name) const { return prefix_.empty() ? name : prefix_ + "." + name; }

  void Problem(const std::string& field, const std::string& what) {
    problems_.push_back(where_.Where(field) + ": " + what);
  }

  // Looks for references at any depth. Names grow on the way down, so field 'reward' in the first
  // record of list 'levels' becomes 'levels[0].reward'.
  void Walk(void* field, const FieldType& type, const std::string& name) {
    switch (type.kind) {
      case FieldKind::ObjectRef:
        if (Object* target = type.refOps->get(field)) NoteTemplate(target);
        return;
      case FieldKind::List: {
        const ListOps& ops = *type.listOps;
        const std::size_t n = ops.size(field);
        for (std::size_t i = 0; i < n; ++i) Walk(ops.at(field, i), ops.element(), fmt::format("{}[{}]", name, i));
        return;
      }
      case FieldKind::Struct: {
        // A record's own fields (and their needs) come back through OnField/OnNeed.
        std::string outer = std::move(prefix_);
        // The record's name is the prefix while its fields are reflected; the old one is put back
        // afterwards, or the next sibling field would be named as if it were inside the record.
        prefix_ = name;
        type.structOps->reflect(field, *this);
        prefix_ = std::move(outer);
        return;
      }
      default: return;
    }
  }

  // Keeps the template's root, not the object referred to, so the whole template gets checked.
  // Roots without a template path are passed over, as CheckNeeds builds the file name for messages
  // from that path.
  void NoteTemplate(Object* target) {
    SceneObject* root = RootOf(target);
    if (root && root->IsTemplate() && !Resources::TemplatePath(root).empty()) templates_.push_back(root);
  }

  void Evaluate(void* field, const FieldType& type, const FieldNeed& need, const std::string& name) {
    switch (type.kind) {
      case FieldKind::ObjectRef:
        if (need.required && !type.refOps->get(field))
          Problem(name, fmt::format("a required reference to a {} is not set", type.refOps->target()->Name()));
        return;
      case FieldKind::AssetRef:
        if (need.required && !type.assetOps->get(field))
          Problem(name, fmt::format("a required {} is not set", type.assetOps->target()->Name()));
        return;
      case FieldKind::String:
        if (need.required && static_cast<const std::string*>(field)->empty()) Problem(name, "a required text is empty");
        return;
      // The need counts for the list and again for its entries: a required list must not be empty,
      // and if the second of two references is null, the problem names 'field[1]'.
      case FieldKind::List: {
        const ListOps& ops = *type.listOps;
        const std::size_t n = ops.size(field);
        if (need.required && n == 0) Problem(name, "needs at least one entry");
        for (std::size_t i = 0; i < n; ++i) Evaluate(ops.at(field, i), ops.element(), need, fmt::format("{}[{}]", name, i));
        return;
      }
      case FieldKind::Int32: CheckRange(*static_cast<const int32_t*>(field), need, name); return;
      case FieldKind::Int64: CheckRange(*static_cast<const int64_t*>(field), need, name); return;
      case FieldKind::Enum: CheckRange(type.enumOps->get(field), need, name); return;
      case FieldKind::Float: CheckRange(*static_cast<const float*>(field), need, name); return;
      case FieldKind::Double: CheckRange(*static_cast<const double*>(field), need, name); return;
      default: return;
    }
  }

  template <class Number>
  void CheckRange(Number value, const FieldNeed& need, const std::string& name) {
    if (!need.hasMin && !need.hasMax) return;
    if (!InRange(static_cast<double>(value), need)) Problem(name, fmt::format("{} is out of range ({})", value, RangeText(need)));
  }

  const ReadContext& where_;
  std::vector<std::string>& problems_;
  std::vector<const SceneObject*>& templates_;
  std::string prefix_;
};

void CheckObject(const SceneObject& object, const std::string& file, std::vector<std::string>& problems,
                 std::vector<const SceneObject*>& templates) {
  ReadContext where;
  where.file = file;
  where.objectPath = object.Path();
  // One context serves the whole object. The owner must be set before Reflect, because the checker
  // reads the context by reference when it reports a problem.
  auto check = [&](Component& component) {
    where.owner = component.GetType().Name();
    NeedChecker checker(where, problems, templates);
    component.Reflect(checker);
  };
  check(*object.transform());
  for (const auto& component : object.components()) check(*component);
  for (const auto& child : object.children()) CheckObject(*child, file, problems, templates);
}

}  // namespace

std::vector<std::string> CheckNeeds(const std::vector<const SceneObject*>& roots, const std::string& file) {
  std::vector<std::string> problems;
  std::vector<const SceneObject*> templates;
  for (const SceneObject* root : roots) CheckObject(*root, file, problems, templates);
  // Each template once, however many objects refer to it (and whatever it refers to in turn).
  std::set<const SceneObject*> checked(roots.begin(), roots.end());
  while (!templates.empty()) {
    const SceneObject* next = templates.back();
    templates.pop_back();
    if (!checked.insert(next).second) continue;
    CheckObject(*next, Resources::TemplateFile(Resources::TemplatePath(next)), problems, templates);
  }
  return problems;
}

// The raw pointers serve only this call; ownership stays with `roots`. An empty text means no
// problem was found.
std::string CheckContent(const std::vector<std::unique_ptr<SceneObject>>& roots, const std::string& file) {
  std::vector<const SceneObject*> plain;
  plain.reserve(roots.size());
  for (const auto& root : roots) plain.push_back(root.get());
  std::string text;
  for (const std::string& problem : CheckNeeds(plain, file)) text += (text.empty() ? "" : "\n") + problem;
  return text;
}

}  // namespace engine
