/*
 * Builds the registry of described types and uses it to load, copy and message objects by name.
 * Static `TypeModule` objects queue their functions, and `DescribeAll` runs them, each filling a
 * `TypeInfo` through `Types` and `TypeBuilder`. Short names are indexed after that, once all bases
 * are known. Loading, copying and delivery then recurse through the bases, adjusting the object
 * pointer at each step. The name map has no lock, so lookups belong after `DescribeAll` has
 * returned.
 */
#include "platform/reflect/type_info.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/reflect/type.h"

namespace quorlen {
namespace {

// A local static exists from its first use, so modules in other source files can register during
// static initialization, whose order between files is not fixed. The map sorts by turn.
auto& Modules() {
  static std::multimap<TypeModule::Turn, void (*)(Types&)> modules;
  return modules;
}

// Never destroyed: script values that are finalized at exit refer to their classes.
auto& typesByName = *new std::map<std::string, const TypeInfo*, std::less<>>;

// `base.type` is the address of the base's `classOf` slot, hence the double dereference. The slot
// must be filled, which `IndexShortNames` checks.
const TypeInfo& InfoOf(const ScriptClass::Base& base) { return static_cast<const TypeInfo&>(**base.type); }

void IndexShortNames() {
  const std::vector<const ScriptClass*> types = ScriptClass::OuterFirst();
  for (const ScriptClass* type : types) {
    if (std::ranges::any_of(type->bases, [](const auto& base) { return !*base.type; })) {
      throw InvalidOperationError(fmt::format("a base of {} is not described", type->fullName));
    }
    // `emplace` keeps an existing entry, so a short name never displaces a full one, and of two
    // types with the same short name the first in `OuterFirst` order gets it.
    typesByName.emplace(type->name, static_cast<const TypeInfo*>(type));
  }
}

}  // namespace

TypeModule::TypeModule(void (*describe)(Types&), Turn turn) { Modules().emplace(turn, describe); }

void TypeInfo::DescribeAll() {
  static std::once_flag once;
  // Callers on other threads wait here until the first has finished describing.
  std::call_once(once, [] {
    Types types;
    for (const auto& [turn, describe] : Modules()) describe(types);
    IndexShortNames();
  });
}

// Takes a full or a short name, and gives null for an unknown one.
const TypeInfo* TypeInfo::Find(std::string_view name) {
  const auto found = typesByName.find(name);
  return found == typesByName.end() ? nullptr : found->second;
}

const TypeInfo& TypeInfo::Of(const Object& object) {
  const ScriptClass* type = ScriptClass::Find(typeid(object));
  if (!type) script::ThrowUndescribed(typeid(object));
  return static_cast<const TypeInfo&>(*type);
}

// Walks the file's fields rather than the type's, so a field that the file omits keeps its present
// value. Nested loads each add their place to an error, as in "points: 2: expected 3 numbers,
// found 2". Fields set before an error stay set.
void TypeInfo::Load(void* object, const Json& fields, FieldLoader& loader, bool typed) const {
  for (const auto& [field, json] : fields.AsMembers()) {
    // Where `typed` is set, "type" is not looked up as a field.
    if (typed && field == "type") continue;
    At(field, [&] {
      if (!LoadField(object, field, json, loader)) throw FormatError(fmt::format("{} has no such field", name));
    });
  }
}

// The type's own fields come before those of its bases, so a field hides one of the same name
// further up. False means that no class has the field; a bad value raises instead.
bool TypeInfo::LoadField(void* object, std::string_view field, const Json& json, FieldLoader& loader) const {
  const auto saved = std::ranges::find(savedFields, field, &SavedField::name);
  if (saved != savedFields.end()) return saved->load(object, json, loader), true;
  return std::ranges::any_of(
      bases, [&](const Base& base) { return InfoOf(base).LoadField(base.upcast(object), field, json, loader); });
}

// Bases go first, so where a derived class saves the same state, its value is the one that
// remains.
void TypeInfo::Copy(void* to, void* from, Copier& copier) const {
  for (const Base& base : bases) InfoOf(base).Copy(base.upcast(to), base.upcast(from), copier);
  for (const SavedField& field : savedFields) field.copy(to, from, copier);
}

// At most one handler runs, the type's own before any of its bases'. False means that none was
// found.
bool TypeInfo::Deliver(void* object, std::string_view message, const Value& argument) const {
  const auto found = std::ranges::find(messages, message, &Message::name);
  if (found != messages.end()) return found->deliver(object, argument), true;
  return std::ranges::any_of(
      bases, [&](const Base& base) { return InfoOf(base).Deliver(base.upcast(object), message, argument); });
}

TypeInfo& Types::Register(std::string_view fullName, const std::type_info& cppType) {
  TypeInfo& type = *new TypeInfo;
  type.fullName = fullName;
  // "Engine.BoxCollider" gives "BoxCollider". Without a dot, `npos + 1` wraps to 0 and the whole
  // name is kept.
  type.name = fullName.substr(fullName.rfind('.') + 1);
  if (!typesByName.emplace(fullName, &type).second) {
    throw InvalidOperationError(fmt::format("two types are named {}", fullName));
  }
  ScriptClass::Register(type, cppType);
  return type;
}

// Finds or adds the member, so methods described under one name gather as overloads of one member.
// The thread setting is applied on creation alone. `_member` is kept for the error text in
// `Arguments`.
ScriptMember& TypeBuilder::Member(std::string_view name) {
  const auto found =
      std::ranges::find(_info.members, name, [](const auto& member) { return std::string_view(member->name); });
  if (found != _info.members.end()) return *(_member = found->get());
  return *(_member = _info.members.emplace_back(new ScriptMember{std::string(name), &_info, _anyThread}).get());
}

void TypeBuilder::AddOverload(std::string_view name, ScriptMember::Overload overload) {
  ScriptMember& member = Member(name);
  // Points into a vector that may move when this member gets another overload, at which point it
  // is set anew.
  _overload = &member.overloads.emplace_back(std::move(overload));
  _documented = &_overload->doc;
}

void TypeBuilder::AddProperty(std::string_view name, const PropertyParts& parts) {
  ScriptMember& member = Member(name);
  member.isStatic = parts.isStatic;
  member.get = parts.get;
  member.set = parts.set;
  member.type = parts.type;
  member.isVariable = parts.isVariable;
  member.isEvent = parts.isEvent;
  _documented = &member.doc;
  // Without an overload, `Arguments` expects no names.
  _overload = nullptr;
}

void TypeBuilder::AddConstant(std::string_view name, Value value) {
  ScriptMember& member = Member(name);
  member.constant = std::make_shared<Value>(std::move(value));
  _documented = &member.doc;
  _overload = nullptr;
}

TypeBuilder& TypeBuilder::Doc(std::string_view text, std::initializer_list<std::string_view> arguments) {
  if (!_documented) throw InvalidOperationError(fmt::format("a text of {} follows no member", _info.fullName));
  *_documented = text;
  // An empty list skips the count check, so a text may leave the arguments unnamed.
  return arguments.size() == 0 ? *this : Arguments(arguments);
}

TypeBuilder& TypeBuilder::Arguments(std::initializer_list<std::string_view> arguments) {
  if (!_documented) throw InvalidOperationError(fmt::format("a text of {} follows no member", _info.fullName));
  const ClassNamer anyName = [](const ScriptClass& type) { return type.name; };
  const auto given = [&](ScriptTypeName type) { return !type(anyName).empty(); };
  // Parameters whose type has an empty name are not passed by scripts, and the object itself is
  // not counted: three named types with `onObject` set leave 2.
  const size_t passed = _overload ? std::ranges::count_if(_overload->types, given) - _overload->onObject : 0;
  if (passed != arguments.size()) {
    throw InvalidOperationError(fmt::format("{}.{} names {} arguments where scripts pass {}", _info.fullName,
                                            _member->name, arguments.size(), passed));
  }
  if (_overload) _overload->argumentNames.assign(arguments.begin(), arguments.end());
  return *this;
}

TypeBuilder& TypeBuilder::About(std::string_view text) {
  _info.doc = text;
  return *this;
}

void TypeBuilder::AddSavedField(std::string_view name, decltype(TypeInfo::SavedField::load) load,
                                decltype(TypeInfo::SavedField::copy) copy) {
  _info.savedFields.push_back({std::string(name), load, copy});
  // Scripts do not see a saved field, so a text straight after it raises. `Field` adds its
  // property afterwards, which can be documented.
  _documented = nullptr;
  _overload = nullptr;
}

void TypeBuilder::AddMessage(std::string_view name, decltype(TypeInfo::Message::deliver) deliver) {
  _info.messages.push_back({std::string(name), deliver});
}

// Keeps the slot's address, not its content, because the base may be described later than the
// class that derives from it.
void TypeBuilder::AddBase(const ScriptClass* const* type, void* (*upcast)(void*)) {
  _info.bases.push_back({type, upcast});
}

}  // namespace quorlen
