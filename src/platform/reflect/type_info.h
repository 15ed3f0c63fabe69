#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/script/script_class.h"

namespace quorlen {

class Copier;
class FieldLoader;
class Json;
class Types;

// Everything that a class's description says: what scripts see, what files set, what a copy takes over, and the
// messages that it answers.
struct TypeInfo : ScriptClass {
  struct SavedField {
    std::string name;
    void (*load)(void* object, const Json& json, FieldLoader& loader);
    void (*copy)(void* to, void* from, Copier& copier);
  };
  struct Message {
    std::string name;
    void (*deliver)(void* object, const Value& argument);
  };

  // Runs every folder's descriptions, once.
  static void DescribeAll();
  // By full or short name; null when there is none.
  static const TypeInfo* Find(std::string_view name);
  // Both raise for a class that is not described.
  static const TypeInfo& Of(const Object& object);
  template <class T>
  static const TypeInfo& Of() {
    if (!classOf<T>) script::ThrowUndescribed(typeid(T));
    return static_cast<const TypeInfo&>(*classOf<T>);
  }

  // In these three, `object` is the address of an object of this very class.
  // Sets the saved fields that the JSON object names. "type" is passed over where `typed` is set.
  void Load(void* object, const Json& fields, FieldLoader& loader, bool typed = false) const;
  void Copy(void* to, void* from, Copier& copier) const;
  // False when the class has no message of that name.
  bool Deliver(void* object, std::string_view message, const Value& argument) const;

  std::vector<SavedField> savedFields;
  std::vector<Message> messages;
  Object* (*create)() = nullptr;  // of an engine object that needs no arguments

 private:
  bool LoadField(void* object, std::string_view field, const Json& json, FieldLoader& loader) const;
};

// A folder's descriptions. Each types.cpp defines one of these at namespace scope.
class TypeModule {
 public:
  // One that adds members to another folder's types must come late.
  enum class Turn { Any, Late };

  explicit TypeModule(void (*describe)(Types&), Turn turn = Turn::Any);
};

}  // namespace quorlen
