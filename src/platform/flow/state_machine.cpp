/*
 * Keeps one node per type and, on a change, runs the current node's exit before the next one's
 * entry.
 */
#include "platform/flow/state_machine.h"

#include "platform/base/errors.h"

namespace quorlen {

void StateMachine::Add(std::type_index type, std::unique_ptr<StateNode> node) {
  node->_machine = this;
  if (!_nodes.emplace(type, std::move(node)).second) throw ArgumentError("the machine has that state already");
}

void StateMachine::Change(std::type_index type) {
  const auto next = _nodes.find(type);
  // Raised before the exit, so that an unknown type leaves the current state in place.
  if (next == _nodes.end()) throw KeyNotFoundError("the machine has no such state");
  if (_current) _current->OnExit();
  _current = next->second.get();
  _current->OnEnter();
}

void StateMachine::Update() {
  if (_current) _current->OnUpdate();
}

}  // namespace quorlen
