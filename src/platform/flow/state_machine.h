#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace quorlen {

class StateMachine;

class StateNode {
 public:
  virtual ~StateNode() = default;

 protected:
  StateMachine& Machine() const { return *_machine; }

  virtual void OnEnter() = 0;
  virtual void OnUpdate() {}
  virtual void OnExit() {}

 private:
  friend class StateMachine;

  StateMachine* _machine = nullptr;
};

// States by type, one of them current.
class StateMachine {
 public:
  StateMachine() = default;
  StateMachine(const StateMachine&) = delete;

  template <class... Nodes>
  void Add() {
    (Add(typeid(Nodes), std::make_unique<Nodes>()), ...);
  }
  // Runs the current state's exit, if there is one, and then the entry of `Node`.
  template <class Node>
  void Change() {
    Change(typeid(Node));
  }
  template <class Node>
  bool IsIn() const {
    return dynamic_cast<const Node*>(_current) != nullptr;
  }
  void Update();

 private:
  void Add(std::type_index type, std::unique_ptr<StateNode> node);
  void Change(std::type_index type);

  std::map<std::type_index, std::unique_ptr<StateNode>> _nodes;
  StateNode* _current = nullptr;
};

}  // namespace quorlen
