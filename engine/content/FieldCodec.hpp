#pragma once
// Reads, writes and copies reflected fields. One reflection (the types' Reflect
// functions) drives all three, so loading, dumping and cloning cannot drift apart.
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/RemapTable.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

class Component;
class Asset;

// Bad content: the message names the file, the object path and the field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FieldEntry {
  const char* name;
  void* address;
  const FieldType* type;
};

// The fields of a component, an asset or a record, in Reflect order.
void CollectFields(Component& component, std::vector<FieldEntry>& out);
void CollectFields(Asset& asset, std::vector<FieldEntry>& out);
void CollectRecordFields(void* record, const StructOps& ops, std::vector<FieldEntry>& out);

// Where a value being read comes from, for error messages and reference lookup.
struct ReadContext {
  std::string file;
  std::string objectPath;
  std::string owner;  // component or asset type
  // Resolves {"ref": "<id>"}; null when the id is unknown.
  std::function<Object*(const std::string& id)> resolveId;
  // Resolves {"template": "<path>"} to a template object; null when missing.
  std::function<Object*(const std::string& path)> resolveTemplate;

  // "<file>: object '<path>': <owner>: field '<field>'", leaving out the parts not known.
  std::string Where(const std::string& field) const;
  [[noreturn]] void Fail(const std::string& field, const std::string& what) const;
};

// Reads every member of `fields` (a JSON object) into the matching entries.
// Unknown member names, wrong value types and dangling references are errors.
void ReadFields(const nlohmann::json& fields, std::vector<FieldEntry>& entries, const ReadContext& ctx);
void ReadValue(const nlohmann::json& value, void* address, const FieldType& type, const ReadContext& ctx,
               const std::string& fieldName);

// Writing: references become {"ref": id} through `idOf` (empty id: null).
struct WriteContext {
  std::function<std::string(Object*)> idOf;
};
nlohmann::json WriteFields(const std::vector<FieldEntry>& entries, const WriteContext& ctx);
nlohmann::json WriteValue(const void* address, const FieldType& type, const WriteContext& ctx);

// Copying: references to objects inside the copied tree are redirected through `remap`.
void CopyValue(void* to, const void* from, const FieldType& type, const RemapTable& remap);
void CopyFields(std::vector<FieldEntry>& to, const std::vector<FieldEntry>& from, const RemapTable& remap);
// The same in one pass over `to`'s own reflection: each field it lists is copied from the
// entry in the same place of `from` (collected from an object of the same type).
void CopyFieldsInto(Component& to, const std::vector<FieldEntry>& from, const RemapTable& remap);

}  // namespace engine
