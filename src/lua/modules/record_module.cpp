/*
 * Turns Lua tables into bytes and back, guided by a schema that scripts hold as a userdata.
 * `NewSchema` compiles a table of types into a `Schema`; encoding and decoding then take a share
 * of it through `ReadType` and recurse over its records, lists and elements. Both directions need
 * each type's fields sorted by tag: the writer stores tags as gaps from the one before, and the
 * reader finds them by binary search. Both also count depth through `Descend`.
 */
#include "lua/modules/record_module.h"

#include <fmt/core.h>
#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <map>
#include <new>
#include <vector>

#include "lua/modules/record_wire.h"
#include "platform/script/stack.h"

namespace quorlen {
namespace {

using wire::Form;

constexpr const char* kSchemaName = "schema";
// Schema tags run from 1 to this. The reader holds tags in a message to the same bound.
constexpr int64_t kMaxTag = INT32_MAX;
constexpr int kMaxDepth = 64;
// A field's key carries its form in the low two bits, which the four forms fill exactly.
constexpr int kFormBits = 2;

// The order matters: the first four line up with `kBuiltInTypes`, `Record` is the index just past
// them, and all five index `kForms`.
enum class FieldKind { Integer, Boolean, Double, String, Record };

// By `FieldKind`.
constexpr std::string_view kBuiltInTypes[] = {"integer", "boolean", "double", "string"};
constexpr Form kForms[] = {Form::Number, Form::Number, Form::Double, Form::Block, Form::Block};

struct RecordType;

struct RecordField {
  Form ElementForm() const { return kForms[static_cast<size_t>(kind)]; }
  // The form in a field's key. For a list it says only `List`; the form of the elements is stored
  // inside the list's block.
  Form OwnForm() const { return isList ? Form::List : ElementForm(); }

  std::string name;
  uint64_t tag;
  FieldKind kind;
  bool isList;
  // Points into the same `Schema`, whose map nodes do not move, and is null for a built-in type.
  const RecordType* record;
};

struct RecordType {
  std::string name;
  std::vector<RecordField> fields;  // by tag
};

using Schema = std::map<std::string, RecordType, std::less<>>;
// What the userdata holds. A call takes a share, because a finalizer may run in the middle of it.
using SharedSchema = std::shared_ptr<const Schema>;

const RecordType& FindType(const Schema& schema, std::string_view name) {
  const auto found = schema.find(name);
  if (found == schema.end()) throw KeyNotFoundError(fmt::format("the schema has no type '{}'", name));
  return found->second;
}

// Runs `work`, and has its error name the field.
void AtField(const RecordType& type, std::string_view field, auto work) {
  try {
    work();
  } catch (const Error& error) {
    // Nested calls each add their own prefix, so a bad value in a record reads like `Team.lead:
    // Person.age: ...`.
    throw FormatError(fmt::format("{}.{}: {}", type.name, field, error.what()));
  }
}

// Calls `visit` with the key of each entry of the table on top, while that entry's value, a table, is on top.
void ForEachNamedTable(lua_State* L, auto visit) {
  const int table = lua_gettop(L);
  for (lua_pushnil(L); lua_next(L, table); lua_settop(L, table + 1)) {
    // The key's type is tested before it is read, because turning a number key into a string in
    // place would confuse `lua_next`.
    if (lua_type(L, -2) != LUA_TSTRING || !lua_istable(L, -1)) {
      throw FormatError("a schema holds tables of fields by type name, and those hold {tag, type} by field name");
    }
    visit(std::string(script::ReadString(L, table + 1)));
  }
}

// From the {tag, type} on top.
RecordField ReadField(lua_State* L, const Schema& schema, std::string name) {
  const int top = lua_gettop(L);
  lua_rawgeti(L, top, 1);
  lua_rawgeti(L, top, 2);
  const uint64_t tag = script::ReadInteger(L, top + 1, 1, kMaxTag);
  std::string_view type = script::ReadString(L, top + 2);
  const bool isList = type.ends_with("[]");
  if (isList) type.remove_suffix(2);
  // A name that is not built in gives the end index, 4, which is `Record`. So "integer[]" becomes
  // a list of kind 0, and "Item[]" a list of kind 4 whose type must exist in the schema.
  const auto kind = static_cast<FieldKind>(std::ranges::find(kBuiltInTypes, type) - kBuiltInTypes);
  return {std::move(name), tag, kind, isList, kind == FieldKind::Record ? &FindType(schema, type) : nullptr};
}

int NewSchema(lua_State* L) {
  if (!lua_istable(L, 1)) script::ThrowExpected(L, 1, "a table");
  lua_settop(L, 1);
  const auto schema = std::make_shared<Schema>();
  // All names are entered before any field is read, so a field may refer to a type that comes
  // later or to its own type.
  ForEachNamedTable(L, [&](const std::string& name) {
    // A field could not refer to such a type, since the built-in names are searched first.
    if (std::ranges::count(kBuiltInTypes, name)) throw FormatError(fmt::format("'{}' is a built-in type", name));
    (*schema)[name].name = name;
  });
  ForEachNamedTable(L, [&](const std::string& name) {
    RecordType& type = (*schema)[name];
    ForEachNamedTable(L, [&](const std::string& field) {
      AtField(type, field, [&] { type.fields.push_back(ReadField(L, *schema, field)); });
    });
    std::ranges::sort(type.fields, {}, &RecordField::tag);
    // Sorting puts equal tags side by side. Two equal tags would make the gap that `WriteRecord`
    // computes wrap around.
    const auto twin = std::ranges::adjacent_find(type.fields, {}, &RecordField::tag);
    if (twin != type.fields.end()) throw FormatError(fmt::format("{} has the tag {} twice", name, twin->tag));
  });
  // The share is constructed before the metatable goes on, so `__gc` does not meet raw memory.
  new (lua_newuserdatauv(L, sizeof(SharedSchema), 0)) SharedSchema(schema);
  luaL_setmetatable(L, kSchemaName);
  return 1;
}

SharedSchema& SchemaAt(lua_State* L, int index) {
  return *static_cast<SharedSchema*>(luaL_checkudata(L, index, kSchemaName));
}

// The type that the first two arguments name.
std::shared_ptr<const RecordType> ReadType(lua_State* L) {
  const SharedSchema schema = SchemaAt(L, 1);
  // Another object's finalizer can still reach a schema that was finalized before it, and then
  // finds an empty share here.
  if (!schema) throw InvalidOperationError("the schema has been finalized");
  // The result points at the type but shares ownership of the whole schema, so the types that its
  // fields refer to stay alive too.
  return {schema, &FindType(*schema, script::ReadString(L, 2))};
}

void Descend(lua_State* L, int depth) {
  // The outermost record has depth 0, so 64 levels pass. This also stops a table that contains
  // itself.
  if (depth == kMaxDepth) throw FormatError("records are nested too deeply");
  // Each level leaves values on the stack while it recurses, and a C function starts with only 20
  // free slots.
  luaL_checkstack(L, 8, nullptr);
}

// The three that follow write the value on top, and leave it there.
void WriteRecord(lua_State* L, wire::Writer& out, const RecordType& type, int depth);

void WriteElement(lua_State* L, wire::Writer& out, const RecordField& field, int depth) {
  const int top = lua_gettop(L);
  switch (field.kind) {
    case FieldKind::Integer:
      return out.Integer(script::ReadInteger(L, top, INT64_MIN, INT64_MAX));
    case FieldKind::Boolean:
      return out.Number(script::ReadBool(L, top));
    case FieldKind::Double:
      return out.Double(script::ReadNumber(L, top));
    case FieldKind::String:
      // The same layout as a block, but the length is known beforehand, so nothing has to be
      // inserted later.
      out.Number(script::ReadString(L, top).size());
      return out.Raw(script::ReadString(L, top));
    case FieldKind::Record:
      return WriteRecord(L, out, *field.record, depth + 1);
  }
}

// A list is a block with the form of its elements, then the elements with no count: the end of the
// block ends the list.
void WriteList(lua_State* L, wire::Writer& out, const RecordField& field, int depth) {
  const int list = lua_gettop(L);
  const size_t start = out.BeginBlock();
  out.Number(static_cast<uint64_t>(field.ElementForm()));
  for (size_t at = 0, length = script::SequenceLength(L, list); at < length; ++at) {
    script::PushElement(L, list, at);
    WriteElement(L, out, field, depth);
    lua_settop(L, list);
  }
  out.EndBlock(start);
}

void WriteRecord(lua_State* L, wire::Writer& out, const RecordType& type, int depth) {
  const int record = lua_gettop(L);
  if (!lua_istable(L, record)) script::ThrowExpected(L, record, "a table");
  Descend(L, depth);
  const size_t start = out.BeginBlock();
  uint64_t lastTag = 0;
  for (const RecordField& field : type.fields) {
    script::PushString(L, field.name);
    // An absent field is left out, and `lastTag` stays, so the next gap spans it. The lookup
    // honours `__index`.
    if (lua_gettable(L, record) != LUA_TNIL) {
      // With an integer at tag 1 and a string at tag 4, the keys are (1-0-1)<<2|0 = 0 and
      // (4-1-1)<<2|2 = 10.
      out.Number((field.tag - lastTag - 1) << kFormBits | static_cast<uint64_t>(field.OwnForm()));
      lastTag = field.tag;
      AtField(type, field.name, [&] { (field.isList ? WriteList : WriteElement)(L, out, field, depth); });
    }
    lua_settop(L, record);
  }
  out.EndBlock(start);
}

// Compares as numbers, since the form read from a list may be any 64-bit value and need not name a
// `Form`.
void RequireForm(uint64_t found, Form wanted) {
  if (found != static_cast<uint64_t>(wanted)) throw FormatError("the message has a value of another type here");
}

void PushRecord(lua_State* L, wire::Reader& outer, const RecordType& type, int depth);

void PushElement(lua_State* L, wire::Reader& in, const RecordField& field, int depth) {
  switch (field.kind) {
    case FieldKind::Integer:
      return lua_pushinteger(L, in.Integer());
    case FieldKind::Boolean: {
      const uint64_t value = in.Number();
      if (value > 1) throw FormatError("a boolean is neither 0 nor 1");
      return lua_pushboolean(L, value == 1);
    }
    case FieldKind::Double:
      return lua_pushnumber(L, in.Double());
    case FieldKind::String:
      return script::PushString(L, in.Block());
    case FieldKind::Record:
      return PushRecord(L, in, *field.record, depth + 1);
  }
}

// Expects the element form even in an empty list, so a block of no bytes is an error.
void PushList(lua_State* L, wire::Reader& outer, const RecordField& field, int depth) {
  wire::Reader in(outer.Block());
  RequireForm(in.Number(), field.ElementForm());
  lua_newtable(L);
  for (lua_Integer key = 1; !in.AtEnd(); ++key) {
    PushElement(L, in, field, depth);
    lua_rawseti(L, -2, key);
  }
}

void PushRecord(lua_State* L, wire::Reader& outer, const RecordType& type, int depth) {
  Descend(L, depth);
  // The nested reader sees only this record's block, so damaged contents can't run on into what
  // follows it.
  wire::Reader in(outer.Block());
  lua_newtable(L);
  for (uint64_t tag = 0; !in.AtEnd();) {
    const uint64_t key = in.Number(), form = key % (1 << kFormBits);
    // Undoes the writer's gap: after tag 1, key 10 has form 2 and gap 2, which gives tag 4.
    tag += (key >> kFormBits) + 1;
    // Checked on every round, so `tag` is small before each addition and the sum can't wrap.
    if (tag > kMaxTag) throw FormatError("a tag is too large");
    const auto field = std::ranges::lower_bound(type.fields, tag, {}, &RecordField::tag);
    if (field == type.fields.end() || field->tag != tag) {
      // A tag that the schema lacks is stepped over by its form alone. The remainder by 4 is one
      // of the four forms.
      in.Skip(static_cast<Form>(form));
      continue;
    }
    script::PushString(L, field->name);
    // The name waits on the stack below the value, as `lua_rawset` needs them.
    AtField(type, field->name, [&] {
      RequireForm(form, field->OwnForm());
      (field->isList ? PushList : PushElement)(L, in, *field, depth);
    });
    lua_rawset(L, -3);
  }
}

int Encode(lua_State* L) {
  const auto type = ReadType(L);
  // Puts the record on top, where `WriteRecord` looks for it. Extra arguments go, and a missing
  // record becomes nil, which is refused there.
  lua_settop(L, 3);
  wire::Writer out;
  WriteRecord(L, out, *type, 0);
  script::PushString(L, out.Bytes());
  return 1;
}

int Decode(lua_State* L) {
  const auto type = ReadType(L);
  // A view of the Lua string, which the argument keeps alive below the result on the stack.
  const std::string_view bytes = script::ReadString(L, 3);
  wire::RequireSize(bytes.size());
  wire::Reader in(bytes);
  PushRecord(L, in, *type, 0);
  in.RequireEnd();
  return 1;
}

int Finalize(lua_State* L) {
  // Empties the share instead of destroying it, so later use finds null. A call that is still
  // running keeps the schema alive with its own share.
  SchemaAt(L, 1).reset();
  return 0;
}

// The function is a template argument, so each instance is a plain function that Lua can register.
template <std::string (*convert)(std::string_view)>
int Convert(lua_State* L) {
  script::PushString(L, convert(script::ReadString(L, 1)));
  return 1;
}

}  // namespace

int OpenRecordModule(lua_State* L) {
  using script::Guarded;
  luaL_newmetatable(L, kSchemaName);
  const luaL_Reg methods[] = {{"encode", Guarded<Encode>}, {"decode", Guarded<Decode>}, {}};
  luaL_newlib(L, methods);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, Finalize);
  lua_setfield(L, -2, "__gc");
  // Scripts that ask for the metatable get this name and can't replace it, which keeps `__gc` out
  // of their reach.
  lua_pushstring(L, kSchemaName);
  lua_setfield(L, -2, "__metatable");

  const luaL_Reg functions[] = {{"schema", Guarded<NewSchema>},
                                {"pack", Guarded<Convert<wire::Pack>>},
                                {"unpack", Guarded<Convert<wire::Unpack>>},
                                {}};
  luaL_newlib(L, functions);
  return 1;
}

}  // namespace quorlen
