#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assets/patch/patch_messages.h"
#include "platform/engine/behaviour.h"

namespace quorlen {

class Slider;
class Text;

// The launcher scene's screen. It shows the start flow's messages, and answers a box's button with a retry message.
class PatchWindow final : public Behaviour {
 private:
  class MessageBox;

  void Created() override;
  void Destroyed() override { _eventGroup.RemoveAll(); }

  void Handle(const PatchEventDefine::InitializeFailed&);
  void Handle(const PatchEventDefine::PatchStatesChange& message);
  void Handle(const PatchEventDefine::FoundUpdateFiles& message);
  void Handle(const PatchEventDefine::DownloadProgressUpdate& message);
  void Handle(const PatchEventDefine::PackageVersionUpdateFailed&);
  void Handle(const PatchEventDefine::PatchManifestUpdateFailed&);
  void Handle(const PatchEventDefine::WebFileDownloadFailed& message);
  void Handle(const PatchEventDefine::FouceUpdate& message);

  // The texts are localization keys. Without an exit action the box has one button.
  void ShowMessageBox(const std::string& content, Action ok, const std::string& okLabel = "确定",
                      const std::string& exitLabel = "", Action exit = nullptr);

  ListenerGroup _eventGroup;
  std::vector<std::shared_ptr<MessageBox>> _boxes;
  Ref<Transform> _boxTemplate;
  Ref<Slider> _progress;
  Ref<Text> _status;
};

}  // namespace quorlen
