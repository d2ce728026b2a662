/*
 * Turns a dotted field name into the address and type of one reflected field, then reads a JSON
 * value into it. Each step is looked up in the current list of fields; a record's own fields
 * replace that list before the next step, and an index moves on to a list element. Nothing is
 * written until the whole path has resolved.
 */
#include "engine/content/FieldSetter.hpp"

#include <fmt/format.h>

#include <charconv>
#include <string>

namespace engine {

namespace {

// One step of a field name: "cost" or "levelData[3]".
struct Step {
  std::string_view name;
  bool indexed = false;
  std::size_t index = 0;
};

// Accepts one index at most. For "levelData[3]", open is 9 and digits is "3"; "a[]", "a[-1]" and
// "a[1][2]" return false because from_chars must consume a non-empty run of digits.
bool ParseStep(std::string_view text, Step& out) {
  out = Step{};
  const std::size_t open = text.find('[');
  out.name = text.substr(0, open);
  if (out.name.empty()) return false;
  if (open == std::string_view::npos) return true;
  if (text.back() != ']') return false;
  std::string_view digits = text.substr(open + 1, text.size() - open - 2);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out.index);
  out.indexed = true;
  return ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

}  // namespace

FieldEntry FindField(std::vector<FieldEntry> fields, std::string_view fieldPath, const ReadContext& ctx) {
  std::string reached;
  FieldEntry entry{nullptr, nullptr, nullptr};
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = fieldPath.find('.', start);
    const std::string_view text = fieldPath.substr(start, dot == std::string_view::npos ? dot : dot - start);
    Step step;
    if (!ParseStep(text, step)) ctx.Fail(std::string(fieldPath), fmt::format("'{}' is not a field name", text));
    // Null only in the first round, which searches the caller's fields.
    if (entry.type) {
      if (entry.type->kind != FieldKind::Struct) ctx.Fail(reached, fmt::format("is not a record, it has no field '{}'", step.name));
      fields.clear();
      CollectRecordFields(entry.address, *entry.type->structOps, fields);
    }
    const FieldEntry* match = nullptr;
    for (const FieldEntry& e : fields)
      if (step.name == e.name) match = &e;
    reached += (reached.empty() ? "" : ".") + std::string(step.name);
    if (!match) ctx.Fail(reached, "unknown field");
    // Copied, because the next round clears `fields`, which match points into.
    entry = *match;
    if (step.indexed) {
      if (entry.type->kind != FieldKind::List) ctx.Fail(reached, "is not a list");
      const ListOps& list = *entry.type->listOps;
      const std::size_t size = list.size(entry.address);
      if (step.index >= size) ctx.Fail(reached, fmt::format("has {} entries, there is no [{}]", size, step.index));
      entry.address = list.at(entry.address, step.index);
      entry.type = &list.element();
      reached += fmt::format("[{}]", step.index);
    }
    // A name ending in a list without an index returns the whole list.
    if (dot == std::string_view::npos) return entry;
    // After a trailing dot the next step is empty, and ParseStep rejects it.
    start = dot + 1;
  }
}

void SetField(Component& component, std::string_view fieldPath, const nlohmann::json& value, const ReadContext& ctx) {
  std::vector<FieldEntry> fields;
  CollectFields(component, fields);
  FieldEntry entry = FindField(std::move(fields), fieldPath, ctx);
  ReadValue(value, entry.address, *entry.type, ctx, std::string(fieldPath));
}

void SetField(Asset& asset, std::string_view fieldPath, const nlohmann::json& value, const ReadContext& ctx) {
  std::vector<FieldEntry> fields;
  CollectFields(asset, fields);
  FieldEntry entry = FindField(std::move(fields), fieldPath, ctx);
  ReadValue(value, entry.address, *entry.type, ctx, std::string(fieldPath));
}

}  // namespace engine
