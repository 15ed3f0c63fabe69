/*
 * Runs callback-style jobs level by level. `TaskQueue::Start` takes out the highest node, hooks
 * the node's `OnDone` to start the queue again, and starts the node. The node raises `OnDone` once
 * its count of unfinished jobs is zero. The callbacks hold shared pointers, which keep node and
 * queue alive between steps.
 */
#include "core/tasks/task_queue.h"

#include <algorithm>

#include "lua/host/lua_service.h"

namespace quorlen {

TaskNode::TaskNode(RunAction run, int level)
    : Level(level), _vmEnding(LuaService::OnUninitBefore.Subscribe([this] {
        _waiting.clear();
        OnDone.Clear();
      })) {
  AddAction(std::move(run));
}

void TaskNode::AddAction(RunAction action) {
  if (!action) return;
  _waiting.push_back(std::move(action));
  ++_unfinished;
}

void TaskNode::Start() {
  const std::shared_ptr<TaskNode> self = shared_from_this();
  // Taken out first, so a job added while these run waits for another `Start`, though it already
  // counts as unfinished.
  const std::vector<RunAction> jobs = std::exchange(_waiting, {});
  // Without jobs no callback would ever come, so an empty node reports here.
  Done();
  for (const RunAction& job : jobs) {
    job([self, finished = false]() mutable {
      // The flag keeps one callback from lowering the unsigned count twice.
      if (!std::exchange(finished, true)) --self->_unfinished;
      self->Done();
    });
  }
}

void TaskNode::Done() {
  if (_unfinished == 0) OnDone.Raise();
}

TaskQueue::TaskQueue()
    : _vmEnding(LuaService::OnUninitBefore.Subscribe([this] {
        _taskQueue.clear();
        OnDone.Clear();
      })) {}

void TaskQueue::AddTask(TaskNode::RunAction runAction, int level) {
  const auto node = std::ranges::find(_taskQueue, level, &TaskNode::Level);
  if (node != _taskQueue.end()) return (*node)->AddAction(std::move(runAction));
  _taskQueue.push_back(std::make_shared<TaskNode>(std::move(runAction), level));
}

// Levels are unique here because `AddTask` merges equal ones. `StartNext` searches for the highest
// itself and does not need this order.
void TaskQueue::Sort() { std::ranges::sort(_taskQueue, std::greater(), &TaskNode::Level); }

bool TaskQueue::RemoveAt(const TaskNode* task) {
  return std::erase_if(_taskQueue, [&](const auto& node) { return node.get() == task; }) > 0;
}

void TaskQueue::Start() {
  // A level that finishes at once starts the next from inside itself. A long row of those would use up the stack, so
  // the outermost call takes over.
  constexpr int kMaxNesting = 16;
  if (_taskQueue.empty()) return OnDone.Raise();
  if (_nesting == kMaxNesting) return void(++_putOff);

  struct Nested {
    ~Nested() {
      if (--queue->_nesting == 0) queue->_putOff = 0;
    }
    std::shared_ptr<TaskQueue> queue;
  } const nested{shared_from_this()};
  ++_nesting;
  StartNext();
  // With 20 levels that finish at once, 16 nest and the 17th start is put off. After they unwind,
  // this loop starts level 17, and the last three nest inside it.
  for (; _nesting == 1 && _putOff > 0; --_putOff) StartNext();
}

void TaskQueue::StartNext() {
  if (_taskQueue.empty()) return OnDone.Raise();
  const auto highest = std::ranges::max_element(_taskQueue, {}, &TaskNode::Level);
  // This copy keeps the node alive once it is erased from the list.
  const std::shared_ptr<TaskNode> node = *highest;
  _taskQueue.erase(highest);
  node->OnDone.Add([self = shared_from_this()] { self->Start(); });
  node->Start();
}

}  // namespace quorlen
