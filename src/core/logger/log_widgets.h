#pragma once

#include <string>

#include "platform/toolkit/scroll_view.h"
#include "platform/toolkit/text.h"

// The plain controls that the log window is made of. They need no asset, so the window works before any is loaded.
namespace quorlen::log_widgets {

// Both cover the parent.
RectTransform& AddRect(Transform& parent, std::string name);
RectTransform& AddPanel(Transform& parent, std::string name, Color color);

// On `rect` itself. It keeps to one line.
Text& MakeLabel(RectTransform& rect, const std::string& text, Alignment alignment);

// Named after their captions.
RectTransform& AddButton(Transform& parent, const std::string& caption, const Action& clicked);
RectTransform& AddToggle(Transform& parent, const std::string& caption, const Callback<void(bool)>& changed);

// A vertical view with a scrollbar. Its content hangs from the top, and is as wide as the viewport.
ScrollRect& AddScrollView(Transform& parent, std::string name);

}  // namespace quorlen::log_widgets
