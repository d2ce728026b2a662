/*
 * Moves reflected field values between JSON and memory, and from one object to another. Collector
 * turns a component, asset or record into a flat list of entries with name, address and type;
 * ReadFields and WriteFields match such lists with JSON objects, and the copy functions pair
 * fields by position. ReadValue, WriteValue and CopyValue each switch on the field's kind and
 * recurse through lists and records. Refused input ends in ReadContext::Fail, which throws, so
 * callers get no partial success to test for.
 */
#include "engine/content/FieldCodec.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

#include "engine/content/Resources.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/Component.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Copies into each field as it is listed, from the entry in the same place of a list
// collected from another object of the same type.
class CopyingVisitor final : public ReflectVisitor {
 public:
  CopyingVisitor(const std::vector<FieldEntry>& from, const RemapTable& remap) : from_(from), remap_(remap) {}

 protected:
  // Counts on even past the end of the source list, where fields are left untouched.
  void OnField(const char*, void* field, const FieldType& type) override {
    if (next_ < from_.size()) CopyValue(field, from_[next_].address, type, remap_);
    ++next_;
  }

 private:
  const std::vector<FieldEntry>& from_;
  const RemapTable& remap_;
  std::size_t next_ = 0;
};

class Collector final : public ReflectVisitor {
 public:
  explicit Collector(std::vector<FieldEntry>& out) : out_(out) {}

 protected:
  // The entry refers to the field in place and to its FieldType, with no copy of the value, so a
  // list can be used only while the object it came from stays where it is.
  void OnField(const char* name, void* field, const FieldType& type) override {
    out_.push_back({name, field, &type});
  }

 private:
  std::vector<FieldEntry>& out_;
};

const char* JsonTypeName(const json& j) { return j.type_name(); }

// For error texts: anything over 60 bytes is cut to 57 plus three dots, so a large array cannot
// flood the message.
std::string Describe(const json& j) {
  std::string s = j.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// Reads a double first, so the range can be judged before narrowing: 1e39 is refused, as the
// largest float is about 3.4e38. The test is a negated <= so that NaN, for which the comparison is
// false, fails as well.
float ReadNumber(const json& j, const ReadContext& ctx, const std::string& field) {
  if (!j.is_number()) ctx.Fail(field, fmt::format("expected a number, got {} {}", JsonTypeName(j), Describe(j)));
  const double value = j.get<double>();
  // Converting a double beyond the float range is undefined, not infinity.
  if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
    ctx.Fail(field, fmt::format("{} is out of range for a 32-bit float", Describe(j)));
  return static_cast<float>(value);
}

template <class Int>
Int ReadInteger(const json& j, const ReadContext& ctx, const std::string& field) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // The library keeps non-negative literals as unsigned. They are compared as uint64_t, since a
    // value above the int64_t maximum would not survive being read as signed. For int32_t,
    // 3000000000 is over 2147483647 and is refused.
    if (j.is_number_unsigned()) {
      auto v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) ctx.Fail(field, "integer out of range");
      return static_cast<Int>(v);
    }
    auto v = j.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<Int>::max()))
      ctx.Fail(field, "integer out of range");
    return static_cast<Int>(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 is taken as 3, while 3.5 goes on to the failure below. The limit of 9.0e15 lies under
    // 2^53, up to which a double holds every whole number exactly; larger floats are refused even
    // for int64_t.
    if (std::floor(d) == d && std::fabs(d) < 9.0e15) {
      if (d < static_cast<double>(std::numeric_limits<Int>::min()) || d > static_cast<double>(std::numeric_limits<Int>::max()))
        ctx.Fail(field, "integer out of range");
      return static_cast<Int>(d);
    }
  }
  ctx.Fail(field, fmt::format("expected an integer, got {} {}", JsonTypeName(j), Describe(j)));
}

// Writes n floats in a row starting at `out`. ReadValue passes the address of a vector's x, so
// this relies on the members lying next to each other in the order x, y, z, w.
void ReadFloats(const json& j, float* out, std::size_t n, const ReadContext& ctx, const std::string& field) {
  if (!j.is_array() || j.size() != n)
    ctx.Fail(field, fmt::format("expected an array of {} numbers, got {}", n, Describe(j)));
  for (std::size_t i = 0; i < n; ++i) out[i] = ReadNumber(j[i], ctx, field);
}

// Takes hex text with an optional '#', or three or four numbers; missing alpha means 1. Numbers
// are not clamped, so [2, 0, 0] keeps its red of 2.
Color ReadColor(const json& j, const ReadContext& ctx, const std::string& field) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    // The digit check runs before std::stoi, which would throw on 'zz' and accept a sign.
    // '#FF8000' gives r = 255/255 = 1, g = 128/255, about 0.502, b = 0 and a = 1.
    if ((s.size() == 6 || s.size() == 8) && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
      auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
      return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
    }
    ctx.Fail(field, fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got {}", Describe(j)));
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    ctx.Fail(field, fmt::format("expected a colour [r, g, b] or [r, g, b, a], got {}", Describe(j)));
  Color c;
  c.r = ReadNumber(j[0], ctx, field);
  c.g = ReadNumber(j[1], ctx, field);
  c.b = ReadNumber(j[2], ctx, field);
  c.a = j.size() == 4 ? ReadNumber(j[3], ctx, field) : 1.0f;
  return c;
}

// The array's length tells the two forms apart. The four-number form, which WriteValue produces,
// is normalised, so rounded values need not have a length of exactly 1.
Quat ReadQuat(const json& j, const ReadContext& ctx, const std::string& field) {
  if (j.is_array() && j.size() == 3) {
    float e[3];
    ReadFloats(j, e, 3, ctx, field);
    return Quat::Euler(e[0], e[1], e[2]);
  }
  if (j.is_array() && j.size() == 4) {
    float q[4];
    ReadFloats(j, q, 4, ctx, field);
    return Quat{q[0], q[1], q[2], q[3]}.Normalized();
  }
  ctx.Fail(field, fmt::format("expected euler angles [x, y, z] or a quaternion [x, y, z, w], got {}", Describe(j)));
}

// null clears the reference. With both 'ref' and 'template' given, the id decides. A context
// without the matching resolver fails just like an unknown id. Finding the object is not enough:
// ops.set must also accept it as holding the field's type.
void ReadReference(const json& j, void* address, const ObjectRefOps& ops, const ReadContext& ctx,
                   const std::string& field) {
  Object* target = nullptr;
  if (j.is_null()) {
    target = nullptr;
  } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
    std::string id = j["ref"].get<std::string>();
    target = ctx.resolveId ? ctx.resolveId(id) : nullptr;
    if (!target) ctx.Fail(field, fmt::format("reference to unknown id '{}'", id));
  } else if (j.is_object() && j.contains("template") && j["template"].is_string()) {
    std::string path = j["template"].get<std::string>();
    target = ctx.resolveTemplate ? ctx.resolveTemplate(path) : nullptr;
    if (!target) ctx.Fail(field, fmt::format("template '{}' could not be loaded", path));
  } else {
    ctx.Fail(field, fmt::format("expected null, {{\"ref\": id}} or {{\"template\": path}}, got {}", Describe(j)));
  }
  if (!ops.set(address, target))
    ctx.Fail(field, fmt::format("the referenced object holds no {}", ops.target()->Name()));
}

// null clears the field without loading anything. Otherwise the field's own asset type is asked
// for, and both a failed load and a refused set end in an error.
void ReadAsset(const json& j, void* address, const AssetRefOps& ops, const ReadContext& ctx,
               const std::string& field) {
  if (j.is_null()) {
    ops.set(address, nullptr);
    return;
  }
  if (!j.is_string()) ctx.Fail(field, fmt::format("expected an asset path, got {}", Describe(j)));
  std::string path = j.get<std::string>();
  std::shared_ptr<Asset> asset = Resources::LoadAsset(path, *ops.target());
  if (!asset) ctx.Fail(field, fmt::format("{} '{}' could not be loaded", ops.target()->Name(), path));
  if (!ops.set(address, asset)) ctx.Fail(field, fmt::format("'{}' is not a {}", path, ops.target()->Name()));
}

}  // namespace

std::string ReadContext::Where(const std::string& field) const {
  std::string where = file.empty() ? std::string("<content>") : file;
  if (!objectPath.empty()) where += fmt::format(": object '{}'", objectPath);
  if (!owner.empty()) where += fmt::format(": {}", owner);
  if (!field.empty()) where += fmt::format(": field '{}'", field);
  return where;
}

// Throws in every case. The readers rely on that: code after a failed check runs only with input
// that passed it.
void ReadContext::Fail(const std::string& field, const std::string& what) const {
  throw ContentError(Where(field) + ": " + what);
}

// Appends to `out` without clearing it first. The order is that of the type's Reflect, which the
// copy functions need to pair fields.
void CollectFields(Component& component, std::vector<FieldEntry>& out) {
  Collector c(out);
  component.Reflect(c);
}

void CollectFields(Asset& asset, std::vector<FieldEntry>& out) {
  Collector c(out);
  asset.Reflect(c);
}

void CollectRecordFields(void* record, const StructOps& ops, std::vector<FieldEntry>& out) {
  Collector c(out);
  ops.reflect(record, c);
}

// Writes straight into the field at `address`; when an entry fails, those read before it keep
// their new values. `field` grows with each level, as in 'levels[0].reward', and serves messages
// only.
void ReadValue(const json& j, void* address, const FieldType& type, const ReadContext& ctx,
               const std::string& field) {
  switch (type.kind) {
    case FieldKind::Bool:
      // The numbers 0 and 1 also count as booleans; 2 and 1.0 do not.
      if (j.is_boolean())
        *static_cast<bool*>(address) = j.get<bool>();
      else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1))
        *static_cast<bool*>(address) = j.get<int64_t>() == 1;
      else
        ctx.Fail(field, fmt::format("expected true or false, got {}", Describe(j)));
      return;
    case FieldKind::Int32: *static_cast<int32_t*>(address) = ReadInteger<int32_t>(j, ctx, field); return;
    case FieldKind::Int64: *static_cast<int64_t*>(address) = ReadInteger<int64_t>(j, ctx, field); return;
    case FieldKind::Float: *static_cast<float*>(address) = ReadNumber(j, ctx, field); return;
    case FieldKind::Double:
      if (!j.is_number()) ctx.Fail(field, fmt::format("expected a number, got {}", Describe(j)));
      *static_cast<double*>(address) = j.get<double>();
      return;
    case FieldKind::String:
      if (!j.is_string()) ctx.Fail(field, fmt::format("expected a text, got {}", Describe(j)));
      *static_cast<std::string*>(address) = j.get<std::string>();
      return;
    case FieldKind::Vec2: ReadFloats(j, &static_cast<Vec2*>(address)->x, 2, ctx, field); return;
    case FieldKind::Vec3: ReadFloats(j, &static_cast<Vec3*>(address)->x, 3, ctx, field); return;
    case FieldKind::Vec4: ReadFloats(j, &static_cast<Vec4*>(address)->x, 4, ctx, field); return;
    case FieldKind::Quat: *static_cast<Quat*>(address) = ReadQuat(j, ctx, field); return;
    case FieldKind::Color: *static_cast<Color*>(address) = ReadColor(j, ctx, field); return;
    // Enums are given by number; a name fails as not being an integer.
    case FieldKind::Enum: type.enumOps->set(address, ReadInteger<int64_t>(j, ctx, field)); return;
    case FieldKind::ObjectRef: ReadReference(j, address, *type.refOps, ctx, field); return;
    case FieldKind::AssetRef: ReadAsset(j, address, *type.assetOps, ctx, field); return;
    case FieldKind::List: {
      if (!j.is_array()) ctx.Fail(field, fmt::format("expected a list, got {}", Describe(j)));
      const ListOps& ops = *type.listOps;
      ops.resize(address, j.size());
      const FieldType& element = ops.element();
      for (std::size_t i = 0; i < j.size(); ++i)
        ReadValue(j[i], ops.at(address, i), element, ctx, fmt::format("{}[{}]", field, i));
      return;
    }
    case FieldKind::Struct: {
      if (!j.is_object()) ctx.Fail(field, fmt::format("expected an object, got {}", Describe(j)));
      std::vector<FieldEntry> entries;
      CollectRecordFields(address, *type.structOps, entries);
      // Only fields named in the JSON are written; the record's others keep their values. An
      // unknown name is an error, so a misspelt field does not pass silently.
      for (auto it = j.begin(); it != j.end(); ++it) {
        FieldEntry* match = nullptr;
        for (auto& e : entries)
          if (it.key() == e.name) match = &e;
        if (!match) ctx.Fail(field, fmt::format("unknown field '{}'", it.key()));
        ReadValue(it.value(), match->address, *match->type, ctx, field + "." + it.key());
      }
      return;
    }
  }
}

void ReadFields(const json& fields, std::vector<FieldEntry>& entries, const ReadContext& ctx) {
  if (!fields.is_object()) ctx.Fail("", "\"fields\" must be an object");
  // The library's default object type iterates in sorted key order, so fields are read
  // alphabetically, not in the order of the file. Fields not named here stay as they are.
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    FieldEntry* match = nullptr;
    for (auto& e : entries)
      if (it.key() == e.name) {
        match = &e;
        break;
      }
    if (!match) ctx.Fail(it.key(), "unknown field");
    ReadValue(it.value(), match->address, *match->type, ctx, it.key());
  }
}

// Uses one fixed form per kind: colours and rotations come out as four numbers, not as hex text or
// euler angles.
json WriteValue(const void* address, const FieldType& type, const WriteContext& ctx) {
  switch (type.kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(address);
    case FieldKind::Int32: return *static_cast<const int32_t*>(address);
    case FieldKind::Int64: return *static_cast<const int64_t*>(address);
    case FieldKind::Float: return *static_cast<const float*>(address);
    case FieldKind::Double: return *static_cast<const double*>(address);
    case FieldKind::String: return *static_cast<const std::string*>(address);
    case FieldKind::Vec2: {
      auto v = *static_cast<const Vec2*>(address);
      return json::array({v.x, v.y});
    }
    case FieldKind::Vec3: {
      auto v = *static_cast<const Vec3*>(address);
      return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Vec4: {
      auto v = *static_cast<const Vec4*>(address);
      return json::array({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quat: {
      auto q = *static_cast<const Quat*>(address);
      return json::array({q.x, q.y, q.z, q.w});
    }
    case FieldKind::Color: {
      auto c = *static_cast<const Color*>(address);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case FieldKind::Enum: return type.enumOps->get(address);
    case FieldKind::ObjectRef: {
      Object* target = type.refOps->get(address);
      if (!target) return nullptr;
      // A target without an id, or a context without idOf, gives null like an unset reference, and
      // reading that back clears the field.
      std::string id = ctx.idOf ? ctx.idOf(target) : std::string();
      if (id.empty()) return nullptr;
      return json{{"ref", id}};
    }
    case FieldKind::AssetRef: {
      auto asset = type.assetOps->get(address);
      // An asset without a path has nothing a file could name it by, so it is written as null.
      if (!asset || asset->path().empty()) return nullptr;
      return asset->path();
    }
    case FieldKind::List: {
      const ListOps& ops = *type.listOps;
      json out = json::array();
      std::size_t n = ops.size(address);
      for (std::size_t i = 0; i < n; ++i)
        out.push_back(WriteValue(ops.at(const_cast<void*>(address), i), ops.element(), ctx));
      return out;
    }
    case FieldKind::Struct: {
      std::vector<FieldEntry> entries;
      CollectRecordFields(const_cast<void*>(address), *type.structOps, entries);
      return WriteFields(entries, ctx);
    }
  }
  return nullptr;
}

json WriteFields(const std::vector<FieldEntry>& entries, const WriteContext& ctx) {
  json out = json::object();
  for (const auto& e : entries) out[e.name] = WriteValue(e.address, *e.type, ctx);
  return out;
}

// Copies by value, except for references: an object reference may be remapped, and an asset
// reference goes on sharing the same asset. `type` must fit both addresses.
void CopyValue(void* to, const void* from, const FieldType& type, const RemapTable& remap) {
  switch (type.kind) {
    case FieldKind::Bool: *static_cast<bool*>(to) = *static_cast<const bool*>(from); return;
    case FieldKind::Int32: *static_cast<int32_t*>(to) = *static_cast<const int32_t*>(from); return;
    case FieldKind::Int64: *static_cast<int64_t*>(to) = *static_cast<const int64_t*>(from); return;
    case FieldKind::Float: *static_cast<float*>(to) = *static_cast<const float*>(from); return;
    case FieldKind::Double: *static_cast<double*>(to) = *static_cast<const double*>(from); return;
    case FieldKind::String: *static_cast<std::string*>(to) = *static_cast<const std::string*>(from); return;
    case FieldKind::Vec2: *static_cast<Vec2*>(to) = *static_cast<const Vec2*>(from); return;
    case FieldKind::Vec3: *static_cast<Vec3*>(to) = *static_cast<const Vec3*>(from); return;
    case FieldKind::Vec4: *static_cast<Vec4*>(to) = *static_cast<const Vec4*>(from); return;
    case FieldKind::Quat: *static_cast<Quat*>(to) = *static_cast<const Quat*>(from); return;
    case FieldKind::Color: *static_cast<Color*>(to) = *static_cast<const Color*>(from); return;
    case FieldKind::Enum: type.enumOps->set(to, type.enumOps->get(from)); return;
    case FieldKind::ObjectRef: {
      Object* target = type.refOps->get(from);
      // `target` is handed over for the table to replace. If it is not replaced, the copy points
      // at the same object as the source.
      if (target) remap.Find(target->Handle(), &target);
      type.refOps->set(to, target);
      return;
    }
    case FieldKind::AssetRef: type.assetOps->set(to, type.assetOps->get(from)); return;
    case FieldKind::List: {
      const ListOps& ops = *type.listOps;
      std::size_t n = ops.size(from);
      ops.resize(to, n);
      for (std::size_t i = 0; i < n; ++i)
        CopyValue(ops.at(to, i), ops.at(const_cast<void*>(from), i), ops.element(), remap);
      return;
    }
    case FieldKind::Struct: {
      // One list per level of records inside records, kept from copy to copy (a deque,
      // so the outer levels' lists stay where they are when a deeper one is added).
      static std::deque<std::vector<FieldEntry>> levels;
      // The level now being copied. A record holding a list of records uses levels[0] for itself
      // and levels[1] for its entries in turn, so inner copies do not overwrite the list the outer
      // one is still walking. These statics are shared by all calls, so records must not be copied
      // on two threads at once.
      static std::size_t depth = 0;
      if (depth == levels.size()) levels.emplace_back();
      std::vector<FieldEntry>& fields = levels[depth];
      fields.clear();
      CollectRecordFields(const_cast<void*>(from), *type.structOps, fields);
      // The destructor lowers the depth on every way out, an exception included; otherwise later
      // copies would start at too deep a level.
      struct Level {
        Level() { ++depth; }
        ~Level() { --depth; }
      } level;
      CopyingVisitor copier(fields, remap);
      type.structOps->reflect(to, copier);
      return;
    }
  }
}

// `from` can be collected once and used for several targets, as no list is built for the target.
// `to` must be of the type the list came from, since pairing goes by position, not by name.
void CopyFieldsInto(Component& to, const std::vector<FieldEntry>& from, const RemapTable& remap) {
  CopyingVisitor copier(from, remap);
  to.Reflect(copier);
}

void CopyFields(std::vector<FieldEntry>& to, const std::vector<FieldEntry>& from, const RemapTable& remap) {
  // Both sides come from the same type's Reflect, so they pair up by position.
  std::size_t n = std::min(to.size(), from.size());
  // The shorter list sets the count, so extra fields on either side are left alone.
  for (std::size_t i = 0; i < n; ++i) CopyValue(to[i].address, from[i].address, *to[i].type, remap);
}

}  // namespace engine
