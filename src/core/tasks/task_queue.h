#pragma once

#include <memory>
#include <vector>

#include "platform/base/event.h"

namespace quorlen {

// The jobs of one level, which run together. The end of the main VM drops them, and its handlers. Make it with
// `std::make_shared`.
class TaskNode : public std::enable_shared_from_this<TaskNode> {
 public:
  using DoneAction = Action;
  // A job calls `done` exactly once, at once or later.
  using RunAction = Callback<void(DoneAction done)>;

  TaskNode(RunAction run, int level);

  // A missing job is ignored.
  void AddAction(RunAction action);
  // Starts the jobs that have not been started, in order.
  void Start();
  // Raises `OnDone` if no job is left.
  void Done();

  int Level;
  Event<> OnDone;

 private:
  std::vector<RunAction> _waiting;
  size_t _unfinished = 0;
  Subscription _vmEnding;
};

// Runs groups of asynchronous jobs one after the other, from the highest level to the lowest. A running job's `done`
// keeps the queue alive. The end of the main VM empties it, and drops its handlers. Make it with `std::make_shared`.
class TaskQueue : public std::enable_shared_from_this<TaskQueue> {
 public:
  TaskQueue();

  // A job for a level that has already started waits in a new node of that level.
  void AddTask(TaskNode::RunAction runAction, int level);
  void Sort();
  // False when the node is not waiting here.
  bool RemoveAt(const TaskNode* task);
  // Of the waiting nodes.
  int Count() const { return static_cast<int>(_taskQueue.size()); }
  void Start();

  // Raised when the queue runs dry.
  Event<> OnDone;

 private:
  void StartNext();

  std::vector<std::shared_ptr<TaskNode>> _taskQueue;
  int _nesting = 0;
  int _putOff = 0;
  Subscription _vmEnding;
};

}  // namespace quorlen
