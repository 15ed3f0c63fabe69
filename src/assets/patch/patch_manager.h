#pragma once

#include <memory>
#include <string>

#include "platform/flow/message_bus.h"
#include "platform/flow/module_runner.h"
#include "platform/flow/state_machine.h"
#include "platform/package/downloader.h"

namespace quorlen {

// Where the asset package finds its files: in a content folder, in the app, or on the content host.
enum class AssetPlayMode { EditorSimulate, Offline, Host };

// The module that owns the start flow's state machine, and the values that its states hand on.
class PatchManager final : public Module {
 public:
  // Null before the launcher scene's first frame.
  static std::shared_ptr<PatchManager> Instance() { return ModuleRunner::GetModule<PatchManager>(); }

  // The content folder that `EditorSimulate` reads.
  static inline std::string projectFolder;

  // Starts the flow. A later call only warns.
  void Run(AssetPlayMode playMode);
  AssetPlayMode PlayMode() const { return _playMode; }
  // Whether no update has been applied: the second part of the version that an app ships with is 0.
  bool IsFirstIntoGame() const;

  // The host's version, and the package's before the update.
  std::string PackageVersion;
  std::string LocalVer;
  std::shared_ptr<quorlen::Downloader> Downloader;

 private:
  void OnUpdate() override { _machine.Update(); }
  void OnDestroy() override { _eventGroup.RemoveAll(); }
  template <class Message, class State>
  void EnterOn();

  AssetPlayMode _playMode = AssetPlayMode::EditorSimulate;
  bool _isRun = false;
  ListenerGroup _eventGroup;
  StateMachine _machine;
};

}  // namespace quorlen
