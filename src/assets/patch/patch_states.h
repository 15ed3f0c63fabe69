#pragma once

#include <string>

#include "platform/engine/routine.h"
#include "platform/flow/state_machine.h"

// The states of the start flow, in their order.
namespace quorlen {

// A state whose work is a routine. That ends with the state, so a retry never runs beside the try before it. An error
// that no retry could mend, such as a missing packaged resource, ends the application.
class PatchState : public StateNode {
 protected:
  virtual Routine Run() = 0;

 private:
  void OnEnter() final;
  void OnExit() final;
  Routine RunOrQuit();

  RoutineHandle _routine;
};

// Shows the patch window.
class FsmPatchPrepare final : public PatchState {
  Routine Run() override;
};

// Applies the packaged and the remote settings. The flow ends here when the store has an update that is required.
class FsmGameStartInit final : public PatchState {
 public:
  // The text is `<assets URL>|<host>#<port>`, with every part optional.
  static void ApplyServerFile(const std::string& text);

 private:
  Routine Run() override;
};

class FsmInitialize final : public PatchState {
  Routine Run() override;
};

class FsmUpdateVersion final : public PatchState {
  Routine Run() override;
};

class FsmUpdateManifest final : public PatchState {
  Routine Run() override;
};

// Finds what is missing. On a first start, all but the bundles tagged "first" are left to the background.
class FsmCreateDownloader final : public PatchState {
  Routine Run() override;
};

class FsmDownloadFiles final : public PatchState {
  Routine Run() override;
};

// Reached only when there was nothing to download.
class FsmDownloadOver final : public PatchState {
  Routine Run() override;
};

class FsmClearCache final : public PatchState {
  Routine Run() override;
};

// Loads the main scene.
class FsmPatchDone final : public PatchState {
  Routine Run() override;
};

}  // namespace quorlen
