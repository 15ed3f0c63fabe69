/*
 * Turns a binary schema into linked types and protocols, and gives scripts opaque values that
 * stand for them. Schema::Load sizes the list of types before it reads any, so that fields can
 * point at types further on, then resolves the keys of maps, then reads the protocols; one
 * malformed part makes it give null. Register puts a loaded schema into a registry that the whole
 * process shares under one lock. Find gives out a share that outlasts a later Unregister, and
 * Saved checks the stored value there at each read.
 */
#include "lua/modules/sproto/sproto_schema.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "lua/modules/sproto/sproto_wire.h"

namespace quorlen::sproto {
namespace {

using little_endian::Read;

// The largest `integer(n)` whose factor fits in 64 bits.
constexpr int64_t kMaxPlaces = 18;
constexpr int kFieldSlots = 7;
constexpr int kProtocolSlots = 5;

// One slot of a message in the binary schema, skips left out.
struct Slot {
  int64_t tag;
  bool data;
  int64_t value;  // inline
  std::string_view chunk;
};

// The chunks are views into the bytes given to Parse, so those bytes have to outlive the message.
struct Message {
  std::vector<Slot> slots;
  int count = 0;  // of every slot, skips too
  bool skips = false;
};

std::optional<Message> Parse(std::string_view bytes) {
  Message message;
  const size_t used = ReadSlots(bytes, [&](int64_t tag, int value, std::string_view chunk) {
    message.slots.push_back({tag, value < 0, value < 0 ? 0 : value, chunk});
  });
  if (!used) return std::nullopt;
  message.count = Read<uint16_t>(bytes.data());
  message.skips = message.slots.size() != static_cast<size_t>(message.count);
  return message;
}

// The elements of an array chunk, which they fill exactly.
std::optional<std::vector<std::string_view>> Items(std::string_view chunk) {
  std::vector<std::string_view> items;
  if (!ReadItems(chunk, [&](std::string_view item) { items.push_back(item); })) return std::nullopt;
  return items;
}

// A message whose slots are all data, at tags 0 on; their chunks, by tag.
std::optional<std::vector<std::string_view>> Chunks(std::string_view bytes, int lowest, int highest) {
  const auto message = Parse(bytes);
  if (!message || message->skips || message->count < lowest || message->count > highest) return std::nullopt;
  std::vector<std::string_view> chunks;
  for (const Slot& slot : message->slots) {
    if (!slot.data || slot.tag != static_cast<int64_t>(chunks.size())) return std::nullopt;
    chunks.push_back(slot.chunk);
  }
  return chunks;
}

// A record of a field or a protocol: its name at tag 0, and inline numbers at the tags from 1 to `tags` - 1.
struct Named {
  std::string_view name;
  std::vector<int64_t> numbers;  // by tag; -1 where absent
};

std::optional<Named> ParseNamed(std::string_view bytes, int tags) {
  const auto message = Parse(bytes);
  if (!message || message->count > tags) return std::nullopt;
  Named named{{}, std::vector<int64_t>(tags, -1)};
  bool hasName = false;
  for (const Slot& slot : message->slots) {
    // A skip can carry the tag past the count of slots, so the tag is checked too before it
    // indexes `numbers`. Only the name may be a slot of data.
    if (slot.data != (slot.tag == 0) || slot.tag >= tags) return std::nullopt;
    if (slot.data) {
      named.name = slot.chunk;
      hasName = true;
    } else {
      named.numbers[slot.tag] = slot.value;
    }
  }
  if (!hasName) return std::nullopt;
  return named;
}

// `places` is 0 to kMaxPlaces: 2 gives 100, and 0 gives 1, which still marks a decimal, since a
// whole integer keeps the factor 0.
int64_t PowerOfTen(int64_t places) {
  int64_t factor = 1;
  while (places--) factor *= 10;
  return factor;
}

// The numbers at tags 1 to 6 are the built-in kind, its extra number or else the index of a type,
// the field's own tag, and the array, key and map marks. Stored slots of 0, 1, 2, 6 give a field
// of the type at index 0: the 0 is the name, the 1 skips the built-in kind, 2 / 2 - 1 = 0 is the
// index and 6 / 2 - 1 = 2 the tag.
bool ReadField(std::string_view bytes, const std::vector<Type>& types, Field& field) {
  const auto record = ParseNamed(bytes, kFieldSlots);
  if (!record) return false;
  const std::vector<int64_t>& n = record->numbers;
  const int64_t builtIn = n[1], extra = n[2], tag = n[3], array = n[4], key = n[5], map = n[6];
  if (tag < 0) return false;
  field.name = record->name;
  field.tag = static_cast<int>(tag);
  field.array = array > 0;
  if (builtIn >= 0) {
    if (builtIn > static_cast<int64_t>(Kind::Double)) return false;
    field.kind = static_cast<Kind>(builtIn);
    if (field.kind == Kind::Integer && extra >= 0) {
      if (extra > kMaxPlaces) return false;
      field.factor = PowerOfTen(extra);
    } else if (field.kind == Kind::String) {
      if (extra > 1) return false;
      field.binary = extra == 1;
    } else if (extra >= 0) {
      return false;
    }
  } else {
    if (extra < 0 || extra >= static_cast<int64_t>(types.size())) return false;
    field.kind = Kind::Record;
    // Load has already sized `types`, so this address holds even for a type not read yet, or for
    // the one being read.
    field.type = &types[extra];
  }
  // The key's field is found once every type is read.
  if (key >= 0 && (field.kind != Kind::Record || !field.array)) return false;
  if (map > 0 && key < 0) return false;
  field.keyTag = static_cast<int>(key);
  field.map = map > 0;
  return true;
}

// Resolves the key's tag to a field of the element type, so it has to run after the fields of that
// type are in place and no longer move. A field without a key passes.
bool FindKey(Field& field) {
  if (field.keyTag < 0) return true;
  const std::vector<Field>& fields = field.type->fields;
  const auto key = std::ranges::find(fields, field.keyTag, &Field::tag);
  if (key == fields.end() || key->kind == Kind::Record) return false;
  field.key = &*key;
  field.arrayKey = key->array;
  if (!field.map) return true;
  // This form pairs one key with one value, so the element type needs exactly two fields; the one
  // that is not the key becomes the value.
  if (fields.size() != 2) return false;
  field.value = &fields[field.key == &fields[0] ? 1 : 0];
  return true;
}

bool ReadType(std::string_view bytes, const std::vector<Type>& types, Type& type) {
  const auto chunks = Chunks(bytes, 1, 2);
  if (!chunks) return false;
  type.name = (*chunks)[0];
  const auto fields = chunks->size() > 1 ? Items((*chunks)[1]) : std::vector<std::string_view>();
  if (!fields) return false;
  type.fields.resize(fields->size());
  for (size_t i = 0; i < fields->size(); ++i) {
    if (!ReadField((*fields)[i], types, type.fields[i])) return false;
    // Strictly rising, so a repeated tag fails as well.
    if (i > 0 && type.fields[i].tag <= type.fields[i - 1].tag) return false;
  }
  return true;
}

bool ReadProtocol(std::string_view bytes, const std::vector<Type>& types, Protocol& protocol) {
  const auto record = ParseNamed(bytes, kProtocolSlots);
  if (!record) return false;
  const std::vector<int64_t>& n = record->numbers;
  const int64_t tag = n[1], request = n[2], response = n[3], confirm = n[4];
  const int64_t count = static_cast<int64_t>(types.size());
  if (tag < 0 || request >= count || response >= count) return false;
  const auto type = [&](int64_t index) { return index < 0 ? nullptr : &types[index]; };
  protocol = {std::string(record->name), static_cast<int>(tag), type(request), type(response), confirm > 0};
  return true;
}

// The values that scripts hold. Each names a place in a table, and the generation of that place when the value was
// given: a place is taken again once its schema is deleted, one generation on, so a value of the deleted schema names
// an older generation and finds nothing. A place that has had every generation is never taken again, so no value is
// given twice. The top bit is set, which no address of the process has.
class Places {
 public:
  static_assert(sizeof(void*) == 8, "a handle holds a place and a generation");

  // Needs the exclusive lock: it may grow `_entries`, which moves the entries that Find points
  // into. A reused place keeps the generation that Give left in it.
  const void* Take(Handle handle) {
    uint32_t place = 0;
    if (_free.empty()) {
      place = static_cast<uint32_t>(_entries.size());
      _entries.emplace_back();
    } else {
      place = _free.back();
      _free.pop_back();
    }
    Entry& entry = _entries[place];
    entry.handle = std::move(handle);
    return Value(place, entry.generation);
  }

  // The live handle of `value`, or null.
  const Handle* Find(const void* value) const {
    const uint64_t bits = reinterpret_cast<uintptr_t>(value);
    // A value without the top bit comes out with a generation of kTag or more, which no entry
    // reaches.
    const uint64_t place = bits & 0xffffffff, generation = (bits >> 32) ^ kTag;
    if (place >= _entries.size() || generation != _entries[place].generation) return nullptr;
    const Entry& entry = _entries[place];
    // A place given up and not taken again has its next generation already, but no schema.
    return entry.handle.schema ? &entry.handle : nullptr;
  }

  // Moves the schema of a live value out, so that it is freed after the lock.
  void Give(const void* value, std::shared_ptr<const Schema>& keep) {
    const uint32_t place = reinterpret_cast<uintptr_t>(value) & 0xffffffff;
    Entry& entry = _entries[place];
    // The first call for a schema moves a share into `keep`. Later calls just drop the entry's
    // share below, which cannot be the last one while `keep` holds another.
    if (!keep) keep = std::move(entry.handle.schema);
    entry.handle = {};
    if (++entry.generation < kGenerations) _free.push_back(place);
  }

 private:
  static constexpr uint64_t kTag = uint64_t{1} << 31;
  static constexpr uint32_t kGenerations = kTag - 1;

  struct Entry {
    Handle handle;
    uint32_t generation = 0;
  };

  // Place 3 at generation 2 gives 0x8000000200000003: the tag and generation in the upper 32 bits,
  // the place in the lower.
  static const void* Value(uint32_t place, uint32_t generation) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>((kTag | generation) << 32 | place));
  }

  std::vector<Entry> _entries;
  std::vector<uint32_t> _free;
};

struct Registry {
  std::shared_mutex mutex;
  Places places;
};

// Never destroyed, so a call made while the process tears down its statics still finds it.
Registry& TheRegistry() {
  static Registry& registry = *new Registry;
  return registry;
}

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
  // Sized once and not resized after, because fields, protocols and `typesByName` keep addresses
  // into it. Moving the pointer that owns the schema leaves them valid.
  schema->types.resize(types->size());
  for (size_t i = 0; i < types->size(); ++i) {
    if (!ReadType((*types)[i], schema->types, schema->types[i])) return nullptr;
  }
  for (Type& type : schema->types) {
    for (Field& field : type.fields) {
      if (!FindKey(field)) return nullptr;
    }
    // The key is a view of the name inside the type. Of two types with one name the first stays,
    // since emplace does not replace.
    schema->typesByName.emplace(type.name, &type);
  }
  schema->protocols.resize(protocols->size());
  for (size_t i = 0; i < protocols->size(); ++i) {
    if (!ReadProtocol((*protocols)[i], schema->types, schema->protocols[i])) return nullptr;
  }
  // The search by tag in FindProtocol needs this order, and it brings equal tags side by side for
  // the check that follows.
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

const Protocol* Schema::FindProtocol(std::string_view name) const {
  const auto found = std::ranges::find(protocols, name, &Protocol::name);
  return found == protocols.end() ? nullptr : &*found;
}

std::string Schema::Dump() const {
  std::string text = fmt::format("=== {} types ===\n", types.size());
  for (const Type& type : types) {
    text += type.name + "\n";
    for (const Field& field : type.fields) {
      static constexpr const char* kNames[] = {"integer", "boolean", "string", "double"};
      // Record is tested first, as `kNames` has no entry for it. A field `price` at tag 2 with the
      // factor 100 prints as `price (2) decimal(100)`.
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

// The schema and each of its types take a place of their own, each with a share of the whole
// schema, so one with three types takes four places. The handles are all written before the lock
// is released. `schema` must not be null.
const void* Register(std::unique_ptr<Schema> schema) {
  const std::shared_ptr<Schema> shared = std::move(schema);
  Registry& registry = TheRegistry();
  const std::unique_lock lock(registry.mutex);
  shared->handle = registry.places.Take({shared});
  for (Type& type : shared->types) type.handle = registry.places.Take({shared, &type});
  return shared->handle;
}

bool Unregister(const void* address) {
  std::shared_ptr<const Schema> schema;  // freed after the lock
  Registry& registry = TheRegistry();
  const std::unique_lock lock(registry.mutex);
  const Handle* found = registry.places.Find(address);
  // The handle of a type is live too, but does not delete its schema.
  if (!found || found->type) return false;
  // `found` points into the entry that this clears, so it is not used past here; the types are
  // read through `schema`.
  registry.places.Give(address, schema);
  for (const Type& type : schema->types) registry.places.Give(type.handle, schema);
  return true;
}

std::optional<Handle> Find(const void* address) {
  Registry& registry = TheRegistry();
  const std::shared_lock lock(registry.mutex);
  const Handle* found = registry.places.Find(address);
  if (!found) return std::nullopt;
  // Copied under the lock, so the caller's share is taken before an Unregister can drop the
  // entry's.
  return *found;
}

// `slot` has to be from 0 to kSlots - 1. The slot takes no share, so it does not keep a schema
// alive.
void Save(int slot, const void* address) { slots[slot].store(address); }

const void* Saved(int slot) {
  // Loaded once, so the value checked is the value returned, even if another thread saves in
  // between.
  const void* address = slots[slot].load();
  return Find(address) ? address : nullptr;
}

}  // namespace quorlen::sproto
