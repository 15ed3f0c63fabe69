#include "platform/base/job.h"

#include "platform/base/threads.h"

namespace quorlen {

Job Job::Schedule(Action work, const Job& after) {
  const auto task = std::make_shared<std::packaged_task<void()>>([work = std::move(work), after] {
    after.Complete();
    work();
  });
  Job job;
  job._done = task->get_future().share();
  // It may wait and be waited for, so it must not queue behind other work.
  ThreadPool::Run([task] { (*task)(); }, true);
  return job;
}

void Job::Complete() const {
  if (_done.valid()) _done.get();
}

}  // namespace quorlen
