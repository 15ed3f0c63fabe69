#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Schemas of the module "sproto.core", loaded from their binary form. docs/protocol.md describes the form. A schema
// never changes once loaded, so any thread may read it.
namespace quorlen::sproto {

// The numbers are those of the binary schema.
enum class Kind : uint8_t { Integer, Boolean, String, Double, Record };

struct Type;

struct Field {
  std::string name;
  int tag = -1;
  Kind kind = Kind::Record;
  bool array = false;
  bool binary = false;
  // 10 to the power of its places for an `integer(n)` decimal; 0 for a whole integer.
  int64_t factor = 0;
  const Type* type = nullptr;
  // Of a map: the field of `type` that keys it, and for a two-field map `*T()` the other.
  const Field* key = nullptr;
  const Field* value = nullptr;
  int keyTag = -1;
  bool map = false;
  // Keyed by an array field. The schema language writes such maps, and the schema loads, but no message can hold one.
  bool arrayKey = false;
};

struct Type {
  std::string name;
  std::vector<Field> fields;     // by rising tag
  const void* handle = nullptr;  // what scripts hold, once registered
};

struct Protocol {
  std::string name;
  int tag = -1;
  const Type* request = nullptr;
  const Type* response = nullptr;
  // A response without data: `response nil`.
  bool confirm = false;
};

struct Schema {
  // Null when `bytes` are not a binary schema.
  static std::unique_ptr<Schema> Load(std::string_view bytes);

  const Type* FindType(std::string_view name) const;
  const Protocol* FindProtocol(int64_t tag) const;
  const Protocol* FindProtocol(std::string_view name) const;
  // The listing that `dumpproto` prints.
  std::string Dump() const;

  std::vector<Type> types;
  std::vector<Protocol> protocols;  // by rising tag
  std::unordered_map<std::string_view, const Type*> typesByName;
  const void* handle = nullptr;  // what scripts hold, once registered
};

// The schemas that scripts hold, by the values that they see: the `handle` of a schema, or of one of its types. Each
// call takes a share, so that a schema deleted on one thread stays whole for a call that uses it on another. A value is
// no address, and none is given twice: once its schema is deleted it finds nothing, whatever is made later.
struct Handle {
  std::shared_ptr<const Schema> schema;
  const Type* type = nullptr;  // null for the schema itself
};
const void* Register(std::unique_ptr<Schema> schema);
// False for a value that is no live schema.
bool Unregister(const void* address);
// Of a live schema only.
std::optional<Handle> Find(const void* address);

// The process's slots of `saveproto`, shared by every VM. Each holds the handle of a schema, or null.
constexpr int kSlots = 16;
void Save(int slot, const void* address);
// Null for an empty slot, and for one whose schema has been deleted since.
const void* Saved(int slot);

}  // namespace quorlen::sproto
