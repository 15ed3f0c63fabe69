/*
 * Keeps the registry of described classes and answers questions of inheritance, casting and naming
 * from it. `Register` fills a list of all descriptions and an index by C++ type; `Find` uses the
 * index to get from a living object to its description. Casts and member lookups then walk the
 * bases recursively.
 */
#include "platform/script/script_class.h"

#include <cxxabi.h>
#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/base/errors.h"

namespace quorlen {
namespace {

std::vector<const ScriptClass*> classes;
std::unordered_map<const std::type_info*, const ScriptClass*> classesByType;

}  // namespace

void* Instance::As(const ScriptClass* wanted) const {
  // Without an engine object the stored address is used as it is; with one, the object must still
  // be alive.
  if (!object.Identity()) return address ? type->Cast(address, wanted) : nullptr;
  Object* living = object.Get();
  if (!living) return nullptr;
  // Another object may have succeeded the one that this instance was made from.
  const ScriptClass* current = ScriptClass::Find(typeid(*living));
  // `dynamic_cast<void*>` gives the address of the complete object, which is where a cast from its
  // own class has to start.
  return current ? current->Cast(dynamic_cast<void*>(living), wanted) : type->Cast(address, wanted);
}

const ScriptClass* ScriptClass::Find(const std::type_info& type) {
  const auto found = classesByType.find(&type);
  return found == classesByType.end() ? nullptr : found->second;
}

const std::vector<const ScriptClass*>& ScriptClass::All() { return classes; }

std::vector<const ScriptClass*> ScriptClass::OuterFirst() {
  std::vector<const ScriptClass*> types = classes;
  // Fewer dots come first, then the alphabet decides: "A.B" with one dot precedes "A.A.C" with
  // two.
  std::ranges::sort(types, {}, [](const ScriptClass* type) {
    return std::pair(std::ranges::count(type->fullName, '.'), std::string_view(type->fullName));
  });
  return types;
}

void ScriptClass::Register(const ScriptClass& type, const std::type_info& cppType) {
  // Descriptions given as `void` stay out of the index, so several can be registered. A duplicate
  // throws before it reaches `classes`.
  if (cppType != typeid(void) && !classesByType.emplace(&cppType, &type).second) {
    throw InvalidOperationError(fmt::format("{} is described twice", type.fullName));
  }
  classes.push_back(&type);
}

bool ScriptClass::IsA(const ScriptClass* other) const {
  return this == other || std::ranges::any_of(bases, [&](const Base& base) { return (*base.type)->IsA(other); });
}

void* ScriptClass::Cast(void* address, const ScriptClass* wanted) const {
  if (this == wanted) return address;
  // Each step goes through `upcast`, because a base may lie at another offset within the object.
  // The search is depth-first, and the first match in the order of `bases` wins.
  for (const Base& base : bases) {
    if (void* found = (*base.type)->Cast(base.upcast(address), wanted)) return found;
  }
  return nullptr;
}

const ScriptMember* ScriptClass::FindMember(std::string_view memberName) const {
  for (const auto& member : members) {
    if (member->name == memberName) return member.get();
  }
  // Constructors are not inherited, while other names fall through to the bases when the class has
  // none of its own.
  if (memberName == kConstructor) return nullptr;
  for (const Base& base : bases) {
    if (const ScriptMember* member = (*base.type)->FindMember(memberName)) return member;
  }
  return nullptr;
}

std::string TypeName(const std::type_info& type) {
  if (const ScriptClass* described = ScriptClass::Find(type)) return described->name;
  // The demangled text comes from `malloc`, hence `free`. When demangling fails, the raw name is
  // used.
  const std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), free);
  const std::string name = full ? full.get() : type.name();
  // Looks for the last colon before any template arguments: "quorlen::Ref<quorlen::Object>"
  // becomes "Ref<quorlen::Object>". With no colon, `npos + 1` wraps to 0 and the whole name stays.
  return name.substr(name.rfind(':', name.find('<')) + 1);
}

std::string script::NameOfClass(const ScriptClass* type, const std::type_info& cppType, const ClassNamer& names) {
  return type ? names(*type) : "(undescribed " + TypeName(cppType) + ")";
}

std::string script::Nilable(std::string name) {
  if (name.ends_with('?')) return name;
  // "function(): integer?" would say that the result may be nil.
  if (name.find(": ") != std::string::npos) return '(' + name + ")?";
  return name + '?';
}

void script::ThrowUndescribed(const std::type_info& type) {
  throw InvalidCastError(fmt::format("the type {} is not described", TypeName(type)));
}

}  // namespace quorlen
