/*
 * Turns the start flow's messages into what the player sees: a progress bar, a status line and
 * message boxes. `Created` finds the widgets by path and then subscribes one generic listener that
 * passes each message to its `Handle` overload. A failure handler gives `ShowMessageBox` the retry
 * message to send, and the box sends it when its button is clicked. Boxes are pooled: a click
 * hides a box, and a later message takes a hidden one before it clones the template again.
 */
#include "assets/patch/patch_window.h"

#include <algorithm>

#include "core/app/app_const.h"
#include "core/localization/localization_manager.h"
#include "platform/base/text.h"
#include "platform/device/programs.h"
#include "platform/engine/application.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/slider.h"
#include "platform/toolkit/text.h"

namespace quorlen {
namespace {

using Events = PatchEventDefine;

// Throws when either the child or its component is missing, so a layout that no longer fits shows
// up at the lookup and not as a null widget later.
template <class T>
Ref<T> Child(Transform& parent, std::string_view path) {
  const Transform* child = parent.Find(path);
  if (const Ref<T> component = child ? child->GetComponent<T>() : nullptr) return component;
  throw KeyNotFoundError(fmt::format("{} has no fitting child \"{}\"", parent.Name(), path));
}

std::string Localized(const std::string& key) { return LocalizationManager::getInstance()->Get(key); }

// Converts before dividing, which keeps the fraction: 1,572,864 bytes give 1.5.
double Megabytes(int64_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

}  // namespace

// One clone of the box template. Its click handlers capture `this`, so a box must stay at the
// address where it was built; the window keeps shared pointers, and growing the vector moves those
// and not the boxes.
class PatchWindow::MessageBox {
 public:
  struct Choice {
    std::string label;
    Action action;
  };

  explicit MessageBox(SceneObject& object)
      : _object(object),
        _content(Child<Text>(object.GetTransform(), "txt_content")),
        _ok(Child<Button>(object.GetTransform(), "btn_ok")),
        _exit(Child<Button>(object.GetTransform(), "btn_exit")),
        _okClicks(_ok->onClick.Subscribe([this] { OnClick(_okAction); })),
        _exitClicks(_exit->onClick.Subscribe([this] { OnClick(_exitAction); })) {}

  bool ActiveSelf() const { return _object->IsActiveSelf(); }

  void Show(const std::string& content, const Choice& ok, const Choice& exit) {
    constexpr float kAside = 150;
    // With an exit action the two buttons stand at x = 150 and x = -150. Without one the first
    // moves to 0 and the second is switched off.
    SetUp(*_ok, ok.label, exit.action ? kAside : 0, true);
    SetUp(*_exit, exit.label, -kAside, static_cast<bool>(exit.action));
    _content->SetText(content);
    _okAction = ok.action;
    _exitAction = exit.action;
    _object->SetActive(true);
    // A reused box may come before one that is still open in their parent's order; this puts it
    // after them.
    _object->GetTransform().SetAsLastSibling();
  }

 private:
  static void SetUp(Button& button, const std::string& label, float x, bool shown) {
    if (const Ref<Text> text = button.Owner().GetComponentInChildren<Text>(true)) text->SetText(label);
    button.GetTransform().SetLocalPosition({x, -180, 0});
    button.Owner().SetActive(shown);
  }

  // The action runs before `Hide`, which clears both stored actions, including the one that
  // `action` refers to. The box is still active meanwhile, so a message that the action causes
  // takes another box.
  void OnClick(const Action& action) {
    if (action) LogErrors(action);
    Hide();
  }

  void Hide() {
    _content->SetText("");
    _okAction = _exitAction = nullptr;
    _object->SetActive(false);
  }

  Ref<SceneObject> _object;
  Ref<Text> _content;
  Ref<Button> _ok, _exit;
  // Must stay declared after the buttons: members are initialised in this order, and subscribing
  // goes through `_ok` and `_exit`.
  Subscription _okClicks, _exitClicks;
  Action _okAction, _exitAction;
};

void PatchWindow::Created() {
  _progress = Child<Slider>(GetTransform(), "UIWindow/loading/slider_progress");
  _status = Child<Text>(GetTransform(), "UIWindow/loading/text_desc");
  Child<Text>(GetTransform(), "UIWindow/loading/text_ver")->SetText(AppConst::Versions);
  _boxTemplate = Child<Transform>(GetTransform(), "UIWindow/MessgeBox");
  // The template itself stays inactive and serves only for cloning; a clone appears when `Show`
  // activates it.
  _boxTemplate->Owner().SetActive(false);
  // Comes last, so that a handler finds the widgets set. The lambda is instantiated for each
  // listed type, so a new type here needs its own `Handle` overload.
  _eventGroup.Listen<Events::InitializeFailed, Events::PatchStatesChange, Events::FoundUpdateFiles,
                     Events::DownloadProgressUpdate, Events::PackageVersionUpdateFailed,
                     Events::PatchManifestUpdateFailed, Events::WebFileDownloadFailed, Events::FouceUpdate>(
      [this](const auto& message) { Handle(message); });
}

void PatchWindow::Handle(const Events::InitializeFailed&) {
  ShowMessageBox("未能初始化程序包 !", &UserEventDefine::UserTryInitialize::SendEventMessage);
}

void PatchWindow::Handle(const Events::PatchStatesChange& message) { _status->SetText(Localized(message.Tips)); }

// Asks the player nothing: it logs the find and answers at once with the message that begins the
// download. The logged size is at least 0.1, so 10,000 bytes do not read as 0.0MB.
void PatchWindow::Handle(const Events::FoundUpdateFiles& message) {
  Log::Info("有资源需要更新, 个数： {} 大小： {:.1f}MB", message.TotalCount,
            std::max(Megabytes(message.TotalSizeBytes), 0.1));
  UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
}

void PatchWindow::Handle(const Events::DownloadProgressUpdate& message) {
  const int count = message.CurrentDownloadCount, total = message.TotalDownloadCount;
  // The bar follows the number of files, not their bytes: 3 of 12 give 0.25. A total of 0 gives 0
  // and avoids the division.
  _progress->SetValue(total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0);
  _status->SetText(fmt::format("{}/{} {:.1f}MB/{:.1f}MB", count, total, Megabytes(message.CurrentDownloadSizeBytes),
                               Megabytes(message.TotalDownloadSizeBytes)));
}

void PatchWindow::Handle(const Events::PackageVersionUpdateFailed&) {
  ShowMessageBox("更新版本失败，请检查网络状态.", &UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage);
}

void PatchWindow::Handle(const Events::PatchManifestUpdateFailed&) {
  ShowMessageBox("无法更新修补程序清单，请检查网络状态.",
                 &UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage);
}

void PatchWindow::Handle(const Events::WebFileDownloadFailed& message) {
  ShowMessageBox("error: " + message.FileName, &UserEventDefine::UserTryDownloadWebFiles::SendEventMessage);
}

void PatchWindow::Handle(const Events::FouceUpdate& message) {
  // The address is a whole file's text, which tends to end in a line break.
  const Action openStore = [url = std::string(Trim(message.FouceUpdateUrl))] { OpenUrl(url); };
  ShowMessageBox("检测到新版本.\n为了确保稳定的游戏体验.\n请前往应用商店进行更新.", openStore, "前往更新", "退出游戏",
                 [] { Application::Quit(); });
}

void PatchWindow::ShowMessageBox(const std::string& content, Action ok, const std::string& okLabel,
                                 const std::string& exitLabel, Action exit) {
  // With two boxes open, a third message clones the template; once any of them is closed, the next
  // message reuses it.
  const auto hidden = std::ranges::find(_boxes, false, &MessageBox::ActiveSelf);
  const std::shared_ptr<MessageBox> box =
      hidden != _boxes.end() ? *hidden
                             : _boxes.emplace_back(std::make_shared<MessageBox>(
                                   *SceneObject::Instantiate(_boxTemplate->Owner(), _boxTemplate->Parent())));
  box->Show(Localized(content), {Localized(okLabel), std::move(ok)}, {Localized(exitLabel), std::move(exit)});
}

}  // namespace quorlen
