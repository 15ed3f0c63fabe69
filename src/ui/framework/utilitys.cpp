/*
 * Runs routines on one shared object, so that code without a component of its own can start them.
 */
#include "ui/framework/utilitys.h"

namespace quorlen {
namespace {

// Takes the action by value, because the routine outlives the call that started it.
Routine CallAtEndOfFrame(Action action) {
  co_await EndOfFrame();
  action();
}

}  // namespace

void CoroutineController::Created() {
  Owner().Hide();
  Owner().KeepAcrossScenes();
}

RoutineHandle Utilitys::StartCoroutine(Routine routine) {
  if (!_coroutineController)
    _coroutineController = SceneObject::Create("[Coroutine]")->AddComponent<CoroutineController>();
  return _coroutineController->StartRoutine(std::move(routine));
}

void Utilitys::StopCoroutine(const RoutineHandle& running) {
  if (running) running->Stop();
}

void Utilitys::StopAllCoroutines() {
  if (_coroutineController) _coroutineController->StopAllRoutines();
}

void Utilitys::ToEndOfFrame(Action action) { StartCoroutine(CallAtEndOfFrame(std::move(action))); }

Routine Utilitys::ForWaitCoroutines(std::vector<RoutineHandle> routines) {
  // Awaited in turn, but they are already running: routines of 1, 3 and 2 seconds started together
  // take about 3 seconds, not 6.
  for (const RoutineHandle& running : routines) co_await running;
}

}  // namespace quorlen
