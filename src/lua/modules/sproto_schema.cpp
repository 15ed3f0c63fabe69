/*
 * Reads a binary sproto schema into types, fields and protocols, and shares loaded schemas through
 * a process-wide registry. `Schema::Load` splits the bytes with `Parse`, `Chunks` and `Items`,
 * reads the types, links their keys, then reads and sorts the protocols; malformed input gives
 * null. The links are raw pointers into vectors, so those are sized before they are filled and
 * must not grow later. `Register` files a schema under its own address and those of its types,
 * `Find` hands out a handle that keeps it alive, and `Unregister` drops the registry's share.
 */
#include "lua/modules/sproto_schema.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "lua/modules/sproto_wire.h"

namespace quorlen::sproto {
namespace {

// The largest `integer(n)` whose factor fits in 64 bits.
constexpr int64_t kMaxPlaces = 18;
// A field uses tags 0 to 6 and a protocol tags 0 to 4. A slot beyond these makes the load fail.
constexpr int kFieldSlots = 7;
constexpr int kProtocolSlots = 5;

// One slot of a message in the binary schema, skips left out.
struct Slot {
  int64_t tag;
  bool data;
  int64_t value;  // inline
  std::string_view chunk;
};

struct Message {
  // In ascending order of tag, without duplicates, because `Parse` moves the tag on by at least
  // one for each word.
  std::vector<Slot> slots;
  int count = 0;  // of every slot, skips too
  bool skips = false;

  const Slot* At(int64_t tag) const {
    const auto found = std::ranges::find(slots, tag, &Slot::tag);
    return found == slots.end() ? nullptr : &*found;
  }
  // The inline value, or -1 when absent; nullopt for a slot with data.
  std::optional<int64_t> Number(int64_t tag) const {
    const Slot* slot = At(tag);
    // No inline value can be -1: its word is even and at least 2, so the value is at least 0.
    if (!slot) return -1;
    if (slot->data) return std::nullopt;
    return slot->value;
  }
};

// Walks the header words and the data behind them in step. With the words 0, 3, 6, the first is
// tag 0 with a data chunk, 3 passes over tags 1 and 2, and 6 is tag 3 with the inline value 2. The
// chunks are views into `bytes`, which must outlive the message.
std::optional<Message> Parse(std::string_view bytes) {
  if (bytes.size() < 2) return std::nullopt;
  Message message;
  message.count = U16(bytes.data());
  size_t at = 2 + 2 * static_cast<size_t>(message.count);
  if (bytes.size() < at) return std::nullopt;
  int64_t tag = -1;
  for (int i = 0; i < message.count; ++i) {
    const int value = U16(bytes.data() + 2 + 2 * i);
    ++tag;
    if (value & 1) {
      tag += value / 2;
      message.skips = true;
    } else if (value) {
      message.slots.push_back({tag, false, value / 2 - 1, {}});
    } else {
      // `at` never passes the end, so the subtraction cannot wrap. Comparing with what is left
      // also avoids adding a size that came from the input.
      if (bytes.size() - at < 4) return std::nullopt;
      const uint32_t size = U32(bytes.data() + at);
      at += 4;
      if (bytes.size() - at < size) return std::nullopt;
      message.slots.push_back({tag, true, 0, bytes.substr(at, size)});
      at += size;
    }
  }
  return message;
}

// The elements of an array chunk, which they fill exactly.
std::optional<std::vector<std::string_view>> Items(std::string_view chunk) {
  std::vector<std::string_view> items;
  while (!chunk.empty()) {
    // The length is tested before 4 is subtracted from it, since an unsigned difference would wrap
    // for a chunk of 1 to 3 bytes.
    if (chunk.size() < 4 || chunk.size() - 4 < U32(chunk.data())) return std::nullopt;
    items.push_back(chunk.substr(4, U32(chunk.data())));
    chunk.remove_prefix(4 + items.back().size());
  }
  return items;
}

// A message whose slots are all data, at tags 0 on; their chunks, by tag.
std::optional<std::vector<std::string_view>> Chunks(std::string_view bytes, int lowest, int highest) {
  const auto message = Parse(bytes);
  // The range applies to the count of slots, so an optional trailing chunk is simply missing from
  // the result and callers must look at its size.
  if (!message || message->skips || message->count < lowest || message->count > highest) return std::nullopt;
  std::vector<std::string_view> chunks;
  for (const Slot& slot : message->slots) {
    if (!slot.data || slot.tag != static_cast<int64_t>(chunks.size())) return std::nullopt;
    chunks.push_back(slot.chunk);
  }
  return chunks;
}

// For 2 places the factor is 100. `places` must not be negative, or the loop would not stop at
// zero; `ReadField` passes 0 to `kMaxPlaces`.
int64_t PowerOfTen(int64_t places) {
  int64_t factor = 1;
  while (places--) factor *= 10;
  return factor;
}

// Fills all of a field but its key and value pointers, which `FindKey` sets. `types` must already
// have its final size, though its entries may still be unread.
bool ReadField(std::string_view bytes, const std::vector<Type>& types, Field& field) {
  const auto message = Parse(bytes);
  if (!message || message->count > kFieldSlots) return false;
  for (const Slot& slot : message->slots) {
    // Tag 0, the name, must carry data, and the other slots must be inline.
    if (slot.data != (slot.tag == 0) || slot.tag >= kFieldSlots) return false;
  }
  const Slot* name = message->At(0);
  const auto builtIn = message->Number(1), extra = message->Number(2), tag = message->Number(3),
             array = message->Number(4), key = message->Number(5), map = message->Number(6);
  // An absent number is -1 and passes here, except for the field's own tag, which is required. An
  // empty optional means that the slot had data.
  if (!name || !builtIn || !extra || !tag || *tag < 0 || !array || !key || !map) return false;
  field.name = name->chunk;
  field.tag = static_cast<int>(*tag);
  field.array = *array > 0;
  // With a built-in kind, `extra` refines that kind; without one, it is the index of a record
  // type.
  if (*builtIn >= 0) {
    if (*builtIn > static_cast<int64_t>(Kind::Double)) return false;
    field.kind = static_cast<Kind>(*builtIn);
    if (field.kind == Kind::Integer && *extra >= 0) {
      if (*extra > kMaxPlaces) return false;
      // An `extra` of 0 still sets a factor, namely 1, so it differs from an integer that has no
      // `extra`.
      field.factor = PowerOfTen(*extra);
    } else if (field.kind == Kind::String) {
      if (*extra > 1) return false;
      field.binary = *extra == 1;
    } else if (*extra >= 0) {
      return false;
    }
  } else {
    if (*extra < 0 || *extra >= static_cast<int64_t>(types.size())) return false;
    field.kind = Kind::Record;
    // The index may be that of a later type or of the type being read, so records can refer to
    // themselves and to each other.
    field.type = &types[*extra];
  }
  // The key's field is found once every type is read.
  if (*key >= 0 && (field.kind != Kind::Record || !field.array)) return false;
  // A map needs a key. Tag 0 is a valid key, which is why absence is tested as below 0.
  if (*map > 0 && *key < 0) return false;
  field.keyTag = static_cast<int>(*key);
  field.map = *map > 0;
  return true;
}

bool IsKey(const Field* field) { return field && field->kind != Kind::Record && !field->array; }

// Turns the key's tag into a pointer to that field of the record type. The key must be a single
// built-in value. For a map the record must have exactly two fields, and the one that is not the
// key becomes the value: with the key at index 0, the value is at index 1.
bool FindKey(Field& field) {
  if (field.keyTag < 0) return true;
  const std::vector<Field>& fields = field.type->fields;
  const auto key = std::ranges::find(fields, field.keyTag, &Field::tag);
  field.key = key == fields.end() ? nullptr : &*key;
  if (!IsKey(field.key)) return false;
  if (!field.map) return true;
  if (fields.size() != 2) return false;
  field.value = &fields[field.key == &fields[0] ? 1 : 0];
  return true;
}

// Chunk 0 is the name and chunk 1 the fields; a type without the second has no fields.
bool ReadType(std::string_view bytes, const std::vector<Type>& types, Type& type) {
  const auto chunks = Chunks(bytes, 1, 2);
  if (!chunks) return false;
  type.name = (*chunks)[0];
  const auto fields = chunks->size() > 1 ? Items((*chunks)[1]) : std::vector<std::string_view>();
  if (!fields) return false;
  type.fields.resize(fields->size());
  for (size_t i = 0; i < fields->size(); ++i) {
    if (!ReadField((*fields)[i], types, type.fields[i])) return false;
    // Tags must rise strictly, which also rules out duplicates.
    if (i > 0 && type.fields[i].tag <= type.fields[i - 1].tag) return false;
  }
  return true;
}

bool ReadProtocol(std::string_view bytes, const std::vector<Type>& types, Protocol& protocol) {
  const auto message = Parse(bytes);
  if (!message || message->count > kProtocolSlots) return false;
  for (const Slot& slot : message->slots) {
    if (slot.data != (slot.tag == 0) || slot.tag >= kProtocolSlots) return false;
  }
  const Slot* name = message->At(0);
  const auto tag = message->Number(1), request = message->Number(2), response = message->Number(3),
             confirm = message->Number(4);
  if (!name || !tag || *tag < 0 || !request || !response || !confirm) return false;
  // Does not check the upper bound itself, so it may be called only after the range test below. An
  // absent type, -1, becomes null.
  const auto type = [&](int64_t index) { return index < 0 ? nullptr : &types[index]; };
  if (*request >= static_cast<int64_t>(types.size()) || *response >= static_cast<int64_t>(types.size())) return false;
  protocol = {std::string(name->chunk), static_cast<int>(*tag), type(*request), type(*response), *confirm > 0};
  return true;
}

struct Registry {
  std::shared_mutex mutex;
  std::unordered_map<const void*, Handle> handles;
};

Registry& TheRegistry() {
  // Never destroyed, so that code which runs during the exit of the process can still use it.
  static Registry& registry = *new Registry;
  return registry;
}

// Null until `Save` is called, as static storage starts at zero.
std::atomic<const void*> slots[kSlots];

}  // namespace

std::unique_ptr<Schema> Schema::Load(std::string_view bytes) {
  // The smallest that the schema language writes holds a type, but an empty group is a schema too.
  if (bytes.size() < 4) return nullptr;
  const auto group = Chunks(bytes, 0, 2);
  if (!group) return nullptr;
  const auto types = group->empty() ? std::vector<std::string_view>() : Items((*group)[0]);
  const auto protocols = group->size() < 2 ? std::vector<std::string_view>() : Items((*group)[1]);
  if (!types || !protocols) return nullptr;
  auto schema = std::make_unique<Schema>();
  // Sized before the first type is read, because fields keep pointers to its elements.
  schema->types.resize(types->size());
  for (size_t i = 0; i < types->size(); ++i) {
    if (!ReadType((*types)[i], schema->types, schema->types[i])) return nullptr;
  }
  // A second pass, because a key may lie in a type that comes after the field that names it.
  for (Type& type : schema->types) {
    for (Field& field : type.fields) {
      if (!FindKey(field)) return nullptr;
    }
    // If two types share a name, the first one stays in the map.
    schema->typesByName.emplace(type.name, &type);
  }
  schema->protocols.resize(protocols->size());
  for (size_t i = 0; i < protocols->size(); ++i) {
    if (!ReadProtocol((*protocols)[i], schema->types, schema->protocols[i])) return nullptr;
  }
  // `FindProtocol` by tag does a binary search and needs this order. After sorting, equal tags are
  // neighbours, so the next line finds them. The protocols may move here, as nothing points to
  // them yet.
  std::ranges::stable_sort(schema->protocols, {}, &Protocol::tag);
  if (std::ranges::adjacent_find(schema->protocols, {}, &Protocol::tag) != schema->protocols.end()) return nullptr;
  return schema;
}

const Type* Schema::FindType(std::string_view name) const {
  const auto found = typesByName.find(name);
  return found == typesByName.end() ? nullptr : found->second;
}

const Protocol* Schema::FindProtocol(int64_t tag) const {
  const auto found = std::ranges::lower_bound(protocols, tag, {}, &Protocol::tag);
  return found == protocols.end() || found->tag != tag ? nullptr : &*found;
}

// A linear search in order of tag, so of two protocols with one name the lower tag is found.
const Protocol* Schema::FindProtocol(std::string_view name) const {
  const auto found = std::ranges::find(protocols, name, &Protocol::name);
  return found == protocols.end() ? nullptr : &*found;
}

std::string Schema::Dump() const {
  std::string text = fmt::format("=== {} types ===\n", types.size());
  for (const Type& type : types) {
    text += type.name + "\n";
    for (const Field& field : type.fields) {
      // Indexed by `Kind`, so the order must follow that of the enum. Records are handled before
      // the lookup.
      static constexpr const char* kNames[] = {"integer", "boolean", "string", "double"};
      std::string kind = field.kind == Kind::Record ? field.type->name
                         : field.factor             ? fmt::format("decimal({})", field.factor)
                         : field.binary             ? "binary"
                                                    : kNames[static_cast<int>(field.kind)];
      text += fmt::format("\t{} ({}) {}{}", field.name, field.tag, field.array ? "*" : "", kind);
      if (field.key) text += fmt::format(" key[{}]", field.key->tag);
      if (field.value) text += fmt::format(" value[{}]", field.value->tag);
      text += "\n";
    }
  }
  text += fmt::format("=== {} protocol ===\n", protocols.size());
  for (const Protocol& protocol : protocols) {
    text += fmt::format("\t{} ({}) request:{}", protocol.name, protocol.tag,
                        protocol.request ? protocol.request->name : "(null)");
    if (protocol.response) {
      text += " response:" + protocol.response->name;
    } else if (protocol.confirm) {
      text += " response nil";
    }
    text += "\n";
  }
  return text;
}

// Takes ownership and returns the address that `Unregister` expects. `schema` must not be null,
// because its types are walked.
const void* Register(std::unique_ptr<Schema> schema) {
  const std::shared_ptr<const Schema> shared = std::move(schema);
  Registry& registry = TheRegistry();
  const std::unique_lock lock(registry.mutex);
  registry.handles[shared.get()] = {shared};
  for (const Type& type : shared->types) registry.handles[&type] = {shared, &type};
  return shared.get();
}

// Takes the schema's own address; that of one of its types is refused. Handles that `Find` gave
// out earlier keep the schema alive until they are gone.
bool Unregister(const void* address) {
  std::shared_ptr<const Schema> schema;  // freed after the lock
  Registry& registry = TheRegistry();
  const std::unique_lock lock(registry.mutex);
  const auto found = registry.handles.find(address);
  if (found == registry.handles.end() || found->second.type) return false;
  schema = std::move(found->second.schema);
  registry.handles.erase(found);
  for (const Type& type : schema->types) registry.handles.erase(&type);
  return true;
}

// The handle is copied under the lock, so it stays valid if another thread unregisters the schema
// straight afterwards.
std::optional<Handle> Find(const void* address) {
  Registry& registry = TheRegistry();
  const std::shared_lock lock(registry.mutex);
  const auto found = registry.handles.find(address);
  if (found == registry.handles.end()) return std::nullopt;
  return found->second;
}

// Keeps the bare address without a share in the schema, so a slot can outlast what it points to.
// `slot` must be from 0 to `kSlots` - 1.
void Save(int slot, const void* address) { slots[slot].store(address); }

const void* Saved(int slot) { return slots[slot].load(); }

}  // namespace quorlen::sproto
