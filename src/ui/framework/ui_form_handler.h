#pragma once

#include <map>
#include <memory>

#include "ui/framework/ui_form.h"
#include "ui/framework/ui_root.h"

namespace quorlen {

// The state machine of the forms of one root. A handler that it calls may itself open or close the window, so each step
// looks at the state again afterwards.
class UIFormHandler : public std::enable_shared_from_this<UIFormHandler> {
 public:
  explicit UIFormHandler(UIRoot& root) : _root(root) {}

  void Init(UIForm& form);
  void Open(UIForm& form);
  void Close(UIForm& form);
  void Refresh(UIForm& form);
  void Freez(UIForm& form);
  void ToTop(UIForm& form);
  // Only of a form that is closed.
  void DestroyEntity(UIForm& form);
  // Ends a form that the window service does not keep: its loads stop and it never opens, so no window appears that
  // cannot be found by name.
  void Discard(UIForm& form);

 private:
  void LoadFormInfo(UIForm& form, Action callback);
  void LoadEntity(UIForm& form, Action callback);
  void CancelLoadFormInfo(UIForm& form);
  void CancelLoadEntity(UIForm& form);
  // Hands the form's pending loads back to the root: that of its information, of its entity, or both.
  void CancelPendingLoads(UIForm& form, bool formInfo, bool entity);
  // False where the window cannot go on opening.
  bool TakeFormInfo(UIForm& form, Ref<IUIFormInfo> info);
  bool TakeEntity(UIForm& form, UIEntity& entity);

  Ref<UIRoot> _root;
  std::map<const UIForm*, OnLoadUIFormInfoCallback> _loadFormInfoActions;
  std::map<const UIForm*, OnLoadUIEntityCallback> _loadEntityActions;
};

}  // namespace quorlen
