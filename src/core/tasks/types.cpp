/*
 * Registers `TaskNode` and `TaskQueue` with the reflection layer; each chained call pairs a member
 * pointer with its registered name and adds it to the type opened by the `Add` before it.
 */
#include "core/tasks/task_queue.h"
#include "platform/reflect/type.h"

namespace quorlen {
namespace {

const TypeModule kTypes([](Types& types) {
  // A node is constructed from an action and an integer, the queue below from nothing.
  types.Add<TaskNode>("TaskNode")
      .Constructor<TaskNode::RunAction, int>()
      .Property<&TaskNode::Level>("Level")
      .Property<&TaskNode::OnDone>("OnDone")
      .Method<&TaskNode::AddAction>("AddAction")
      .Method<&TaskNode::Start>("Start")
      .Method<&TaskNode::Done>("Done");
  types.Add<TaskQueue>("TaskQueue")
      .Constructor<>()
      .Property<&TaskQueue::Count>("Count")
      .Property<&TaskQueue::OnDone>("OnDone")
      .Method<&TaskQueue::AddTask>("AddTask")
      .Method<&TaskQueue::Sort>("Sort")
      .Method<&TaskQueue::RemoveAt>("RemoveAt")
      .Method<&TaskQueue::Start>("Start");
});

}  // namespace
}  // namespace quorlen
