/*
 * Starts the patch flow and ties the window's answers to its states. Each user message enters one
 * state, so a retry resumes at the step that failed instead of at the beginning.
 */
#include "assets/patch/patch_manager.h"

#include "assets/patch/patch_messages.h"
#include "assets/patch/patch_states.h"
#include "platform/base/text.h"

namespace quorlen {

template <class Message, class State>
void PatchManager::EnterOn() {
  _eventGroup.Listen<Message>([this](const Message&) {
    // A box of an earlier failure may still be confirmed when the flow has ended.
    if (!_machine.IsIn<FsmPatchDone>()) _machine.Change<State>();
  });
}

void PatchManager::Run(AssetPlayMode playMode) {
  // The flag is set by the same call that tests it and is not reset, so listeners and states are
  // added once.
  if (std::exchange(_isRun, true)) return Log::Warning("补丁更新已经正在进行中!");
  _playMode = playMode;
  EnterOn<UserEventDefine::UserTryInitialize, FsmInitialize>();
  EnterOn<UserEventDefine::UserBeginDownloadWebFiles, FsmDownloadFiles>();
  EnterOn<UserEventDefine::UserTryUpdatePackageVersion, FsmUpdateVersion>();
  EnterOn<UserEventDefine::UserTryUpdatePatchManifest, FsmUpdateManifest>();
  EnterOn<UserEventDefine::UserTryDownloadWebFiles, FsmCreateDownloader>();

  Log::Info("开启补丁更新流程...");
  _machine.Add<FsmPatchPrepare, FsmGameStartInit, FsmInitialize, FsmUpdateVersion, FsmUpdateManifest,
               FsmCreateDownloader, FsmDownloadFiles, FsmDownloadOver, FsmClearCache, FsmPatchDone>();
  _machine.Change<FsmPatchPrepare>();
}

// "1.0.37" counts as first, "1.4.2" does not. A version with fewer than two parts, or whose second
// part is no number, does not count either.
bool PatchManager::IsFirstIntoGame() const {
  const std::vector<std::string> parts = Split(LocalVer, '.');
  return parts.size() >= 2 && TryParseInt(parts[1]) == 0;
}

}  // namespace quorlen
