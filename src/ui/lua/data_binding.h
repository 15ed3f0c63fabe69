#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/script/handles.h"

namespace quorlen {

// Connects a field of a UI object to a field of a window's script table. The scripts do the watching and updating.
class BindFieldData {
 public:
  // The short class name of `Source`; empty when that is not alive.
  std::string SourceType() const;
  // The same for a record and its copies with the same fields, and different from every other record's.
  std::string InstanceID() const;
  std::string ToString() const;

  Ref<Object> Source;
  int SourceFieldType = 0;  // the scripts give it its meaning
  std::string SourceFieldName;
  std::string TargetFieldName;

 private:
  static inline uint32_t _count = 0;
  uint32_t _id = _count++;
};

// The scripts' global functions "dataBind" and "dataUnbind", read on first use and dropped for good when the VM ends.
class BindingHelper {
 public:
  static void Bind(const ScriptTable& table, const std::shared_ptr<BindFieldData>& data);
  static void Unbind(const ScriptTable& table, const std::shared_ptr<BindFieldData>& data);

 private:
  static void ReadFunctions();

  static inline ScriptFunction _bind, _unbind;
};

// The binding records of one object. A script's error is logged.
class DataBinding : public Behaviour {
 public:
  // Unbinds what was bound, then binds every record to `table`.
  void OnInit(const ScriptTable& table);
  void OnUninit();

  static void Describe(Type<DataBinding>& type);

 protected:
  void ResetBind();
  virtual std::string GetTargetFileName(const std::string& fieldName) const { return fieldName; }
  void Destroyed() override { OnUninit(); }

 private:
  // False when one failed.
  bool RunUnbind();
  void Bind(const ScriptTable& table, const BindFieldData& record);

  std::vector<std::shared_ptr<BindFieldData>> _binds;
  std::vector<Action> _unbind;
  Action _bind;
};

// The bindings of a list's item: the target "title" stands for "<root name>.<index>.title".
class ItemDataBinding : public DataBinding {
 public:
  int Index() const { return _index; }
  // A new index binds every record again.
  void SetIndex(int index);

  static void Describe(Type<ItemDataBinding>& type);

 protected:
  std::string GetTargetFileName(const std::string& fieldName) const override;

 private:
  std::string _rootName;
  int _index = 0;
};

}  // namespace quorlen
