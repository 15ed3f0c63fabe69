#include "core/app/global.h"

#include "core/thread/coroutine_helper.h"

namespace quorlen {

void Global::Init(Behaviour& app) {
  _app = app;
  _rootObject = app.Owner();
}

int Global::StartCoroutine(Routine routine) { return CoroutineHelper::StartCoroutine(std::move(routine)); }

void Global::StopCoroutine(int routineId) { CoroutineHelper::StopCoroutine(routineId); }

void Global::AddGlobalSceneObject(SceneObject* sceneObject) {
  if (!sceneObject) return;
  const bool hasRoot = _rootObject && !_rootObject->IsDying();
  sceneObject->GetTransform().SetParent(hasRoot ? &_rootObject->GetTransform() : nullptr);
}

}  // namespace quorlen
